#pragma once
// The player's display choice, kept in the registry value "config": 12
// bytes, little-endian: width, height (int32 each), full screen, use 3D (a
// byte each) and two unused bytes written as 0.

#include <cstdint>

namespace Tern
{
class TernAppBase;
}

class znDisplayConfig
{
public:
    static constexpr int SIZE = 12;
    // A stored size outside this range is not a size any display offers.
    static constexpr int32_t MIN_SIDE = 320;
    static constexpr int32_t MAX_SIDE = 4096;

    // Replaces the defaults only with a binary value of exactly 12 bytes
    // whose width and height lie in range.
    void Read(Tern::TernAppBase& app);
    bool Write(Tern::TernAppBase& app) const;

    // False (fields unchanged) for a record of another length or sizes out
    // of range.
    bool Decode(const uint8_t* bytes, int length);
    void Encode(uint8_t out[SIZE]) const;

    int32_t mWidth = 800;
    int32_t mHeight = 600;
    bool mFullScreen = false;
    bool mUse3D = true;
};
