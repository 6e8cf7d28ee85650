#pragma once
// The main window with its first document window, after its load, for every test that works
// through the windows.
#include "app/frmMDI.h"
#include "printing/frmPreview.h"
#include "tests/common/HostWindowFixture.h"

#include <QTest>

class MainWindowFixture : public HostWindowFixture<frmMDI> {
public:
    // `files`: as the command line names them to the load.
    frmMDI* startMainWindow(Placement placement = Placement::Maximized, const QStringList& files = {})
    {
        prepareStart();
        main = new frmMDI;
        return loadAndShow(placement, files);
    }

    // The preview goes first: it stands in for the main window.
    void stopMainWindow()
    {
        delete frmPreview::instance();
        HostWindowFixture::stopMainWindow();
    }
};
