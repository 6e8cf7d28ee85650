// The screen zoom of the text boxes: the keys and the wheel with Ctrl, every document window
// alike, the box's own Font (which printing takes) left as it is, and Ctrl with the number pad
// typing nothing.
#include "DocumentFixture.h"
#include "documents/TextZoom.h"
#include "tests/common/TestApp.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace {
// The size every window's Font() must keep; verifyShown also scales it by the zoom percent to get
// the shown font, so 110% expects 15.675 points.
constexpr double NormalPoints = 14.25;

// Sends one vertical wheel turn of `delta` to the middle of the widget. In Qt's angle units 120 is
// one whole notch, and the pixel delta is left empty so only the angle counts.
void wheel(QWidget* box, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(box, &event);
}
}  // namespace

class tst_TextZoom : public QObject {
    Q_OBJECT

    DocumentFixture f;
    // Filled again after each NewDocument, so verifyShown also covers windows opened during a
    // test.
    QList<frmEdit*> docs;

    // Both windows show the same size; their Font stays the normal one.
    void verifyShown(int percent)
    {
        // The shown font() follows the shared zoom, while Font() stays at the normal size and
        // family whatever the zoom is.
        for (frmEdit* doc : std::as_const(docs)) {
            QCOMPARE(doc->txtEdit->font().pointSizeF(), NormalPoints * percent / 100.0);
            QCOMPARE(doc->txtEdit->Font().pointSizeF(), NormalPoints);
            QCOMPARE(doc->txtEdit->Font().family(), QStringLiteral("ＭＳ 明朝"));
        }
    }

private slots:
    void init()
    {
        // Each test starts with two document windows, and the focus is on the newer one so that
        // key clicks reach its box.
        f.start();
        Module1::NewDocument(*f.main);
        docs = f.main->DocumentWindows();
        QCOMPARE(docs.size(), 2);
        docs.last()->txtEdit->setFocus();
    }
    void cleanup()
    {
        // The shared zoom outlives the fixture and every test function, so Reset is called here;
        // otherwise one test's zoom would be the next test's start.
        TextZoom::Shared().Reset();
        f.stop();
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("percent");  // from the normal size
        // Three different keys all zoom in by one step; the equals and semicolon rows cover the
        // keys that carry plus on those layouts.
        QTest::newRow("Ctrl+plus") << int(Qt::Key_Plus) << "+" << false << 110;
        QTest::newRow("Ctrl+= (plus key, US)") << int(Qt::Key_Equal) << "=" << false << 110;
        QTest::newRow("Ctrl+; (plus key, Japanese)") << int(Qt::Key_Semicolon) << ";" << false << 110;
        QTest::newRow("Ctrl+minus") << int(Qt::Key_Minus) << "-" << false << 90;
        QTest::newRow("Ctrl+0") << int(Qt::Key_0) << "0" << false << 100;
        QTest::newRow("Ctrl+pad +") << int(Qt::Key_Plus) << "+" << true << 110;
        QTest::newRow("Ctrl+pad -") << int(Qt::Key_Minus) << "-" << true << 90;
        QTest::newRow("Ctrl+pad 0") << int(Qt::Key_0) << "0" << true << 100;
        // With Ctrl held, the pad keys that do not zoom must still type nothing; keys() checks the
        // box text stays empty.
        QTest::newRow("Ctrl+pad *") << int(Qt::Key_Asterisk) << "*" << true << 100;
        QTest::newRow("Ctrl+pad /") << int(Qt::Key_Slash) << "/" << true << 100;
        QTest::newRow("Ctrl+pad 5") << int(Qt::Key_5) << "5" << true << 100;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, keypad);
        QFETCH(int, percent);
        TextBox* box = docs.last()->txtEdit;
        Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
        if (keypad)
            modifiers |= Qt::KeypadModifier;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key(key), text, modifiers);
        QCOMPARE(TextZoom::Shared().Percent(), percent);
        verifyShown(percent);
        // An empty text and Tag show that the zoom key was used up and did not also type or mark a
        // change.
        QCOMPARE(box->Text(), QString());
        QCOMPARE(box->Tag, QString());
    }

    void stepsAndBackToNormal()
    {
        TextBox* box = docs.last()->txtEdit;
        for (int i = 0; i < 3; ++i)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Plus, QStringLiteral("+"), Qt::ControlModifier);
        // The steps are not even: one step from 100 gives 110, three give 150, and one Out from
        // 150 gives 125.
        QCOMPARE(TextZoom::Shared().Percent(), 150);
        verifyShown(150);
        // The other window zooms alike, and a window opened now starts at the same size.
        QTest::sendKeyEvent(QTest::Click, docs.first()->txtEdit, Qt::Key_Minus, QStringLiteral("-"),
                            Qt::ControlModifier);
        Module1::NewDocument(*f.main);
        docs = f.main->DocumentWindows();
        // The window opened after the zoom starts at 125 like the other two.
        verifyShown(125);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_0, QStringLiteral("0"), Qt::ControlModifier);
        verifyShown(100);
        // The steps end at both sides.
        for (int i = 0; i < 30; ++i)
            TextZoom::Shared().In();
        // Thirty steps run past both ends, so the steps stop at 300 going in and at 50 going out.
        QCOMPARE(TextZoom::Shared().Percent(), 300);
        for (int i = 0; i < 30; ++i)
            TextZoom::Shared().Out();
        QCOMPARE(TextZoom::Shared().Percent(), 50);
        verifyShown(50);
    }

    void ctrlWheel_data()
    {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("percent");
        QTest::newRow("one notch away") << QList<int>{120} << 110;
        // Two notches back step 100 to 90, then to 80.
        QTest::newRow("two notches back") << QList<int>{-120, -120} << 80;
        // A touch pad turns in small parts; a zoom step needs a whole notch.
        QTest::newRow("small parts") << QList<int>{40, 40, 30} << 100;
        QTest::newRow("small parts to a notch") << QList<int>{40, 40, 40} << 110;
    }

    void ctrlWheel()
    {
        QFETCH(QList<int>, deltas);
        QFETCH(int, percent);
        for (int delta : std::as_const(deltas))
            wheel(docs.last()->txtEdit->viewport(), delta, Qt::ControlModifier);
        QCOMPARE(TextZoom::Shared().Percent(), percent);
        verifyShown(percent);
    }

    void wheelWithoutCtrlScrolls()
    {
        TextBox* box = docs.last()->txtEdit;
        QString text;
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("ぎょう\r\n");
        box->SetText(text);
        box->verticalScrollBar()->setValue(0);
        // A negative delta scrolls down, so the scroll bar must move off 0 while the zoom stays at
        // 100.
        wheel(box->viewport(), -120, Qt::NoModifier);
        QVERIFY(box->verticalScrollBar()->value() > 0);
        QCOMPARE(TextZoom::Shared().Percent(), 100);
        verifyShown(100);
    }

    void plainKeysStillType()
    {
        TextBox* box = docs.last()->txtEdit;
        // Without Ctrl, the pad plus and a plain 0 type their characters and do not zoom.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_0, QStringLiteral("0"), Qt::NoModifier);
        QCOMPARE(box->Text(), QStringLiteral("+0"));
        QCOMPARE(TextZoom::Shared().Percent(), 100);
    }
};

FUDEMOKO_TEST_MAIN(tst_TextZoom)
#include "tst_TextZoom.moc"
