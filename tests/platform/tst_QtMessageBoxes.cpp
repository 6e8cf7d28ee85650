// Real QMessageBoxes, shown and answered from a timer: buttons, first button default, icon,
// exact text, title and the answer codes.
#include "platform/ProgramTitle.h"
#include "platform/QtMessageBoxes.h"
#include "tests/common/ModalAnswer.h"
#include "tests/common/TestApp.h"

#include <QLabel>
#include <QPushButton>

namespace {
// How the callback answers the box: by clicking a given standard button, or by pressing Escape or
// Enter on the box.
enum class Press { Button, Escape, Enter };
}
// Lets Press serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Press)

class tst_QtMessageBoxes : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void showsStyle_data();
    void showsStyle();
    void textShownExactly_data();
    void textShownExactly();
    void titleDefaultsToProgramTitle();
    void ownerIsGivenOrActiveWindow();
    void japaneseButtons();
};

void tst_QtMessageBoxes::answers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<Press>("press");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("expected");
    using B = QMessageBox;
    // Each row gives a style, how the box is answered, the button to click when one is clicked,
    // and the code MsgBox must return; in these rows Yes gives 6, No 7, Cancel 2 and Ok 1.
    QTest::newRow("35 yes") << 35 << Press::Button << int(B::Yes) << 6;
    QTest::newRow("35 no") << 35 << Press::Button << int(B::No) << 7;
    QTest::newRow("35 cancel") << 35 << Press::Button << int(B::Cancel) << 2;
    // With Cancel present, Escape answers Cancel.
    QTest::newRow("35 escape") << 35 << Press::Escape << 0 << 2;
    // Enter takes the default button, which is Yes in both question styles.
    QTest::newRow("35 enter takes yes") << 35 << Press::Enter << 0 << 6;
    QTest::newRow("36 yes") << 36 << Press::Button << int(B::Yes) << 6;
    QTest::newRow("36 no") << 36 << Press::Button << int(B::No) << 7;
    // Style 36 has no Cancel, so Escape answers No.
    QTest::newRow("36 escape is no") << 36 << Press::Escape << 0 << 7;
    QTest::newRow("36 enter takes yes") << 36 << Press::Enter << 0 << 6;
    QTest::newRow("64 ok") << 64 << Press::Button << int(B::Ok) << 1;
    // With only Ok on the box, Escape still answers Ok.
    QTest::newRow("64 escape") << 64 << Press::Escape << 0 << 1;
}

void tst_QtMessageBoxes::answers()
{
    QFETCH(int, style);
    QFETCH(Press, press);
    QFETCH(int, button);
    QFETCH(int, expected);
    bool answered = false;
    // The callback is set up before MsgBox is called, because MsgBox does not return until the box
    // has been answered.
    WhenModalShown<QMessageBox>(
        [&](QMessageBox* box) {
            switch (press) {
            case Press::Button:
                // Only buttons the style has are clicked, since button() returns null for a button
                // the box lacks.
                box->button(static_cast<QMessageBox::StandardButton>(button))->click();
                break;
            case Press::Escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case Press::Enter:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            }
        },
        &answered);
    QtMessageBoxes boxes;
    const int answer = boxes.MsgBox(nullptr, QStringLiteral("ほぞんしますか？"), style, QStringLiteral("t"));
    // answered must be true afterwards, showing the box really came up and was answered by the
    // callback.
    QVERIFY(answered);
    QCOMPARE(answer, expected);
}

void tst_QtMessageBoxes::showsStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("icon");
    using B = QMessageBox;
    QTest::newRow("35") << 35 << int(B::Yes | B::No | B::Cancel) << int(B::Yes) << int(B::Question);
    QTest::newRow("36") << 36 << int(B::Yes | B::No) << int(B::Yes) << int(B::Question);
    QTest::newRow("64") << 64 << int(B::Ok) << int(B::Ok) << int(B::Information);
}

void tst_QtMessageBoxes::showsStyle()
{
    QFETCH(int, style);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, icon);
    // These stay -1 if no box came up, so the comparisons below fail.
    int seenButtons = -1;
    int seenDefault = -1;
    int seenIcon = -1;
    WhenModalShown<QMessageBox>([&](QMessageBox* box) {
        seenButtons = int(box->standardButtons());
        seenDefault = int(box->standardButton(box->defaultButton()));
        seenIcon = int(box->icon());
        // Clicking the default button closes the box so that MsgBox can return.
        box->button(QMessageBox::StandardButton(seenDefault))->click();
    });
    QtMessageBoxes().MsgBox(nullptr, QStringLiteral("x"), style, QStringLiteral("t"));
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(seenDefault, defaultButton);
    QCOMPARE(seenIcon, icon);
}

void tst_QtMessageBoxes::textShownExactly_data()
{
    QTest::addColumn<QString>("text");
    // The trailing CR must reach the box unchanged.
    QTest::newRow("trailing CR") << QStringLiteral("おわりにしますか？\r");
    QTest::newRow("overwrite question") << QStringLiteral(
        "おなじ　なまえの　ファイルが　あります。うわがきしますか？\r");
    // Angle brackets, a backslash and an ampersand must come through unchanged.
    QTest::newRow("looks like markup") << QStringLiteral("<b>C:\\a&b.txt</b>");
}

void tst_QtMessageBoxes::textShownExactly()
{
    QFETCH(QString, text);
    QString boxText;
    QString labelText;
    WhenModalShown<QMessageBox>([&](QMessageBox* box) {
        boxText = box->text();
        // The label is looked up by Qt's internal object name; if it is not found, labelText stays
        // empty and the comparison fails.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            labelText = label->text();
        // Style 36 has a Yes button, so clicking it ends the call.
        box->button(QMessageBox::Yes)->click();
    });
    QtMessageBoxes().MsgBox(nullptr, text, 36, QStringLiteral("おわり"));
    QCOMPARE(boxText, text);
    QCOMPARE(labelText, text);
}

void tst_QtMessageBoxes::titleDefaultsToProgramTitle()
{
    QStringList titles;
    WhenModalShown<QMessageBox>([&](QMessageBox* box) {
        titles.append(box->windowTitle());
        box->button(QMessageBox::Ok)->click();
    });
    QtMessageBoxes boxes;
    // No title is passed, so the program title is expected.
    boxes.MsgBox(nullptr, QStringLiteral("ことばを　さがすことが　おわりました。"), MsgStyle::OkInformation);
    WhenModalShown<QMessageBox>([&](QMessageBox* box) {
        titles.append(box->windowTitle());
        box->button(QMessageBox::Yes)->click();
    });
    boxes.MsgBox(nullptr, QStringLiteral("ほぞんしますか？"), MsgStyle::YesNoCancelQuestion,
                 QStringLiteral("C:/a.txt"));
    QCOMPARE(titles, (QStringList{QStringLiteral("フデモコ３"), QStringLiteral("C:/a.txt")}));
}

void tst_QtMessageBoxes::ownerIsGivenOrActiveWindow()
{
    QWidget owner;
    owner.show();
    QWidget active;
    active.show();
    // Makes active the window that MsgBox should fall back to when it is given no owner.
    QApplication::setActiveWindow(&active);
    QVERIFY(QTest::qWaitForWindowActive(&active));
    QList<QWidget*> parents;
    auto record = [&](QMessageBox* box) {
        parents.append(box->parentWidget());
        box->button(QMessageBox::Ok)->click();
    };
    WhenModalShown<QMessageBox>(record);
    // A given owner becomes the box's parent, whatever window is active.
    QtMessageBoxes().MsgBox(&owner, QStringLiteral("x"), MsgStyle::OkInformation);
    WhenModalShown<QMessageBox>(record);
    // Activated again, since the first box may have taken activation while it was shown.
    QApplication::setActiveWindow(&active);
    // With no owner, the active window becomes the parent.
    QtMessageBoxes().MsgBox(nullptr, QStringLiteral("x"), MsgStyle::OkInformation);
    QCOMPARE(parents, (QList<QWidget*>{&owner, &active}));
}

void tst_QtMessageBoxes::japaneseButtons()
{
    QStringList captions;
    WhenModalShown<QMessageBox>([&](QMessageBox* box) {
        for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            captions.append(box->button(b)->text().remove(QLatin1Char('&')));
        box->button(QMessageBox::Cancel)->click();
    });
    QtMessageBoxes().MsgBox(nullptr, QStringLiteral("ほぞんしますか？"), MsgStyle::YesNoCancelQuestion,
                            QStringLiteral("t"));
    // Qt's translation gives the child Japanese words on the buttons.
    QCOMPARE(captions.size(), 3);
    // startsWith leaves room for anything after the word.
    QVERIFY2(captions[0].startsWith(QStringLiteral("はい")), qPrintable(captions[0]));
    QVERIFY2(captions[1].startsWith(QStringLiteral("いいえ")), qPrintable(captions[1]));
    QVERIFY2(captions[2].startsWith(QStringLiteral("キャンセル")), qPrintable(captions[2]));
}

FUDEMOKO_TEST_MAIN(tst_QtMessageBoxes)
#include "tst_QtMessageBoxes.moc"
