#pragma once
// The program's own pictures, packed into the Qt resources.
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program icon (32x32, 16 colours), for every window and the picture boxes.
QPixmap ProgramPicture();
QIcon ProgramIcon();
// The toolbar picture of push button `index` (1..14), or the spare one for 0.
QPixmap ToolbarPicture(int index);
// Resource paths of the eleven pictures of the toolbar's image list, in order.
QStringList ImageListPaths();
