#pragma once
// A host with its first document window and the scripted platform, for the find and replace
// dialog tests. The documents' find and replace items open the dialogs, as in the main window.
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "search/frmFindStr.h"
#include "search/frmReplaceStr.h"
#include "tests/common/DocumentHostFixture.h"
#include "tests/common/FakePlatform.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <memory>

class SearchDialogFixture : public DocumentHostFixture {
public:
    std::unique_ptr<FakePlatform> fake;

    void start()
    {
        fake = std::make_unique<FakePlatform>();
        documentWiring = [](DocumentHost& host, frmEdit* document) {
            QObject::connect(document->mnuFind, &QAction::triggered, document, [&host] { ShowFindDialog(host); });
            QObject::connect(document->mnuReplace, &QAction::triggered, document, [&host] { ShowReplaceDialog(host); });
        };
        startMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }

    void stop()
    {
        stopMainWindow();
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
        Module1::NewDocument(*main);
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

// The window design both dialogs share: titled, owned by the main window and kept above it as a
// dialog (so the main window's menu access keys do not reach into it), close box only, fixed
// size in twips, its background colour, the default dialog font, loaded, centred on the screen.
inline void CheckDialogFrame(QDialog* d, QWidget* main, const QString& title, const QColor& background, int widthTwips,
                             int heightTwips)
{
    QCOMPARE(d->windowTitle(), title);
    QCOMPARE(d->parentWidget(), main);
    QVERIFY(!d->isModal());
    const Qt::WindowFlags flags = d->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QCOMPARE(d->windowHandle()->transientParent(), main->windowHandle());
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(d->size(), QSize(TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips)));
    QCOMPARE(d->minimumSize(), d->maximumSize());
    QCOMPARE(d->palette().color(QPalette::Window), background);
    QVERIFY(d->autoFillBackground());
    // The Japanese system's default dialog font, which every control inherits.
    QCOMPARE(d->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(d->font().pointSize(), 9);
    QVERIFY(Forms::All().contains(d));
    const QPoint centre = d->screen()->availableGeometry().center();
    QVERIFY2((d->frameGeometry().center() - centre).manhattanLength() <= 30,
             qPrintable(QString("%1,%2").arg(d->frameGeometry().center().x()).arg(d->frameGeometry().center().y())));
}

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
