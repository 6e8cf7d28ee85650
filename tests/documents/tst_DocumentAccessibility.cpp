// What a child with a screen reader and a young reader meet in a document window: the text box
// is named after its document, the menus that show a check mark say they can be checked, and the
// text box's right-button menu is in the program's kana.
#include "DocumentFixture.h"
#include "tests/common/ChildWords.h"
#include "tests/common/TestApp.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>

namespace {
// Walks the menu's accessible children and returns the first whose object is the given action. It
// returns nullptr when the menu has no accessible interface or no child matches, so callers verify
// the result before they use it.
QAccessibleInterface* accessibleItem(QMenu* menu, QAction* action)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; list && i < list->childCount(); ++i)
        if (list->child(i)->object() == action)
            return list->child(i);
    return nullptr;
}
}  // namespace

// Each test gets a fixture started in init and stopped in cleanup, so no document window or fake
// answer carries over from one test to the next.
class tst_DocumentAccessibility : public QObject {
    Q_OBJECT

    DocumentFixture f;

private slots:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void textBoxIsNamedAfterItsDocument()
    {
        // The active window at start is a document that has never been saved.
        frmEdit* doc = f.active();
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(doc->txtEdit);
        QVERIFY(box);
        QCOMPARE(box->role(), QAccessible::EditableText);
        // An unsaved document's box takes the no-name caption as its accessible name.
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("なまえ　なし"));
        const QString file = f.path(QStringLiteral("ねこ.txt"));
        DocumentFixture::writeBytes(file, "a");
        // Opening a file gives a new window, and that window's box is named after the full path.
        frmEdit* opened = f.open(file);
        QVERIFY(opened);
        QCOMPARE(QAccessible::queryAccessibleInterface(opened->txtEdit)->text(QAccessible::Name), file);
        // A new name from a save goes with it.
        opened->SetCaption(f.path(QStringLiteral("いぬ.txt")));
        // The interface is queried again after SetCaption, so this checks that the name follows
        // later caption changes and is not fixed when the file is opened.
        QCOMPARE(QAccessible::queryAccessibleInterface(opened->txtEdit)->text(QAccessible::Name),
                 f.path(QStringLiteral("いぬ.txt")));
    }

    void itemsWithACheckMarkAreCheckable()
    {
        frmEdit* doc = f.active();
        // Each action is paired with the menu it sits in, because accessibleItem only searches
        // that menu's own children.
        const QList<QPair<QMenu*, QAction*>> checkable = {{doc->mnuFile, doc->headme}, {doc->mnuView, doc->mnuToolBar}};
        for (const auto& [menu, action] : checkable) {
            QAccessibleInterface* item = accessibleItem(menu, action);
            QVERIFY2(item, qPrintable(action->text()));
            QCOMPARE(item->role(), QAccessible::MenuItem);
            QVERIFY2(item->state().checkable, qPrintable(action->text()));
            // Both checkable items start unchecked.
            QVERIFY(!item->state().checked);
            // The first trigger must check the item. The second must uncheck it again, which
            // leaves the option as it was for the next pair and for later tests.
            action->trigger();
            QVERIFY2(accessibleItem(menu, action)->state().checked, qPrintable(action->text()));
            action->trigger();
            QVERIFY(!accessibleItem(menu, action)->state().checked);
        }
        // Commands are not checkable.
        for (const auto& [menu, command] : QList<QPair<QMenu*, QAction*>>{{doc->mnuFile, doc->mnuNew},
                                                                          {doc->mnuFile, doc->mnuPreview},
                                                                          {doc->mnuEdit, doc->mnuCut},
                                                                          {doc->mnuWindow, doc->mnuCascade}}) {
            // Every command has to be found in its menu before its checkable flag means anything.
            QAccessibleInterface* item = accessibleItem(menu, command);
            QVERIFY(item);
            QVERIFY2(!item->state().checkable, qPrintable(command->text()));
        }
        // The window list marks the active document.
        Q_EMIT doc->mnuWindow->aboutToShow();
        // Emitting aboutToShow rebuilds the window list without opening the menu. The last action
        // is then taken as the active document's entry.
        QAction* entry = doc->mnuWindow->actions().last();
        QAccessibleInterface* item = accessibleItem(doc->mnuWindow, entry);
        QVERIFY(item);
        QVERIFY(item->state().checkable);
        QVERIFY(item->state().checked);
    }

    void textBoxMenuIsInKana()
    {
        frmEdit* doc = f.active();
        // The box gets some text and a full selection before the menu is asked for.
        doc->txtEdit->SetText(QStringLiteral("ねこ"));
        doc->txtEdit->selectAll();
        // Qt opens the menu as a popup and returns.
        QWidget* surface = doc->txtEdit->viewport();
        // The event goes to the viewport, not the text box itself, at local point (5,5), with the
        // global position mapped from that same point.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), surface->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(surface, &event);
        // The popup only becomes active later, so this polls until a QMenu is the active popup
        // widget.
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The texts are read before close() so the menu is still intact when ChildWords reads it.
        const QStringList shown = ChildWords::MenuTexts(menu);
        menu->close();
        QCOMPARE(
            shown,
            (QStringList{QStringLiteral("もとに　もどす(&U)"), QStringLiteral("やりなおし(&R)"),
                         QStringLiteral("きりとり(&T)"), QStringLiteral("コピー(&C)"), QStringLiteral("はりつけ(&P)"),
                         QStringLiteral("けす"), QStringLiteral("ぜんぶ　えらぶ")}));
        // ChildWords::Unreadable must find nothing among the shown texts.
        QCOMPARE(ChildWords::Unreadable(shown), QStringList());
    }
};

FUDEMOKO_TEST_MAIN(tst_DocumentAccessibility)
#include "tst_DocumentAccessibility.moc"
