#pragma once
// A text browser that reads its pages, pictures and style sheets from a help file, so that the
// links between the pages of the file work as in a web browser. Screen readers reach its links
// (HelpBrowserAccessible).
#include <QTextBrowser>

#include <memory>

class ChmFile;

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);
    ~HelpBrowser() override;

    // Takes the help file; nullptr shows nothing from a file any more.
    void SetFile(std::unique_ptr<ChmFile> file);
    const ChmFile* File() const;
    // The address of a page inside the file, as the browser uses it.
    static QUrl UrlOf(const QString& pathInFile);

    QVariant loadResource(int type, const QUrl& name) override;

    // The help pages put full-width spaces between words for young readers; Qt's HTML reader
    // would fold them into ordinary spaces, so each one in the text is marked to be kept.
    static QString KeepIdeographicSpaces(const QString& html);

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    void announceFocusedLink();

    std::unique_ptr<ChmFile> m_file;
    QUrl m_current;
};
