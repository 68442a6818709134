#pragma once
// A kernel that only carries the data version the net module and the
// hi-score query read.

#include <cstdio>

#include "engine/kernel/znModuleManager.h"

class VersionKernel : public znModuleManager
{
public:
    VersionKernel(int version, const char* text)
    {
        mVersion = version;
        snprintf(mVersionText, sizeof(mVersionText), "%s", text);
    }
    znGameMode* CreateMode(int) override { return nullptr; }
};
