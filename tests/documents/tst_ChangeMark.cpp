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
#include <QToolBar>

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

// A commit the input method sends on its own, to whatever has the focus then (IBus commits a
// composition again after a focus change; Fcitx 5 commits it after the command).
void sendLateCommit(frmMDI* main, const QString& text)
{
    QWidget* target = QApplication::focusWidget();
    if (!target && main && main->ActiveDocument())
        target = main->ActiveDocument()->txtEdit;
    if (!target)
        return;
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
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

    // The steps run in a document opened from "abc" (code page 932), caret at its end, beside
    // the empty first document. Besides the input-method steps above: "click:N" clicks toolbar
    // button N, "intext" clicks into the text, "late:text" is the input method's own commit
    // arriving afterwards, "close" is the document's close box, "quit" the main window's
    // close, "ctrl+x" a key with Ctrl.
    void compositionCommittedOnceBeforeCommands_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("answers");  // to the questions, in order
        QTest::addColumn<QString>("text");  // of the document; "-" once it has closed
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QByteArray>("saved");  // the file afterwards
        QTest::addColumn<QStringList>("questions");

        const QString change = QStringLiteral("CHANGE");
        const QByteArray abc("abc");
        // Read, the file's last line ends in CR LF; written, every line does.
        const QByteArray abcNeko("abc\r\n\x82\xcb\x82\xb1\r\n");  // abc, ねこ
        const QString save = QStringLiteral("ほぞんしますか？");
        const QString overwrite = QStringLiteral("おなじ　なまえの　ファイルが　あります。うわがきしますか？");
        const QList<int> yes{MsgAnswer::Yes};
        const QList<int> yesYes{MsgAnswer::Yes, MsgAnswer::Yes};

        QTest::newRow("save button saves the word once")
            << QStringList{"p:ね", "p:ねこ", "click:3", "late:ねこ"} << yes << "abc\r\nねこ"
            << "" << abcNeko << QStringList{overwrite};
        QTest::newRow("paste goes after the word") << QStringList{"p:ねこ", "click:10", "late:ねこ"} << QList<int>{}
                                                   << "abc\r\nねこXY" << change << abc << QStringList{};
        QTest::newRow("print button") << QStringList{"p:ねこ", "click:6", "late:ねこ"} << QList<int>{} << "abc\r\nねこ"
                                      << change << abc << QStringList{};
        QTest::newRow("open button, cancelled") << QStringList{"p:ねこ", "click:2", "late:ねこ"} << QList<int>{}
                                                << "abc\r\nねこ" << change << abc << QStringList{};
        QTest::newRow("new button: the late word stays out of the new document")
            << QStringList{"p:ねこ", "click:1", "late:ねこ"} << QList<int>{} << "abc\r\nねこ" << change << abc
            << QStringList{};
        QTest::newRow("save keys") << QStringList{"p:ねこ", "ctrl+s", "late:ねこ"} << yes << "abc\r\nねこ"
                                   << "" << abcNeko << QStringList{overwrite};
        QTest::newRow("click into the text") << QStringList{"p:ねこ", "intext", "late:ねこ"} << QList<int>{}
                                             << "abc\r\nねこ" << change << abc << QStringList{};
        QTest::newRow("close box asks and saves the word")
            << QStringList{"p:ねこ", "close", "late:ねこ"} << yesYes << "-"
            << "" << abcNeko << QStringList{save, overwrite};
        QTest::newRow("close box, not saved")
            << QStringList{"p:ねこ", "close", "late:ねこ"} << QList<int>{MsgAnswer::No} << "-"
            << "" << abc << QStringList{save};
        QTest::newRow("close box, cancelled keeps the word")
            << QStringList{"p:ねこ", "close", "late:ねこ"} << QList<int>{MsgAnswer::Cancel} << "abc\r\nねこ" << change
            << abc << QStringList{save};
        QTest::newRow("main window's close asks and saves the word")
            << QStringList{"p:ねこ", "quit", "late:ねこ"} << yesYes << "-"
            << "" << abcNeko << QStringList{save, overwrite};
        QTest::newRow("cancelled, then find") << QStringList{"p:ねこ", "cancel", "ctrl+f"} << QList<int>{} << "abc\r\n"
                                              << "" << abc << QStringList{};
        QTest::newRow("committed by the child, then save")
            << QStringList{"p:ねこ", "c:猫", "click:3"} << yes << "abc\r\n猫"
            << "" << QByteArray("abc\r\n\x94\x4c\r\n") << QStringList{overwrite};
        QTest::newRow("the child's own later commit of the same word")
            << QStringList{"p:ねこ", "click:10", "p:ね", "c:ねこ"} << QList<int>{} << "abc\r\nねこXYねこ" << change
            << abc << QStringList{};
    }

    void compositionCommittedOnceBeforeCommands()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, answers);
        QFETCH(QString, text);
        QFETCH(QString, mark);
        QFETCH(QByteArray, saved);
        QFETCH(QStringList, questions);

        const QString file = f.path(QStringLiteral("a.txt"));
        f.writeBytes(file, "abc");
        frmEdit* first = f.active();
        QPointer<frmEdit> doc = f.open(file);
        QVERIFY(doc);
        f.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.main));
        TextBox* box = doc->txtEdit;
        box->moveCursor(QTextCursor::End);
        box->setFocus();
        f.fake->clipboardText = QStringLiteral("XY");
        f.fake->messageAnswers = answers;
        auto* toolbar = f.main->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QVERIFY(toolbar);

        for (const QString& step : steps) {
            if (step.startsWith(QLatin1String("click:"))) {
                QWidget* button = toolbar->widgetForAction(f.main->ToolbarButton(step.mid(6).toInt()));
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
            } else if (step == QLatin1String("intext")) {
                QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
            } else if (step.startsWith(QLatin1String("late:"))) {
                sendLateCommit(f.main, step.mid(5));
            } else if (step == QLatin1String("close")) {
                doc->RequestClose();
            } else if (step == QLatin1String("quit")) {
                f.main->close();
            } else if (step.startsWith(QLatin1String("ctrl+"))) {
                QTest::keyClick(QApplication::focusWidget(), step.back().toLatin1(), Qt::ControlModifier);
            } else {
                send(box, step);
            }
        }

        QStringList asked;
        for (const FakePlatform::MessageCall& message : std::as_const(f.fake->messages))
            asked << message.text.trimmed();
        QCOMPARE(asked, questions);
        const bool open = doc && f.openDocuments().contains(doc.data());
        QCOMPARE(open ? doc->txtEdit->Text() : QStringLiteral("-"), text);
        if (open)
            QCOMPARE(doc->txtEdit->Tag, mark);
        QCOMPARE(f.readBytes(file), saved);
        // Nothing reached the first document or another window.
        if (f.openDocuments().contains(first))
            QCOMPARE(first->txtEdit->Text(), QString());
        for (frmEdit* other : f.openDocuments())
            if (other != doc.data())
                QCOMPARE(other->txtEdit->Text(), QString());
        QVERIFY(!TextBox::ComposingBox());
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
