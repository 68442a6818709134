#pragma once
// The scenes the triangle benchmarks share: an 800 x 600 quad rotated 30
// degrees in a 1024 x 1024 target, textured from a 512 x 512 picture, and
// 10,000 16 x 16 sprites with opaque and transparent texels.

#include <cstdint>

namespace BenchScenes
{

const int kQuadTargetSize = 1024; // holds the rotated 800 x 600 quad whole
const int kQuadW = 800;
const int kQuadH = 600;
const double kQuadAngle = 30.0 * 3.14159265358979323846 / 180.0;
const int kQuadTexSize = 512;
const int kSpriteCount = 10000;
const int kSpriteSize = 16;

// Colour ramps under a checkerboard of blue, with one alpha throughout.
inline uint32_t QuadTexel(int x, int y, uint32_t alpha)
{
    const uint32_t r = uint32_t(x * 255 / kQuadTexSize);
    const uint32_t g = uint32_t(y * 255 / kQuadTexSize);
    const uint32_t b = uint32_t(((x / 32) ^ (y / 32)) & 1 ? 0xE0 : 0x30);
    return alpha << 24 | r << 16 | g << 8 | b;
}

// Mixed opaque and transparent texels: a disc with a transparent ring.
inline uint32_t SpriteTexel(int x, int y)
{
    const int dx = 2 * x - 15;
    const int dy = 2 * y - 15;
    const int d = dx * dx + dy * dy;
    const uint32_t alpha = d < 120 ? 0xFF : (d < 180 ? 0x00 : (d < 230 ? 0xFF : 0x00));
    return alpha << 24 | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | 0x80;
}

} // namespace BenchScenes
