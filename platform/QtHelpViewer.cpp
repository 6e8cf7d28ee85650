/*
 * Runs one viewer process per help file name, kept in a map under that name. A later request for
 * the same file goes to the running viewer's standard input as a line. A file whose viewer never
 * started or has ended gets a new process, with the request as its arguments. The viewer's output
 * is split into lines, and the last line that parses as a report is kept for LastReport. The
 * destructor closes each running viewer's input and waits for it, then kills it if it does not
 * end.
 */
#include "platform/QtHelpViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QWidget>

// Only critical messages show by default, so the warnings below stay silent unless logging rules
// enable this category.
Q_LOGGING_CATEGORY(lcHelpViewer, "fudemoko.help.viewer", QtCriticalMsg)

namespace {
const QString ViewerName = QStringLiteral("fudemoko-help");
}

// `pending` holds output bytes after the last newline until the rest of their line arrives.
struct QtHelpViewer::Viewer {
    QProcess process;
    QByteArray pending;
    std::optional<HelpReport> lastReport;
};

QtHelpViewer::QtHelpViewer()
    : QtHelpViewer(DefaultSearchDirs())
{
}

QtHelpViewer::QtHelpViewer(QStringList searchDirs, QString viewerProgram)
    : m_searchDirs(std::move(searchDirs))
    , m_viewerProgram(std::move(viewerProgram))
{
}

QtHelpViewer::~QtHelpViewer()
{
    // The end of its input ends a viewer; one that does not listen is stopped.
    for (auto& entry : m_viewers) {
        QProcess& process = entry.second->process;
        if (process.state() == QProcess::NotRunning)
            continue;
        process.closeWriteChannel();
        // Each running viewer gets up to 3 seconds to end after its input closes, then is killed
        // and waited on for up to 3 more.
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
}

QStringList QtHelpViewer::DefaultSearchDirs()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    return {programDir, QStringLiteral(FUDEMOKO_DATA_DIR), QDir(programDir).absoluteFilePath(QStringLiteral(".."))};
}

QString QtHelpViewer::DefaultViewerProgram()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    for (const QString& dir : {programDir, QStringLiteral(FUDEMOKO_LIBEXEC_DIR), QStringLiteral(FUDEMOKO_BIN_DIR),
                               QDir(programDir).absoluteFilePath(QStringLiteral(".."))}) {
        // Only an executable regular file counts; the first folder that has one wins.
        const QFileInfo candidate(QDir(dir), ViewerName);
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return QString();
}

QString QtHelpViewer::Locate(const QString& file) const
{
    if (file.isEmpty())
        return QString();
    // An absolute path is used as given when it names a file; the search folders are not tried.
    if (QFileInfo(file).isAbsolute())
        return QFileInfo(file).isFile() ? file : QString();
    for (const QString& dir : m_searchDirs) {
        const QFileInfo candidate(QDir(dir), file);
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return QString();
}

QProcess* QtHelpViewer::ProcessFor(const QString& file) const
{
    const auto found = m_viewers.find(file);
    // The pointer lives as long as the map entry, until a new start for the same file replaces it
    // or the viewer object is destroyed.
    return found == m_viewers.end() ? nullptr : &found->second->process;
}

std::optional<HelpReport> QtHelpViewer::LastReport(const QString& file) const
{
    const auto found = m_viewers.find(file);
    return found == m_viewers.end() ? std::nullopt : found->second->lastReport;
}

bool QtHelpViewer::HtmlHelp(QWidget* owner, const QString& file, int, int)
{
    HelpRequest request;
    // The top-level window is the one the window manager knows; it already has its native id.
    request.owner = owner ? static_cast<quint64>(owner->window()->winId()) : 0;
    request.name = file;
    request.path = Locate(file);

    // operator[] adds an empty entry for a file not seen before, keyed by the name exactly as
    // passed.
    std::unique_ptr<Viewer>& viewer = m_viewers[file];
    if (viewer && viewer->process.state() != QProcess::NotRunning)
        viewer->process.write(request.ToLine());
    else
        viewer = start(request);
    // False when no viewer could be started or the file was not found, even if a viewer was asked.
    return viewer && !request.path.isEmpty();
}

std::unique_ptr<QtHelpViewer::Viewer> QtHelpViewer::start(const HelpRequest& request) const
{
    if (m_viewerProgram.isEmpty()) {
        qCWarning(lcHelpViewer) << "no help viewer program" << ViewerName << "found";
        // The map entry stays empty, so the next request for the file tries again.
        return nullptr;
    }
    auto viewer = std::make_unique<Viewer>();
    // The lambdas capture this raw pointer and use the process as their context, so Qt drops them
    // when the process inside this Viewer is destroyed.
    Viewer* v = viewer.get();
    QProcess& process = v->process;
    process.setProgram(m_viewerProgram);
    process.setArguments(request.ToArguments());
    // Its reports come to us; its developer messages go where ours go.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [v] {
        v->pending += v->process.readAllStandardOutput();
        // With pending "a\nb", "a" is parsed and two bytes are removed; "b" waits for its newline.
        // A line that does not parse leaves the last report as it was.
        for (qsizetype end = v->pending.indexOf('\n'); end >= 0; end = v->pending.indexOf('\n')) {
            if (std::optional<HelpReport> report = HelpReport::FromLine(v->pending.left(end)))
                v->lastReport = std::move(report);
            v->pending.remove(0, end + 1);
        }
    });
    // A viewer that dies takes only its window; the program notes it for developers and goes on.
    QObject::connect(&process, &QProcess::finished, &process, [v](int code, QProcess::ExitStatus status) {
        if (status == QProcess::CrashExit || code != 0)
            qCWarning(lcHelpViewer) << "help viewer ended:" << v->process.program() << status << code;
    });
    // start() does not wait for the program; a process that never runs reads as NotRunning, so the
    // next request for the file starts another.
    process.start();
    return viewer;
}
