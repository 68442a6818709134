/*
 * Holds a font's metrics and the defaults that a derived font can override: text measures 0 wide
 * and draws nothing. CharWidthKerned calls CharWidth, which calls StringWidth, so overriding
 * StringWidth serves all three.
 */
#include "framework/graphics/Font.h"

namespace Tern
{

Font::Font() : mAscent(0), mAscentPadding(0), mHeight(0), mLineSpacingOffset(0) {}

Font::Font(const Font& other)
    : mAscent(other.mAscent), mAscentPadding(other.mAscentPadding), mHeight(other.mHeight),
      mLineSpacingOffset(other.mLineSpacingOffset)
{
}

Font::~Font() {}

int Font::GetAscent() const
{
    return mAscent;
}

int Font::GetAscentPadding() const
{
    return mAscentPadding;
}

int Font::GetDescent() const
{
    // Uses the fields, not the virtual getters: height 20 and ascent 15 give 5.
    return mHeight - mAscent;
}

int Font::GetHeight() const
{
    return mHeight;
}

int Font::GetLineSpacingOffset() const
{
    return mLineSpacingOffset;
}

int Font::GetLineSpacing() const
{
    return mHeight + mLineSpacingOffset;
}

int Font::StringWidth(const std::string&)
{
    return 0;
}

int Font::CharWidth(char c)
{
    std::string text;
    if (c != 0)
    {
        text.push_back(c);
    }
    return StringWidth(text);
}

int Font::CharWidthKerned(char c, char)
{
    return CharWidth(c);
}

void Font::DrawString(Graphics*, int, int, const std::string&, const Color&, const Rect&) {}

} // namespace Tern
