/*
 * Builds the fixed-size modal about box. It lays out the labels, the picture and one closing
 * button from the design's twips, and paintEvent draws a rounded frame and a two-colour rule from
 * m_strokes. The digit label is made first but placed only after the name label, made last, has
 * its width. Forms::Loaded is called once everything is built, and the destructor pairs it with
 * Forms::Unloaded, so the two calls bracket the box's whole life.
 */
#include "about/frmAbout.h"

#include "platform/Forms.h"
#include "platform/Pictures.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
const QColor kText(128, 128, 255);
}

// The customize hint with only the title and close hints leaves no minimize or maximize buttons.
// The fixed-size hint asks the Windows frame for no resize border.
frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("バージョンについて"));
    setWindowIcon(ProgramIcon());
    setModal(true);
    // The design's size in twips, converted separately for each axis.
    setFixedSize(TwipsToPixelsX(6525), TwipsToPixelsY(3615));
    SetBackground(this, QColor(255, 192, 192));

    cmdOK = new QPushButton(QStringLiteral("もどる(&Q)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("字を　うつ　がめんに　もどります。"));
    cmdOK->setGeometry(TwipsRect(2280, 2880, 1905, 465));
    // Enter presses it like a click, as the one button of the box.
    cmdOK->setDefault(true);
    // Clicking closes the box through reject, so exec returns QDialog::Rejected just as Esc or the
    // title bar's close button would. Callers see the same result whichever way the box was
    // closed.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::reject);

    QLabel* digit =
        MakeDesignLabel(this, QStringLiteral("３"), 5040, 420, QStringLiteral("ＭＳ ゴシック"), 24, true, kText);
    digit->setObjectName(QStringLiteral("Label5"));
    QLabel* picture = MakeDesignPicture(this, 360, 720, 1095, 1095);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAccessibleName(QStringLiteral("フデモコの　え"));
    MakeDesignLabel(this, QStringLiteral("Win95/98/Me/2000/XP/Vista/7"), 2160, 1080, QStringLiteral("ＭＳ Ｐゴシック"),
                    12, true, kText)
        ->setObjectName(QStringLiteral("Label4"));
    MakeDesignLabel(this, QStringLiteral("かくのが　すきな　こどもたちへ"), 2055, 1920,
                    QStringLiteral("Times New Roman"), 12, true, kText)
        ->setObjectName(QStringLiteral("Label3"));
    MakeDesignLabel(this, QStringLiteral("Ver.3.10"), 3480, 1440, QStringLiteral("Times New Roman"), 14.25, true, kText)
        ->setObjectName(QStringLiteral("Label2"));
    QLabel* name = MakeDesignLabel(this, QStringLiteral("フデモコ"), 2280, 480, QStringLiteral("ＭＳ Ｐゴシック"),
                                   20.25, true, kText);
    name->setObjectName(QStringLiteral("Label1"));
    // The name is as wide as its font makes it; the digit stands right behind it.
    digit->move(name->geometry().right() + 1, digit->y());

    // paintEvent draws these in list order on the dialog's own surface, beneath the child widgets,
    // in the same design coordinates as the widgets.
    m_strokes = {
        {DesignStroke::RoundedRectangle, 1800, 240, 4335, 2175, kText, 3},  // Shape1
        {DesignStroke::Line, 240, 2640, 6240, 2640, QColor(255, 255, 255), 1},  // Line1(0)
        {DesignStroke::Line, 240, 2640, 6240, 2640, QColor(255, 128, 128), 2},  // Line1(1), over Line1(0)
    };

    // Only the button takes the focus.
    for (QWidget* child : findChildren<QWidget*>())
        if (child != cmdOK)
            child->setFocusPolicy(Qt::NoFocus);
    // The focus is set after the loop; the button alone kept its focus policy, so Enter and Space
    // act on it as soon as the box opens.
    cmdOK->setFocus();
    Forms::Loaded(this);
}

frmAbout::~frmAbout()
{
    Forms::Unloaded(this);
}

// The event's region is ignored: every stroke is drawn again on each paint event.
void frmAbout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintDesignStrokes(painter, m_strokes);
}
