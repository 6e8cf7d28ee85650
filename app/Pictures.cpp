#include "app/Pictures.h"

#include <QDirIterator>
#include <QStringList>

namespace {
const char* pictureName(int index)
{
    switch (index) {
    case 1: return "tool01_new";
    case 2: return "tool02_open";
    case 3: return "tool03_save";
    case 5: return "tool05_preview";
    case 6: return "tool06_print";
    case 8: return "tool08_cut";
    case 9: return "tool09_copy";
    case 10: return "tool10_paste";
    case 12: return "tool12_exit";
    case 14: return "tool14_about";
    default: return "tool99_spare";
    }
}

QString path(const char* name) { return QStringLiteral(":/resources/icons/%1.xpm").arg(QLatin1String(name)); }
}  // namespace

QPixmap ProgramPicture() { return QPixmap(path("fudemoko")); }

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

QPixmap ToolbarPicture(int index) { return QPixmap(path(pictureName(index))); }

QStringList ImageListPaths()
{
    QStringList paths;
    for (int index : {1, 2, 3, 5, 6, 8, 9, 10, 12, 14, 0})
        paths << path(pictureName(index));
    return paths;
}
