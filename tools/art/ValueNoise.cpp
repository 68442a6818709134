/*
 * Hashes integer lattice points into repeatable values and blends them into smooth noise. At is
 * Fractal with a single octave; for each octave Fractal reads the four corners of a cell through
 * Lattice, which wraps the coordinates before hashing them with the seed.
 */
#include "tools/art/ValueNoise.h"

#include <cmath>

uint32_t HashInts(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

ValueNoise::ValueNoise(uint32_t noiseSeed, int wrap) : seed(noiseSeed), period(wrap) {}

double ValueNoise::Lattice(int x, int y, int wrap) const
{
    if (wrap > 0)
    {
        // The remainder is shifted up because % keeps the sign: with wrap 8, x = -1 gives -1, then
        // 7.
        x = ((x % wrap) + wrap) % wrap;
        y = ((y % wrap) + wrap) % wrap;
    }
    return double(HashInts(uint32_t(x), uint32_t(y), seed) & 0xFFFF) / 65535.0;
}

double ValueNoise::At(double x, double y) const
{
    return Fractal(x, y, 1);
}

double ValueNoise::Fractal(double x, double y, int octaves) const
{
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    int scale = 1;
    for (int octave = 0; octave < octaves; ++octave)
    {
        const double fx = x * scale;
        const double fy = y * scale;
        const int ix = int(std::floor(fx));
        const int iy = int(std::floor(fy));
        const double tx = fx - ix;
        const double ty = fy - iy;
        const double sx = tx * tx * (3.0 - 2.0 * tx);
        const double sy = ty * ty * (3.0 - 2.0 * ty);
        // The wrap grows with the frequency, so the octaves repeat over the same stretch: period 4
        // wraps at 4, 8, then 16 cells.
        const int wrap = period * scale;
        const double top = Lattice(ix, iy, wrap) + (Lattice(ix + 1, iy, wrap) - Lattice(ix, iy, wrap)) * sx;
        const double bottom =
            Lattice(ix, iy + 1, wrap) + (Lattice(ix + 1, iy + 1, wrap) - Lattice(ix, iy + 1, wrap)) * sx;
        sum += (top + (bottom - top) * sy) * weight;
        total += weight;
        weight *= 0.5;
        scale *= 2;
    }
    // Dividing by the summed weights, 1.75 for three octaves, keeps the result in 0..1; octaves
    // must be at least 1.
    return sum / total;
}
