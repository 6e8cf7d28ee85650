// The about box: the digit right behind the name, Enter and Esc close it, the notice line is
// simple Japanese and stays inside the frame.
#include "about/frmAbout.h"
#include "platform/Twips.h"
#include "tests/common/TestApp.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

// Each slot builds its own frmAbout, so no state carries from one test to the next.
class tst_frmAbout : public QObject {
    Q_OBJECT

    static QLabel* label(frmAbout& box, const char* name) { return box.findChild<QLabel*>(QLatin1String(name)); }

private slots:
    void digitDirectlyFollowsTheName()
    {
        frmAbout box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QLabel* name = label(box, "Label1");
        QLabel* digit = label(box, "Label5");
        // right() is x + width - 1, so the digit must start exactly one pixel past the name. For
        // example, a name at x 120, 80 px wide, has its right edge at 199 and puts the digit at
        // 200, with no gap and no overlap.
        QCOMPARE(digit->x(), name->geometry().right() + 1);
        QCOMPARE(digit->text(), QStringLiteral("３"));
        // The pair stands inside the rounded frame (1800 .. 6135 twips).
        QVERIFY(name->x() >= TwipsToPixelsX(1800));
        // 1800 + 4335 twips is the frame's right edge.
        QVERIFY(digit->geometry().right() <= TwipsToPixelsX(1800 + 4335));
    }

    void noticeIsSimpleJapaneseInsideTheFrame()
    {
        frmAbout box;
        QLabel* notice = label(box, "Label3");
        QVERIFY(!notice->text().isEmpty());
        // Rejects Latin letters and CJK ideographs from U+4E00 to U+9FFF. The failing text is
        // printed with the failure.
        QVERIFY2(!notice->text().contains(QRegularExpression(QStringLiteral("[A-Za-z\\x{4E00}-\\x{9FFF}]"))),
                 qPrintable(notice->text()));
        QVERIFY(notice->geometry().right() <= TwipsToPixelsX(1800 + 4335));
    }

    void screenReaderNamesThePicture()
    {
        frmAbout box;
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(label(box, "Image1"));
        QVERIFY(picture);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("フデモコの　え"));
    }

    void keysClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void keysClose()
    {
        QFETCH(int, key);
        frmAbout box;
        bool clicked = false;
        connect(box.cmdOK, &QPushButton::clicked, this, [&] { clicked = true; });
        QWidget* focused = nullptr;
        // Runs once exec() has started its event loop. The key goes to whatever widget has focus
        // by default, which must be cmdOK.
        QTimer::singleShot(0, &box, [&] {
            if (!QTest::qWaitForWindowActive(&box))
                return;
            focused = box.focusWidget();
            if (focused)
                QTest::keyClick(focused, Qt::Key(key));
        });
        // If the key does nothing, the failsafe accepts after five seconds so exec() returns. The
        // box is then Accepted and the timer is no longer active, and both fail below.
        QTimer failsafe;
        failsafe.setSingleShot(true);
        connect(&failsafe, &QTimer::timeout, &box, &QDialog::accept);
        failsafe.start(5000);
        box.exec();
        QCOMPARE(focused, static_cast<QWidget*>(box.cmdOK));
        QVERIFY2(failsafe.isActive(), "the key did not close the box");
        // Every key must leave the box Rejected, Enter included, even though Enter clicks cmdOK.
        QCOMPARE(box.result(), int(QDialog::Rejected));
        // Esc closes without clicking cmdOK, so only the two Enter keys check the click.
        if (key != Qt::Key_Escape)
            QVERIFY(clicked);
    }
};

FUDEMOKO_TEST_MAIN(tst_frmAbout)
#include "tst_frmAbout.moc"
