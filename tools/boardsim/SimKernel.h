#pragma once
// The level driver's kernel: mode id i is the i-th queued run, played by a
// driver mode of its own.

#include <vector>

#include "engine/kernel/znModuleManager.h"
#include "tools/boardsim/SimMode.h"

class ProfileStore;

class SimKernel : public znModuleManager
{
public:
    explicit SimKernel(ProfileStore& store) : mStore(store) {}

    void AddRun(const SimMode::Run& run) { mRuns.push_back(run); }
    int GetRunCount() const { return static_cast<int>(mRuns.size()); }
    // Null for an id past the queue.
    znGameMode* CreateMode(int id) override;
    // The mode made last; the kernel deletes it at the next switch.
    SimMode* GetRunMode() const { return mMode; }

private:
    ProfileStore& mStore;
    std::vector<SimMode::Run> mRuns;
    SimMode* mMode = nullptr;
};
