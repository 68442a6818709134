// Opens an 800 x 600 window and draws, through the drawing context onto the
// display's screen image, one panel per drawing operation: fills, outlines
// and lines; opaque, keyed, translucent, additive, coloured and mirrored
// blits; fast, smooth and mirrored stretches; rotations, transforms, matrix
// and triangle draws, a nine-slice; coloured, justified and word-wrapped
// text in two system fonts; and lines in a two-layer image font (a face over
// its shadow) at two sizes, read from demo_fonts/ beside the program.
//   drawing_demo [--fullscreen] [--seconds N] [--3d]
// Esc or closing the window quits. KESTROVA_DISPLAY_BPP=16 shows the 565
// roads, 15 the 555 ones. With --3d the display is asked for Direct3D: the
// 3D test runs and its verdict and the 3D state are printed; the picture is
// meant to be the same either way.

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/PathUtils.h"
#include "framework/app/TernAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/SysFont.h"
#include "framework/graphics/Transform.h"
#include "framework/rasteriser/TexturedVertex.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Module.h"
#include "platform/win32/Window.h"
#include "tools/demo_common/DemoRunner.h"

namespace
{

const int kWidth = 800;
const int kHeight = 600;
const int kSprite = 48;
const DWORD kFrameMs = 33;
const double kPi = 3.14159265358979323846;

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// An opaque tile whose orientation shows: a gradient, a white border, a red
// arrow pointing right and a yellow corner at the top left.
std::vector<uint32_t> MakeArrowTile()
{
    std::vector<uint32_t> pixels(size_t(kSprite) * kSprite);
    for (int y = 0; y < kSprite; ++y)
    {
        for (int x = 0; x < kSprite; ++x)
        {
            uint32_t p = Argb(255, 30 + uint32_t(x) * 3, 60 + uint32_t(y) * 2, 160);
            const int dy = y - kSprite / 2;
            const bool shaft = x >= 8 && x < 30 && dy >= -4 && dy <= 4;
            const bool head = x >= 30 && x < 42 && std::abs(dy) <= 42 - x;
            if (shaft || head)
            {
                p = Argb(255, 230, 30, 30);
            }
            if (x < 12 && y < 12)
            {
                p = Argb(255, 250, 220, 40);
            }
            if (x == 0 || y == 0 || x == kSprite - 1 || y == kSprite - 1)
            {
                p = Argb(255, 255, 255, 255);
            }
            pixels[size_t(y) * kSprite + size_t(x)] = p;
        }
    }
    return pixels;
}

// A green star on fully transparent pixels: drawn through a colour key.
std::vector<uint32_t> MakeKeyedStar()
{
    std::vector<uint32_t> pixels(size_t(kSprite) * kSprite, 0);
    const double c = (kSprite - 1) / 2.0;
    for (int y = 0; y < kSprite; ++y)
    {
        for (int x = 0; x < kSprite; ++x)
        {
            const double dx = x - c;
            const double dy = y - c;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double a = std::atan2(dy, dx);
            const double edge = 12.0 + 10.0 * std::cos(5.0 * a);
            if (r <= edge)
            {
                const uint32_t shade = uint32_t(120 + 135 * (1.0 - r / 23.0 > 0 ? 1.0 - r / 23.0 : 0));
                pixels[size_t(y) * kSprite + size_t(x)] = Argb(255, 40, shade > 255 ? 255 : shade, 60);
            }
        }
    }
    return pixels;
}

// An orange ball with a soft translucent rim: partial alpha.
std::vector<uint32_t> MakeBall()
{
    std::vector<uint32_t> pixels(size_t(kSprite) * kSprite);
    const double c = (kSprite - 1) / 2.0;
    for (int y = 0; y < kSprite; ++y)
    {
        for (int x = 0; x < kSprite; ++x)
        {
            const double dx = x - c;
            const double dy = y - c;
            const double d = std::sqrt(dx * dx + dy * dy);
            double alpha = (c - d) / 5.0;
            alpha = alpha < 0.0 ? 0.0 : (alpha > 1.0 ? 1.0 : alpha);
            const double light = std::sqrt((dx + 8) * (dx + 8) + (dy + 8) * (dy + 8));
            const double shade = light < 6.0 ? 1.0 : 0.5 + 0.5 * (1.0 - d / c);
            const uint32_t r = uint32_t(255.0 * (shade > 1.0 ? 1.0 : shade));
            const uint32_t g = uint32_t(140.0 * shade + (light < 6.0 ? 115.0 : 0.0));
            const uint32_t b = uint32_t(30.0 * shade + (light < 6.0 ? 200.0 : 0.0));
            pixels[size_t(y) * kSprite + size_t(x)] =
                Argb(uint32_t(alpha * 255.0 + 0.5), r > 255 ? 255 : r, g > 255 ? 255 : g, b > 255 ? 255 : b);
        }
    }
    return pixels;
}

// A 30 x 30 frame for the nine-slice: light corners, blue edges, a grey
// centre with a dot, so tiling shows.
std::vector<uint32_t> MakeFrame()
{
    const int size = 30;
    std::vector<uint32_t> pixels(size_t(size) * size);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const bool edgeX = x < 10 || x >= 20;
            const bool edgeY = y < 10 || y >= 20;
            uint32_t p = Argb(255, 90, 90, 100);
            if (edgeX && edgeY)
            {
                p = Argb(255, 230, 230, 240);
            }
            else if (edgeX || edgeY)
            {
                p = Argb(255, 50, 90, 200);
            }
            else if (x == 14 && y == 14)
            {
                p = Argb(255, 255, 255, 0);
            }
            pixels[size_t(y) * size + size_t(x)] = p;
        }
    }
    return pixels;
}

struct Pictures
{
    Tern::Image* arrow; // opaque, on a surface
    Tern::Image* star;  // keyed, on a surface
    Tern::Image* ball;  // partial alpha: kept in memory
    Tern::Image* frame;
};

struct Fonts
{
    Tern::Font* big;          // Arial 14
    Tern::Font* small;        // Tahoma 10 bold
    Tern::ImageFont* pixel;   // the generated two-layer font, point size 7
    Tern::ImageFont* pixelX2; // the same at 14
};

void Label(Tern::Graphics& g, const Fonts& fonts, const char* text, int x, int y)
{
    g.SetFont(fonts.small);
    g.SetColor(Tern::Color(200, 210, 230));
    g.DrawString(text, x, y);
}

// Draws a panel and moves the origin to its top left, so what goes in it
// is placed from there; the caller pops the state when done.
void OpenPanel(Tern::Graphics& g, const Fonts& fonts, const char* title, int x, int y, int w, int h)
{
    g.SetColor(Tern::Color(28, 32, 44));
    g.FillRect(x, y, w, h);
    g.SetColor(Tern::Color(90, 100, 130));
    g.DrawRect(x, y, w - 1, h - 1);
    g.SetFont(fonts.big);
    g.SetColor(Tern::Color(255, 255, 255));
    g.DrawString(title, x + 6, y + 4 + fonts.big->GetAscent());
    g.PushState();
    g.Translate(x, y);
}

void DrawFillsAndLines(Tern::Graphics& g, Tern::Image* screen, const Fonts& fonts)
{
    OpenPanel(g, fonts, "Fills and lines", 8, 30, 256, 196);
    g.ClipRect(1, 1, 254, 194);

    // Opaque fills, a half-transparent red over white, additive overlap.
    g.SetColor(Tern::Color(255, 255, 255));
    g.FillRect(10, 30, 60, 40);
    g.SetColor(Tern::Color(255, 0, 0, 128));
    g.FillRect(30, 45, 60, 40);
    g.SetDrawMode(Tern::DrawMode::Additive);
    g.SetColor(Tern::Color(160, 0, 0));
    g.FillRect(110, 30, 50, 50);
    g.SetColor(Tern::Color(0, 160, 0));
    g.FillRect(135, 45, 50, 50);
    g.SetColor(Tern::Color(0, 0, 160));
    g.FillRect(122, 65, 50, 50);
    g.SetDrawMode(Tern::DrawMode::Normal);
    g.SetColor(Tern::Color(255, 220, 0));
    g.DrawRect(195, 30, 50, 50);
    g.DrawRect(205, 40, 30, 30);
    Label(g, fonts, "alpha", 30, 100);
    Label(g, fonts, "additive", 115, 128);
    Label(g, fonts, "outline", 198, 96);

    // Lines: a fan in normal mode, crossing additive lines, clipped at the
    // panel's edge by the Graphics' clip.
    const Tern::Rect& clip = g.mClipRect;
    const double ox = g.mTransX + 12.0;
    const double oy = g.mTransY + 188.0;
    for (int i = 0; i <= 8; ++i)
    {
        const double a = -kPi / 2.0 * i / 8.0;
        const double ex = ox + std::cos(a) * 70.0;
        const double ey = oy + std::sin(a) * 70.0;
        if (ex >= clip.mX && ey >= clip.mY)
        {
            screen->DrawLine(ox, oy, ex, ey, Tern::Color(80, 255 - i * 20, 120 + i * 15),
                             Tern::DrawMode::Normal);
        }
    }
    for (int i = 0; i < 6; ++i)
    {
        screen->DrawLine(g.mTransX + 100.0, g.mTransY + 140.0 + i * 8, g.mTransX + 245.0,
                         g.mTransY + 185.0 - i * 8, Tern::Color(120, 60, 200), Tern::DrawMode::Additive);
    }
    g.SetColor(Tern::Color(255, 255, 255));
    g.FillRect(100, 186, 146, 1);
    g.PopState();
}

void DrawBlits(Tern::Graphics& g, Tern::Image* screen, const Pictures& p, const Fonts& fonts)
{
    OpenPanel(g, fonts, "Blits", 272, 30, 256, 196);
    const Tern::Rect whole(0, 0, kSprite, kSprite);

    // Backdrops of light and dark stripes, so keyed and translucent pixels
    // show what is under them.
    for (int i = 0; i < 8; ++i)
    {
        g.SetColor((i & 1) != 0 ? Tern::Color(200, 200, 200) : Tern::Color(70, 70, 70));
        g.FillRect(8 + i * 30, 28, 30, 56);
        g.FillRect(8 + i * 30, 106, 30, 56);
    }

    g.DrawImage(p.arrow, 12, 32);
    g.DrawImage(p.star, 72, 32);
    g.DrawImage(p.ball, 132, 32);
    g.SetDrawMode(Tern::DrawMode::Additive);
    g.DrawImage(p.ball, 192, 32);
    g.SetDrawMode(Tern::DrawMode::Normal);
    Label(g, fonts, "opaque", 14, 98);
    Label(g, fonts, "keyed", 76, 98);
    Label(g, fonts, "alpha", 138, 98);
    Label(g, fonts, "additive", 190, 98);

    // Coloured: the arrow drawn red and at half strength.
    g.SetColorizeImages(true);
    g.SetColor(Tern::Color(255, 0, 0));
    g.DrawImage(p.arrow, 12, 110);
    g.SetColor(Tern::Color(255, 255, 255, 128));
    g.DrawImage(p.arrow, 72, 110);
    g.SetColorizeImages(false);

    // Mirrored: the arrow points left, plain and coloured yellow.
    screen->BlitMirrored(p.arrow, int(g.mTransX) + 132, int(g.mTransY) + 110, whole, Tern::Color::White,
                         Tern::DrawMode::Normal);
    screen->BlitMirrored(p.arrow, int(g.mTransX) + 192, int(g.mTransY) + 110, whole, Tern::Color(255, 255, 0),
                         Tern::DrawMode::Normal);
    Label(g, fonts, "red", 26, 176);
    Label(g, fonts, "half", 84, 176);
    Label(g, fonts, "mirrored", 160, 176);
    g.PopState();
}

void DrawStretches(Tern::Graphics& g, Tern::Image* screen, const Pictures& p, const Fonts& fonts)
{
    OpenPanel(g, fonts, "Stretched", 536, 30, 256, 196);
    const Tern::Rect whole(0, 0, kSprite, kSprite);
    const Tern::Rect corner(0, 0, 16, 16);

    g.SetFastStretch(true);
    g.DrawImageStretched(p.arrow, Tern::Rect(8, 30, 72, 96), whole);
    g.SetFastStretch(false);
    g.DrawImageStretched(p.arrow, Tern::Rect(88, 30, 72, 96), whole);
    // The top-left corner blown up: blocky when fast, soft when smooth.
    g.SetFastStretch(true);
    g.DrawImageStretched(p.arrow, Tern::Rect(168, 30, 40, 40), corner);
    g.SetFastStretch(false);
    g.DrawImageStretched(p.arrow, Tern::Rect(210, 30, 40, 40), corner);
    g.DrawImageStretched(p.ball, Tern::Rect(172, 80, 76, 46), whole);
    Label(g, fonts, "fast", 28, 140);
    Label(g, fonts, "smooth", 100, 140);

    const Tern::Rect& clip = g.mClipRect;
    screen->BlitStretchedMirrored(p.arrow, Tern::Rect(int(g.mTransX) + 8, int(g.mTransY) + 150, 110, 36),
                                  whole, clip, Tern::Color::White, Tern::DrawMode::Normal, true);
    screen->BlitStretchedMirrored(p.star, Tern::Rect(int(g.mTransX) + 130, int(g.mTransY) + 146, 60, 44),
                                  whole, clip, Tern::Color::White, Tern::DrawMode::Normal, false);
    Label(g, fonts, "mirrored", 196, 172);
    g.PopState();
}

void DrawTransforms(Tern::Graphics& g, Tern::Image* screen, const Pictures& p, const Fonts& fonts)
{
    OpenPanel(g, fonts, "Rotated, matrix and triangles", 8, 234, 784, 150);
    const Tern::Rect whole(0, 0, kSprite, kSprite);

    // Rotations about the centre: a quarter turn, an eighth, a coloured one,
    // an additive one, a float position.
    g.DrawImageRotated(p.arrow, 20, 50, kPi / 2.0, kSprite / 2, kSprite / 2);
    g.DrawImageRotated(p.arrow, 90, 50, kPi / 4.0, kSprite / 2, kSprite / 2);
    g.SetColorizeImages(true);
    g.SetColor(Tern::Color(120, 200, 255));
    g.DrawImageRotated(p.star, 160, 50, 0.3, kSprite / 2, kSprite / 2);
    g.SetColorizeImages(false);
    g.SetDrawMode(Tern::DrawMode::Additive);
    g.DrawImageRotatedF(p.ball, 230.5f, 50.5f, -0.6, kSprite / 2.0f, kSprite / 2.0f);
    g.SetDrawMode(Tern::DrawMode::Normal);
    Label(g, fonts, "90\xB0", 36, 120);
    Label(g, fonts, "45\xB0", 104, 120);
    Label(g, fonts, "rotated", 232, 120);

    // Transforms: scaled (a stretch) and rotated-and-scaled (a matrix).
    Tern::Transform scaled;
    scaled.Scale(1.5f, 0.75f);
    g.DrawImageTransformed(p.arrow, scaled, whole, 340.0f, 74.0f);
    Tern::Transform turned;
    turned.Rotate(0.5f);
    turned.Scale(1.2f, 0.8f);
    g.DrawImageTransformed(p.arrow, turned, whole, 420.0f, 74.0f);

    // Matrix draws, bilinear and nearest.
    Tern::Matrix3 shear(true);
    shear.m[0][1] = 0.5f;
    g.SetLinearBlend(true);
    g.DrawImageWithMatrix(p.arrow, shear, whole, 510.0f, 74.0f);
    g.SetLinearBlend(false);
    Tern::Matrix3 spin(true);
    spin.Scale(0.9f, 1.3f);
    spin.Rotate(-0.7f);
    g.DrawImageWithMatrix(p.star, spin, whole, 580.0f, 74.0f);
    Label(g, fonts, "transformed", 356, 120);
    Label(g, fonts, "matrix", 530, 120);

    // Triangles: a textured quad as two triangles, and a gouraud triangle.
    const float tx = g.mTransX;
    const float ty = g.mTransY;
    const Tern::TexturedVertex quad[6] = {
        {tx + 632.0f, ty + 34.0f, 0.0f, 0.0f, 0xFFFFFFFFu},
        {tx + 700.0f, ty + 44.0f, 1.0f, 0.0f, 0xFFFFFFFFu},
        {tx + 640.0f, ty + 110.0f, 0.0f, 1.0f, 0xFFFFFFFFu},
        {tx + 700.0f, ty + 44.0f, 1.0f, 0.0f, 0xFFFFFFFFu},
        {tx + 692.0f, ty + 116.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
        {tx + 640.0f, ty + 110.0f, 0.0f, 1.0f, 0xFFFFFFFFu},
    };
    screen->BlitTriangles(p.arrow, quad, 2, g.mClipRect, Tern::Color::White, Tern::DrawMode::Normal, 0.0f,
                          0.0f, true);
    const Tern::TexturedVertex shaded[3] = {
        {tx + 740.0f, ty + 34.0f, 0.0f, 0.0f, 0xFFFF3030u},
        {tx + 776.0f, ty + 116.0f, 0.0f, 0.0f, 0xFF30FF30u},
        {tx + 708.0f, ty + 116.0f, 0.0f, 0.0f, 0xFF3060FFu},
    };
    screen->BlitTriangles(nullptr, shaded, 1, g.mClipRect, Tern::Color::White, Tern::DrawMode::Normal, 0.0f,
                          0.0f, true);
    Label(g, fonts, "triangles", 676, 134);
    g.PopState();
}

// The image font's shadow layer is drawn under every face glyph; the big
// line's glyphs are scaled from the same pictures.
void DrawImageFontLines(Tern::Graphics& g, const Fonts& fonts, int top)
{
    g.SetFont(fonts.pixel);
    g.SetColor(Tern::Color(120, 230, 255));
    g.DrawString("Image font: a face over its shadow, 7 points.", 10, top + fonts.pixel->GetAscent());
    g.SetFont(fonts.pixelX2);
    g.SetColor(Tern::Color(255, 200, 60));
    g.DrawString("Scaled to 14 points!", 10, top + 11 + fonts.pixelX2->GetAscent());
}

void DrawText(Tern::Graphics& g, const Pictures& p, const Fonts& fonts, int depth)
{
    OpenPanel(g, fonts, "Text", 8, 392, 784, 200);

    g.SetFont(fonts.big);
    g.SetColor(Tern::Color(255, 255, 255));
    const int line = fonts.big->GetLineSpacing();
    int y = 30 + fonts.big->GetAscent();
    g.WriteColoredString("Arial 14: ^FF5050^red, ^50FF50^green, ^60A0FF^blue^FFFFFF^ and a caret ^^ kept.",
                         10, y, 360, Tern::Justify_Left, true);
    y += line;
    g.SetColor(Tern::Color(255, 230, 120));
    g.WriteColoredString("Centred in 360 pixels", 10, y, 360, Tern::Justify_Center, true);
    y += line;
    g.SetColor(Tern::Color(160, 255, 200));
    g.WriteColoredString("Right-aligned, ^FF80FF^coloured^A0FFC8^ too", 10, y, 360, Tern::Justify_Right,
                         true);
    y += line;
    g.SetColor(Tern::Color(255, 255, 255, 96));
    g.DrawString("Alpha is ignored: this is opaque.", 10, y);
    y += line;
    g.SetColor(Tern::Color(180, 190, 210));
    char format[64];
    std::snprintf(format, sizeof(format), "Display: %d bits per pixel", depth);
    g.DrawString(format, 10, y);

    // A blit at a fractional position, through the Graphics' clip.
    y += line + 8;
    Label(g, fonts, "float position:", 10, y);
    g.DrawImagePartF(p.arrow, 118.5f, float(y - 15) + 0.5f, Tern::Rect(0, 14, 48, 20));
    g.DrawImagePartF(p.arrow, 176.25f, float(y - 15) + 0.75f, Tern::Rect(0, 14, 48, 20));

    // Word wrapping in a box, framed by a nine-slice.
    g.DrawNineSlice(Tern::Rect(384, 24, 392, 168), p.frame);
    g.SetColor(Tern::Color(20, 24, 36));
    g.FillRect(394, 34, 372, 148);
    const std::string text = "Tahoma 10 bold, word-wrapped to the box: long lines break at spaces, and "
                             "^FFD040^colour codes^E6E6E6^ carry across the breaks.\nA newline starts a "
                             "new line. Averyveryverylongwordwithoutanyspacesbreakswherethewidthrunsout.";
    g.SetFont(fonts.small);
    g.SetColor(Tern::Color(230, 230, 230));
    int widest = 0;
    const int used = g.WriteWrapped(Tern::Rect(402, 40, 356, 140), text, -1, Tern::Justify_Left, &widest);
    g.SetColor(Tern::Color(255, 120, 80));
    g.DrawRect(401, 39, widest + 1, used + 1);
    DrawImageFontLines(g, fonts, y + 8);
    g.PopState();
}

void DrawScene(Tern::Graphics& g, Tern::Image* screen, const Pictures& p, const Fonts& fonts, int depth)
{
    for (int y = 0; y < kHeight; y += 4)
    {
        g.SetColor(Tern::Color(12 + y / 30, 16 + y / 24, 30 + y / 12));
        g.FillRect(0, y, kWidth, 4);
    }
    g.SetFont(fonts.big);
    g.SetColor(Tern::Color(255, 255, 255));
    char title[96];
    std::snprintf(title, sizeof(title), "Kestrova drawing demo - %s",
                  depth == 16   ? "565"
                  : depth == 15 ? "555"
                                : "888");
    g.DrawString(title, 10, 6 + fonts.big->GetAscent());

    DrawFillsAndLines(g, screen, fonts);
    DrawBlits(g, screen, p, fonts);
    DrawStretches(g, screen, p, fonts);
    DrawTransforms(g, screen, p, fonts);
    DrawText(g, p, fonts, depth);
}

// The descriptor the build writes beside the program.
std::string PixelFontPath()
{
    char path[4096] = "";
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    return Tern::GetFileDir(std::string(path, length), true) + "demo_fonts/pixelfont.txt";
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
    const HWND window = CreateDemoWindow(DemoWindowProc, "KestrovaDrawingDemo", "Kestrova drawing demo",
                                         options.windowed, kWidth, kHeight, "drawing_demo");
    if (window == nullptr)
    {
        return 1;
    }
    app.mMainWindow = window;
    Tern::DDInterface* const display = OpenDemoDisplay(app, window, options);
    if (display == nullptr)
    {
        return 1;
    }

    {
        // Pictures live in surfaces of the display where they may (opaque,
        // keyed); the translucent ball stays in memory.
        Tern::DDImage arrow(display);
        arrow.SetBits(MakeArrowTile().data(), kSprite, kSprite);
        Tern::DDImage star(display);
        star.SetBits(MakeKeyedStar().data(), kSprite, kSprite);
        Tern::DDImage ball(display);
        ball.SetBits(MakeBall().data(), kSprite, kSprite);
        Tern::DDImage frame(display);
        frame.SetBits(MakeFrame().data(), 30, 30);
        const Pictures pictures = {&arrow, &star, &ball, &frame};

        Tern::SysFont arial(&app, "Arial", 14);
        Tern::SysFont tahoma(&app, "Tahoma", 10, ANSI_CHARSET, true);
        Tern::ImageFont pixel(&app, PixelFontPath());
        Tern::ImageFont pixelX2(pixel);
        pixelX2.SetPointSize(pixel.GetDefaultPointSize() * 2);
        const Fonts fonts = {&arial, &tahoma, &pixel, &pixelX2};

        RunDemoFrames(
            display, window, options, kFrameMs, "drawing_demo",
            [&](DWORD)
            {
                Tern::DDImage* const screen = display->GetScreenImage();
                Tern::Graphics g(screen);
                DrawScene(g, screen, pictures, fonts, display->mBitCount);
            },
            nullptr);
    }

    CloseDemoDisplay(app, display, window);
    return 0;
}
