#pragma once
// A presenter without a screen: it keeps the last picture shown, so tests
// and headless runs see exactly what a player would. The desktop it reports
// is 1024 x 768 at 60 Hz unless told otherwise.

#include <cstdint>
#include <vector>

#include "platform/ddraw/Presenter.h"

namespace Platform
{

class MemoryPresenter : public Presenter
{
public:
    MemoryPresenter(int desktopWidth = 1024, int desktopHeight = 768, DWORD refreshRate = 60);

    void GetDesktopSize(int* width, int* height) override;
    DWORD GetRefreshRate() override;
    void* BeginFrame(const PresentFrame& frame, int* pitch) override;
    void EndFrame(int changedTop, int changedBottom) override;

    // Pictures shown since construction.
    int GetPresentCount() const;
    // The last picture shown (a frame begun but not ended is not shown).
    const PresentFrame& GetFrame() const;
    // A pixel of the last picture as stored in its format (16 or 32 bits);
    // 0 outside it.
    uint32_t GetPixel(int x, int y) const;

private:
    int mDesktopWidth;
    int mDesktopHeight;
    DWORD mRefreshRate;
    int mPresentCount;
    PresentFrame mPending;
    std::vector<uint8_t> mPendingPixels;
    PresentFrame mShown;
    std::vector<uint8_t> mShownPixels;
};

} // namespace Platform
