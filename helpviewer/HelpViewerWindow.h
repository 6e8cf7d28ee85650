#pragma once
// The help window: a window of its own that shows one help file and lets the child follow
// the links inside it. When the file cannot be shown it says so in the window.
#include <QWidget>

class HelpBrowser;

class HelpViewerWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewerWindow(QWidget* parent = nullptr);

    // Shows the first page of the help file at `path`; `name` is how the program named it.
    // Returns false (and says so in the window) when the file is not a readable help file.
    bool OpenFile(const QString& path, const QString& name);
    // Says in the window that the help file `name` was not found.
    void ShowMissing(const QString& name);
    bool IsShowingFile() const;

    HelpBrowser* Browser() const;

    static QString MissingMessage(const QString& name);
    static QString UnreadableMessage(const QString& name);

private:
    void showMessage(const QString& message, const QString& name);

    HelpBrowser* m_browser;
    bool m_showingFile = false;
};
