// In a real window: type Japanese text, save it through the menu's own key, close the window,
// open the file again and find the same text.
#include "app/frmMDI.h"
#include "tests/common/MainWindowFixture.h"
#include "tests/common/TestApp.h"
#include "tests/documents/DocumentFixture.h"

#include <QMdiSubWindow>

class xtst_TypeSaveReopen : public QObject {
    Q_OBJECT

    DocumentFixtureOn<MainWindowFixture> f;

private slots:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void typeSaveCloseReopen()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(QTest::qWaitForWindowActive(f.main));
        frmEdit* doc = f.active();
        doc->txtEdit->setFocus();
        QTRY_VERIFY(doc->txtEdit->hasFocus());

        DocumentFixture::type(doc->txtEdit, QStringLiteral("きょうは　はれ。"));
        QTest::keyClick(doc->txtEdit, Qt::Key_Return);
        DocumentFixture::type(doc->txtEdit, QStringLiteral("①髙～"));
        QTest::keyClicks(doc->txtEdit, QStringLiteral("abc"));
        QCOMPARE(doc->txtEdit->Tag, QStringLiteral("CHANGE"));
        const QString typed = QStringLiteral("きょうは　はれ。\r\n①髙～abc");
        QCOMPARE(doc->txtEdit->Text(), typed);

        // Ctrl+S on an unnamed document asks for a name and writes the file.
        const QString file = f.path(QStringLiteral("きょうの　にっき.txt"));
        f.fake->fileAnswers.append(file);
        QTest::keyClick(doc->txtEdit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(doc->Caption(), file);
        QCOMPARE(doc->txtEdit->Tag, QString());
        QCOMPARE(DocumentFixture::readBytes(file),
                 QByteArray("\x82\xab\x82\xe5\x82\xa4\x82\xcd\x81\x40\x82\xcd\x82\xea\x81\x42\r\n"
                            "\x87\x40\xfb\xfc\x81\x60"
                            "abc\r\n"));

        // Closed unchanged: no question.
        QVERIFY(qobject_cast<QMdiSubWindow*>(doc->parentWidget())->close());
        QVERIFY(f.fake->messages.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.main->DocumentWindows().size(), 0);

        // Ctrl+O from the main window's own menu opens it again.
        f.fake->fileAnswers.append(file);
        f.main->mnuOpen->trigger();
        frmEdit* again = f.active();
        QVERIFY(again);
        QCOMPARE(again->Caption(), file);
        QCOMPARE(again->txtEdit->Text(), typed + QStringLiteral("\r\n"));
        QCOMPARE(again->txtEdit->Tag, QString());
        QCOMPARE(f.fake->dialogCalls.last().proposedFileName, file);
    }
};

FUDEMOKO_TEST_MAIN(xtst_TypeSaveReopen)
#include "xtst_TypeSaveReopen.moc"
