#pragma once
// A host with its first document window, under the scripted platform, for the document tests;
// files go to a temporary folder. DocumentFixture holds the documents in the test host;
// DocumentFixtureOn<MainWindowFixture> holds them in the main window, for the tests of its wiring.
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/Forms.h"
#include "tests/common/DocumentHostFixture.h"
#include "tests/common/FakePlatform.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

template <class HostFixture> class DocumentFixtureOn : public HostFixture {
public:
    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<QTemporaryDir> dir;

    // `platform` replaces the plain scripted platform, for tests that put real services into it.
    void start(std::unique_ptr<FakePlatform> platform = nullptr)
    {
        fake = platform ? std::move(platform) : std::make_unique<FakePlatform>();
        dir = std::make_unique<QTemporaryDir>();
        this->startMainWindow(HostFixture::Placement::Window900x700);
        QVERIFY(QTest::qWaitForWindowExposed(this->main));
    }

    void stop()
    {
        this->stopMainWindow();
        fake.reset();
        dir.reset();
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

    frmEdit* active() const { return this->main->ActiveDocument(); }

    // Opens `path` through the open command with the dialog answering it.
    frmEdit* open(const QString& file)
    {
        fake->fileAnswers.append(file);
        const int before = openDocuments().size();
        Module1::OpenDocument(*this->main);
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

using DocumentFixture = DocumentFixtureOn<DocumentHostFixture>;
