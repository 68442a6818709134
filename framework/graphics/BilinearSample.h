#pragma once
// One bilinear sample of the rotated blits, shared by memory images and
// surface writers.

#include <cstdint>

namespace Tern
{

// Four neighbouring straight-alpha pixels (top left, top right, bottom left,
// bottom right) and their weights at the fraction of a 16.16 position: each
// weight is the neighbour's share of the position times its alpha, in 1/256.
class BilinearSample
{
public:
    BilinearSample(int64_t u, int64_t v, uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11)
        : mPixel{p00, p10, p01, p11}
    {
        // The products reach 4.29e9: unsigned 32-bit, as the weights are.
        const uint32_t fx = (uint32_t(u) & 0xFFFE) | 1;
        const uint32_t fy = (uint32_t(v) & 0xFFFE) | 1;
        mWeight[0] = (((65536 - fx) * (65536 - fy) / 65536) * (p00 >> 24)) >> 16;
        mWeight[1] = (((fx * (65536 - fy)) >> 16) * (p10 >> 24)) >> 16;
        mWeight[2] = ((((65536 - fx) * fy) >> 16) * (p01 >> 24)) >> 16;
        mWeight[3] = ((fx * fy / 65536) * (p11 >> 24)) >> 16;
    }

    // Scales each weight by alpha / 256, a colour's alpha.
    void Fade(uint32_t alpha)
    {
        for (uint32_t& weight : mWeight)
        {
            weight = (weight * alpha) >> 8;
        }
    }

    uint32_t TotalWeight() const { return mWeight[0] + mWeight[1] + mWeight[2] + mWeight[3]; }

    // The weighted sum of one channel (shift 16 red, 8 green, 0 blue), in
    // channel units times 256.
    uint32_t Channel(int shift) const
    {
        return ((mPixel[0] >> shift) & 0xFF) * mWeight[0] + ((mPixel[1] >> shift) & 0xFF) * mWeight[1] +
               ((mPixel[2] >> shift) & 0xFF) * mWeight[2] + ((mPixel[3] >> shift) & 0xFF) * mWeight[3];
    }

private:
    const uint32_t mPixel[4];
    uint32_t mWeight[4];
};

} // namespace Tern
