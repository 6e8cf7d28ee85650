#pragma once
// frmMDI: the main window. A multiple-document frame with the toolbar, the status bar, its own
// small menu (seen while no document window is open) and CommonDialog1.
#include "app/platform/CommonDialog.h"
#include "documents/DocumentHost.h"

#include <QList>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;
class frmEdit;

class frmMDI : public QMainWindow, public DocumentHost {
    Q_OBJECT
public:
    explicit frmMDI(QWidget* parent = nullptr);
    ~frmMDI() override;

    // Runs the main window's load: closes `splash`, sets the title, opens the first document
    // window, writes the printer's name into panel 1 and sets HelpFileName.
    void Load(QWidget* splash);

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

    // The exit question; Yes ends the program at once.
    void ExitQuestion();
    // Flips only the main window's check mark and makes the toolbar follow it.
    void FlipToolbarMark();
    void ShowHelp(QWidget* owner);
    void ShowAbout();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenu();
    void buildToolbar();
    void buildStatusBar();
    void updateClock();
    void showMenusOf(frmEdit* document);
    // Document windows at two thirds of the area, each one title bar below and right of the
    // one before, the active one on top.
    void cascade();
    void wireDocumentMenus(frmEdit* document);

    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolbar = nullptr;
    QList<QAction*> m_buttons;  // index 0 is button 1
    QList<QMenu*> m_ownMenus;
    QList<QLabel*> m_panels;    // index 0 is panel 1
    bool m_destroying = false;
    // The document window that was active when the frame was disabled (the preview does that).
    QPointer<QMdiSubWindow> m_activeWhileDisabled;
};
