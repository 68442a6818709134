/*
 * Builds a queued run's mode on request and remembers it for GetRunMode.
 */
#include "tools/boardsim/SimKernel.h"

znGameMode* SimKernel::CreateMode(int id)
{
    mMode = id >= 0 && id < GetRunCount() ? new SimMode(mRuns[static_cast<size_t>(id)], mStore) : nullptr;
    return mMode;
}
