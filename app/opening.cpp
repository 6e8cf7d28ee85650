/*
 * Builds the splash window from design measurements in twips, centres it on the primary screen,
 * and after one second creates and maximizes the main window and hands it the start files. The
 * main window's load then closes the splash, and the close stops the timer. The labels, picture
 * and stroke list are fixed at construction; paintEvent only replays the strokes. WA_DeleteOnClose
 * makes the splash free itself once it is closed.
 */
#include "app/opening.h"

#include "app/frmMDI.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {
const QColor kText = BgrColor(0x00FF8080);
}

opening::opening(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("opening"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixelsX(6135), TwipsToPixelsY(2295));
    SetBackground(this, BgrColor(0x00C0FFFF));

    MakeDesignLabel(this, QStringLiteral("フデモコ"), 2040, 480, QStringLiteral("ＭＳ Ｐゴシック"), 20.25, true, kText)
        ->setObjectName(QStringLiteral("Label1"));
    MakeDesignLabel(this, QStringLiteral("３"), 4800, 420, QStringLiteral("ＭＳ ゴシック"), 24, false, kText)
        ->setObjectName(QStringLiteral("Label2"));
    MakeDesignLabel(this, QStringLiteral("Win95/98/Me/2000/XP/Vista/7"), 1710, 1200, QStringLiteral("ＭＳ Ｐゴシック"),
                    12, true, kText)
        ->setObjectName(QStringLiteral("Label4"));
    MakeDesignLabel(this, QStringLiteral("Ver.3.10"), 3240, 1560, QStringLiteral("Times New Roman"), 14.25, true, kText)
        ->setObjectName(QStringLiteral("Label3"));
    MakeDesignPicture(this, 240, 600, 1095, 1095)->setObjectName(QStringLiteral("Image1"));

    m_strokes = {
        {DesignStroke::RoundedRectangle, 1560, 240, 4335, 1815, kText, 3},  // Shape1
        {DesignStroke::Line, 5640, 1080, 1800, 1080, kText, 2},  // Line5
        {DesignStroke::Line, 0, 0, 5520, 0, BgrColor(0x00FFFFFF), 2},  // Line10: top edge
        {DesignStroke::Line, 0, 0, 0, 3120, BgrColor(0x00FFFFFF), 2},  // Line8: left edge
        {DesignStroke::Line, 6120, 0, 6120, 2280, BgrColor(0x0000C0C0), 2},  // Line7: right edge
        {DesignStroke::Line, 0, 2280, 6120, 2280, BgrColor(0x0000C0C0), 2},  // Line6: bottom edge
    };

    // The window's own centre is subtracted from the centre of the screen's available area; with
    // no primary screen the window stays where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &opening::Timer1_Timer);
    Timer1.start();
}

void opening::Timer1_Timer()
{
    // The count is only kept here; TickCount reports it.
    ++m_ticks;
    // The main window's load closes this window. The main window is shown first, so that its
    // documents go into windows that already have their size and are laid out once.
    auto* main = new frmMDI;
    main->showMaximized();
    main->Load(this, m_startFiles);
}

void opening::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintDesignStrokes(painter, m_strokes);
}

void opening::closeEvent(QCloseEvent* event)
{
    // Stopping the timer means no later tick can create another main window once the splash has
    // closed.
    Timer1.stop();
    event->accept();
}
