// fudemoko-help: the help window in a process of its own, so that a help file damaged in a way
// that takes its reader down takes only this window with it, never the child's text.
// Usage: fudemoko-help [--owner WINDOW-ID] [--name NAME] [PATH]; further requests arrive as lines
// on standard input, and the end of standard input (the program is gone) ends the viewer.
#include "helpviewer/HelpViewerSession.h"
#include "platform/JapaneseEnvironment.h"
#include "platform/Pictures.h"

#include <QApplication>
#include <QSocketNotifier>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {
void report(const HelpReport& r)
{
    const QByteArray line = r.ToLine();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

bool stdinIsPipe()
{
    struct stat info { };
    return fstat(STDIN_FILENO, &info) == 0 && S_ISFIFO(info.st_mode);
}
}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fudemoko"));
    SetUpJapaneseEnvironment(app);
    QApplication::setWindowIcon(ProgramIcon());

    const std::optional<HelpRequest> first = HelpRequest::FromArguments(app.arguments().mid(1));
    if (!first)
        return 2;
    HelpViewerSession session;
    report(session.Handle(*first));

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    const bool endsWithInput = stdinIsPipe();
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            if (endsWithInput)
                QApplication::quit();
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const std::optional<HelpRequest> request = HelpRequest::FromLine(pending.left(end));
            pending.remove(0, end + 1);
            if (request)
                report(session.Handle(*request));
        }
    });
    return app.exec();
}
