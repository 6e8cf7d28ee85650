#include "app/AltKeyTextFilter.h"
#include "app/frmMDI.h"
#include "app/opening.h"
#include "app/platform/JapaneseEnvironment.h"
#include "documents/RecoverySession.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fudemoko"));
    SetUpJapaneseEnvironment(app);
    app.installEventFilter(new AltKeyTextFilter(&app));
    frmMDI::SetRecoveryFolder(RecoverySession::DefaultBaseFolder());
    // The splash is the first window; its timer shows the main window a second later.
    auto* splash = new opening;
    splash->show();
    return app.exec();
}
