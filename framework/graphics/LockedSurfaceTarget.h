#pragma once
// The locked surface of a surface image as the software writers see it: where
// its rows are, how far they reach, and each channel's mask, shift, bit count
// and clamp table. 565, 555 and 32-bit surfaces differ only in these values,
// so every writer has one path for all three, instantiated for 16- and 32-bit
// pixels.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageServices.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/PixelOps.h"
#include "framework/graphics/Rect.h"

namespace Tern
{

// Opens the frame of a software writer for its lifetime: locks the surface
// (nested locks are fine) and unlocks it at the end. IsReady() is false when
// the image may not be drawn in software, has no surface, cannot be locked,
// or has a depth or channel layout the writers do not know; nothing may be
// written then.
class LockedSurfaceTarget
{
public:
    explicit LockedSurfaceTarget(DDImage& image)
        : mImage(image), mFormat(nullptr), mLocked(false), mReady(false), mBitCount(0), mWidth(0), mHeight(0)
    {
        mLocked = image.BeginSurfaceDraw();
        mFormat = image.mApp != nullptr ? image.mApp->GetNativeDisplay() : nullptr;
        if (!mLocked || mFormat == nullptr)
        {
            return;
        }
        const NativeDisplay& display = *mFormat;
        const DDSURFACEDESC& desc = image.mLockedDesc;
        const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
        mBitCount = static_cast<int>(format.dwRGBBitCount);
        // Shifts and clamp tables are the display's, the masks the surface's:
        // they must describe the same layout, or the clamp look-ups would run
        // past their tables.
        if (format.dwRBitMask != display.mRedMask || format.dwGBitMask != display.mGreenMask ||
            format.dwBBitMask != display.mBlueMask)
        {
            return;
        }
        if (!SetChannel(0, display.mRedMask, display.mRedShift, display.mRedBitCount,
                        display.mRedClampTable) ||
            !SetChannel(1, display.mGreenMask, display.mGreenShift, display.mGreenBitCount,
                        display.mGreenClampTable) ||
            !SetChannel(2, display.mBlueMask, display.mBlueShift, display.mBlueBitCount,
                        display.mBlueClampTable))
        {
            return;
        }
        const int surfaceWidth = static_cast<int>(desc.dwWidth);
        const int surfaceHeight = static_cast<int>(desc.dwHeight);
        mWidth = image.mWidth < surfaceWidth ? image.mWidth : surfaceWidth;
        mHeight = image.mHeight < surfaceHeight ? image.mHeight : surfaceHeight;
        mReady = mWidth > 0 && mHeight > 0;
    }

    ~LockedSurfaceTarget()
    {
        if (mLocked)
        {
            mImage.UnlockSurface();
        }
    }

    LockedSurfaceTarget(const LockedSurfaceTarget&) = delete;
    LockedSurfaceTarget& operator=(const LockedSurfaceTarget&) = delete;

    bool IsReady() const { return mReady; }
    int GetBitCount() const { return mBitCount; }
    Rect GetBounds() const { return Rect(0, 0, mWidth, mHeight); }
    const PixelChannel& GetChannel(int index) const { return mChannels[index]; }
    const PixelChannel* GetChannels() const { return mChannels; }
    DDImage& GetImage() const { return mImage; }
    // The display format the channels come from; the sources' native pixels
    // are made for it.
    const NativeDisplay* GetFormat() const { return mFormat; }

    // Pixel is uint16_t on 16-bit surfaces and uint32_t on 32-bit ones.
    template <typename Pixel> Pixel* Row(int y) const
    {
        if constexpr (sizeof(Pixel) == 2)
        {
            return mImage.GetLockedRow16(y);
        }
        else
        {
            return mImage.GetLockedRow32(y);
        }
    }

    // Calls body with a value of the pixel type of this surface.
    template <typename Body> void WithPixelType(Body body) const
    {
        if (mBitCount == 16)
        {
            body(uint16_t(0));
        }
        else
        {
            body(uint32_t(0));
        }
    }

private:
    bool SetChannel(int index, uint32_t mask, int shift, int bits, const int32_t* clamp)
    {
        // The writers scale 8-bit values down by 8 - bits and place them at
        // the shift; a channel outside the pixel or wider than a byte has no
        // defined meaning for them.
        if (bits < 1 || bits > 8 || shift < 0 || shift + bits > mBitCount)
        {
            return false;
        }
        if (clamp == nullptr)
        {
            return false;
        }
        mChannels[index] = PixelChannel{mask, shift, bits, clamp};
        return true;
    }

    DDImage& mImage;
    const NativeDisplay* mFormat;
    bool mLocked;
    bool mReady;
    int mBitCount;
    int mWidth;
    int mHeight;
    PixelChannel mChannels[3] = {};
};

} // namespace Tern
