/*
 * Finds help files along an ordered list of folders and shows each file in a HelpViewerWindow of
 * its own, keyed by the name as given. The windows delete themselves when closed, which turns
 * their QPointer in the hash null. The next request for that file then makes a new window. The
 * destructor deletes any windows still open.
 */
#include "app/platform/QtHelpViewer.h"

#include "app/platform/HelpViewerWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QtHelpViewer::QtHelpViewer()
    : QtHelpViewer(DefaultSearchDirs())
{
}

QtHelpViewer::QtHelpViewer(QStringList searchDirs)
    : m_searchDirs(std::move(searchDirs))
{
}

QtHelpViewer::~QtHelpViewer()
{
    // Once the application is being torn down its windows are no longer ours to delete.
    if (QCoreApplication::instance() && !QCoreApplication::closingDown())
        for (const QPointer<HelpViewerWindow>& window : std::as_const(m_windows))
            delete window.data();
}

QStringList QtHelpViewer::DefaultSearchDirs()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    return {programDir, QStringLiteral(FUDEMOKO_DATA_DIR), QDir(programDir).absoluteFilePath(QStringLiteral(".."))};
}

QString QtHelpViewer::Locate(const QString& file) const
{
    if (file.isEmpty())
        return QString();
    // An absolute path is not searched for; it is used only when it names an existing file.
    if (QFileInfo(file).isAbsolute())
        return QFileInfo(file).isFile() ? file : QString();
    for (const QString& dir : m_searchDirs) {
        const QFileInfo candidate(QDir(dir), file);
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return QString();
}

HelpViewerWindow* QtHelpViewer::WindowFor(const QString& file) const
{
    // A file never asked for and a window already closed both give null.
    return m_windows.value(file).data();
}

bool QtHelpViewer::HtmlHelp(QWidget* owner, const QString& file, int, int)
{
    // operator[] inserts a null QPointer on a first request, so every requested name keeps an
    // entry.
    QPointer<HelpViewerWindow>& window = m_windows[file];
    // A window already showing its file is only brought to the front, not reloaded, and the call
    // reports success.
    const bool reused = window && window->IsShowingFile();
    bool shown = reused;
    if (!reused) {
        if (!window) {
            window = new HelpViewerWindow;
            window->setAttribute(Qt::WA_DeleteOnClose);
            // It opens over the window the child asked from, but is not tied to it.
            if (owner)
                window->move(owner->window()->geometry().center() - window->rect().center());
        }
        const QString path = Locate(file);
        // A file found in no folder gets a notice in the window, and HtmlHelp returns false, yet
        // the window is still shown.
        if (path.isEmpty())
            window->ShowMissing(file);
        else
            shown = window->OpenFile(path, file);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return shown;
}
