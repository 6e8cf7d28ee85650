// The clipboard's text and the event-loop services on the real Qt objects.
#include "platform/QtClipboardText.h"
#include "platform/QtEventLoop.h"
#include "tests/common/TestApp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTimer>

// These tests use the application's real clipboard and override cursor, which are global, so what
// one test leaves there is what the next one sees.
class tst_QtClipboardAndEvents : public QObject {
    Q_OBJECT
private slots:
    void textRoundTrip_data();
    void textRoundTrip();
    void textFromOtherProgramsGetsCrLf_data();
    void textFromOtherProgramsGetsCrLf();
    void setReplacesText();
    void imageOnlyGivesEmptyText();
    void emptyClipboardGivesEmptyText();
    void doEventsRunsWaitingEvents();
    void waitCursorIsBalanced();
};

// Each row pairs what SetText stores with what other programs read through Qt's clipboard text: CR
// LF reaches them as LF, while a lone LF or a lone CR is passed on as it is, so "a\nb\rc\r\n"
// reads "a\nb\rc\n".
void tst_QtClipboardAndEvents::textRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("others");  // what other programs read
    QTest::newRow("japanese") << QStringLiteral("きょうは　はれ") << QStringLiteral("きょうは　はれ");
    QTest::newRow("CR LF kept, LF for others") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("a\nb\n");
    QTest::newRow("surrogates") << QStringLiteral("𠮷野家") << QStringLiteral("𠮷野家");
    QTest::newRow("lone LF and lone CR kept") << QStringLiteral("a\nb\rc\r\n") << QStringLiteral("a\nb\rc\n");
}

// One SetText is checked from both sides: the program's GetText must give back the exact string,
// and QGuiApplication's clipboard must hold the "others" column.
void tst_QtClipboardAndEvents::textRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, others);
    QtClipboardText clipboard;
    clipboard.SetText(text);
    QCOMPARE(clipboard.GetText(), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), others);
}

// Plain text from another program may end its lines with LF, CR or CR LF; GetText turns each of
// them into CR LF. In the mixed row, "c\r\rd" holds two lone CRs, which become two CR LFs, so an
// empty line stands between c and d.
void tst_QtClipboardAndEvents::textFromOtherProgramsGetsCrLf_data()
{
    QTest::addColumn<QString>("foreign");
    QTest::addColumn<QString>("expected");
    QTest::newRow("LF lines") << QStringLiteral("いち\nに\n") << QStringLiteral("いち\r\nに\r\n");
    QTest::newRow("CR LF lines stay") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("one line") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::newRow("lone CR lines") << QStringLiteral("a\rb\r") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("CR LF and LF mixed") << QStringLiteral("a\r\nb\nc\r\rd") << QStringLiteral("a\r\nb\r\nc\r\n\r\nd");
}

void tst_QtClipboardAndEvents::textFromOtherProgramsGetsCrLf()
{
    QFETCH(QString, foreign);
    QFETCH(QString, expected);
    // Another program puts plain text only.
    QGuiApplication::clipboard()->setText(foreign);
    QCOMPARE(QtClipboardText().GetText(), expected);
}

void tst_QtClipboardAndEvents::setReplacesText()
{
    QtClipboardText clipboard;
    clipboard.SetText(QStringLiteral("first"));
    clipboard.SetText(QStringLiteral("second"));
    QCOMPARE(clipboard.GetText(), QStringLiteral("second"));
}

// Reading text while the clipboard holds only an image must give an empty but non-null string, and
// the reading must leave the image on the clipboard.
void tst_QtClipboardAndEvents::imageOnlyGivesEmptyText()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(image);
    QtClipboardText clipboard;
    const QString text = clipboard.GetText();
    QCOMPARE(text, QString(""));
    QVERIFY(!text.isNull());
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());
}

void tst_QtClipboardAndEvents::emptyClipboardGivesEmptyText()
{
    QGuiApplication::clipboard()->clear();
    QCOMPARE(QtClipboardText().GetText(), QString(""));
}

// The queued call is checked after a single DoEvents, so one DoEvents must deliver events that
// were already posted; only the zero timer gets the extra passes.
void tst_QtClipboardAndEvents::doEventsRunsWaitingEvents()
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    QtEventLoop loop;
    // A zero timer is due at once; one DoEvents runs it (a few passes for slow machines).
    for (int i = 0; i < 5 && !ran; ++i)
        loop.DoEvents();
    QVERIFY(ran);

    bool posted = false;
    QMetaObject::invokeMethod(
        qApp, [&] { posted = true; }, Qt::QueuedConnection);
    loop.DoEvents();
    QVERIFY(posted);
}

// The switch does not count: two ons are undone by one off. An off while no wait cursor is shown
// must leave a cursor set by someone else, the I-beam here, in place. The final on has no matching
// off, so the check after the block requires that destroying the loop removes the wait cursor.
void tst_QtClipboardAndEvents::waitCursorIsBalanced()
{
    QVERIFY(!QGuiApplication::overrideCursor());
    {
        QtEventLoop loop;
        loop.SetWaitCursor(true);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        loop.SetWaitCursor(true);  // twice on, once off
        loop.SetWaitCursor(false);
        QVERIFY(!QGuiApplication::overrideCursor());
        loop.SetWaitCursor(false);  // an extra off takes nobody else's cursor away
        QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
        loop.SetWaitCursor(false);
        QVERIFY(QGuiApplication::overrideCursor());
        QGuiApplication::restoreOverrideCursor();
        loop.SetWaitCursor(true);
    }
    // a loop gone while waiting leaves no hourglass behind
    QVERIFY(!QGuiApplication::overrideCursor());
}

FUDEMOKO_TEST_MAIN(tst_QtClipboardAndEvents)
#include "tst_QtClipboardAndEvents.moc"
