// Opens an 800 x 600 window and presents a moving test scene through the
// display device: colour bars, a gradient, a scrolling checkerboard, a
// sweeping line, a bouncing translucent ball, an additive bar, and the
// software cursor, which a cursor thread moves between frames.
//   display_demo [--fullscreen] [--seconds N]
// Esc or closing the window quits. KESTROVA_DISPLAY_BPP=16 or 15 shows the
// 16-bit roads.

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "tools/demo_common/DemoRunner.h"

namespace
{

const int kWidth = 800;
const int kHeight = 600;
const int kBall = 64;
const DWORD kFrameMs = 16;

LRESULT CALLBACK DisplayDemoWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETCURSOR)
    {
        // The display draws the cursor itself.
        SetCursor(nullptr);
        // TRUE ends the message here, so DefWindowProcA cannot bring a system cursor back over the
        // drawn one.
        return TRUE;
    }
    return DemoWindowProc(hwnd, message, wParam, lParam);
}

// A ball with a soft translucent rim and a highlight.
std::vector<uint32_t> MakeBall()
{
    std::vector<uint32_t> pixels(size_t(kBall) * kBall);
    // With 64 pixels the middle lies between two of them, at 31.5, which keeps the ball
    // symmetrical.
    const double centre = (kBall - 1) / 2.0;
    for (int y = 0; y < kBall; ++y)
    {
        for (int x = 0; x < kBall; ++x)
        {
            const double dx = x - centre;
            const double dy = y - centre;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // The rim fades over the outer 3 pixels: alpha is 1 up to distance 28.5, a half at 30
            // and 0 from 31.5 on. The corners come out negative and are clamped.
            double alpha = (centre - distance) / 3.0;
            alpha = alpha < 0.0 ? 0.0 : (alpha > 1.0 ? 1.0 : alpha);
            const double light = std::sqrt((dx + 12) * (dx + 12) + (dy + 12) * (dy + 12));
            // The highlight is a disc of radius 10 set 12 pixels up and left of the middle; there
            // the added green and blue make pure white. Elsewhere the shade falls from 1 at the
            // middle to 0.45 at the rim and about 0.22 in the corners, so the unsigned casts never
            // meet a negative value.
            const double shade = light < 10.0 ? 1.0 : 0.45 + 0.55 * (1.0 - distance / centre);
            const uint32_t a = static_cast<uint32_t>(alpha * 255.0 + 0.5);
            const uint32_t r = static_cast<uint32_t>(255.0 * (shade > 1.0 ? 1.0 : shade));
            const uint32_t g = static_cast<uint32_t>(120.0 * shade + (light < 10.0 ? 135.0 : 0.0));
            const uint32_t b = static_cast<uint32_t>(40.0 * shade + (light < 10.0 ? 215.0 : 0.0));
            pixels[size_t(y) * kBall + size_t(x)] =
                (a << 24) | ((r > 255 ? 255 : r) << 16) | ((g > 255 ? 255 : g) << 8) | (b > 255 ? 255 : b);
        }
    }
    return pixels;
}

// A 21 x 21 cross-hair ring: the mouse point is the picture's centre.
std::vector<uint32_t> MakeCursor()
{
    const int size = 21;
    std::vector<uint32_t> pixels(size_t(size) * size, 0);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const int dx = x - 10;
            const int dy = y - 10;
            const int d2 = dx * dx + dy * dy;
            // Distances are compared squared, which avoids the root: the white ring covers radius
            // 8 to 10, the arms 2 to 6, which leaves the mouse point itself open, and black lines
            // both sides of the ring so it shows on light ground.
            const bool ring = d2 >= 64 && d2 <= 100;
            const bool cross = (dx == 0 || dy == 0) && d2 <= 36 && d2 >= 4;
            const bool outline = !ring && ((d2 >= 49 && d2 < 64) || (d2 > 100 && d2 <= 121));
            if (ring || cross)
            {
                pixels[size_t(y) * size + size_t(x)] = 0xFFFFFFFFu;
            }
            else if (outline)
            {
                pixels[size_t(y) * size + size_t(x)] = 0xFF000000u;
            }
        }
    }
    return pixels;
}

void DrawScene(Tern::Graphics& g, Tern::Image* screen, DWORD ms, Tern::Image* ball)
{
    // A vertical gradient.
    for (int y = 0; y < kHeight; y += 2)
    {
        // The strips cover the whole image, which also wipes the last frame. At the lowest strip,
        // y 598, the colour is (94, 129, 209), so no channel passes 255.
        g.SetColor(Tern::Color(20 + y / 8, 30 + y / 6, 90 + y / 5));
        g.FillRect(0, y, kWidth, 2);
    }

    // Colour bars along the top.
    static const int bars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                0xFF00FF, 0xFF0000, 0x0000FF, 0x808080};
    for (int i = 0; i < 8; ++i)
    {
        g.SetColor(Tern::Color(bars[i]));
        g.FillRect(i * (kWidth / 8), 0, kWidth / 8, 90);
    }

    // A checkerboard scrolling sideways.
    const int tile = 40;
    // The pattern repeats every two tiles, so going from 79 back to 0 cannot be seen. At 1000 ms
    // the shift is 50.
    const int shift = static_cast<int>((ms / 20) % (2 * tile));
    for (int row = 0; row < 5; ++row)
    {
        // Two columns start off the left edge to fill the gap the shift opens there. The parity
        // test below works for negative columns too, since -1 & 1 is 1.
        for (int column = -2; column < kWidth / tile + 2; ++column)
        {
            g.SetColor(((row + column) & 1) != 0 ? Tern::Color(230, 230, 230) : Tern::Color(40, 40, 40));
            g.FillRect(column * tile + shift, 400 + row * tile, tile, tile);
        }
    }

    // A line sweeping round the middle.
    const double angle = ms / 1000.0;
    const double cx = kWidth / 2.0;
    const double cy = 245.0;
    g.SetColor(Tern::Color(255, 255, 255));
    g.DrawRect(static_cast<int>(cx) - 140, static_cast<int>(cy) - 140, 280, 280);
    for (int i = 0; i < 12; ++i)
    {
        // The sweep turns one radian a second and trails eleven older lines, each 0.04 radians
        // behind and 18 darker in green, down to 57.
        const double a = angle - i * 0.04;
        screen->DrawLine(cx, cy, cx + std::cos(a) * 135, cy + std::sin(a) * 135,
                         Tern::Color(80, 255 - i * 18, 80), Tern::DrawMode::Normal);
    }

    // An additive bar moving up and down on the right.
    const int barY = 100 + static_cast<int>((std::sin(ms / 700.0) + 1.0) * 130.0);
    g.SetDrawMode(Tern::DrawMode::Additive);
    g.SetColor(Tern::Color(160, 60, 0));
    g.FillRect(kWidth - 180, barY, 150, 50);
    // The mode stays set on the context, so without this the ball would be drawn additively.
    g.SetDrawMode(Tern::DrawMode::Normal);

    // A ball bouncing between the walls and the floor.
    const double t = ms / 1000.0;
    const double travel = kWidth - kBall;
    double along = std::fmod(t * 230.0, 2.0 * travel);
    // Folds a steady run into a back and forth one. The ball can travel 736 pixels; after 4
    // seconds it has run 920, so it is at 1472 - 920 = 552 on its way back.
    along = along > travel ? 2.0 * travel - along : along;
    const double bounce = std::fabs(std::sin(t * 2.6));
    // At rest the ball's lower edge touches the checkerboard's top at 400; at the peak its own top
    // is at 56.
    const int ballY = 400 - kBall - static_cast<int>(bounce * 280.0);
    g.DrawImage(ball, static_cast<int>(along), ballY);
}

// What the application's cursor thread does: follow the mouse, moving the
// drawn cursor itself when no frame is due soon.
void CursorThread(Tern::DDInterface* display, HWND window, std::atomic<DWORD>* lastFrameEnd)
{
    while (!gDemoQuit)
    {
        // Polls about a hundred times a second at most, which also bounds how long the join in
        // main waits for the thread to notice the quit flag.
        Sleep(10);
        POINT point = {0, 0};
        if (!GetCursorPos(&point) || !ScreenToClient(window, &point))
        {
            continue;
        }
        // The drawn position is compared, not the last one stored, so a move that was only noted
        // below is tried again until it shows on the screen.
        if (point.x == display->mDrawnCursorX.load() && point.y == display->mDrawnCursorY.load())
        {
            continue;
        }
        const DWORD sinceFrame = GetTickCount() - lastFrameEnd->load();
        // More than a frame's time plus 5 ms without a present means the frames are late, so the
        // cursor is moved at once. With a frame time of 10, that is from 16 ms on.
        if (sinceFrame > static_cast<DWORD>(display->mFrameMilliseconds.load() + 5))
        {
            display->MoveCursor(point.x, point.y);
        }
        else
        {
            // A frame is near: only the position is left for it, which saves a separate cursor
            // draw.
            display->mCursorX = point.x;
            display->mCursorY = point.y;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    DemoOptions options;
    if (!ParseDemoOptions(argc, argv, &options))
    {
        return 2;
    }

    Tern::TernAppBase app;
    PrepareDemoApp(app, kWidth, kHeight);
    const HWND window =
        CreateDemoWindow(DisplayDemoWindowProc, "KestrovaDisplayDemo", "Kestrova display demo",
                         options.windowed, kWidth, kHeight, "display_demo");
    if (window == nullptr)
    {
        return 1;
    }
    Tern::DDInterface* const display = OpenDemoDisplay(app, window, options);
    if (display == nullptr)
    {
        // OpenDemoDisplay has already destroyed the window.
        return 1;
    }

    std::unique_ptr<Tern::MemoryImage> ball = std::make_unique<Tern::MemoryImage>(&app);
    ball->SetBits(MakeBall().data(), kBall, kBall);
    std::unique_ptr<Tern::MemoryImage> cursor = std::make_unique<Tern::MemoryImage>(&app);
    cursor->SetBits(MakeCursor().data(), 21, 21);
    display->SetCursorImage(cursor.get());

    // Set before the thread starts, so its first reading is not the time since the system came up.
    // The thread keeps a pointer to this local, which must outlive it.
    std::atomic<DWORD> lastFrameEnd{GetTickCount()};
    std::thread cursorThread(CursorThread, display, window, &lastFrameEnd);

    RunDemoFrames(
        display, window, options, kFrameMs, "display_demo",
        [&](DWORD ms)
        {
            // A fresh context each frame keeps colour and draw mode from leaking into the next
            // one.
            Tern::Graphics g(display->GetScreenImage());
            DrawScene(g, display->GetScreenImage(), ms, ball.get());
        },
        [&]() { lastFrameEnd = GetTickCount(); });

    // The loop can also end on its time limit or on a lost display, with the flag still clear; the
    // join would then wait for ever.
    gDemoQuit = true;
    cursorThread.join();
    // The order matters: the thread that moves the cursor has ended, the display lets go of the
    // picture, and only then is the picture freed. The display itself goes last.
    display->SetCursorImage(nullptr);
    cursor.reset();
    ball.reset();
    CloseDemoDisplay(app, display, window);
    return 0;
}
