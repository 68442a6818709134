#pragma once
// Smooth pseudo-random texture from a seed: the same seed gives the same
// values on every run. With a period the noise wraps, so a picture made from
// it tiles without a seam.

#include <cstdint>

class ValueNoise
{
public:
    // period 0: no wrapping; otherwise the lattice repeats every `period`
    // cells at every octave.
    ValueNoise(uint32_t seed, int period);

    // 0..1 at a point, cells one unit wide.
    double At(double x, double y) const;
    // Octaves of halving weight and doubling frequency, 0..1.
    double Fractal(double x, double y, int octaves) const;

private:
    double Lattice(int x, int y, int period) const;

    uint32_t seed;
    int period;
};

// A well-mixed 32-bit value from a few integers; the kit's one source of
// randomness.
uint32_t HashInts(uint32_t a, uint32_t b, uint32_t c);
