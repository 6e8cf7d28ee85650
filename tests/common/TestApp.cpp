#include "TestApp.h"

namespace TestApp {
void Prepare(QApplication& app)
{
    SetUpJapaneseEnvironment(app);
    // Tests do not end when a window they opened closes.
    QApplication::setQuitOnLastWindowClosed(false);
}
}  // namespace TestApp
