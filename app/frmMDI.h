#pragma once
// frmMDI: the main window. A multiple-document frame with the toolbar, the status bar, its own
// small menu (seen while no document window is open) and CommonDialog1.
#include "documents/DocumentHost.h"
#include "platform/CommonDialog.h"

#include <QList>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;
class RecoverySession;
class TerminationSignals;
class frmEdit;

class frmMDI : public QMainWindow, public DocumentHost {
    Q_OBJECT
public:
    explicit frmMDI(QWidget* parent = nullptr);
    ~frmMDI() override;

    // Runs the main window's load: closes `splash`, sets the title, opens the first document
    // window, writes the printer's name into panel 1 and sets HelpFileName. The documents a
    // killed program kept come back first, then each of `files` (absolute paths from the
    // command line) opens in a window of its own; the empty first window opens only when
    // neither gave a document window. A window shown before its load opens these documents once
    // it is on the screen, at its final size.
    void Load(QWidget* splash, const QStringList& files = {});
    // Files that a later start of the program handed over: each opens in a window of its own,
    // as the open command opens it, and the main window comes to the front.
    void OpenHandedFiles(const QStringList& files);

    // DocumentHost: what the windows below the main window get of it.
    QWidget* HostWindow() override { return this; }
    CommonDialog& StandardDialog() override { return CommonDialog1; }
    frmEdit* ActiveDocument() const override;
    QList<frmEdit*> DocumentWindows() const override;
    // Puts the window into the frame, maximised and active, and wires its menu items whose
    // commands live outside the documents.
    void AddDocumentWindow(frmEdit* document) override;
    void ActivateDocument(frmEdit* document) override;
    void EnableDocumentButtons(bool enabled) override;
    RecoverySession* Recovery() override { return m_recovery.get(); }

    // Where the program keeps unsaved text against a crash (recovery sessions); empty, as in the
    // tests by default, keeps none. Read by the load.
    static void SetRecoveryFolder(const QString& folder);
    QMdiArea* mdiArea() const { return m_mdiArea; }
    // Arranges the document windows: 0 cascade, 1 tile horizontally.
    void Arrange(int arrangement);

    // Toolbar buttons by index 1..14 (4, 7, 11, 13 are separators).
    QAction* ToolbarButton(int index) const;
    void SetToolbarButtonEnabled(int index, bool enabled);
    void ClickToolbarButton(int index);
    bool ToolbarVisible() const;

    // Status bar panels by index 1..4.
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);

    CommonDialog CommonDialog1;
    QString HelpFileName;

    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuToolBar = nullptr;
    QAction* helpme = nullptr;
    QAction* verme = nullptr;

    // The exit question; Yes closes every document window (each asks about unsaved text) and
    // ends the program unless one of them was kept open.
    void ExitQuestion();
    // Sends every document window its close request in the order they were opened; false when
    // one refused and stays open (the windows after it are not asked).
    bool CloseDocumentWindows();
    // Flips only the main window's check mark and makes the toolbar follow it.
    void FlipToolbarMark();
    void ShowHelp(QWidget* owner);
    void ShowAbout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenu();
    void buildToolbar();
    void buildStatusBar();
    void updateClock();
    void showMenusOf(frmEdit* document);
    // The documents of the start: those a killed program kept, the files named at the start, or
    // else the empty first document window.
    void openStartDocuments(const QStringList& files);
    // Opens the documents a killed program had kept; false when there were none.
    bool restoreRecovered();
    // Opens each file in a document window of its own; a file that cannot be read is skipped
    // with one line on standard error. How many opened.
    int openFiles(const QStringList& files, bool fromStart);
    // SIGTERM or SIGHUP: every unsaved text into its recovery file, then the program ends.
    void keepUnsavedAndEnd();
    // Every document was saved or deliberately closed: nothing is left to recover.
    void endRecoveryNormally();
    // Document windows at two thirds of the area, each one title bar below and right of the
    // one before, the active one on top.
    void cascade();
    // The cascade for `windows` only (the active one among them on top), starting at the
    // `firstPlace`-th place of the cascade.
    void cascadeWindows(QList<QMdiSubWindow*> windows, int firstPlace = 0);
    // After a restore from the maximised state: the windows without a normal place of their own
    // get the cascade's.
    void placeRestoredWindows();
    void wireDocumentMenus(frmEdit* document);

    std::unique_ptr<RecoverySession> m_recovery;
    TerminationSignals* m_termination = nullptr;
    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolbar = nullptr;
    QList<QAction*> m_buttons;  // index 0 is button 1
    QList<QMenu*> m_ownMenus;
    QList<QLabel*> m_panels;  // index 0 is panel 1
    bool m_destroying = false;
    // Shown before its load, the window opens its start documents once it is on the screen.
    bool m_waitingForScreen = false;
    QStringList m_startFiles;
    QStringList m_handedFiles;
    // The document window that was active when the frame was disabled (the preview does that).
    QPointer<QMdiSubWindow> m_activeWhileDisabled;
};
