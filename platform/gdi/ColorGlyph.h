#pragma once
// One colour emoji face: a code point's glyph from its first bitmap strike,
// loaded with colour and scaled to the size asked for. Content tools draw
// block icons with it, so every failure is an error they can stop on.

#include <cstdint>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace Platform
{

// Straight (not premultiplied) 0xAARRGGBB pixels, rows top first.
struct ColorImage
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

class ColorGlyph
{
public:
    static constexpr const char* EMOJI_FAMILY = "Noto Color Emoji";
    // Far above any icon; keeps a bad request from allocating gigabytes.
    static constexpr int MAX_SIZE = 2048;

    ColorGlyph();
    ~ColorGlyph();
    ColorGlyph(const ColorGlyph&) = delete;
    ColorGlyph& operator=(const ColorGlyph&) = delete;

    // The face of this family as fontconfig finds it.
    bool OpenFamily(const std::string& family, std::string* error);
    // False, with the reason, unless the file holds a colour face with
    // bitmap strikes.
    bool OpenFile(const std::string& path, int index, std::string* error);

    // The glyph's whole strike cell, scaled to width x height.
    bool Render(uint32_t codePoint, int width, int height, ColorImage* out, std::string* error);

private:
    void Close();
    bool LoadCell(uint32_t codePoint, std::vector<uint8_t>* bgra, std::string* error);

    FT_LibraryRec_* library;
    FT_FaceRec_* face;
    std::string path;
    int cellWidth;
    int cellHeight;
};

} // namespace Platform
