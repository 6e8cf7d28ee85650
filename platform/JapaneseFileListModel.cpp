/*
 * Wraps a QFileSystemModel and rewrites only the display text of the size, type and date columns.
 * Every other column and role passes through unchanged. SetFileTypeName sets the type text shown
 * for all files, and FileTypeOfFilter derives that text from a dialog's filter string.
 */
#include "platform/JapaneseFileListModel.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QRegularExpression>

namespace {
// The columns of QFileSystemModel.
constexpr int SizeColumn = 1;
constexpr int TypeColumn = 2;
constexpr int DateColumn = 3;
}  // namespace

void JapaneseFileListModel::SetFileTypeName(const QString& name)
{
    if (name == m_fileTypeName)
        return;
    m_fileTypeName = name;
    // Only the type column of the top-level rows is announced as changed, and nothing is signalled
    // when the list is empty.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, TypeColumn), index(rowCount() - 1, TypeColumn), {Qt::DisplayRole});
}

QString JapaneseFileListModel::FileTypeOfFilter(const QString& nameFilter)
{
    // Every parenthesised pattern list at the end goes.
    static const QRegularExpression patterns(QStringLiteral("(\\s*\\([^()]*\\))+\\s*$"));
    // Trailing parenthesised groups are removed repeatedly: "Text(*.txt,*.doc) (*.txt *.doc)"
    // gives "Text".
    return QString(nameFilter).remove(patterns).trimmed();
}

QString JapaneseFileListModel::SizeText(qint64 bytes)
{
    // The size is a whole byte count in the default locale's digit grouping, with no KiB or MiB
    // rounding.
    return QLocale().toString(bytes) + QStringLiteral(" バイト");
}

QVariant JapaneseFileListModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files
        || (index.column() != SizeColumn && index.column() != TypeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case SizeColumn:
        // Folders show no size.
        return files->isDir(source) ? QString() : SizeText(files->size(source));
    case TypeColumn:
        if (files->isDir(source))
            return QIdentityProxyModel::data(index, role);
        return m_fileTypeName.isEmpty() ? QStringLiteral("ファイル") : m_fileTypeName;
    default:
        // The time uses an hour with no leading zero and minutes with two digits, for example
        // "2024/01/05 9:07".
        return QLocale().toString(files->lastModified(source), QStringLiteral("yyyy/MM/dd H:mm"));
    }
}
