#pragma once
// A main window with its first document window and the scripted platform, for the find and
// replace dialog tests.
#include "app/EndProgram.h"
#include "app/frmMDI.h"
#include "app/platform/FakePlatform.h"
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>

#include <memory>

class SearchDialogFixture {
public:
    std::unique_ptr<FakePlatform> fake;
    QPointer<frmMDI> main;

    void start()
    {
        fake = std::make_unique<FakePlatform>();
        SetEndProgramHandler([] {});
        Module1::OpenFileName.clear();
        main = new frmMDI;
        main->Load(nullptr);
        main->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }

    void stop()
    {
        if (main) {
            for (frmEdit* doc : main->DocumentWindows())
                doc->txtEdit->Tag.clear();
            delete main.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetEndProgramHandler(nullptr);
        fake.reset();
    }

    frmEdit* document() const { return main->ActiveDocument(); }
    TextBox* box() const { return main->ActiveDocument()->txtEdit; }

    // Puts `text` into the active document with the given selection and a clear change mark.
    void setDocument(const QString& text, int selStart = 0, int selLength = 0)
    {
        box()->SetText(text);
        box()->SetSelStart(selStart);
        box()->SetSelLength(selLength);
        box()->Tag.clear();
    }

    frmEdit* newDocument()
    {
        Module1::NewDocument();
        return main->ActiveDocument();
    }

    void activate(frmEdit* doc)
    {
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            if (sub->widget() == doc)
                main->mdiArea()->setActiveSubWindow(sub);
        QCOMPARE(main->ActiveDocument(), doc);
    }

    void closeAllDocuments()
    {
        for (frmEdit* doc : main->DocumentWindows())
            doc->txtEdit->Tag.clear();
        main->mdiArea()->closeAllSubWindows();
        QTRY_COMPARE(main->DocumentWindows().size(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(main->ActiveDocument(), static_cast<frmEdit*>(nullptr));
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : fake->messages)
            texts << m.text;
        return texts;
    }
};

// The widgets of `dialog` in the order Tab walks them, starting at `first`.
inline QList<QWidget*> TabWalk(QWidget* first, int count)
{
    QList<QWidget*> walk{first};
    QWidget* w = first;
    for (int i = 1; i < count; ++i) {
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        walk << w;
    }
    return walk;
}
