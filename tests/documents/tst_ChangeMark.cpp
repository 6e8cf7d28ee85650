// The change mark and the edit items under an input method: only a change of the text sets
// the mark (a commit, typing); a composition shown, changed or cancelled and the empty events
// some input methods send on every focus leave the text, the mark and the items as they were.
// A composition still shown when a command or a close takes the focus goes into its own box
// once, before the command acts. Also: a right click in the text is the text box's own, never
// the window's edit pop-up.
#include "DocumentFixture.h"
#include "tests/common/TestApp.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QMenu>
#include <QRegularExpression>

#include <memory>

namespace {

// One input-method step: "p:text" shows a composition, "c:text" commits text, "cancel" ends a
// composition without a commit, "empty" is an empty event with a cursor attribute, "k:x" types
// a key.
void send(TextBox* box, const QString& step)
{
    const QString arg = step.mid(2);
    if (step.startsWith(QLatin1String("k:"))) {
        QTest::keyClicks(box, arg);
        return;
    }
    QList<QInputMethodEvent::Attribute> attributes;
    QString preedit;
    if (step.startsWith(QLatin1String("p:"))) {
        preedit = arg;
        attributes.append({QInputMethodEvent::Cursor, int(arg.size()), 1, QVariant()});
    } else if (step == QLatin1String("empty")) {
        attributes.append({QInputMethodEvent::Cursor, 0, 1, QVariant()});
    }
    QInputMethodEvent event(preedit, attributes);
    if (step.startsWith(QLatin1String("c:")))
        event.setCommitString(arg);
    QCoreApplication::sendEvent(box, &event);
}

}  // namespace

class tst_ChangeMark : public QObject {
    Q_OBJECT

    DocumentFixture f;

private slots:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void inputMethodEvents_data()
    {
        QTest::addColumn<QString>("loaded");  // the text the window starts with, mark empty
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mark");

        const QString change = QStringLiteral("CHANGE");
        QTest::newRow("composition shown and changed") << "" << QStringList{"p:ね", "p:ねこ"} << ""
                                                       << "";
        QTest::newRow("composition cancelled") << "" << QStringList{"p:ね", "p:ねこ", "cancel"} << ""
                                               << "";
        QTest::newRow("empty events on focus") << "" << QStringList{"empty", "empty", "cancel"} << ""
                                               << "";
        QTest::newRow("cancelled in a loaded text")
            << "abc\r\n"
            << QStringList{"empty", "p:ね", "p:ねこ", "cancel", "empty"} << "abc\r\n"
            << "";
        QTest::newRow("composition committed") << "" << QStringList{"p:ね", "p:ねこ", "c:猫"} << "猫" << change;
        QTest::newRow("commit without composition") << "" << QStringList{"c:。"} << "。" << change;
        QTest::newRow("committed, next composition shown")
            << "" << QStringList{"p:ねこ", "c:猫", "p:い"} << "猫" << change;
        QTest::newRow("typing") << "" << QStringList{"k:a"} << "a" << change;
        QTest::newRow("typing after a cancel") << "x" << QStringList{"p:ね", "cancel", "k:a"} << "xa" << change;
    }

    void inputMethodEvents()
    {
        QFETCH(QString, loaded);
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        QFETCH(QString, mark);
        frmEdit* doc = f.active();
        TextBox* box = doc->txtEdit;
        box->SetText(loaded);
        box->Tag.clear();
        box->moveCursor(QTextCursor::End);
        box->setFocus();

        for (const QString& step : steps)
            send(box, step);

        QCOMPARE(box->Text(), text);
        QCOMPARE(box->Tag, mark);
        QCOMPARE(box->Composing(), steps.last().startsWith(QLatin1String("p:")));
        // The items follow the text, not the composition.
        for (QAction* item : {doc->mnuCut, doc->mnuCopy, doc->mnuFind, doc->mnuReplace})
            QCOMPARE(item->isEnabled(), !text.isEmpty());
        QVERIFY(doc->mnuPaste->isEnabled());
    }

    void untouchedWindowClosesWithoutAQuestion()
    {
        QFile file(f.path(QStringLiteral("a.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("abc\r\n");
        file.close();
        frmEdit* doc = f.open(file.fileName());
        QVERIFY(doc);
        doc->txtEdit->setFocus();
        for (const QString& step : QStringList{"empty", "p:か", "cancel", "empty"})
            send(doc->txtEdit, step);
        f.fake->messageAnswers = {MsgAnswer::Cancel};
        QVERIFY(doc->RequestClose());
        QVERIFY(f.fake->messages.isEmpty());
    }

    void rightClickInTheTextIsNotTheWindowsPopup()
    {
        frmEdit* doc = f.active();
        doc->txtEdit->SetText(QStringLiteral("ねこ"));
        QTest::mousePress(doc->txtEdit->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        QTest::mouseRelease(doc->txtEdit->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        QTest::qWait(50);
        QVERIFY(!doc->mnuEdit->isVisible());
        // The window's own surface still opens it.
        QTest::mousePress(doc, Qt::RightButton, {}, QPoint(5, 5));
        QTRY_VERIFY(doc->mnuEdit->isVisible());
        doc->mnuEdit->close();
    }

    void textBoxMenuIsJapanese()
    {
        frmEdit* doc = f.active();
        doc->txtEdit->SetText(QStringLiteral("ねこ"));
        std::unique_ptr<QMenu> menu(doc->txtEdit->createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(QLatin1Char('\t'), 0, 0);
        QVERIFY(texts.size() >= 5);
        // Only the access letters, as "(&U)", are Latin (the keys after a tab aside).
        const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        for (const QString& text : texts)
            QVERIFY2(!text.contains(word), qPrintable(texts.join(QLatin1String(" | "))));
    }
};

FUDEMOKO_TEST_MAIN(tst_ChangeMark)
#include "tst_ChangeMark.moc"
