// A ".fnt" read by znFont against a 16 x 12 picture registered as "FONT".
// Whatever the lines hold: the characters end inside their 96 bytes without
// a line end, a load succeeds only with a glyph height above 0 and a
// picture, every glyph lies inside the picture and inside its band, the
// widest is the widest glyph, and a second load gives the same font.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/font/znFont.h"
#include "engine/resource/znResource.h"
#include "framework/graphics/TgaEncoder.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"

namespace
{

const char kFontName[] = "font.fnt";
const int kWidth = 16;
const int kHeight = 12;

// Glyphs of one to three columns in three bands of four rows, with faint
// pixels between them.
bool WritePicture()
{
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0);
    for (int i = 0; i < kWidth * kHeight; i += 5)
    {
        pixels[size_t(i)] = (i % 3 == 0) ? 0x05FFFFFF : 0xFFFFFFFF;
    }
    const std::vector<uint8_t> bytes = ImageLib::EncodeTGA(kWidth, kHeight, pixels.data(), 32, true);
    const FuzzScratch& scratch = FuzzScratch::Get();
    if (!scratch.WriteFile("font.tga", bytes.data(), bytes.size()))
    {
        return false;
    }
    gResource.mImages[0].id = znMakeId('F', 'O', 'N', 'T');
    return gResource.mImages[0].image.Load(scratch.PathOf("font.tga").c_str(), 0);
}

struct FontCopy
{
    bool loaded;
    std::string chars;
    std::vector<int> glyphs;
    bool operator==(const FontCopy& other) const
    {
        return loaded == other.loaded && chars == other.chars && glyphs == other.glyphs;
    }
};

void CheckGlyphs(const znFont& font)
{
    const znGlyphTable& table = font.mGlyphs;
    FuzzCheck(table.mCount >= 0 && table.mCount <= znGlyphTable::MAX_GLYPHS, "at most 96 glyphs");
    int widest = 0;
    for (int i = 0; i < table.mCount; i++)
    {
        FuzzCheck(table.mX[i] >= 0 && table.mWidth[i] > 0 && table.mX[i] + table.mWidth[i] <= kWidth,
                  "a glyph lies inside the picture's columns");
        FuzzCheck(table.mY[i] >= 0 && table.mY[i] + font.mFile.mGlyphHeight < kHeight,
                  "a glyph's band ends before the picture's last row");
        widest = widest > table.mWidth[i] ? widest : table.mWidth[i];
    }
    FuzzCheck(table.mWidest == widest, "the widest is the widest glyph");
}

FontCopy LoadAndCheck(const std::string& path)
{
    znFont font;
    const bool loaded = font.Load(path.c_str(), 0);
    const char* const chars = font.mFile.mChars;
    FuzzCheck(memchr(chars, 0, sizeof(font.mFile.mChars)) != nullptr,
              "the characters end inside their bytes");
    FuzzCheck(strpbrk(chars, "\r\n") == nullptr, "the characters hold no line end");
    FuzzCheck(!loaded || (font.mFile.mGlyphHeight > 0 && font.mImage != nullptr),
              "a loaded font has a glyph height and a picture");
    FuzzCheck(loaded || (font.mImage == nullptr && font.mGlyphs.mCount == 0 && chars[0] == 0),
              "a failed load leaves an empty font");
    CheckGlyphs(font);
    FuzzCheck(font.TextWidth(chars) >= 0, "no text is narrower than nothing");
    FontCopy copy{loaded, chars, {}};
    for (int i = 0; i < font.mGlyphs.mCount; i++)
    {
        copy.glyphs.insert(copy.glyphs.end(),
                           {font.mGlyphs.mX[i], font.mGlyphs.mY[i], font.mGlyphs.mWidth[i]});
    }
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool pictureReady = WritePicture();
    FuzzCheck(pictureReady, "the font picture loads");
    const FuzzScratch& scratch = FuzzScratch::Get();
    FuzzCheck(scratch.WriteFile(kFontName, data, size), "the font file can be written");
    const std::string path = scratch.PathOf(kFontName);
    const FontCopy first = LoadAndCheck(path);
    FuzzCheck(LoadAndCheck(path) == first, "a second load gives the same font");
    return 0;
}
