#pragma once
// The main window with its first document window, after its load, for every test that works
// through the windows. One teardown for all: the preview, then the document windows (marks
// dropped, so no question is asked), then the main window and every other window, each before
// what it depends on is destroyed.
#include "app/frmMDI.h"
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/EndProgram.h"
#include "printing/frmPreview.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

class MainWindowFixture {
public:
    QPointer<frmMDI> main;
    // How often the program would have ended.
    int endCalls = 0;

    enum class Placement { Maximized, Window900x700 };

    // `files`: as the command line names them to the load.
    frmMDI* startMainWindow(Placement placement = Placement::Maximized, const QStringList& files = {})
    {
        endCalls = 0;
        SetEndProgramHandler([this] { ++endCalls; });
        Module1::OpenFileName.clear();
        main = new frmMDI;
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
        delete frmPreview::instance();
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

    // The main window that the start-up made, or nullptr before it exists.
    static frmMDI* findMainWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* frame = qobject_cast<frmMDI*>(window))
                return frame;
        return nullptr;
    }

    // What the windows below the main window are handed of it.
    DocumentHost& host() const { return *main; }
};
