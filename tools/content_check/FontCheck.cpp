/*
 * Loads each font into its global slot and compares the glyphs found in its picture with the
 * characters in its file; the fonts stay there until Release.
 */
#include "tools/content_check/FontCheck.h"

#include <cstring>
#include <string>

#include "engine/font/znFont.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/resource/znImage.h"
#include "tools/content_check/FaultLog.h"
#include "tools/content_check/GameTables.h"

namespace
{

// The characters are the fifth line of a font file.
constexpr int CHARACTERS_LINE = 5;

} // namespace

void FontCheck::Run()
{
    for (int slot = 0; slot < zn2DPopC::FONT_COUNT; ++slot)
    {
        // FONTS needs an entry for each of the FONT_COUNT slots, in slot order.
        const char* const file = GameTables::FONTS[slot];
        znFont& font = g2DPopC.mFonts[slot];
        // The tests run left to right, so the picture's width is read only once there is a
        // picture. A failed font skips the glyph count.
        if (!mFaults.Expect(font.Load(file, slot == 0 ? 1 : 0) && font.mImage != nullptr &&
                                font.mImage->mWidth > 0,
                            file, 0, "the font or its picture does not load"))
        {
            continue;
        }
        const int characters = static_cast<int>(strlen(font.mFile.mChars));
        mFaults.Expect(font.mGlyphs.mCount == characters, file, CHARACTERS_LINE,
                       "the picture holds " + std::to_string(font.mGlyphs.mCount) + " glyphs for " +
                           std::to_string(characters) + " characters");
    }
}

void FontCheck::Release()
{
    for (znFont& font : g2DPopC.mFonts)
    {
        font = znFont();
    }
}
