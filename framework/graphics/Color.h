#pragma once

#include <cstdint>

namespace Tern
{

// A colour with alpha. The channels are meant to hold 0..255 but are kept as
// given: drawing code compares with White first and clamps afterwards.
class Color
{
public:
    int mRed;
    int mGreen;
    int mBlue;
    int mAlpha;

    static const Color Black;
    static const Color White;

    constexpr Color() : mRed(0), mGreen(0), mBlue(0), mAlpha(255) {}
    // 0xAARRGGBB; a value below 0x01000000 is taken as opaque, so 0x00RRGGBB
    // gives an opaque colour.
    constexpr Color(int packed)
        : mRed((static_cast<uint32_t>(packed) >> 16) & 0xFF),
          mGreen((static_cast<uint32_t>(packed) >> 8) & 0xFF), mBlue(static_cast<uint32_t>(packed) & 0xFF),
          mAlpha(static_cast<uint32_t>(packed) < 0x01000000u ? 255 : (static_cast<uint32_t>(packed) >> 24))
    {
    }
    constexpr Color(int red, int green, int blue) : mRed(red), mGreen(green), mBlue(blue), mAlpha(255) {}
    constexpr Color(int red, int green, int blue, int alpha)
        : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha)
    {
    }
    constexpr explicit Color(const int rgb[3]) : mRed(rgb[0]), mGreen(rgb[1]), mBlue(rgb[2]), mAlpha(255) {}

    constexpr int GetRed() const { return mRed; }
    constexpr int GetGreen() const { return mGreen; }
    constexpr int GetBlue() const { return mBlue; }
    constexpr int GetAlpha() const { return mAlpha; }

    // No masking: a channel above 255 spills into its neighbour.
    constexpr uint32_t ToInt() const
    {
        return (static_cast<uint32_t>(mAlpha) << 24) | (static_cast<uint32_t>(mRed) << 16) |
               (static_cast<uint32_t>(mGreen) << 8) | static_cast<uint32_t>(mBlue);
    }

    constexpr bool operator==(const Color& other) const
    {
        return mRed == other.mRed && mGreen == other.mGreen && mBlue == other.mBlue && mAlpha == other.mAlpha;
    }
    constexpr bool operator!=(const Color& other) const { return !(*this == other); }
};

inline constexpr Color Color::Black = Color(0, 0, 0, 255);
inline constexpr Color Color::White = Color(255, 255, 255, 255);

} // namespace Tern
