#pragma once
// What the surface drawing tests share: a display of a chosen depth, surface images made from ARGB pixels or
// over an adopted surface (as the screen is), and the raw pixels of a surface.

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/support/HeadlessDisplay.h"

namespace SurfaceDrawTest
{

// Depths as the display settings name them.
const int k565 = 16;
const int k555 = 15;
const int k888 = 32;

inline const char* DepthName(int depth)
{
    return depth == k565 ? "565" : (depth == k555 ? "555" : "888");
}

class SurfaceDrawDisplay : public TestSupport::HeadlessDisplay
{
public:
    explicit SurfaceDrawDisplay(int depth) : HeadlessDisplay(depth)
    {
        EXPECT_EQ(Tern::DDInterface::RESULT_OK, GetResult()) << "the display did not start";
    }

    // A picture in memory, of one colour; its surface is made on first use.
    std::unique_ptr<Tern::DDImage> MakeImage(int width, int height, uint32_t argb)
    {
        return MakeImage(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), argb));
    }

    std::unique_ptr<Tern::DDImage> MakeImage(int width, int height, const std::vector<uint32_t>& pixels)
    {
        auto image = std::make_unique<Tern::DDImage>(Get());
        image->SetBits(pixels.data(), width, height);
        return image;
    }

    // An image over an adopted surface whose every pixel holds `native`,
    // opaque by force: how the display makes its screen image.
    std::unique_ptr<Tern::DDImage> MakeScreen(int width, int height, uint32_t native)
    {
        IDirectDrawSurface* const surface = MakeSurface(width, height);
        auto image = std::make_unique<Tern::DDImage>(Get());
        if (surface != nullptr)
        {
            image->SetSurface(surface);
            surface->Release();
        }
        image->SetForcedAlphaFlags(false, false);
        FillRaw(*image, native);
        return image;
    }

    static void FillRaw(Tern::DDImage& image, uint32_t native)
    {
        WithLocked(image,
                   [&](uint8_t* row, int bytes, int width)
                   {
                       for (int x = 0; x < width; ++x)
                       {
                           std::memcpy(row + size_t(x) * size_t(bytes), &native, size_t(bytes));
                       }
                   });
    }

    // The surface's pixel at (x, y) as stored.
    static uint32_t RawPixel(Tern::DDImage& image, int x, int y)
    {
        const std::vector<uint32_t> row = RawRow(image, y);
        return x < static_cast<int>(row.size()) ? row[size_t(x)] : 0xDEADBEEFu;
    }

    static std::vector<uint32_t> RawRow(Tern::DDImage& image, int y)
    {
        std::vector<uint32_t> values;
        int line = 0;
        WithLocked(image,
                   [&](uint8_t* row, int bytes, int width)
                   {
                       if (line++ != y)
                       {
                           return;
                       }
                       for (int x = 0; x < width; ++x)
                       {
                           uint32_t value = 0;
                           std::memcpy(&value, row + size_t(x) * size_t(bytes), size_t(bytes));
                           values.push_back(value);
                       }
                   });
        return values;
    }

private:
    // Calls f(row, bytes per pixel, width) for each row of the image's
    // surface, locked by hand so the image's own lock count is untouched.
    template <typename F> static void WithLocked(Tern::DDImage& image, F f)
    {
        ASSERT_NE(nullptr, image.mSurface) << "the image has no surface";
        ASSERT_EQ(0, image.mLockCount) << "the image is still locked";
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(DD_OK, image.mSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
        const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
        for (DWORD y = 0; y < desc.dwHeight; ++y)
        {
            f(static_cast<uint8_t*>(desc.lpSurface) + size_t(y) * size_t(desc.lPitch), bytes,
              static_cast<int>(desc.dwWidth));
        }
        image.mSurface->Unlock(nullptr);
    }
};

// A memory picture (the source of most blits) from rows of ARGB pixels.
inline std::unique_ptr<Tern::MemoryImage> MakeSource(int width, int height,
                                                     const std::vector<uint32_t>& pixels)
{
    auto image = std::make_unique<Tern::MemoryImage>(nullptr);
    image->SetBits(pixels.data(), width, height);
    return image;
}

} // namespace SurfaceDrawTest
