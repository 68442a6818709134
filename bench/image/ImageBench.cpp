// image_bench: throughput of the memory-image blits on an 800 x 600 picture,
// side by side with pixman composites of the same pictures.
//   image_bench [seconds per measurement, default 0.4] [--only WORD]
// Mpx/s counts destination pixels written, timed by this thread's processor
// time with ours and pixman's in turn. The ratio is ours over pixman's:
// above 1 we are faster. Each scene's output is checked once against
// pixman's; the exit status is 1 when a check fails.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/common/BenchScenes.h"
#include "bench/common/BenchTable.h"
#include "framework/graphics/BasicImageServices.h"
#include "framework/graphics/MemoryImage.h"

int main(int argc, char** argv)
{
    using namespace Tern;
    using namespace BenchScenes;
    double seconds = 0.4;
    if (!ParseSeconds(argc, argv, "image_bench", &seconds))
    {
        return 2;
    }

    BasicImageServices services;
    const std::vector<uint32_t> background = MakeBackground();
    const std::vector<uint32_t> opaquePixels = MakeSprite(Sprite_Opaque);
    const std::vector<uint32_t> alphaPixels = MakeSprite(Sprite_Alpha);

    MemoryImage dest(&services);
    dest.SetBits(background.data(), kDestWidth, kDestHeight);
    MemoryImage opaqueSprite(&services);
    opaqueSprite.SetBits(opaquePixels.data(), kSprite, kSprite);
    MemoryImage alphaSprite(&services);
    alphaSprite.SetBits(alphaPixels.data(), kSprite, kSprite);

    std::vector<uint32_t> pmDestPixels = background;
    std::vector<uint32_t> pmOpaquePixels = Premultiply(opaquePixels.data(), opaquePixels.size());
    std::vector<uint32_t> pmAlphaPixels = Premultiply(alphaPixels.data(), alphaPixels.size());
    pixman_image_t* pmDest = Wrap(pmDestPixels, kDestWidth, kDestHeight);
    pixman_image_t* pmOpaque = Wrap(pmOpaquePixels, kSprite, kSprite);
    pixman_image_t* pmAlpha = Wrap(pmAlphaPixels, kSprite, kSprite);
    pixman_image_t* pmAlphaTransformed = Wrap(pmAlphaPixels, kSprite, kSprite);

    Destinations destinations;
    destinations.readOurs = [&]()
    {
        std::vector<uint32_t> out(dest.GetBits(), dest.GetBits() + background.size());
        for (uint32_t& p : out)
        {
            p &= 0xFFFFFFu;
        }
        return out;
    };
    destinations.readPixman = [&]()
    {
        std::vector<uint32_t> out = pmDestPixels;
        for (uint32_t& p : out)
        {
            p &= 0xFFFFFFu;
        }
        return out;
    };
    destinations.reset = [&]()
    {
        std::copy(background.begin(), background.end(), dest.GetBits());
        dest.MarkBitsChanged();
        pmDestPixels = background;
    };
    destinations.slack = 0;
    BenchTable table(&dest, pmDest, destinations, seconds);
    table.MeasureBlit("opaque blit", &opaqueSprite, pmOpaque, nullptr, Color::White, DrawMode::Normal,
                      PIXMAN_OP_SRC, "SRC", 100);
    table.MeasureBlit("alpha blit (run-length path)", &alphaSprite, pmAlpha, nullptr, Color::White,
                      DrawMode::Normal, PIXMAN_OP_OVER, "OVER", 200);
    table.MeasureBlit("additive blit", &alphaSprite, pmAlpha, nullptr, Color::White, DrawMode::Additive,
                      PIXMAN_OP_ADD, "ADD", 300);
    table.MeasureFreshBlit("alpha blit, fresh picture", alphaPixels, 240);
    table.MeasureTransforms(&alphaSprite, pmAlphaTransformed);

    printf("image_bench: %d x %d destination, %d x %d sprite, %.2f s per measurement\n", kDestWidth,
           kDestHeight, kSprite, kSprite, seconds);
    const bool checked = table.Print();

    pixman_image_unref(pmDest);
    pixman_image_unref(pmOpaque);
    pixman_image_unref(pmAlpha);
    pixman_image_unref(pmAlphaTransformed);
    return checked ? 0 : 1;
}
