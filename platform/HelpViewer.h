#pragma once
#include <QString>

class QWidget;

namespace HelpCommand {
constexpr int DisplayTopic = 0;
}

// The help viewer: opens a window of its own on the help file and returns at once.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // `file` is a bare name such as "fudemoko.chm"; the viewer finds it beside the program.
    // Returns true when a viewer window was opened on the file.
    virtual bool HtmlHelp(QWidget* owner, const QString& file, int command, int data) = 0;
};
