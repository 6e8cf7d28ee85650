#pragma once
// The toolbar's buttons, in one table: index, caption, tool tip, picture, command and whether
// the button acts on a document. Buttons are addressed by index 1 to 14; the indexes missing
// from the table (4, 7, 11 and 13) are separators.
#include <QString>

enum class ToolbarCommand { New, Open, Save, Preview, Print, Cut, Copy, Paste, Exit, About };

struct ToolbarButtonEntry {
    int index;
    const char* caption;
    const char* toolTip;
    const char* picture;  // name of the picture in the program's resources
    ToolbarCommand command;
    bool needsDocument;  // enabled only while a document window is open
};

constexpr int ToolbarButtonCount = 14;

// The push button at `index`, or nullptr for a separator or an index outside 1..14.
const ToolbarButtonEntry* FindToolbarButton(int index);
