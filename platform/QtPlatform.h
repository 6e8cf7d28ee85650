#pragma once
// The real services: Qt's message boxes, file and print dialogs, the system's default printer,
// the clipboard, the help window and the event loop.
#include "platform/Platform.h"

#include <memory>

class QtMessageBoxes;
class QtFileAndPrintDialogs;
class QtPrinter;
class QtClipboardText;
class QtHelpViewer;
class QtEventLoop;

class QtPlatform : public PlatformServices {
public:
    QtPlatform();
    ~QtPlatform() override;

    MessageBoxes& messageBoxes() override;
    FileAndPrintDialogs& dialogs() override;
    Printer& printer() override;
    ClipboardText& clipboard() override;
    HelpViewer& helpViewer() override;
    EventLoop& eventLoop() override;

private:
    std::unique_ptr<QtMessageBoxes> m_messageBoxes;
    std::unique_ptr<QtFileAndPrintDialogs> m_dialogs;
    std::unique_ptr<QtPrinter> m_printer;  // created at first use: it looks up the printers
    std::unique_ptr<QtClipboardText> m_clipboard;
    std::unique_ptr<QtHelpViewer> m_helpViewer;
    std::unique_ptr<QtEventLoop> m_eventLoop;
};
