#include "platform/Pictures.h"

#include <QDirIterator>

namespace {
QString path(const QString& name)
{
    return QStringLiteral(":/resources/icons/%1.xpm").arg(name);
}
}  // namespace

QPixmap ProgramPicture()
{
    return QPixmap(path(QStringLiteral("fudemoko")));
}

QIcon ProgramIcon()
{
    // The icon theme's sizes, made by the build from the 32x32 picture, so that title bars,
    // task bars and docks each take a size drawn for them instead of blurring the 32x32 one.
    QIcon icon;
    QDirIterator files(QStringLiteral(":/icons/hicolor"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        icon.addFile(files.next());
    return icon;
}

QPixmap PictureNamed(const QString& name)
{
    return QPixmap(path(name));
}
