#pragma once
// The start-up test of the 3D hardware. Its verdict is read by the display
// (whether to draw through Direct3D) and by the application (whether 3D is
// supported or recommended). This system has no Direct3D device yet, so the
// verdict is a failure that says so.

#include <string>

#include "platform/ddraw/DDraw.h"

namespace Tern
{

class D3DTester
{
public:
    // Empty = Direct3D may be used.
    std::string mFailureReason;
    // Empty = no reservation.
    std::string mWarning;
    // The verdict was reached afresh rather than taken from a stored one.
    bool mFirstRun;

    D3DTester();
    virtual ~D3DTester();

    // Video memory in MB below which 3D fails, and below which it is not
    // recommended.
    void SetVideoMemoryLimits(int minimum, int recommended);
    // The whole test; results in mFailureReason, mWarning, mFirstRun.
    // directDraw may be null.
    bool Run(HWND window, IDirectDraw7* directDraw);

private:
    int mMinVideoMemory;
    int mRecommendedVideoMemory;

    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;
};

} // namespace Tern
