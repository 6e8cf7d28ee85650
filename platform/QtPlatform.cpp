/*
 * Creates each Qt service when the platform is built and hands out references to them. The printer
 * alone waits until printer() is first called, and that object is then reused on every later call.
 */
#include "platform/QtPlatform.h"

#include "platform/QtClipboardText.h"
#include "platform/QtEventLoop.h"
#include "platform/QtFileAndPrintDialogs.h"
#include "platform/QtHelpViewer.h"
#include "platform/QtMessageBoxes.h"
#include "platform/QtPrinter.h"

QtPlatform::QtPlatform()
    : m_messageBoxes(std::make_unique<QtMessageBoxes>())
    , m_dialogs(std::make_unique<QtFileAndPrintDialogs>())
    , m_clipboard(std::make_unique<QtClipboardText>())
    , m_helpViewer(std::make_unique<QtHelpViewer>())
    , m_eventLoop(std::make_unique<QtEventLoop>())
{
}

// Defined here, where the service classes are complete, as each unique_ptr's deleter needs.
QtPlatform::~QtPlatform() = default;

MessageBoxes& QtPlatform::messageBoxes()
{
    return *m_messageBoxes;
}
FileAndPrintDialogs& QtPlatform::dialogs()
{
    return *m_dialogs;
}

Printer& QtPlatform::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QtPrinter>();
    return *m_printer;
}

ClipboardText& QtPlatform::clipboard()
{
    return *m_clipboard;
}
HelpViewer& QtPlatform::helpViewer()
{
    return *m_helpViewer;
}
EventLoop& QtPlatform::eventLoop()
{
    return *m_eventLoop;
}
