#pragma once
// The test host with its first document window, after its load, for the tests of the documents
// and of the layers that command them. The same members as MainWindowFixture, so that a fixture
// built on it can be built on the main window too (DocumentFixtureOn). One teardown for all: the
// document windows (marks dropped, so no question is asked), then the host and every other
// window.
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/EndProgram.h"
#include "tests/common/TestDocumentHost.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>

class DocumentHostFixture {
public:
    QPointer<TestDocumentHost> main;
    // How often the program would have ended.
    int endCalls = 0;
    // Connects a document window's items whose commands live above the documents, as the main
    // window does; set by the fixtures of those layers.
    std::function<void(DocumentHost&, frmEdit*)> documentWiring;

    enum class Placement { Maximized, Window900x700 };

    // `files`: each opened in a window of its own by the load.
    TestDocumentHost* startMainWindow(Placement placement = Placement::Maximized, const QStringList& files = {})
    {
        endCalls = 0;
        SetEndProgramHandler([this] { ++endCalls; });
        Module1::OpenFileName.clear();
        main = new TestDocumentHost;
        main->WireDocument = documentWiring;
        main->Load(nullptr, files);
        if (placement == Placement::Maximized) {
            main->showMaximized();
        } else {
            main->resize(900, 700);
            main->show();
            main->activateWindow();
        }
        return main;
    }

    void stopMainWindow()
    {
        if (main) {
            for (frmEdit* doc : main->DocumentWindows()) {
                doc->txtEdit->Tag.clear();
                doc->RequestClose();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete main.data();
        }
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetEndProgramHandler(nullptr);
        Module1::OpenFileName.clear();
    }

    // The host that the start made, or nullptr before it exists.
    static TestDocumentHost* findMainWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* host = dynamic_cast<TestDocumentHost*>(window))
                return host;
        return nullptr;
    }

    // What the windows are handed of the host.
    DocumentHost& host() const { return *main; }
};
