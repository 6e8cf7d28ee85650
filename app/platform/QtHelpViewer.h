#pragma once
#include "app/platform/HelpViewer.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

class HelpViewerWindow;

// Opens a help file in a HelpViewerWindow of its own, one window per file, reused while open.
class QtHelpViewer : public HelpViewer {
public:
    // Looks for help files in DefaultSearchDirs().
    QtHelpViewer();
    // Looks for help files in `searchDirs`, in order.
    explicit QtHelpViewer(QStringList searchDirs);
    ~QtHelpViewer() override;

    bool HtmlHelp(QWidget* owner, const QString& file, int command, int data) override;

    // Beside the program, then the installed data folder, then the folder above the program's
    // (where the build puts the help file for the test programs).
    static QStringList DefaultSearchDirs();
    // The full path of `file`, or "" when it is in none of the folders.
    QString Locate(const QString& file) const;
    // The window showing `file` (as passed to HtmlHelp), if one is open.
    HelpViewerWindow* WindowFor(const QString& file) const;

private:
    QStringList m_searchDirs;
    QHash<QString, QPointer<HelpViewerWindow>> m_windows;
};
