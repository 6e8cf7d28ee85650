/*
 * Loads the program's pictures by name from XPM files in the Qt resources. A name with no such
 * resource gives a null pixmap.
 */
#include "app/platform/Pictures.h"

namespace {
QString path(const QString& name) { return QStringLiteral(":/resources/icons/%1.xpm").arg(name); }
}  // namespace

QPixmap ProgramPicture() { return QPixmap(path(QStringLiteral("fudemoko"))); }
QIcon ProgramIcon() { return QIcon(ProgramPicture()); }
QPixmap PictureNamed(const QString& name) { return QPixmap(path(name)); }
