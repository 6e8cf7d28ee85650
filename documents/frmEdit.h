#pragma once
// frmEdit: one document window with its text box txtEdit and its own menu bar, shown in the
// main window's menu bar while the window is active.
#include "core/TextFile.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class DocumentHost;
class DocumentRecovery;
class QAction;
class QMenu;
class TextBox;

class frmEdit : public QWidget {
    Q_OBJECT
public:
    // Creates the window and runs its load (reads OpenFileName when it is not empty). `host`
    // holds the document windows and outlives them.
    explicit frmEdit(DocumentHost& host, QWidget* parent = nullptr);
    ~frmEdit() override;

    TextBox* txtEdit = nullptr;
    QString HelpFileName;

    QString Caption() const;
    void SetCaption(const QString& caption);

    // False when the load could not read the file it was given; such a window is not shown.
    bool LoadSucceeded() const;
    // Puts the text the load read into the box and clears the change mark: the last step of the
    // load, taken once the window has its size in the host so that the text is laid out once.
    void SetLoadedText();

    // The encoding the document's file is read and written in.
    TextFile::Encoding Encoding() const { return m_encoding; }
    void SetEncoding(TextFile::Encoding encoding) { m_encoding = encoding; }
    // How the lines of the document's file end; a save (and a save under a new name) keeps it.
    TextFile::LineEnds LineEnds() const { return m_lineEnds; }

    // The text was written to its file (the change mark has been cleared).
    void Saved();
    // Takes the place of a document a killed program had kept: its caption, its exact text
    // with the change mark set, and its recovery file `recoveryId`.
    void Restore(const QString& recoveryId, const QString& caption, const QString& text, TextFile::Encoding encoding,
                 TextFile::LineEnds lineEnds);
    // Writes the recovery file now if the text is unsaved (the program is told to end).
    void KeepForRecovery();
    // The window became the active one; its recovery notes that for the next start.
    void Activated();

    // The top-level menus shown in the main window's menu bar while this window is active.
    QList<QMenu*> MenuBarMenus() const;

    // Menu items other windows read or drive; the host connects the ones whose commands live
    // outside the documents (find, replace, preview, print, printer set-up, toolbar, window
    // arrangement, help, about, exit).
    QMenu* mnuEdit = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuFind = nullptr;
    QAction* mnuReplace = nullptr;
    QAction* headme = nullptr;
    QAction* mnuToolBar = nullptr;
    QAction* mnuPreview = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuPrintSetting = nullptr;

    // The remaining menus and items, in menu-bar order.
    QMenu* mnuFile = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuUpdate = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuWindow = nullptr;
    QAction* mnuCascade = nullptr;
    QAction* mnuTile = nullptr;
    QMenu* helptitle = nullptr;
    QAction* helpme = nullptr;
    QAction* verme = nullptr;

    // Sends this window the close request (through its frame in the main window); true when
    // the window closed, false when it refused.
    bool RequestClose();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void Load();
    void TextChange();
    void fillWindowList();

    DocumentHost& m_host;
    DocumentRecovery* m_recovery = nullptr;
    // New documents follow the code page 932 rule (UTF-8 with a mark only where it cannot hold
    // the text).
    TextFile::Encoding m_encoding = TextFile::Encoding::Cp932;
    // New documents end their lines with CR LF.
    TextFile::LineEnds m_lineEnds = TextFile::LineEnds::CrLf;
    bool m_loadSucceeded = true;
    std::optional<QString> m_loadedText;
    QList<QAction*> m_windowListItems;
};

// The caption of a document that has no file yet.
extern const QString NoNameCaption;

// Creates a document window (it loads by OpenFileName) and shows it maximised in the host.
// nullptr when the file it was given could not be read: no window is left then.
frmEdit* ShowNewDocumentWindow(DocumentHost& host);

// The page-header option: the check mark of the first document window's headme item. While
// no first document window exists, reading or flipping it first opens a new one into the slot.
bool ReadHeaderOption(DocumentHost& host);
void FlipHeaderOption(DocumentHost& host);
frmEdit* FirstDocumentWindow();

// Closes the document windows one by one, walking the loaded-window list from its end.
void CloseAllDocuments();

// Shows a document window holding what a killed program had kept (see frmEdit::Restore); the
// first one shown becomes the first document window.
frmEdit* ShowRecoveredDocumentWindow(DocumentHost& host, const QString& recoveryId, const QString& caption,
                                     const QString& text, TextFile::Encoding encoding,
                                     TextFile::LineEnds lineEnds = TextFile::LineEnds::CrLf);

// Opens the file at the absolute `path` in a document window of its own, read as the open
// command reads it; nullptr when it could not be read (no window is left then).
frmEdit* ShowFileDocumentWindow(DocumentHost& host, const QString& path);
// The same for a file named at start: while there is no first document window yet, the window
// becomes it.
frmEdit* ShowStartFileDocumentWindow(DocumentHost& host, const QString& path);

// Opens a new document window (it loads by OpenFileName), shows it maximised in the host and
// makes it the first document window. The main window's load uses it.
frmEdit* OpenFirstDocumentWindow(DocumentHost& host);
