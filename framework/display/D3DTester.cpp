#include "framework/display/D3DTester.h"

namespace Tern
{

D3DTester::D3DTester() : mFirstRun(false), mMinVideoMemory(0), mRecommendedVideoMemory(0) {}

D3DTester::~D3DTester() {}

void D3DTester::SetVideoMemoryLimits(int minimum, int recommended)
{
    mMinVideoMemory = minimum;
    mRecommendedVideoMemory = recommended;
}

bool D3DTester::Run(HWND window, IDirectDraw7* directDraw)
{
    (void)window;
    (void)directDraw;
    // Nothing was measured, so there is no fresh verdict for the
    // application to announce.
    mFailureReason = "no Direct3D device on this system";
    mWarning.clear();
    mFirstRun = false;
    return false;
}

} // namespace Tern
