#pragma once
// The program's own pictures, packed into the Qt resources.
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program icon (32x32, 16 colours), for every window and the picture boxes.
QPixmap ProgramPicture();
QIcon ProgramIcon();
// One of the program's pictures by its name ("tool01_new" ...).
QPixmap PictureNamed(const QString& name);
