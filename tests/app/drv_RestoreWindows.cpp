// Driven by restore.test.sh on a real X screen with a window manager: the main window maximised
// with DOCUMENTS document windows (all maximised, as they open), then a real click (xdotool) on
// the small restore button that Qt puts at the right of the menu bar. Every document window
// must then show a text area of at least two thirds of the document area in each direction.
//     app_drv_RestoreWindows DOCUMENTS [SCREENSHOT]
// Exits 0 when it does.
#include "app/frmMDI.h"
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/EndProgram.h"
#include "tests/common/TestApp.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QTest>

#include <cstdio>

namespace {

bool click(QPoint global)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                              QStringLiteral("click"), QStringLiteral("1")})
        == 0;
}

// Where the restore button of the maximised document window is, on the screen.
QPoint restoreButton(QMenuBar* bar)
{
    QWidget* controls = bar->cornerWidget(Qt::TopRightCorner);
    if (!controls || !controls->isVisible())
        return {};
    QStyleOptionComplex option;
    option.initFrom(controls);
    option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    const QRect button =
        controls->style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiNormalButton, controls);
    return controls->mapToGlobal(button.center());
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestApp::Prepare(app);
    const int documents = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1;
    const QString screenshot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    SetEndProgramHandler([] {});

    auto* main = new frmMDI;
    main->Load(nullptr);
    main->showMaximized();
    if (!QTest::qWaitForWindowActive(main, 10000)) {
        std::fprintf(stderr, "the main window did not become active\n");
        return 1;
    }
    for (int i = 1; i < documents; ++i)
        Module1::NewDocument(*main);
    QMdiArea* area = main->mdiArea();
    const auto windows = [&] { return area->subWindowList(QMdiArea::CreationOrder); };
    if (windows().size() != documents || !area->currentSubWindow()
        || !QTest::qWaitFor([&] { return area->currentSubWindow()->isMaximized(); }, 5000)) {
        std::fprintf(stderr, "expected %d maximised document windows\n", documents);
        return 1;
    }
    QPoint button;
    if (!QTest::qWaitFor([&] { return !(button = restoreButton(main->menuBar())).isNull(); }, 5000)) {
        std::fprintf(stderr, "no restore button in the menu bar\n");
        return 1;
    }
    QTest::qWait(300);  // the window manager has placed the frame
    button = restoreButton(main->menuBar());
    std::printf("restore button at %d,%d\n", button.x(), button.y());
    if (!click(button)) {
        std::fprintf(stderr, "xdotool could not click\n");
        return 1;
    }

    const QSize inner = area->viewport()->size();
    const QSize wanted(inner.width() * 2 / 3, inner.height() * 2 / 3);
    const auto readable = [&] {
        for (QMdiSubWindow* sub : windows()) {
            auto* doc = qobject_cast<frmEdit*>(sub->widget());
            if (!sub->isVisible() || sub->isMinimized() || !doc)
                return false;
            const QSize text = doc->txtEdit->size();
            if (text.width() < wanted.width() || text.height() < wanted.height())
                return false;
        }
        return true;
    };
    const bool restored = QTest::qWaitFor([&] { return !area->currentSubWindow()->isMaximized(); }, 5000);
    const bool ok = restored && QTest::qWaitFor(readable, 5000);
    std::printf("document area %dx%d, wanted text areas of at least %dx%d\n", inner.width(), inner.height(),
                wanted.width(), wanted.height());
    for (QMdiSubWindow* sub : windows()) {
        auto* doc = qobject_cast<frmEdit*>(sub->widget());
        std::printf("  window %d,%d %dx%d %s, text area %dx%d\n", sub->x(), sub->y(), sub->width(), sub->height(),
                    sub->isMaximized() ? "maximised" : "normal", doc->txtEdit->width(), doc->txtEdit->height());
    }
    if (!screenshot.isEmpty())
        main->grab().save(screenshot);
    if (!restored)
        std::fprintf(stderr, "the click did not restore the document window\n");
    else if (!ok)
        std::fprintf(stderr, "a document window is too small to read and type in\n");
    delete main;
    return ok ? 0 : 1;
}
