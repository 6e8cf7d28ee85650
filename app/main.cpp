#include "app/AltKeyTextFilter.h"
#include "app/CommandLine.h"
#include "app/IncomingFiles.h"
#include "app/SingleInstance.h"
#include "app/frmMDI.h"
#include "app/opening.h"
#include "documents/RecoverySession.h"
#include "platform/JapaneseEnvironment.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    // --help and --version are answered before anything needs a display. Qt's own options
    // (-platform and the like) are known only to QApplication: such a command line is read
    // again below, once QApplication has taken them out.
    const CommandLine early = CommandLine::Parse(CommandLine::Arguments(argc, argv), QDir::currentPath());
    if (early.action() == CommandLine::Action::Print)
        return early.Finish();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fudemoko"));
    QGuiApplication::setDesktopFileName(QStringLiteral(FUDEMOKO_APP_ID));
    const CommandLine commandLine = CommandLine::Parse(QApplication::arguments(), QDir::currentPath());
    if (commandLine.action() != CommandLine::Action::Start)
        return commandLine.Finish();

    // A program already running for this user on this display takes the files instead.
    SingleInstance instance(SingleInstance::DefaultServerName());
    const QStringList files = commandLine.Files();
    if (!files.isEmpty() && instance.HandOver(files))
        return 0;
    IncomingFiles incoming;
    QObject::connect(&instance, &SingleInstance::FilesReceived, &incoming, &IncomingFiles::Add);
    // A start that loses the election to one started at the same moment gives that one its
    // files as soon as it listens.
    constexpr int ElectedStartMs = 3000;
    if (!instance.Listen() && !files.isEmpty() && instance.HandOverUntil(files, QDeadlineTimer(ElectedStartMs)))
        return 0;

    SetUpJapaneseEnvironment(app);
    app.installEventFilter(new AltKeyTextFilter(&app));
    frmMDI::SetRecoveryFolder(RecoverySession::DefaultBaseFolder());
    // The splash is the first window; its timer shows the main window a second later.
    auto* splash = new opening;
    splash->AddStartFiles(commandLine.Files());
    splash->show();
    return app.exec();
}
