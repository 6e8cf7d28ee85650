#pragma once
// The program's own pictures, packed into the Qt resources.
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program picture (32x32, 16 colours), for the picture boxes.
QPixmap ProgramPicture();
// The icon of every window: the program picture in all the sizes of the desktop's icon theme.
QIcon ProgramIcon();
// The toolbar picture of push button `index` (1..14), or the spare one for 0.
QPixmap ToolbarPicture(int index);
// Resource paths of the eleven pictures of the toolbar's image list, in order.
QStringList ImageListPaths();
