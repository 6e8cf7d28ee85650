#pragma once
// What the fixtures of a window holding document windows share, whichever window that is (the
// test host or the main window): the start's settings and showing, and one teardown for all: the
// document windows (marks dropped, so no question is asked), then the host and every other
// window, each before what it depends on is destroyed.
#include "documents/DocumentHost.h"
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/EndProgram.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>

template <class Host> class HostWindowFixture {
public:
    QPointer<Host> main;
    // How often the program would have ended.
    int endCalls = 0;

    enum class Placement { Maximized, Window900x700 };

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
    static Host* findMainWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* host = dynamic_cast<Host*>(window))
                return host;
        return nullptr;
    }

    // What the windows are handed of the host.
    DocumentHost& host() const { return *main; }

protected:
    // Before the host is made: program ends are counted, not done, and no file waits to load.
    void prepareStart()
    {
        endCalls = 0;
        SetEndProgramHandler([this] { ++endCalls; });
        Module1::OpenFileName.clear();
    }

    // The host made since prepareStart loads `files` and shows.
    Host* loadAndShow(Placement placement, const QStringList& files)
    {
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
};
