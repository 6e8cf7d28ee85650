#include "platform/EndProgram.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>

namespace {
std::function<void()>& handler()
{
    static std::function<void()> h;
    return h;
}
}  // namespace

void SetEndProgramHandler(std::function<void()> h)
{
    handler() = std::move(h);
}

void EndProgram()
{
    if (handler()) {
        handler()();
        return;
    }
    // No close events: hide everything and leave the event loop.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    QCoreApplication::exit(0);
}
