// The focus frame of the find and replace dialogs' check boxes and buttons: the pixels that
// change when a control takes the focus differ from what was there by at least 3:1 contrast,
// and enough of them to outline the frame all round.
#include "SearchDialogFixture.h"
#include "search/frmFindStr.h"
#include "search/frmReplaceStr.h"
#include "tests/common/TestApp.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>

#include <cmath>

namespace {

double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What taking the focus changed in a control's picture.
struct FocusChange {
    int changed = 0;  // pixels that differ
    int strong = 0;  // of them, those at 3:1 or more against what was there
    int outline = 0;  // a one-pixel outline of the changed pixels' bounds
    double best = 1.0;  // the highest contrast among the changed pixels
};

FocusChange compare(const QImage& unfocused, const QImage& focused)
{
    FocusChange change;
    QRect bounds;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const QRgb before = unfocused.pixel(x, y);
            const QRgb after = focused.pixel(x, y);
            if (before == after)
                continue;
            ++change.changed;
            bounds |= QRect(x, y, 1, 1);
            const double ratio = contrast(before, after);
            change.best = std::max(change.best, ratio);
            if (ratio >= 3.0)
                ++change.strong;
        }
    }
    if (!bounds.isEmpty())
        change.outline = 2 * (bounds.width() + bounds.height()) - 4;
    return change;
}

}  // namespace

class tst_FocusFrames : public QObject {
    Q_OBJECT

    SearchDialogFixture f;

private slots:
    void init()
    {
        f.start();
        f.setDocument(QStringLiteral("ねこが　いる"));
    }
    void cleanup() { f.stop(); }

    void focusFrameStandsOut_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("control");
        QTest::newRow("find: chkMoji") << false << "chkMoji";
        QTest::newRow("find: chkTop") << false << "chkTop";
        QTest::newRow("find: cmdSearch") << false << "cmdSearch";
        QTest::newRow("find: cmdCancel") << false << "cmdCancel";
        QTest::newRow("replace: cmdReplace") << true << "cmdReplace";
        QTest::newRow("replace: cmdReplaceAll") << true << "cmdReplaceAll";
        QTest::newRow("replace: cmdCancel") << true << "cmdCancel";
    }

    void focusFrameStandsOut()
    {
        QFETCH(bool, replace);
        QFETCH(QString, control);
        QDialog* dialog = replace ? static_cast<QDialog*>(frmReplaceStr::Show(f.host()))
                                  : static_cast<QDialog*>(frmFindStr::Show(f.host()));
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto* button = dialog->findChild<QAbstractButton*>(control);
        QVERIFY(button);
        auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        search->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(search->hasFocus());
        const QImage unfocused = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage().convertToFormat(QImage::Format_RGB32);

        const FocusChange change = compare(unfocused, focused);
        qInfo("%s: %d pixels changed, %d of them at 3:1 or more, best %.2f:1", qPrintable(control), change.changed,
              change.strong, change.best);
        QVERIFY2(change.changed > 0, "taking the focus changed nothing");
        QVERIFY2(change.best >= 3.0, qPrintable(QStringLiteral("best contrast %1:1").arg(change.best, 0, 'f', 2)));
        QVERIFY2(
            change.strong >= change.outline,
            qPrintable(QStringLiteral("%1 pixels at 3:1, an outline needs %2").arg(change.strong).arg(change.outline)));
    }
};

FUDEMOKO_TEST_MAIN(tst_FocusFrames)
#include "tst_FocusFrames.moc"
