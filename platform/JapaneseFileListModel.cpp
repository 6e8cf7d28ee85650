#include "platform/JapaneseFileListModel.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>

namespace {
// The columns of QFileSystemModel.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;
}  // namespace

QVariant JapaneseFileListModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == SizeColumn)
        return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
    return QLocale().toString(files->lastModified(source), QStringLiteral("yyyy/MM/dd H:mm"));
}
