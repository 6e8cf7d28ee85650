#pragma once
// The test host with its first document window, after its load, for the tests of the documents
// and of the layers that command them. The same members as MainWindowFixture, so that a fixture
// built on it can be built on the main window too (DocumentFixtureOn).
#include "tests/common/HostWindowFixture.h"
#include "tests/common/TestDocumentHost.h"

#include <QTest>

#include <functional>

class DocumentHostFixture : public HostWindowFixture<TestDocumentHost> {
public:
    // Connects a document window's items whose commands live above the documents, as the main
    // window does; set by the fixtures of those layers.
    std::function<void(DocumentHost&, frmEdit*)> documentWiring;

    // `files`: each opened in a window of its own by the load.
    TestDocumentHost* startMainWindow(Placement placement = Placement::Maximized, const QStringList& files = {})
    {
        prepareStart();
        main = new TestDocumentHost;
        main->WireDocument = documentWiring;
        return loadAndShow(placement, files);
    }
};
