#pragma once
#include "platform/HelpRequest.h"
#include "platform/HelpViewer.h"

#include <QStringList>

#include <map>
#include <memory>

class QProcess;

// Opens a help file in the help viewer program (fudemoko-help), a process of its own, so that a
// damaged help file can take down only the help window. One viewer per file, reused while it
// runs; the viewers end with the program.
class QtHelpViewer : public HelpViewer {
public:
    // Looks for help files in DefaultSearchDirs() and runs DefaultViewerProgram().
    QtHelpViewer();
    // Looks for help files in `searchDirs`, in order, and runs `viewerProgram`.
    explicit QtHelpViewer(QStringList searchDirs, QString viewerProgram = DefaultViewerProgram());
    ~QtHelpViewer() override;

    // True when the file was found and a viewer was started or asked again to show it; the
    // viewer's own window says when the file cannot be read.
    bool HtmlHelp(QWidget* owner, const QString& file, int command, int data) override;

    // Beside the program, then the installed data folder, then the folder above the program's
    // (where the build puts the help file for the test programs).
    static QStringList DefaultSearchDirs();
    // The viewer program beside the program, then where it is installed, then in the folder
    // above the program's (the build's, for the test programs); "" when there is none.
    static QString DefaultViewerProgram();
    // The full path of `file`, or "" when it is in none of the folders.
    QString Locate(const QString& file) const;
    // The viewer process of `file` (as passed to HtmlHelp), while it runs or after it ended.
    QProcess* ProcessFor(const QString& file) const;
    // What that viewer last said about its window; nothing before it said anything.
    std::optional<HelpReport> LastReport(const QString& file) const;

private:
    struct Viewer;
    std::unique_ptr<Viewer> start(const HelpRequest& request) const;

    QStringList m_searchDirs;
    QString m_viewerProgram;
    std::map<QString, std::unique_ptr<Viewer>> m_viewers;
};
