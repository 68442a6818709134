#pragma once
// A whole application started against an empty registry store of its own,
// and a widget that runs a test's code from inside the fixed-step loop.

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/app/Widget.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace Tern
{

inline const char kStartupAppKey[] = "Vantrel Games\\Kestrova Startup Test";

// Runs a test's code from inside the fixed-step loop.
class HookWidget : public Widget
{
public:
    std::function<void()> mOnUpdate;

    HookWidget() { Resize(0, 0, 32, 32); }

    void Update() override
    {
        MarkDirty();
        if (mOnUpdate)
        {
            mOnUpdate();
        }
    }
};

class StartupApp : public TernAppBase
{
public:
    std::vector<std::pair<std::string, std::string>> mParameters;
    int mLoadingDone = 0;

    explicit StartupApp(const std::string& productName)
    {
        mProductName = productName;
        mRegistryKey = kStartupAppKey;
    }

    // The test binary's folder is not the tests' working directory.
    bool KeepWorkingDirectory(const std::string&) override { return true; }
    void HandleParameter(const std::string& name, const std::string& value) override
    {
        mParameters.push_back(std::make_pair(name, value));
    }
    void OnLoadingDone() override { ++mLoadingDone; }
};

class StartupTest : public ::testing::Test
{
protected:
    StartupTest() : mStoreEnv("KESTROVA_REGISTRY", mStore.Str().c_str()) {}

    TempDir mStore;
    ScopedEnv mStoreEnv;
};

} // namespace Tern
