// Renders a test scene into a memory image and writes it as a TGA:
//   scene_render [out.tga] [work folder]
// A sprite is drawn by code, written as a TGA and read back through the
// framework's TGA loader, then drawn in every mode over a gradient.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/BasicImageServices.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TgaEncoder.h"
#include "platform/win32/AtomicFile.h"

namespace
{

const int kWidth = 640;
const int kHeight = 400;
const int kSprite = 64;

// Written whole under a temporary name and renamed, so a full disk or a kill
// never leaves a cut picture under the name.
bool WriteTga(const std::string& path, const uint32_t* pixels, int width, int height)
{
    const std::vector<uint8_t> bytes = ImageLib::EncodeTGA(width, height, pixels);
    // The tool is the only writer of its pictures: a killed run's leftovers go.
    Platform::RemoveStaleTempFiles(path);
    return Platform::WriteFileAtomically(path, bytes.data(), bytes.size());
}

// A soft-edged ball with a highlight and a hard-edged notch: opaque,
// translucent and transparent pixels.
std::vector<uint32_t> MakeSprite()
{
    std::vector<uint32_t> pixels(size_t(kSprite) * kSprite);
    const double centre = (kSprite - 1) / 2.0;
    for (int y = 0; y < kSprite; ++y)
    {
        for (int x = 0; x < kSprite; ++x)
        {
            const double dx = x - centre;
            const double dy = y - centre;
            const double distance = std::sqrt(dx * dx + dy * dy);
            double alpha = (centre - distance) / 4.0;
            alpha = alpha < 0.0 ? 0.0 : (alpha > 1.0 ? 1.0 : alpha);
            if (x > kSprite * 3 / 4 && y < kSprite / 4)
            {
                alpha = 0.0;
            }
            const double light =
                1.0 - std::sqrt((dx + 12) * (dx + 12) + (dy + 12) * (dy + 12)) / (kSprite * 0.9);
            const double l = light < 0.0 ? 0.0 : light;
            const uint32_t red = static_cast<uint32_t>(40 + 215 * l);
            const uint32_t green = static_cast<uint32_t>(90 + 120 * l);
            const uint32_t blue = static_cast<uint32_t>(200 * (1.0 - l) + 55);
            pixels[size_t(y) * kSprite + size_t(x)] =
                (static_cast<uint32_t>(alpha * 255.0) << 24) | (red << 16) | (green << 8) | blue;
        }
    }
    return pixels;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Tern;
    const std::string outPath = argc > 1 ? argv[1] : "scene.tga";
    const std::string workDir = argc > 2 ? argv[2] : ".";
    const std::string spritePath = workDir + "/scene_sprite.tga";

    const std::vector<uint32_t> spritePixels = MakeSprite();
    if (!WriteTga(spritePath, spritePixels.data(), kSprite, kSprite))
    {
        fprintf(stderr, "scene_render: cannot write %s\n", spritePath.c_str());
        return 1;
    }
    std::unique_ptr<ImageLib::Image> loaded(ImageLib::ReadTGAFile(spritePath));
    if (loaded == nullptr)
    {
        fprintf(stderr, "scene_render: cannot read %s back\n", spritePath.c_str());
        return 1;
    }

    BasicImageServices services;
    MemoryImage sprite(&services);
    sprite.SetBits(loaded->mBits, loaded->GetWidth(), loaded->GetHeight());

    MemoryImage scene(&services);
    scene.CreateBlank(kWidth, kHeight);
    uint32_t* bits = scene.GetBits();
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const uint32_t red = uint32_t(x * 255 / (kWidth - 1));
            const uint32_t blue = uint32_t(y * 255 / (kHeight - 1));
            bits[size_t(y) * kWidth + size_t(x)] = 0xFF000000u | (red << 16) | (0x30u << 8) | blue;
        }
    }
    scene.MarkBitsChanged();
    scene.ScanAlpha();

    const Rect whole(0, 0, kSprite, kSprite);
    const Rect screen(0, 0, kWidth, kHeight);
    // Row 1: plain, tinted, additive, additive tinted, translucent, float.
    scene.Blit(&sprite, 20, 20, whole, Color::White, DrawMode::Normal);
    scene.Blit(&sprite, 120, 20, whole, Color(255, 80, 80), DrawMode::Normal);
    scene.Blit(&sprite, 220, 20, whole, Color::White, DrawMode::Additive);
    scene.Blit(&sprite, 320, 20, whole, Color(80, 255, 80, 160), DrawMode::Additive);
    scene.Blit(&sprite, 420, 20, whole, Color(255, 255, 255, 100), DrawMode::Normal);
    scene.BlitF(&sprite, 520.5f, 20.5f, whole, screen, Color::White, DrawMode::Normal);
    // Row 2: fast and smooth stretches, each in both modes, one clipped.
    scene.BlitStretched(&sprite, Rect(20, 110, 96, 96), whole, screen, Color::White, DrawMode::Normal, true);
    scene.BlitStretched(&sprite, Rect(130, 110, 96, 96), whole, screen, Color::White, DrawMode::Normal,
                        false);
    scene.BlitStretched(&sprite, Rect(240, 110, 96, 96), whole, screen, Color(120, 120, 255),
                        DrawMode::Additive, false);
    scene.BlitStretched(&sprite, Rect(350, 110, 32, 96), whole, screen, Color::White, DrawMode::Additive,
                        true);
    scene.BlitStretched(&sprite, Rect(400, 110, 200, 120), whole, Rect(400, 110, 150, 80), Color::White,
                        DrawMode::Normal, false);
    // Row 3: rotated (normal, tinted, additive), matrix-drawn, triangles.
    scene.BlitRotated(&sprite, 20.0f, 250.0f, whole, screen, Color::White, DrawMode::Normal, 0.5, 32.0f,
                      32.0f);
    scene.BlitRotated(&sprite, 120.0f, 250.0f, whole, screen, Color(255, 200, 0), DrawMode::Normal, -0.8,
                      32.0f, 32.0f);
    scene.BlitRotated(&sprite, 220.0f, 250.0f, whole, screen, Color::White, DrawMode::Additive, 2.2, 32.0f,
                      32.0f);
    Matrix3 matrix(true);
    matrix.Scale(1.6f, 0.8f);
    matrix.Rotate(0.6f);
    scene.BlitWithMatrix(&sprite, 370.0f, 290.0f, matrix, screen, Color::White, DrawMode::Normal, whole,
                         true);
    const TexturedVertex triangles[6] = {
        {460.0f, 250.0f, 0.0f, 0.0f, 0u},          {620.0f, 250.0f, 1.0f, 0.0f, 0u},
        {460.0f, 380.0f, 0.0f, 1.0f, 0u},          {500.0f, 390.0f, 0.0f, 0.0f, 0xFFFF0000u},
        {630.0f, 300.0f, 0.0f, 0.0f, 0xFF00FF00u}, {630.0f, 390.0f, 0.0f, 0.0f, 0x800000FFu},
    };
    scene.BlitTriangles(&sprite, triangles, 1, screen, Color::White, DrawMode::Normal, 0.0f, 0.0f, true);
    scene.BlitTriangles(nullptr, triangles + 3, 1, screen, Color::White, DrawMode::Normal, 0.0f, 0.0f, true);
    // Outlines and lines on top.
    scene.DrawRect(Rect(10, 10, 620, 380), Color(255, 255, 255, 180), DrawMode::Normal);
    scene.DrawLine(10.0, 240.0, 630.0, 235.0, Color(255, 255, 0), DrawMode::Normal);
    scene.DrawLine(10.0, 390.0, 630.0, 10.0, Color(0, 255, 255, 120), DrawMode::Additive);

    if (!WriteTga(outPath, scene.GetBits(), kWidth, kHeight))
    {
        fprintf(stderr, "scene_render: cannot write %s\n", outPath.c_str());
        return 1;
    }
    printf("scene_render: wrote %s (%d x %d)\n", outPath.c_str(), kWidth, kHeight);
    return 0;
}
