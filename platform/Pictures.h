#pragma once
// The program's own pictures, packed into the Qt resources.
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program picture (32x32, 16 colours), for the picture boxes.
QPixmap ProgramPicture();
// The icon of every window: the program picture in all the sizes of the desktop's icon theme.
QIcon ProgramIcon();
// One of the program's pictures by its name ("tool01_new" ...).
QPixmap PictureNamed(const QString& name);
