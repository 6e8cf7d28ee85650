#pragma once
// The main window with its first document window, under the scripted platform, for the
// document tests; files go to a temporary folder.
#include "app/EndProgram.h"
#include "app/Forms.h"
#include "app/frmMDI.h"
#include "app/platform/FakePlatform.h"
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class DocumentFixture {
public:
    std::unique_ptr<FakePlatform> fake;
    QPointer<frmMDI> main;
    std::unique_ptr<QTemporaryDir> dir;
    int endCalls = 0;

    // `platform` replaces the plain scripted platform, for tests that put real services into it.
    void start(std::unique_ptr<FakePlatform> platform = nullptr)
    {
        fake = platform ? std::move(platform) : std::make_unique<FakePlatform>();
        dir = std::make_unique<QTemporaryDir>();
        endCalls = 0;
        SetEndProgramHandler([this] { ++endCalls; });
        Module1::OpenFileName.clear();
        main = new frmMDI;
        main->Load(nullptr);
        main->resize(900, 700);
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }

    void stop()
    {
        if (main) {
            for (frmEdit* doc : main->DocumentWindows())
                doc->txtEdit->Tag.clear();
            // The document windows go first, the way closing the program takes them.
            for (QMdiSubWindow* frame : main->mdiArea()->subWindowList())
                frame->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete main.data();
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetEndProgramHandler(nullptr);
        fake.reset();
        dir.reset();
        Module1::OpenFileName.clear();
    }

    QString path(const QString& name) const { return dir->filePath(name); }

    // The document windows that are still loaded, in load order.
    static QList<frmEdit*> openDocuments()
    {
        QList<frmEdit*> docs;
        for (QWidget* w : Forms::All())
            if (auto* doc = qobject_cast<frmEdit*>(w))
                docs.append(doc);
        return docs;
    }

    frmEdit* active() const { return main->ActiveDocument(); }

    // Opens `path` through the open command with the dialog answering it.
    frmEdit* open(const QString& file)
    {
        fake->fileAnswers.append(file);
        const int before = openDocuments().size();
        Module1::OpenDocument();
        return openDocuments().size() > before ? openDocuments().last() : nullptr;
    }

    static QByteArray readBytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void writeBytes(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }

    // Types text into the active document's box key by key, as a keyboard gives it.
    static void type(QWidget* box, const QString& text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};
