#pragma once

#include <string>

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

namespace Tern
{

class Graphics;

// What the drawing context draws text with. Text is a byte string, one byte
// per character. The y given to DrawString is the baseline, and the font adds
// the Graphics' translation itself.
class Font
{
public:
    int mAscent;            // top of a line to the baseline
    int mAscentPadding;     // space above the ascent that layout may ignore
    int mHeight;            // the whole line
    int mLineSpacingOffset; // extra pixels between lines

    Font();
    Font(const Font& other);
    Font& operator=(const Font&) = delete;
    virtual ~Font();

    virtual int GetAscent() const;
    virtual int GetAscentPadding() const;
    virtual int GetDescent() const;
    virtual int GetHeight() const;
    virtual int GetLineSpacingOffset() const;
    virtual int GetLineSpacing() const;

    virtual int StringWidth(const std::string& text);
    // Character 0 measures the empty string.
    virtual int CharWidth(char c);
    virtual int CharWidthKerned(char c, char previous);
    virtual void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                            const Rect& clip);

    // A new copy of this font; the caller owns it.
    virtual Font* Duplicate() const = 0;
};

} // namespace Tern
