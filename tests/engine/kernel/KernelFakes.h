#pragma once
// Modules, modes, managers, a fade and a kernel that write what is done to
// them into one shared journal, so tests can check the order of calls.

#include <functional>
#include <string>
#include <vector>

#include "engine/kernel/znFadeControl.h"
#include "engine/kernel/znGameMode.h"
#include "engine/kernel/znManager.h"
#include "engine/kernel/znModule.h"
#include "engine/kernel/znModuleManager.h"

typedef std::vector<std::string> Journal;

// Which calls answer false; everything else answers true.
struct FakeResults
{
    bool init = true;
    bool refresh = true;
    bool draw = true;
};

// Modules, managers and modes share their life-cycle calls; each fake writes
// "name.Call" into the journal and answers as its results say.
template <class Base> class JournalingObject : public Base
{
public:
    JournalingObject(const std::string& name, Journal& journal, bool termResult)
        : mName(name), mJournal(journal), mTermResult(termResult)
    {
    }

    bool Init() override { return Note("Init", mResults.init); }
    bool Term() override { return Note("Term", mTermResult); }
    bool Refresh(float dt) override
    {
        mLastDt = dt;
        return Note("Refresh", mResults.refresh);
    }
    bool Draw() override { return Note("Draw", mResults.draw); }
    const char* GetName() override { return mName.c_str(); }

    FakeResults mResults;
    float mLastDt = -1.0f;

protected:
    bool Note(const char* what, bool result)
    {
        mJournal.push_back(mName + "." + what);
        return result;
    }

    std::string mName;
    Journal& mJournal;
    bool mTermResult;
};

// A module's Term result is ignored by the kernel: answer false to show it.
class FakeModule : public JournalingObject<znModule>
{
public:
    FakeModule(const std::string& name, Journal& journal) : JournalingObject(name, journal, false) {}
};

class FakeManager : public JournalingObject<znManager>
{
public:
    FakeManager(const std::string& name, Journal& journal) : JournalingObject(name, journal, true) {}
};

class FakeMode : public JournalingObject<znGameMode>
{
public:
    FakeMode(const std::string& name, Journal& journal) : JournalingObject(name, journal, true) {}
    ~FakeMode() override { mJournal.push_back(mName + ".deleted"); }

    bool Init() override
    {
        znGameMode::Init();
        return Note("Init", mResults.init);
    }
};

class FakeFade : public znFadeControl
{
public:
    int GetFadeState() override { return mState; }
    void StartFadeOut(float seconds) override { mStarts.push_back(seconds); }

    int mState = 0;
    std::vector<float> mStarts;
};

class TestKernel : public znModuleManager
{
public:
    explicit TestKernel(Journal& journal) : mJournal(journal) {}

    bool IsActive() override { return mActive; }
    bool Step(float dt) override
    {
        mJournal.push_back("kernel.Step");
        return znModuleManager::Step(dt);
    }
    bool DrawOverlay() override
    {
        mJournal.push_back("kernel.DrawOverlay");
        return true;
    }
    void FreeResources() override { mJournal.push_back("kernel.FreeResources"); }
    // By default every id makes a mode named "mode<id>"; a factory may say
    // otherwise (null included).
    znGameMode* CreateMode(int id) override
    {
        mCreated.push_back(id);
        if (mFactory)
        {
            return mFactory(id);
        }
        return new FakeMode("mode" + std::to_string(id), mJournal);
    }
    void RequestClose() override
    {
        mCloseRequests++;
        znModuleManager::RequestClose();
    }

    bool mActive = true;
    std::function<znGameMode*(int)> mFactory;
    std::vector<int> mCreated;
    int mCloseRequests = 0;

private:
    Journal& mJournal;
};
