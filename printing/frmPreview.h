#pragma once
// frmPreview: the print preview window. Its load lays the active document out once, to know its
// pages; each page is recorded as a picture when it is shown, and only the last few recorded
// are kept. The child pages through them, scrolls, prints or closes the window, and switches
// between the normal pages and manuscript paper (げんこうようし). The main window is disabled
// while it is open.
#include "core/ScrollBarLayout.h"
#include "printing/BuildPreviewPages.h"
#include "printing/ManuscriptPages.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

class DocumentHost;
class frmEdit;
class QAction;
class QMenuBar;
class QScrollBar;
class PicturePage;

class frmPreview : public QWidget {
    Q_OBJECT
public:
    // `host` holds the document to preview; its window is disabled while the preview is open.
    explicit frmPreview(DocumentHost& host, QWidget* parent = nullptr);
    ~frmPreview() override;

    // The preview window that is open, or nullptr.
    static frmPreview* instance();

    QMenuBar* menuBar = nullptr;
    QAction* mnuBack = nullptr;
    QAction* mnuForward = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuManuscript = nullptr;  // checkable: manuscript pages

    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QWidget* picBase = nullptr;

    QString PreviewTitle;

    // Page `index` (1-based), recorded now when it is not among the pages kept; nullptr outside
    // the pages. A page recorded earlier may be discarded by a later call.
    PicturePage* picPreview(int index);
    int PageCount() const { return m_manuscript ? m_manuscriptPages.PageCount() : m_layout.PageCount(); }
    // Pages recorded and kept now (the shown one among them).
    int RecordedPageCount() const { return int(m_recorded.size()); }
    static constexpr int MaxRecordedPages = 4;
    // The area below the menu bar that holds the viewport and the bars.
    QWidget* ClientArea() const { return m_client; }

    // Runs the load: lays out the active document and disables the main window. Window events
    // run meanwhile, without input; Esc stops it: the result is false, the main window is
    // enabled again and the shared state (page metrics, preview counters, the printer's font
    // and unit) is as before. The window is then to be discarded unshown.
    bool Load();

    // Puts the shown page back to its home position and both bars to 0.
    void ResetPageView();
    void PreviousPage();
    void NextPage();
    // Closes the preview, then prints what it shows.
    void PrintFromPreview();
    // Shows the document on manuscript pages, or on the normal pages, from page 1; laid out the
    // first time each is asked for (Esc stops that and leaves the pages shown as they were).
    // The choice stays for the next preview.
    void SetManuscript(bool on);
    bool Manuscript() const { return m_manuscript; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Pages;
    void buildWindow();
    bool buildPages(bool manuscript);
    void showFirstPage();
    void applyResize();
    void applyBar(QScrollBar* bar, const ScrollBarSettings& settings, bool vertical);
    void movePage(double leftTwips, double topTwips);
    void showCaption();
    void unload();
    PicturePage* recordPage(int index);
    void dropOldPages();
    bool scrollByKey(int key);

    QWidget* m_client = nullptr;
    // The recorded pages kept, the one used last at the end.
    QList<QPair<int, PicturePage*>> m_recorded;
    PreviewLayout m_layout;
    ManuscriptPreview m_manuscriptPages;
    bool m_manuscript = false;  // the pages shown are manuscript pages
    bool m_linesBuilt = false;
    bool m_manuscriptBuilt = false;
    QSizeF m_linesPageSize;  // a normal page's size in twips: the printer's drawable area
    QPointer<frmEdit> m_document;  // the document previewed
    QString m_fontName;  // page 1's font, which every page is drawn in
    double m_fontSize = 0;
    QSizeF m_pageSize;  // every page's outer size in twips
    PreviewGeometry m_geometry;
    double m_pageLeft = 100;  // the shown page's place in picBase, twips
    double m_pageTop = 100;
    DocumentHost& m_host;
    QPointer<QWidget> m_disabledMain;
    bool m_unloaded = false;
};

// Opens the preview of the active document window (the menu item and toolbar button call it).
// Does nothing while a printout is running, without an active document or when a preview is
// already open.
void ShowPreview(DocumentHost& host);
