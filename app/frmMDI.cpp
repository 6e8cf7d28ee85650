#include "app/frmMDI.h"

#include "about/frmAbout.h"
#include "app/CommandLine.h"
#include "app/StatusClock.h"
#include "app/TerminationSignals.h"
#include "app/ToolbarButtons.h"
#include "documents/CompositionHandOver.h"
#include "documents/Module1.h"
#include "documents/RecoverySession.h"
#include "documents/frmEdit.h"
#include "platform/EndProgram.h"
#include "platform/Forms.h"
#include "platform/MessageBoxes.h"
#include "platform/Pictures.h"
#include "platform/Platform.h"
#include "platform/ProgramTitle.h"
#include "platform/Twips.h"
#include "printing/PrintDocument.h"
#include "printing/frmPreview.h"
#include "search/frmFindStr.h"
#include "search/frmReplaceStr.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

const QString kNoPrinter = QStringLiteral("プリンタが　つながって　いません");

QString& recoveryFolder()
{
    static QString folder;
    return folder;
}

// The close item of a document window's system menu: the one with the platform's close keys,
// or else the last item, where Qt puts it.
QAction* systemCloseItem(const QMenu& systemMenu)
{
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    QAction* last = nullptr;
    for (QAction* action : systemMenu.actions()) {
        if (action->isSeparator())
            continue;
        if (!closeKeys.isEmpty() && action->shortcuts() == closeKeys)
            return action;
        last = action;
    }
    return last;
}

// How long a signal's writer may take when the window thread does not answer; the desktop
// kills a program a few seconds after its signal.
constexpr int UnansweredWriteTimeoutMs = 3000;

// Cascaded document windows are this share of the document area, so that each can be read.
constexpr int CascadeShareNumerator = 2;
constexpr int CascadeShareDenominator = 3;

// Set on a document window's frame once it has a normal place and size of its own (from an
// arrangement or a restore), which Qt gives back whenever it leaves the maximised state.
constexpr char PlacedProperty[] = "fudemokoPlaced";

// The frame's size whose text area is the cascade's share of `area`, within `area`.
QSize readableFrameSize(const QMdiSubWindow& frame, const QSize& area)
{
    const QMargins margins = frame.contentsMargins();
    const QSize inner(area.width() * CascadeShareNumerator / CascadeShareDenominator,
                      area.height() * CascadeShareNumerator / CascadeShareDenominator);
    return inner.grownBy(margins).boundedTo(area);
}

}  // namespace

frmMDI::frmMDI(QWidget* parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(ProgramIcon());
    // The design place and size, used when the child restores the maximised window.
    setGeometry(TwipsRect(165, 450, 9855, 6195));

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setBackground(BgrColor(0x00C0FFFF));
    m_mdiArea->setViewMode(QMdiArea::SubWindowView);
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdiArea);

    buildMenu();
    buildToolbar();
    buildStatusBar();

    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // A null activation also comes when a dialog takes the focus; the menus stay then.
        if (sub) {
            if (auto* doc = qobject_cast<frmEdit*>(sub->widget())) {
                showMenusOf(doc);
                doc->Activated();
                SetPanelText(4, QStringLiteral("ﾌｧｲﾙ名 ： ") + doc->Caption());
            }
        } else if (DocumentWindows().isEmpty()) {
            showMenusOf(nullptr);
        }
    });
    Forms::Loaded(this);
}

frmMDI::~frmMDI()
{
    // The document windows go down with the frame; nothing may react to that any more.
    m_destroying = true;
    // Its watcher thread may use the recovery session, which goes before the frame's children.
    delete m_termination;
    disconnect(m_mdiArea, nullptr, this, nullptr);
    // The document windows (closed ones too, until their deferred delete) are destroyed by
    // the QWidget part of the frame, after this body: their signals must not reach it then.
    for (QMdiSubWindow* sub : m_mdiArea->findChildren<QMdiSubWindow*>())
        disconnect(sub, nullptr, this, nullptr);
    Forms::Unloaded(this);
}

void frmMDI::Load(QWidget* splash, const QStringList& files)
{
    if (splash)
        splash->close();
    SetProgramTitle(QStringLiteral("フデモコ３"));
    setWindowTitle(ProgramTitle());
    if (!recoveryFolder().isEmpty()) {
        m_recovery = std::make_unique<RecoverySession>(recoveryFolder());
        if (m_recovery->Start()) {
            // A window thread too busy to answer a signal: the writer's thread writes what it
            // holds (each document at most about two seconds behind) before the program ends.
            RecoverySession* session = m_recovery.get();
            m_termination = new TerminationSignals(
                [session] { session->WaitFor(std::chrono::milliseconds(UnansweredWriteTimeoutMs)); }, this);
            connect(m_termination, &TerminationSignals::Received, this, &frmMDI::keepUnsavedAndEnd);
        } else {
            m_recovery.reset();
        }
    }
    // Shown but not yet on the screen, the window may still be given its size (a window manager
    // maximises it as it maps it): its documents open once it is there, each laid out once.
    if (isVisible() && windowHandle() && !windowHandle()->isExposed()) {
        m_startFiles = files;
        m_waitingForScreen = true;
        windowHandle()->installEventFilter(this);
    } else {
        openStartDocuments(files);
    }
    const QString printer = Platform().printer().DeviceName();
    SetPanelText(1, printer.isEmpty() ? kNoPrinter : QStringLiteral("通常使うプリンタ ： ") + printer);
    HelpFileName = QStringLiteral("fudemoko.chm");
}

void frmMDI::openStartDocuments(const QStringList& files)
{
    const bool recovered = restoreRecovered();
    const int opened = openFiles(files, true);
    if (!recovered && opened == 0)
        OpenFirstDocumentWindow(*this);
}

bool frmMDI::eventFilter(QObject* watched, QEvent* event)
{
    if (m_waitingForScreen && watched == windowHandle() && event->type() == QEvent::Expose
        && windowHandle()->isExposed()) {
        m_waitingForScreen = false;
        windowHandle()->removeEventFilter(this);
        openStartDocuments(std::exchange(m_startFiles, {}));
        if (!m_handedFiles.isEmpty())
            OpenHandedFiles(std::exchange(m_handedFiles, {}));
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMDI::SetRecoveryFolder(const QString& folder)
{
    recoveryFolder() = folder;
}

bool frmMDI::restoreRecovered()
{
    if (!m_recovery)
        return false;
    const QList<RecoverySession::Recovered> documents = m_recovery->TakeOverOrphans();
    if (documents.isEmpty())
        return false;
    // In their old order, the first one holding the page-header option; the one that was active
    // is active again (else the last one).
    frmEdit* active = nullptr;
    for (const RecoverySession::Recovered& recovered : documents) {
        const RecoveryFile::Record& record = recovered.record;
        frmEdit* document =
            ShowRecoveredDocumentWindow(*this, recovered.id, record.caption, record.text,
                                        TextFile::Encoding(record.encoding), TextFile::LineEnds(record.lineEnds));
        if (recovered.active)
            active = document;
    }
    if (active)
        ActivateDocument(active);
    return true;
}

int frmMDI::openFiles(const QStringList& files, bool fromStart)
{
    int opened = 0;
    for (const QString& file : files) {
        frmEdit* document = fromStart ? ShowStartFileDocumentWindow(*this, file) : ShowFileDocumentWindow(*this, file);
        if (document)
            ++opened;
        else
            CommandLine::ReportUnreadable(file);
    }
    return opened;
}

void frmMDI::OpenHandedFiles(const QStringList& files)
{
    if (m_waitingForScreen) {
        // After the files of the start.
        m_handedFiles += files;
        return;
    }
    openFiles(files, false);
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void frmMDI::keepUnsavedAndEnd()
{
    for (frmEdit* document : DocumentWindows())
        document->KeepForRecovery();
    if (m_recovery)
        m_recovery->Wait();
    // The recovery files stay for the next start; no window is asked anything.
    EndProgram();
}

void frmMDI::endRecoveryNormally()
{
    if (m_recovery)
        m_recovery->EndNormally();
}

void frmMDI::buildMenu()
{
    QMenu* mnuFile = new QMenu(QStringLiteral("ファイル(&F)"), this);
    mnuNew = mnuFile->addAction(QStringLiteral("あたらしく　ぶんを　つくる(&N)"));
    mnuOpen = mnuFile->addAction(QStringLiteral("まえに　つくった　ぶんを　ひらく(&O)"));
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(QStringLiteral("フデモコを　おわる(&X)"));

    QMenu* mnuView = new QMenu(QStringLiteral("ひょうじ(&V)"), this);
    mnuToolBar = mnuView->addAction(QStringLiteral("ツールバーを　けす(&T)"));
    mnuToolBar->setCheckable(true);

    QMenu* helptitle = new QMenu(QStringLiteral("ヘルプ(&H)"), this);
    helpme = helptitle->addAction(QStringLiteral("ヘルプを　みる(&H)"));
    verme = helptitle->addAction(QStringLiteral("「バージョンについて」を　みる(&A)"));

    connect(mnuNew, &QAction::triggered, this, [this] { Module1::NewDocument(*this); });
    connect(mnuOpen, &QAction::triggered, this, [this] { Module1::OpenDocument(*this); });
    connect(mnuExit, &QAction::triggered, this, &frmMDI::ExitQuestion);
    // A click has already flipped the checkable item's mark; the toolbar follows it.
    connect(mnuToolBar, &QAction::triggered, this, [this] { m_toolbar->setVisible(!mnuToolBar->isChecked()); });
    connect(helpme, &QAction::triggered, this, [this] { ShowHelp(this); });
    connect(verme, &QAction::triggered, this, &frmMDI::ShowAbout);

    m_ownMenus = {mnuFile, mnuView, helptitle};
    showMenusOf(nullptr);
}

void frmMDI::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolbar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, m_toolbar);

    for (int index = 1; index <= ToolbarButtonCount; ++index) {
        const ToolbarButtonEntry* entry = FindToolbarButton(index);
        if (!entry) {
            m_buttons.append(m_toolbar->addSeparator());
            continue;
        }
        QAction* button =
            m_toolbar->addAction(QIcon(PictureNamed(QLatin1String(entry->picture))), QString::fromUtf8(entry->caption));
        button->setToolTip(QString::fromUtf8(entry->toolTip));
        button->setObjectName(QStringLiteral("Button%1").arg(index));
        connect(button, &QAction::triggered, this, [this, index] { ClickToolbarButton(index); });
        m_buttons.append(button);
    }
}

void frmMDI::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(bar);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_panels.append(panel);
        // Panels 1 to 3 fit their content; panel 4 takes the remaining width.
        bar->addPermanentWidget(panel, i == 3 ? 1 : 0);
    }
    auto* clock = new StatusClock(this);
    connect(clock, &StatusClock::DateChanged, m_panels[1], &QLabel::setText);
    connect(clock, &StatusClock::TimeChanged, m_panels[2], &QLabel::setText);
    clock->Start();
}

QAction* frmMDI::ToolbarButton(int index) const
{
    if (index < 1 || index > m_buttons.size())
        return nullptr;
    return m_buttons[index - 1];
}

void frmMDI::SetToolbarButtonEnabled(int index, bool enabled)
{
    if (QAction* button = ToolbarButton(index))
        button->setEnabled(enabled);
}

bool frmMDI::ToolbarVisible() const
{
    return !m_toolbar->isHidden();
}

void frmMDI::ClickToolbarButton(int index)
{
    QAction* button = ToolbarButton(index);
    if (!button || button->isSeparator() || !button->isEnabled())
        return;
    // A composition the child can see is part of the text the command works on.
    CompositionHandOver::CommitVisible();
    switch (FindToolbarButton(index)->command) {
    case ToolbarCommand::New:
        Module1::OpenFileName.clear();
        Module1::NewDocument(*this);
        break;
    case ToolbarCommand::Open:
        Module1::OpenDocument(*this);
        break;
    case ToolbarCommand::Save:
        if (frmEdit* doc = ActiveDocument())
            Module1::SaveDocument(*this, doc);
        break;
    case ToolbarCommand::Preview:
        ShowPreview(*this);
        break;
    case ToolbarCommand::Print:
        Module1::PrintDocument(*this);
        break;
    case ToolbarCommand::Cut:
        Module1::CutSelection(*this);
        break;
    case ToolbarCommand::Copy:
        Module1::CopySelection(*this);
        break;
    case ToolbarCommand::Paste:
        Module1::PasteClipboard(*this);
        break;
    case ToolbarCommand::Exit:
        ExitQuestion();
        break;
    case ToolbarCommand::About:
        ShowAbout();
        break;
    }
}

void frmMDI::EnableDocumentButtons(bool enabled)
{
    for (int index = 1; index <= ToolbarButtonCount; ++index) {
        const ToolbarButtonEntry* entry = FindToolbarButton(index);
        if (entry && entry->needsDocument)
            SetToolbarButtonEnabled(index, enabled);
    }
}

QString frmMDI::PanelText(int index) const
{
    if (index < 1 || index > m_panels.size())
        return QString();
    return m_panels[index - 1]->text();
}

void frmMDI::SetPanelText(int index, const QString& text)
{
    if (index >= 1 && index <= m_panels.size())
        m_panels[index - 1]->setText(text);
}

frmEdit* frmMDI::ActiveDocument() const
{
    // currentSubWindow stays set while a dialog outside the frame has the focus.
    QMdiSubWindow* sub = m_mdiArea->currentSubWindow();
    return sub ? qobject_cast<frmEdit*>(sub->widget()) : nullptr;
}

QList<frmEdit*> frmMDI::DocumentWindows() const
{
    QList<frmEdit*> docs;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* doc = qobject_cast<frmEdit*>(sub->widget()))
            docs.append(doc);
    return docs;
}

void frmMDI::AddDocumentWindow(frmEdit* document)
{
    wireDocumentMenus(document);
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(document);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(ProgramIcon());
    // The system menu's keys belong to this document window only; as window-wide keys they
    // would clash between the documents and none would act.
    if (QMenu* systemMenu = sub->systemMenu()) {
        for (QAction* action : systemMenu->actions())
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Ctrl+F4 closes a document window on every desktop; Qt would give X11 desktops Ctrl+W.
        if (QAction* close = systemCloseItem(*systemMenu))
            close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    }
    connect(sub, &QObject::destroyed, this, [this] {
        if (DocumentWindows().isEmpty())
            showMenusOf(nullptr);
    });
    // A window that opened maximised has no normal size of its own: Qt's restore would shrink
    // it to a bare title bar. Once the restore is done, such windows get the cascade's place.
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        if ((before & Qt::WindowMaximized) && !(now & (Qt::WindowMaximized | Qt::WindowMinimized)))
            QMetaObject::invokeMethod(this, &frmMDI::placeRestoredWindows, Qt::QueuedConnection);
    });
    sub->showMaximized();
    m_mdiArea->setActiveSubWindow(sub);
    document->setFocus();
}

void frmMDI::ActivateDocument(frmEdit* document)
{
    auto* sub = document ? qobject_cast<QMdiSubWindow*>(document->parentWidget()) : nullptr;
    if (sub && m_mdiArea->activeSubWindow() != sub)
        m_mdiArea->setActiveSubWindow(sub);
}

void frmMDI::wireDocumentMenus(frmEdit* document)
{
    connect(document->mnuPrintSetting, &QAction::triggered, this, [this] { Module1::PrinterSetup(*this); });
    connect(document->mnuPreview, &QAction::triggered, this, [this] { ShowPreview(*this); });
    connect(document->mnuPrint, &QAction::triggered, this, [this] { Module1::PrintDocument(*this); });
    connect(document->mnuExit, &QAction::triggered, this, [this] {
        CloseAllDocuments();
        ExitQuestion();
    });
    connect(document->mnuFind, &QAction::triggered, this, [this] { ShowFindDialog(*this); });
    connect(document->mnuReplace, &QAction::triggered, this, [this] { ShowReplaceDialog(*this); });
    // The click flipped the document's own mark; the main window's mark and the toolbar follow.
    connect(document->mnuToolBar, &QAction::triggered, this, &frmMDI::FlipToolbarMark);
    connect(document->mnuCascade, &QAction::triggered, this, [this] { Arrange(0); });
    connect(document->mnuTile, &QAction::triggered, this, [this] { Arrange(1); });
    QPointer<frmEdit> owner(document);
    connect(document->helpme, &QAction::triggered, this, [this, owner] { ShowHelp(owner); });
    connect(document->verme, &QAction::triggered, this, &frmMDI::ShowAbout);
}

void frmMDI::Arrange(int arrangement)
{
    if (arrangement == 0) {
        cascade();
        return;
    }
    // Horizontal tiling: one window above another, each as wide as the area.
    const QList<QMdiSubWindow*> subs = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    QList<QMdiSubWindow*> visible;
    for (QMdiSubWindow* sub : subs)
        if (!sub->isHidden() && !sub->isMinimized())
            visible.append(sub);
    if (visible.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int n = int(visible.size());
    int top = 0;
    for (int i = 0; i < n; ++i) {
        const int height = (area.height() - top) / (n - i);
        visible[i]->showNormal();
        visible[i]->setGeometry(0, top, area.width(), height);
        visible[i]->setProperty(PlacedProperty, true);
        top += height;
    }
}

void frmMDI::cascade()
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder))
        if (!sub->isHidden() && !sub->isMinimized())
            windows.append(sub);
    cascadeWindows(windows);
}

void frmMDI::placeRestoredWindows()
{
    if (m_destroying)
        return;
    // While another window is maximised this was no restore: the area passes the maximised state
    // from one window to the next when the active window changes, and the one left behind must
    // stay behind it.
    const QList<QMdiSubWindow*> all = m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (std::any_of(all.cbegin(), all.cend(),
                    [](const QMdiSubWindow* sub) { return !sub->isHidden() && sub->isMaximized(); }))
        return;
    QList<QMdiSubWindow*> windows;
    int placed = 0;
    for (QMdiSubWindow* sub : all) {
        if (sub->isHidden() || (sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            continue;
        if (sub->property(PlacedProperty).toBool())
            ++placed;
        else
            windows.append(sub);
    }
    // Below and right of the windows placed before, as if all had been cascaded together.
    cascadeWindows(windows, placed);
}

void frmMDI::cascadeWindows(QList<QMdiSubWindow*> windows, int firstPlace)
{
    // Qt's own cascade sizes each window from its preferred size, which leaves a document
    // window a bare title bar; these are set at a size to read and type in.
    if (windows.isEmpty())
        return;
    QMdiSubWindow* active = m_mdiArea->currentSubWindow();
    // The active window goes last: on top of the others.
    if (active && windows.removeOne(active))
        windows.append(active);
    const QSize area = m_mdiArea->viewport()->size();
    const int step =
        std::max(1, windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()));
    QPoint place(step * firstPlace, step * firstPlace);
    for (QMdiSubWindow* sub : windows) {
        sub->showNormal();  // first: a maximised frame has no title bar and no border
        const QSize size = readableFrameSize(*sub, area);
        if (place.x() + size.width() > area.width() || place.y() + size.height() > area.height())
            place = QPoint(0, 0);
        sub->setGeometry(QRect(place, size));
        sub->setProperty(PlacedProperty, true);
        sub->raise();
        place += QPoint(step, step);
    }
    if (active && windows.contains(active)) {
        m_mdiArea->setActiveSubWindow(active);
        if (QWidget* document = active->widget())
            document->setFocus();
    }
}

void frmMDI::showMenusOf(frmEdit* document)
{
    if (m_destroying)
        return;
    QMenuBar* bar = menuBar();
    bar->clear();
    const QList<QMenu*> menus = document ? document->MenuBarMenus() : m_ownMenus;
    for (QMenu* menu : menus)
        bar->addMenu(menu);
}

void frmMDI::ExitQuestion()
{
    const int answer = Platform().messageBoxes().MsgBox(this, QStringLiteral("おわりにしますか？") + QChar(u'\r'),
                                                        MsgStyle::YesNoQuestion, QStringLiteral("おわり"));
    // Yes ends the program only once every document window has gone by its own closing rules:
    // a window with unsaved text asks, and Cancel there keeps the program running.
    if (answer == MsgAnswer::Yes && CloseDocumentWindows()) {
        endRecoveryNormally();
        EndProgram();
    }
}

bool frmMDI::CloseDocumentWindows()
{
    // Every document window is asked in turn, in the order they were opened; a refusal stops
    // there.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->close())
            return false;
    }
    return true;
}

void frmMDI::FlipToolbarMark()
{
    mnuToolBar->setChecked(!mnuToolBar->isChecked());
    m_toolbar->setVisible(!mnuToolBar->isChecked());
}

void frmMDI::ShowHelp(QWidget* owner)
{
    Platform().helpViewer().HtmlHelp(owner, HelpFileName, HelpCommand::DisplayTopic, 0);
}

void frmMDI::ShowAbout()
{
    frmAbout about(this);
    about.exec();
}

void frmMDI::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !m_destroying) {
        // Disabling the frame takes the keyboard focus out of the document. Left alone, the
        // enabled frame would give it to the first document window in its focus chain, which
        // would become the active one instead of the document the child was working in.
        if (!isEnabled()) {
            m_activeWhileDisabled = m_mdiArea->currentSubWindow();
        } else if (QMdiSubWindow* sub = m_activeWhileDisabled.data()) {
            m_activeWhileDisabled.clear();
            m_mdiArea->setActiveSubWindow(sub);
            if (QWidget* document = sub->widget())
                document->setFocus();
        }
    }
    QMainWindow::changeEvent(event);
}

void frmMDI::closeEvent(QCloseEvent* event)
{
    if (!CloseDocumentWindows()) {
        event->ignore();
        return;
    }
    event->accept();
    endRecoveryNormally();
    // Every other window of the program goes with the main window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
}
