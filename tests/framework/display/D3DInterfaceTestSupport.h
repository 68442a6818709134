#pragma once
// What the renderer tests share: a windowed display started in 3D on the
// software device, pictures made from a function of their pixels, and the
// draw surface read back as ARGB.

#include <functional>
#include <memory>

#include "framework/display/D3DInterface.h"
#include "framework/display/ImageTextures.h"
#include "framework/display/TextureSize.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/display/DDInterfaceTestSupport.h"

namespace RendererTest
{

class RendererFixture : public DisplayTest::DisplayFixture
{
protected:
    void TearDown() override
    {
        mImages.clear();
        DisplayFixture::TearDown();
        const Platform::DDrawLiveObjects live = Platform::GetDDrawHardware().GetLiveObjects();
        EXPECT_EQ(0, live.devices) << "a device leaked";
        EXPECT_EQ(0, live.direct3Ds) << "a Direct3D object leaked";
        EXPECT_EQ(0, live.palettes) << "a palette leaked";
    }

    // A windowed display of the depth (32 or 16) drawing through the device,
    // its draw surface cleared to black.
    void StartIn3D(int depth = 32)
    {
        Platform::GetDDrawHardware().SetForcedDepth(depth);
        Display().mIs3D = true;
        ASSERT_EQ(Tern::DDInterface::RESULT_OK, InitWindowed());
        ASSERT_NE(nullptr, D3D().mD3DDevice);
        ClearScreen(0);
    }

    Tern::D3DInterface& D3D() { return *Display().mD3DInterface; }
    Tern::DDImage* Screen() { return Display().GetScreenImage(); }

    void ClearScreen(uint32_t argb)
    {
        const DDPIXELFORMAT format = DisplayFormat();
        DisplayTest::FillSurface(Display().mDrawSurface,
                                 [&](int, int) { return DisplayTest::ToNative(argb, format); });
    }

    // The draw surface's pixel as opaque ARGB (16-bit pixels by replication).
    uint32_t Pixel(int x, int y)
    {
        const uint32_t raw = DisplayTest::ReadPixel(Display().mDrawSurface, x, y);
        const DDPIXELFORMAT format = DisplayFormat();
        if (format.dwRGBBitCount == 32)
        {
            return 0xFF000000u | (raw & 0xFFFFFFu);
        }
        const uint32_t r = (raw >> 11) & 0x1F;
        const uint32_t g = (raw >> 5) & 0x3F;
        const uint32_t b = raw & 0x1F;
        return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    }

    // A picture of the application whose pixel (x, y) is argb(x, y); the
    // fixture keeps it until the display goes.
    Tern::MemoryImage* MakeImage(int width, int height, const std::function<uint32_t(int x, int y)>& argb,
                                 uint32_t textureFlags = 0)
    {
        auto image = std::make_unique<Tern::MemoryImage>(mApp.get());
        std::vector<uint32_t> bits(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                bits[size_t(y) * size_t(width) + size_t(x)] = argb(x, y);
            }
        }
        image->SetBits(bits.data(), width, height);
        image->mTextureFlags = textureFlags;
        mImages.push_back(std::move(image));
        return mImages.back().get();
    }

    // An opaque picture, which goes into R5G6B5 textures.
    static uint32_t Opaque(int x, int y)
    {
        return 0xFF000000u | uint32_t((x * 40) & 0xF8) << 16 | uint32_t((y * 36) & 0xFC) << 8 |
               uint32_t((x * 8 + y * 16 + 8) & 0xF8);
    }

    // Device calls of one kind logged since the log was switched on.
    static int CountCalls(Platform::DDrawCall call)
    {
        int count = 0;
        for (const Platform::DDrawCallRecord& record : Platform::GetDDrawHardware().GetCallLog())
        {
            count += record.call == call ? 1 : 0;
        }
        return count;
    }

    static void StartLog()
    {
        Platform::GetDDrawHardware().ClearCallLog();
        Platform::GetDDrawHardware().SetCallLogging(true);
    }

    std::vector<std::unique_ptr<Tern::MemoryImage>> mImages;
};

} // namespace RendererTest
