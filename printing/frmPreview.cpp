#include "printing/frmPreview.h"

#include "core/PageMetrics.h"
#include "documents/DocumentHost.h"
#include "documents/Module1.h"
#include "documents/frmEdit.h"
#include "platform/Forms.h"
#include "platform/Pictures.h"
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "printing/BuildPreviewPages.h"
#include "printing/BusyInputFilter.h"
#include "printing/PicturePage.h"
#include "printing/PrintDocument.h"
#include "printing/RunDocument.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
frmPreview* g_open = nullptr;

constexpr double HomeOffset = 100;  // twips from picBase's top-left to a page at home

// What a preview's load changes outside its window, put back when the build is stopped.
class SharedState {
public:
    SharedState()
        : m_metrics{Module1::PageHeight, Module1::PrintWidth, Module1::LineHeight, Module1::LinesPerPage}
        , m_page(Module1::PreviewPage)
        , m_pageCount(Module1::PreviewPageCount)
        , m_fontName(Platform().printer().FontName())
        , m_fontSize(Platform().printer().FontSize())
        , m_scale(Platform().printer().Scale())
    {
    }
    void Restore() const
    {
        Module1::PageHeight = m_metrics[0];
        Module1::PrintWidth = m_metrics[1];
        Module1::LineHeight = m_metrics[2];
        Module1::LinesPerPage = m_metrics[3];
        Module1::PreviewPage = m_page;
        Module1::PreviewPageCount = m_pageCount;
        Printer& printer = Platform().printer();
        printer.SetFontName(m_fontName);
        printer.SetFontSize(m_fontSize);
        printer.SetScaleMode(m_scale);
    }

private:
    int32_t m_metrics[4];
    int16_t m_page;
    int16_t m_pageCount;
    QString m_fontName;
    double m_fontSize;
    ScaleMode m_scale;
};
}  // namespace

// The pages the layout measures on, as large as a normal page; the pages shown are recorded
// afterwards, each when it is shown.
class frmPreview::Pages : public PreviewPageSet {
public:
    explicit Pages(QSizeF sizeTwips)
        : m_first(sizeTwips)
        , m_size(sizeTwips)
    {
        m_first.SetKeepDrawing(false);
        m_first.SetScaleMode(ScaleMode::Millimeters);
    }
    PageSurface& FirstPage() override { return m_first; }
    PageSurface& MeasuringPage() override;

private:
    PicturePageSurface m_first;
    QSizeF m_size;
    std::unique_ptr<PicturePageSurface> m_measuring;
};

PageSurface& frmPreview::Pages::MeasuringPage()
{
    if (!m_measuring) {
        m_measuring = std::make_unique<PicturePageSurface>(m_size);
        m_measuring->SetKeepDrawing(false);
        m_measuring->SetFontName(m_first.FontName());
        m_measuring->SetFontSize(m_first.FontSize());
        m_measuring->SetScaleMode(m_first.Scale());
    }
    return *m_measuring;
}

frmPreview::frmPreview(DocumentHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_host(host)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ProgramIcon());
    buildWindow();
    g_open = this;
}

frmPreview::~frmPreview()
{
    unload();
    if (g_open == this)
        g_open = nullptr;
}

frmPreview* frmPreview::instance()
{
    return g_open;
}

void frmPreview::buildWindow()
{
    // Places and sizes as first built; the load and every resize of the window replace them.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    mnuBack = menuBar->addAction(QStringLiteral("まえのページ(&M)"));
    mnuForward = menuBar->addAction(QStringLiteral("つぎのページ(&T)"));
    mnuPrint = menuBar->addAction(QStringLiteral("いんさつ(&P)"));
    mnuClose = menuBar->addAction(QStringLiteral("もどる(&X)"));
    mnuManuscript = menuBar->addAction(QStringLiteral("げんこうようし(&G)"));
    mnuManuscript->setCheckable(true);
    connect(mnuBack, &QAction::triggered, this, &frmPreview::PreviousPage);
    connect(mnuForward, &QAction::triggered, this, &frmPreview::NextPage);
    connect(mnuPrint, &QAction::triggered, this, &frmPreview::PrintFromPreview);
    connect(mnuClose, &QAction::triggered, this, &QWidget::close);
    connect(mnuManuscript, &QAction::triggered, this, &frmPreview::SetManuscript);

    m_client = new QWidget(this);
    SetBackground(m_client, BgrColor(0x00C0FFC0));
    layout->addWidget(m_client, 1);
    m_client->installEventFilter(this);
    resize(TwipsToPixelsX(6840), TwipsToPixelsY(4155) + menuBar->sizeHint().height());

    HScroll1 = new QScrollBar(Qt::Horizontal, m_client);
    VScroll1 = new QScrollBar(Qt::Vertical, m_client);
    picBase = new QWidget(m_client);
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setRange(0, 32767);
        bar->setSingleStep(100);
        bar->setPageStep(500);
        // Only a finished change of position moves the page, not the dragging of the thumb.
        bar->setTracking(false);
        // The window takes the keys and scrolls with them, whichever bar was clicked last.
        bar->setFocusPolicy(Qt::NoFocus);
    }
    HScroll1->setGeometry(TwipsRect(0, 3720, 5055, ScrollBarLayout::BarThickness));
    VScroll1->setGeometry(TwipsRect(5040, 0, ScrollBarLayout::BarThickness, 3735));
    picBase->setGeometry(TwipsRect(0, 0, 3375, 2775));
    SetBackground(picBase, BgrColor(0x00FFC0C0));
    VScroll1->raise();
    HScroll1->raise();
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int y) {
        m_geometry.vertical.value = int16_t(y);
        movePage(m_pageLeft, HomeOffset - y);
    });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int x) {
        m_geometry.horizontal.value = int16_t(x);
        movePage(HomeOffset - x, m_pageTop);
    });

    m_pageSize = QSizeF(1695, 1935);
    auto* first = new PicturePage(picBase, m_pageSize);
    first->move(TwipsToPixelsX(720), TwipsToPixelsY(480));
    m_recorded.append({1, first});
}

PicturePage* frmPreview::picPreview(int index)
{
    for (int i = 0; i < m_recorded.size(); ++i) {
        if (m_recorded[i].first == index) {
            m_recorded.move(i, m_recorded.size() - 1);
            return m_recorded.last().second;
        }
    }
    if (index < 1 || index > PageCount())
        return nullptr;
    PicturePage* page = recordPage(index);
    m_recorded.append({index, page});
    dropOldPages();
    return page;
}

PicturePage* frmPreview::recordPage(int index)
{
    // Made like page 1: same size, font and unit, hidden at home.
    auto* page = new PicturePage(picBase, m_pageSize);
    page->move(TwipsToPixelsX(HomeOffset), TwipsToPixelsY(HomeOffset));
    page->hide();
    PicturePageSurface& surface = page->Surface();
    surface.SetFontName(m_fontName);
    surface.SetFontSize(m_fontSize);
    surface.SetScaleMode(ScaleMode::Millimeters);
    if (m_manuscript)
        m_manuscriptPages.DrawPage(index, surface);
    else
        m_layout.DrawPage(index, surface);
    surface.SetScaleMode(ScaleMode::Twips);
    page->SetPageNumber(index, PageCount());
    return page;
}

void frmPreview::dropOldPages()
{
    // The pages used longest ago go first; the shown page stays.
    for (int i = 0; i < m_recorded.size() && m_recorded.size() > MaxRecordedPages;) {
        if (m_recorded[i].first == Module1::PreviewPage) {
            ++i;
            continue;
        }
        delete m_recorded[i].second;
        m_recorded.removeAt(i);
    }
}

bool frmPreview::Load()
{
    Forms::Loaded(this);
    m_document = m_host.ActiveDocument();
    Printer& printer = Platform().printer();
    const SharedState before;

    printer.SetScaleMode(ScaleMode::Twips);
    picBase->move(0, 0);
    m_pageTop = HomeOffset;
    m_pageLeft = HomeOffset;
    // A normal page is as large as the printer's drawable area.
    m_linesPageSize = QSizeF(printer.InnerWidth(), printer.InnerHeight());
    VScroll1->move(VScroll1->x(), 0);
    HScroll1->move(0, HScroll1->y());

    PreviewTitle = QStringLiteral("<プレビュー> ") + (m_document ? m_document->Caption() : QString());
    setWindowTitle(PreviewTitle);
    mnuBack->setEnabled(false);
    mnuForward->setEnabled(false);
    Module1::PreviewPage = 1;
    Module1::PreviewPageCount = 1;

    // The windows keep painting during a long build, but no command may start meanwhile: the
    // main window is disabled from here on and every input is eaten; Esc stops the build.
    // Reading the page-header option opens a new first document window when that one has been
    // closed; it comes into the frame, active, before the frame is disabled, so that closing the
    // preview returns to it and the window history stays as the child made it.
    ReadHeaderOption(m_host);
    QWidget* main = m_host.HostWindow();
    main->setEnabled(false);
    m_disabledMain = main;
    m_manuscript = Module1::ManuscriptMode;
    mnuManuscript->setChecked(m_manuscript);
    if (!buildPages(m_manuscript) || !m_disabledMain) {
        before.Restore();
        unload();
        return false;
    }
    showFirstPage();

    setGeometry(main->geometry());
    return true;
}

bool frmPreview::buildPages(bool manuscript)
{
    const BusyInputFilter busy;
    const auto goOn = [&busy] {
        Platform().eventLoop().DoEvents();
        return !busy.EscapePressed();
    };
    RunDocument source(m_host, m_document);
    if (manuscript) {
        if (!BuildManuscriptPreview(source, m_manuscriptPages, goOn))
            return false;
        m_manuscriptBuilt = true;
    } else {
        Pages pages(m_linesPageSize);
        if (!Module1::BuildPreviewPages(pages, source, m_layout, goOn))
            return false;
        m_linesBuilt = true;
    }
    // Every page is drawn in the document's font.
    m_fontName = source.FontName();
    m_fontSize = source.FontSize();
    return true;
}

void frmPreview::showFirstPage()
{
    for (const auto& entry : std::as_const(m_recorded))
        delete entry.second;
    m_recorded.clear();
    m_pageSize = m_manuscript ? m_manuscriptPages.PageSizeTwips() : m_linesPageSize;
    Module1::PreviewPage = 1;
    Module1::PreviewPageCount = int16_t(PageCount());
    PicturePage* first = picPreview(1);
    first->show();
    // A screen reader starts on the page when the window opens, and on the new kind of pages.
    first->setFocus();
    mnuBack->setEnabled(false);
    mnuForward->setEnabled(PageCount() > 1);
    ResetPageView();
    applyResize();
    showCaption();
}

void frmPreview::SetManuscript(bool on)
{
    if (on != m_manuscript) {
        const SharedState before;
        if ((on ? m_manuscriptBuilt : m_linesBuilt) || buildPages(on)) {
            m_manuscript = on;
            Module1::ManuscriptMode = on;
            showFirstPage();
        } else {
            before.Restore();
        }
    }
    mnuManuscript->setChecked(m_manuscript);
}

void frmPreview::showCaption()
{
    QString caption = PreviewTitle + QStringLiteral(" [") + QString::number(Module1::PreviewPage) + QStringLiteral("/")
        + QString::number(Module1::PreviewPageCount) + QStringLiteral("]");
    // On manuscript paper the child sees the count a teacher asks for.
    if (m_manuscript)
        caption += QStringLiteral(" 　%1じ　（げんこうようし　%2まい）")
                       .arg(m_manuscriptPages.Characters())
                       .arg(m_manuscriptPages.PageCount());
    setWindowTitle(caption);
}

bool frmPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        applyResize();
    return QWidget::eventFilter(watched, event);
}

void frmPreview::applyResize()
{
    ScrollBarLayout rules;
    rules.pageInnerWidth = m_pageSize.width();
    rules.pageInnerHeight = m_pageSize.height();
    rules.pageOuterWidth = m_pageSize.width();
    const double width = PixelsToTwipsX(m_client->width());
    const double height = PixelsToTwipsY(m_client->height());
    rules.Resize(m_geometry, width, height);
    picBase->resize(TwipsToPixelsX(m_geometry.baseWidth), TwipsToPixelsY(m_geometry.baseHeight));
    if (height - ScrollBarLayout::BarThickness > 0)
        applyBar(VScroll1, m_geometry.vertical, true);
    if (width - ScrollBarLayout::BarThickness > 0)
        applyBar(HScroll1, m_geometry.horizontal, false);
}

void frmPreview::applyBar(QScrollBar* bar, const ScrollBarSettings& settings, bool vertical)
{
    if (!settings.visible) {
        bar->hide();
        return;
    }
    const int thickness =
        vertical ? TwipsToPixelsX(ScrollBarLayout::BarThickness) : TwipsToPixelsY(ScrollBarLayout::BarThickness);
    if (vertical)
        bar->setGeometry(TwipsToPixelsX(settings.left), bar->y(), thickness, TwipsToPixelsY(settings.length));
    else
        bar->setGeometry(bar->x(), TwipsToPixelsY(settings.top), TwipsToPixelsX(settings.length), thickness);
    bar->setPageStep(settings.largeStep);
    bar->setSingleStep(settings.smallStep);
    // A smaller range cuts the position back, and the page follows through valueChanged.
    bar->setRange(0, settings.maximum);
    bar->setValue(settings.value);
    bar->show();
}

void frmPreview::movePage(double leftTwips, double topTwips)
{
    m_pageLeft = leftTwips;
    m_pageTop = topTwips;
    if (PicturePage* page = picPreview(Module1::PreviewPage))
        page->move(TwipsToPixelsX(leftTwips), TwipsToPixelsY(topTwips));
}

void frmPreview::ResetPageView()
{
    movePage(HomeOffset, HomeOffset);
    VScroll1->setValue(0);
    HScroll1->setValue(0);
}

void frmPreview::PreviousPage()
{
    if (Module1::PreviewPage <= 1)
        return;
    mnuForward->setEnabled(true);
    ResetPageView();
    picPreview(Module1::PreviewPage)->hide();
    --Module1::PreviewPage;
    picPreview(Module1::PreviewPage)->show();
    movePage(m_pageLeft, m_pageTop);
    picPreview(Module1::PreviewPage)->AnnounceShown();
    if (Module1::PreviewPage == 1)
        mnuBack->setEnabled(false);
    showCaption();
}

void frmPreview::NextPage()
{
    if (Module1::PreviewPage >= Module1::PreviewPageCount)
        return;
    mnuBack->setEnabled(true);
    ResetPageView();
    picPreview(Module1::PreviewPage)->hide();
    ++Module1::PreviewPage;
    picPreview(Module1::PreviewPage)->show();
    movePage(m_pageLeft, m_pageTop);
    picPreview(Module1::PreviewPage)->AnnounceShown();
    if (Module1::PreviewPage == Module1::PreviewPageCount)
        mnuForward->setEnabled(false);
    showCaption();
}

void frmPreview::PrintFromPreview()
{
    close();
    // The print runs once this window's handler has returned: the print dialog and the print
    // loop let events run, and the closed window must be able to go away meanwhile.
    // Tied to the host's window, so it never runs once the host has gone.
    DocumentHost& host = m_host;
    const bool manuscript = m_manuscript;
    QTimer::singleShot(0, host.HostWindow(), [&host, manuscript] { Module1::PrintDocument(host, manuscript); });
}

bool frmPreview::scrollByKey(int key)
{
    // The keys the bars themselves take when they have the focus: arrows by a small step, Page
    // Up and Page Down by a large one, Home and End to either end. Left and right go to the
    // horizontal bar, the others to the vertical one; a hidden bar does nothing.
    QScrollBar* bar = (key == Qt::Key_Left || key == Qt::Key_Right) ? HScroll1 : VScroll1;
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        action = QAbstractSlider::SliderSingleStepSub;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        action = QAbstractSlider::SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = QAbstractSlider::SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = QAbstractSlider::SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = QAbstractSlider::SliderToMinimum;
        break;
    case Qt::Key_End:
        action = QAbstractSlider::SliderToMaximum;
        break;
    default:
        return false;
    }
    if (!bar->isHidden())
        bar->triggerAction(action);
    return true;
}

void frmPreview::keyPressEvent(QKeyEvent* event)
{
    // Esc goes back to the text, as もどる does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && scrollByKey(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmPreview::closeEvent(QCloseEvent* event)
{
    unload();
    event->accept();
}

void frmPreview::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (m_disabledMain)
        m_disabledMain->setEnabled(true);
    Forms::Unloaded(this);
}

void ShowPreview(DocumentHost& host)
{
    if (Module1::PrintRunning() || frmPreview::instance())
        return;
    if (!host.ActiveDocument())
        return;
    auto* preview = new frmPreview(host);
    if (!preview->Load()) {
        delete preview;
        return;
    }
    preview->showMaximized();
}
