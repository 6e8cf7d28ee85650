#pragma once
// frmPreview: the print preview window. Its load lays the active document out on one recorded
// picture per page; the child pages through them, scrolls, prints or closes the window. The
// main window is disabled while it is open.
#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QMenuBar;
class QScrollBar;
class PicturePage;
class PreviewViewport;

class frmPreview : public QWidget {
    Q_OBJECT
public:
    explicit frmPreview(QWidget* parent = nullptr);
    ~frmPreview() override;

    QMenuBar* menuBar = nullptr;
    QAction* mnuBack = nullptr;
    QAction* mnuForward = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuClose = nullptr;

    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QWidget* picBase = nullptr;

    QString PreviewTitle;

    // Page `index` (1-based), or nullptr.
    PicturePage* picPreview(int index) const;
    int PageCount() const;

    // Puts the shown page back to its home position and both bars to 0.
    void ResetPageView();
    void PreviousPage();
    void NextPage();
    // Closes the preview, then prints.
    void PrintFromPreview();

    // Runs the load (called by ShowPreview before the window is shown).
    void Load();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void applyResize();
    void showCaption();
    friend class PreviewPages;
    QList<PicturePage*> m_pages;
};

// Opens the preview of the active document window (the menu item and toolbar button call it).
// Does nothing while a printout is running, without an active document or when a preview is
// already open.
void ShowPreview();
