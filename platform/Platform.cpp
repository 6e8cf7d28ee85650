#include "platform/Platform.h"

#include "platform/QtPlatform.h"

namespace {
PlatformServices* installed = nullptr;

// Created on first use and kept until the process ends: its windows and printer must not be
// destroyed after the application object is gone, which a static destructor would do.
PlatformServices& qtServices()
{
    static QtPlatform* services = new QtPlatform;
    return *services;
}
}  // namespace

PlatformServices& Platform()
{
    return installed ? *installed : qtServices();
}

void InstallPlatform(PlatformServices* services)
{
    installed = services;
}
