/*
 * Checks how pictures reach an SDL window, either through the window's surface or through an SDL
 * renderer. One test covers the choice between the two ways as a plain function. The others send a
 * pseudo-random picture through a real presenter, read the window's surface back and use the
 * renderer's output as the reference for the surface path, both at equal size and scaled. The
 * environment variables that steer the presenter are set before it is created and restored after
 * it is gone. The last test follows the framebuffer acceleration hint, which is shared by the
 * whole process.
 */
#include "platform/ddraw/SDLPresenter.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ddraw/PresentChoice.h"
#include "platform/ddraw/PresentWindow.h"
#include "platform/win32/Window.h"
#include "tests/support/ScopedEnv.h"

namespace
{

using Platform::PresentChoice;
using Platform::PresentPath;

TEST(PresentChoiceTest, EachModeTakesItsMeasuredWayUnlessTheEnvironmentSaysOtherwise)
{
    struct Case
    {
        bool fullScreen;
        const char* path;
        const char* acceleration;
        PresentPath wantPath;
        bool wantAcceleration;
    };
    // Only "renderer" selects the renderer here; unset, empty and unknown values fall back to the
    // window surface. For acceleration, "1" and "yes" turn it on, while unset, empty, "0" and
    // "FALSE" leave it off. Window and full screen give the same result in these rows.
    const Case cases[] = {
        {false, nullptr, nullptr, PresentPath::WindowSurface, false},
        {true, nullptr, nullptr, PresentPath::WindowSurface, false},
        {false, "", "", PresentPath::WindowSurface, false},
        {false, "renderer", nullptr, PresentPath::Renderer, false},
        {true, "surface", nullptr, PresentPath::WindowSurface, false},
        {true, "nonsense", nullptr, PresentPath::WindowSurface, false},
        {true, "renderer", nullptr, PresentPath::Renderer, false},
        {false, nullptr, "1", PresentPath::WindowSurface, true},
        {true, nullptr, "yes", PresentPath::WindowSurface, true},
        {true, "surface", "1", PresentPath::WindowSurface, true},
        {false, nullptr, "0", PresentPath::WindowSurface, false},
        {false, nullptr, "FALSE", PresentPath::WindowSurface, false},
    };
    for (const Case& c : cases)
    {
        const PresentChoice choice = Platform::ChoosePresent(c.fullScreen, c.path, c.acceleration);
        // A null pointer must not reach std::string, so unset values are spelled out, which also
        // tells them apart from empty ones.
        const std::string label = std::string(c.fullScreen ? "full screen" : "window") +
                                  " path=" + (c.path ? c.path : "(unset)") +
                                  " accel=" + (c.acceleration ? c.acceleration : "(unset)");
        EXPECT_EQ(c.wantPath, choice.path) << label;
        EXPECT_EQ(c.wantAcceleration, choice.accelerateFramebuffer) << label;
    }
}

LPCSTR WindowClass()
{
    // Registered once per process through the static initialiser, as a second registration of the
    // same name would fail.
    static const bool registered = []
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "KrvSDLPresenterTestWindow";
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    return "KrvSDLPresenterTestWindow";
}

// Describes 32-bit pixels with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. No alpha
// flag is set, so the top byte carries no meaning.
DDPIXELFORMAT Format888()
{
    DDPIXELFORMAT format = {};
    format.dwSize = sizeof(format);
    format.dwFlags = DDPF_RGB;
    format.dwRGBBitCount = 32;
    format.dwRBitMask = 0x00FF0000;
    format.dwGBitMask = 0x0000FF00;
    format.dwBBitMask = 0x000000FF;
    return format;
}

// The top byte is garbage on purpose: it is not shown.
uint32_t Pattern(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps in a defined way, so the same x, y and seed give the same value
    // every time. That lets a test recompute the expected colour of a single pixel, and another
    // seed gives another picture.
    uint32_t value = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u ^ seed;
    value ^= value >> 13;
    return value * 0x9E3779B1u;
}

class SDLPresenting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mWindow = CreateWindowExA(0, WindowClass(), "Present", WS_POPUP | WS_VISIBLE, 40, 30, 160, 120,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, mWindow);
    }

    void TearDown() override
    {
        if (mWindow != nullptr)
        {
            DestroyWindow(mWindow);
        }
    }

    // Presents a width x height picture of Pattern(seed) and returns what
    // the window's image shows, colour bits only. With a band, only its rows
    // are Pattern(seed), the others Pattern(3), and only they are said to
    // have changed.
    std::vector<uint32_t> Show(Platform::SDLPresenter& presenter, int width, int height, uint32_t seed,
                               int bandTop = 0, int bandBottom = -1)
    {
        // The default of -1 stands for the whole picture, because the height is not known in a
        // default argument.
        if (bandBottom < 0)
        {
            bandBottom = height;
        }
        Platform::PresentFrame frame = {};
        frame.window = mWindow;
        frame.width = width;
        frame.height = height;
        frame.format = Format888();
        int pitch = 0;
        uint8_t* const pixels = static_cast<uint8_t*>(presenter.BeginFrame(frame, &pitch));
        EXPECT_NE(nullptr, pixels);
        if (pixels == nullptr)
        {
            return {};
        }
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                // Rows outside the band are written too, with the picture of seed 3. The claim
                // that only the band changed is therefore true only if the same presenter showed
                // seed 3 just before.
                const uint32_t value = Pattern(x, y, y >= bandTop && y < bandBottom ? seed : 3);
                // Rows are stepped by the presenter's pitch, which need not equal width * 4.
                memcpy(pixels + y * pitch + x * 4, &value, 4);
            }
        }
        presenter.EndFrame(bandTop, bandBottom);
        // Read after EndFrame, from the SDL window behind the Win32 handle. The result has the
        // window's size, not the picture's, so it also holds the effect of scaling and any bars.
        SDL_Surface* const surface = SDL_GetWindowSurface(Platform::FindPresentWindow(mWindow));
        EXPECT_NE(nullptr, surface);
        std::vector<uint32_t> shown;
        if (surface == nullptr)
        {
            return shown;
        }
        EXPECT_EQ(32, surface->format->BitsPerPixel);
        for (int y = 0; y < surface->h; ++y)
        {
            for (int x = 0; x < surface->w; ++x)
            {
                uint32_t value;
                memcpy(&value, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
                // Drops the top byte, which Pattern fills with arbitrary bits and which the two
                // ways of presenting need not treat alike.
                shown.push_back(value & 0x00FFFFFFu);
            }
        }
        return shown;
    }

    HWND mWindow = nullptr;
};

TEST_F(SDLPresenting, TheWindowSurfaceShowsEveryPixelAsTheRendererDoes)
{
    std::vector<uint32_t> byRenderer;
    std::vector<uint32_t> bySurface;
    {
        // Declared before the presenter and so destroyed after it: the setting holds for the
        // presenter's whole life.
        ScopedEnv path("KESTROVA_PRESENT_PATH", "renderer");
        Platform::SDLPresenter presenter;
        byRenderer = Show(presenter, 160, 120, 1);
    }
    {
        ScopedEnv path("KESTROVA_PRESENT_PATH", nullptr);
        Platform::SDLPresenter presenter;
        bySurface = Show(presenter, 160, 120, 1);
        // Show returns an empty vector when it fails, so the size is checked before the first and
        // last elements are read.
        ASSERT_EQ(160u * 120u, bySurface.size());
        EXPECT_EQ(Pattern(0, 0, 1) & 0x00FFFFFFu, bySurface[0]);
        EXPECT_EQ(Pattern(159, 119, 1) & 0x00FFFFFFu, bySurface.back());
        // A second picture in the same presenter, after the renderer's own.
        const std::vector<uint32_t> second = Show(presenter, 160, 120, 2);
        ASSERT_EQ(bySurface.size(), second.size());
        // Row 55, column 77 is index 55 * 160 + 77 = 8877. A new seed shows that the second
        // picture really replaced the first.
        EXPECT_EQ(Pattern(77, 55, 2) & 0x00FFFFFFu, second[55 * 160 + 77]);
    }
    EXPECT_EQ(byRenderer, bySurface);
}

TEST_F(SDLPresenting, AScaledPictureShowsEveryPixelAsTheRendererDid)
{
    // Full screen, or a window whose size lags its picture's: letterboxed,
    // pillarboxed, up and down, odd sizes.
    struct Case
    {
        int windowWidth;
        int windowHeight;
        int pictureWidth;
        int pictureHeight;
    };
    // The picture keeps its shape inside the window. For example, 200 x 100 in 160 x 120 becomes
    // 160 x 80 with bars above and below, and 100 x 100 becomes 120 x 120 with bars at the sides.
    const Case cases[] = {
        {160, 120, 200, 100},   {160, 120, 100, 100},   {160, 120, 80, 60},    {160, 120, 120, 90},
        {160, 120, 131, 97},    {160, 120, 320, 240},   {1024, 768, 800, 600}, {1366, 768, 800, 600},
        {1280, 1024, 800, 600}, {1920, 1080, 800, 600}, {333, 211, 800, 600},  {97, 61, 64, 48},
        {61, 97, 64, 48},       {200, 150, 64, 48},     {157, 113, 50, 70},    {640, 480, 800, 600},
        {801, 599, 640, 480},
    };
    SDL_Window* const window = Platform::FindPresentWindow(mWindow);
    ASSERT_NE(nullptr, window);
    for (const Case& c : cases)
    {
        // Resizes the SDL window directly, so its surface no longer matches the size of the
        // picture to be shown.
        SDL_SetWindowSize(window, c.windowWidth, c.windowHeight);
        std::vector<uint32_t> byRenderer;
        std::vector<uint32_t> scaled;
        {
            ScopedEnv path("KESTROVA_PRESENT_PATH", "renderer");
            Platform::SDLPresenter presenter;
            byRenderer = Show(presenter, c.pictureWidth, c.pictureHeight, 3);
        }
        {
            ScopedEnv path("KESTROVA_PRESENT_PATH", "surface");
            Platform::SDLPresenter presenter;
            scaled = Show(presenter, c.pictureWidth, c.pictureHeight, 3);
            // Only some rows change in the next picture.
            const int top = c.pictureHeight / 3;
            // Seven rows starting a third of the way down: 16 to 22 for the lowest picture, 48
            // rows high, so the band always fits.
            const int bottom = top + 7;
            // The same presenter shows this after the seed 3 picture, so window rows outside the
            // band may come from before. Scaling can spread a changed picture row over
            // neighbouring window rows, and one that was not redrawn would differ from the
            // reference below.
            const std::vector<uint32_t> next =
                Show(presenter, c.pictureWidth, c.pictureHeight, 5, top, bottom);
            ScopedEnv again("KESTROVA_PRESENT_PATH", "renderer");
            // A new presenter has no earlier picture of its own, so its output does not depend on
            // the band update being tested.
            Platform::SDLPresenter renderer;
            EXPECT_EQ(Show(renderer, c.pictureWidth, c.pictureHeight, 5, top, bottom), next)
                << c.pictureWidth << "x" << c.pictureHeight << " in " << c.windowWidth << "x"
                << c.windowHeight << ", second picture";
        }
        ASSERT_EQ(static_cast<size_t>(c.windowWidth) * static_cast<size_t>(c.windowHeight), scaled.size());
        size_t differing = 0;
        for (size_t i = 0; i < scaled.size(); ++i)
        {
            // Counting the differences keeps a failure to one number per case instead of a dump of
            // whole images.
            differing += scaled[i] != byRenderer[i] ? 1 : 0;
        }
        EXPECT_EQ(0u, differing) << c.pictureWidth << "x" << c.pictureHeight << " in " << c.windowWidth << "x"
                                 << c.windowHeight;
    }
    SDL_SetWindowSize(window, 160, 120);
}

TEST_F(SDLPresenting, SDLsOwnAccelerationSettingWinsOverOurs)
{
    struct Case
    {
        const char* sdl;
        const char* ours;
        const char* want;
    };
    // A value set for SDL itself wins. Otherwise ours is used, and with neither set the presenter
    // still turns acceleration off explicitly, so the hint reads "0" and not null.
    const Case cases[] = {
        {"1", "0", "1"},
        {"0", "1", "0"},
        {nullptr, "0", "0"},
        {nullptr, nullptr, "0"},
    };
    for (const Case& c : cases)
    {
        ScopedEnv sdl("SDL_FRAMEBUFFER_ACCELERATION", c.sdl);
        ScopedEnv ours("KESTROVA_FRAMEBUFFER_ACCELERATION", c.ours);
        {
            Platform::SDLPresenter presenter;
            Show(presenter, 160, 120, 4);
        }
        // The presenter is already gone here, so the hint it set outlives it.
        const char* const hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        EXPECT_STREQ(c.want, hint) << (c.sdl ? c.sdl : "(unset)") << " / " << (c.ours ? c.ours : "(unset)");
        // Without the reset, the "0" left by the third case could make the fourth pass by itself.
        // It comes after the comparison because the hint string belongs to SDL and may not survive
        // it.
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
}

} // namespace
