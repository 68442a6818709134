// surface_bench: throughput of the surface images' software drawing into an
// 800 x 600 screen surface, in 888 and in 565 pixels, side by side with
// pixman composites of the same pictures into a destination of the same
// format.
//   surface_bench [seconds per measurement, default 0.4] [--only WORD]
// Mpx/s counts destination pixels written, timed by this thread's processor
// time with ours and pixman's in turn. The ratio is ours over pixman's:
// above 1 we are faster. Each scene's output is checked once against
// pixman's; the exit status is 1 when a check fails.
// Text is measured in lines per second (no pixman counterpart).

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "bench/common/BenchScenes.h"
#include "bench/common/BenchTable.h"
#include "bench/common/SurfaceImage.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SysFont.h"
#include "platform/ddraw/DDraw.h"
#include "tests/support/HeadlessDisplay.h"

namespace
{

using namespace BenchScenes;

double gSeconds = 0.4;

// The headless display of one depth, started as the program starts it.
class BenchDisplay : public TestSupport::HeadlessDisplay
{
public:
    explicit BenchDisplay(int depth) : HeadlessDisplay(depth) {}

    // The screen: an image over an adopted surface of the display's format,
    // opaque by force.
    std::unique_ptr<Tern::DDImage> MakeScreen(const std::vector<uint32_t>& background)
    {
        std::unique_ptr<Tern::DDImage> screen = MakeSurfaceImage(*this, kDestWidth, kDestHeight);
        if (screen == nullptr)
        {
            return nullptr;
        }
        // The background goes in through the memory image of it.
        Tern::MemoryImage picture(nullptr);
        picture.SetBits(background.data(), kDestWidth, kDestHeight);
        screen->Blit(&picture, 0, 0, Tern::Rect(0, 0, kDestWidth, kDestHeight), Tern::Color::White,
                     Tern::DrawMode::Normal);
        return screen;
    }
};

// Every operation on one screen format; false when the display could not
// be made.
bool RunFormat(int depth, const char* title)
{
    using namespace Tern;
    BenchDisplay display(depth);
    if (!display.IsReady())
    {
        fprintf(stderr, "surface_bench: no %s display\n", title);
        return false;
    }
    const std::vector<uint32_t> background = MakeBackground();
    std::unique_ptr<DDImage> screen = display.MakeScreen(background);
    if (screen == nullptr)
    {
        fprintf(stderr, "surface_bench: no %s screen surface\n", title);
        return false;
    }
    const std::vector<uint32_t> opaquePixels = MakeSprite(Sprite_Opaque);
    const std::vector<uint32_t> keyedPixels = MakeSprite(Sprite_Keyed);
    const std::vector<uint32_t> alphaPixels = MakeSprite(Sprite_Alpha);
    // The sprites' native forms are made for this display.
    MemoryImage opaqueSprite(nullptr);
    opaqueSprite.SetBits(opaquePixels.data(), kSprite, kSprite);
    MemoryImage keyedSprite(nullptr);
    keyedSprite.SetBits(keyedPixels.data(), kSprite, kSprite);
    MemoryImage alphaSprite(nullptr);
    alphaSprite.SetBits(alphaPixels.data(), kSprite, kSprite);

    // pixman draws into a destination of the same format.
    const bool wide = depth == 32;
    std::vector<uint32_t> pmDestPixels(wide ? size_t(kDestWidth) * kDestHeight
                                            : size_t(kDestWidth) * kDestHeight / 2);
    pixman_image_t* pmDest =
        pixman_image_create_bits(wide ? PIXMAN_x8r8g8b8 : PIXMAN_r5g6b5, kDestWidth, kDestHeight,
                                 pmDestPixels.data(), kDestWidth * (wide ? 4 : 2));
    std::vector<uint32_t> backgroundCopy = background;
    pixman_image_t* pmBackground = Wrap(backgroundCopy, kDestWidth, kDestHeight);
    pixman_image_composite32(PIXMAN_OP_SRC, pmBackground, nullptr, pmDest, 0, 0, 0, 0, 0, 0, kDestWidth,
                             kDestHeight);
    std::vector<uint32_t> pmOpaquePixels = Premultiply(opaquePixels.data(), opaquePixels.size());
    std::vector<uint32_t> pmKeyedPixels = Premultiply(keyedPixels.data(), keyedPixels.size());
    std::vector<uint32_t> pmAlphaPixels = Premultiply(alphaPixels.data(), alphaPixels.size());
    pixman_image_t* pmOpaque = Wrap(pmOpaquePixels, kSprite, kSprite);
    pixman_image_t* pmKeyed = Wrap(pmKeyedPixels, kSprite, kSprite);
    pixman_image_t* pmAlpha = Wrap(pmAlphaPixels, kSprite, kSprite);
    pixman_image_t* pmAlphaTransformed = Wrap(pmAlphaPixels, kSprite, kSprite);
    // A tint per channel is pixman's component-alpha mask.
    const Color tint(255, 160, 96, 255);
    const pixman_color_t pmTintColor = {0xFFFF, 0xA0A0, 0x6060, 0xFFFF};
    pixman_image_t* pmTint = pixman_image_create_solid_fill(&pmTintColor);
    pixman_image_set_component_alpha(pmTint, 1);

    // Both destinations read back as 0xRRGGBB, 565 widened by repeating
    // each field's top bits.
    auto widen = [](uint32_t p565)
    {
        const uint32_t r = (p565 >> 11) & 0x1F;
        const uint32_t g = (p565 >> 5) & 0x3F;
        const uint32_t b = p565 & 0x1F;
        return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    };
    auto readRows = [&](const uint8_t* pixels, size_t pitch)
    {
        std::vector<uint32_t> out(size_t(kDestWidth) * kDestHeight);
        for (int y = 0; y < kDestHeight; ++y)
        {
            const uint8_t* row = pixels + size_t(y) * pitch;
            for (int x = 0; x < kDestWidth; ++x)
            {
                uint32_t value = 0;
                if (wide)
                {
                    std::memcpy(&value, row + size_t(x) * 4, 4);
                    value &= 0xFFFFFFu;
                }
                else
                {
                    uint16_t narrowPixel = 0;
                    std::memcpy(&narrowPixel, row + size_t(x) * 2, 2);
                    value = widen(narrowPixel);
                }
                out[size_t(y) * kDestWidth + size_t(x)] = value;
            }
        }
        return out;
    };
    Destinations destinations;
    destinations.readOurs = [&]()
    {
        std::vector<uint32_t> out;
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        IDirectDrawSurface* const surface = screen->GetSurface();
        if (surface != nullptr && SUCCEEDED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)))
        {
            out = readRows(static_cast<const uint8_t*>(desc.lpSurface), size_t(desc.lPitch));
            surface->Unlock(nullptr);
        }
        return out;
    };
    destinations.readPixman = [&]()
    {
        return readRows(reinterpret_cast<const uint8_t*>(pmDestPixels.data()),
                        size_t(kDestWidth) * (wide ? 4 : 2));
    };
    MemoryImage backgroundPicture(nullptr);
    backgroundPicture.SetBits(background.data(), kDestWidth, kDestHeight);
    destinations.reset = [&]()
    {
        screen->Blit(&backgroundPicture, 0, 0, Rect(0, 0, kDestWidth, kDestHeight), Color::White,
                     DrawMode::Normal);
        pixman_image_composite32(PIXMAN_OP_SRC, pmBackground, nullptr, pmDest, 0, 0, 0, 0, 0, 0, kDestWidth,
                                 kDestHeight);
    };
    // A step of a 5-bit field is 8 once widened.
    destinations.slack = wide ? 0 : 8;
    BenchTable table(screen.get(), pmDest, destinations, gSeconds);
    table.MeasureBlit("opaque blit", &opaqueSprite, pmOpaque, nullptr, Color::White, DrawMode::Normal,
                      PIXMAN_OP_SRC, "SRC", 40);
    table.MeasureBlit("keyed blit", &keyedSprite, pmKeyed, nullptr, Color::White, DrawMode::Normal,
                      PIXMAN_OP_OVER, "OVER", 80);
    table.MeasureBlit("alpha blit (runs)", &alphaSprite, pmAlpha, nullptr, Color::White, DrawMode::Normal,
                      PIXMAN_OP_OVER, "OVER", 120);
    table.MeasureBlit("additive blit", &alphaSprite, pmAlpha, nullptr, Color::White, DrawMode::Additive,
                      PIXMAN_OP_ADD, "ADD", 160);
    // Like work, not the same picture: pixman's component alpha also scales
    // each channel's alpha, so the output is not compared.
    table.MeasureBlit("colourised blit", &alphaSprite, pmAlpha, pmTint, tint, DrawMode::Normal,
                      PIXMAN_OP_OVER, "OVER ca mask", 200, false);
    table.MeasureFreshBlit("alpha blit, fresh picture", alphaPixels, 240);
    table.MeasureTransforms(&alphaSprite, pmAlphaTransformed);

    // A thousand lines of system-font text, as a busy screen of dialogs has.
    double textLinesPerSecond = 0.0;
    if (Wanted("text"))
    {
        SysFont font(nullptr, "Arial", 10);
        Graphics g(screen.get());
        g.SetFont(&font);
        g.SetColor(Color(255, 255, 255));
        const std::string line = "The quick brown fox jumps over the lazy dog 0123456789";
        const int kLines = 1000;
        textLinesPerSecond =
            Measure(
                [&]()
                {
                    for (int i = 0; i < kLines; ++i)
                    {
                        g.DrawString(line, 10 + (i % 7) * 3, 20 + (i * 13) % (kDestHeight - 30));
                    }
                },
                kLines, gSeconds) *
            1e6;
    }

    printf("\n%s screen surface, %d x %d; %d x %d sprite\n", title, kDestWidth, kDestHeight, kSprite,
           kSprite);
    const bool checked = table.Print();

    if (Wanted("text"))
    {
        printf("%-32s %12.0f lines/s\n", "text, Arial 10 pt, 54 characters", textLinesPerSecond);
    }

    pixman_image_unref(pmTint);
    pixman_image_unref(pmAlphaTransformed);
    pixman_image_unref(pmAlpha);
    pixman_image_unref(pmKeyed);
    pixman_image_unref(pmOpaque);
    pixman_image_unref(pmBackground);
    pixman_image_unref(pmDest);
    return checked;
}

} // namespace

int main(int argc, char** argv)
{
    if (!ParseSeconds(argc, argv, "surface_bench", &gSeconds))
    {
        return 2;
    }
    printf("surface_bench: %.2f s per measurement\n", gSeconds);
    // The display runs without a window on screen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const bool wide = RunFormat(32, "888");
    const bool narrow = RunFormat(16, "565");
    return wide && narrow ? 0 : 1;
}
