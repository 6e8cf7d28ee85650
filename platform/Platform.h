#pragma once
// The platform services every window and command goes through. The Qt services are installed
// by default; a test installs the scripted fake (FakePlatform) instead.
#include "platform/ClipboardText.h"
#include "platform/CommonDialog.h"
#include "platform/EventLoop.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBoxes.h"
#include "platform/PageSurface.h"

class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    virtual MessageBoxes& messageBoxes() = 0;
    virtual FileAndPrintDialogs& dialogs() = 0;
    virtual Printer& printer() = 0;
    virtual ClipboardText& clipboard() = 0;
    virtual HelpViewer& helpViewer() = 0;
    virtual EventLoop& eventLoop() = 0;
};

// The installed services; the Qt ones unless InstallPlatform was given others.
PlatformServices& Platform();
// Installs `services` (not owned); nullptr goes back to the Qt services.
void InstallPlatform(PlatformServices* services);
