#pragma once

#include <string>
#include <vector>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace Tern
{

// Every character advances the same number of pixels, so widths and line
// breaks can be worked out by hand; each DrawString is logged.
class RecordingFont : public Font
{
public:
    struct Draw
    {
        std::string text;
        int x;
        int y;
        Color color;
        Rect clip;
    };

    int mAdvance;
    std::vector<Draw> mDraws;
    std::vector<std::string> mMeasured; // every StringWidth argument

    explicit RecordingFont(int advance = 10) : mAdvance(advance)
    {
        mAscent = 12;
        mAscentPadding = 2;
        mHeight = 16;
        mLineSpacingOffset = 3;
    }

    int StringWidth(const std::string& text) override
    {
        mMeasured.push_back(text);
        return mAdvance * int(text.size());
    }

    void DrawString(Graphics*, int x, int y, const std::string& text, const Color& color,
                    const Rect& clip) override
    {
        mDraws.push_back(Draw{text, x, y, color, clip});
    }

    Font* Duplicate() const override { return new RecordingFont(*this); }

    // The drawn texts in order, joined by '|'.
    std::string DrawnTexts() const
    {
        std::string all;
        for (size_t i = 0; i < mDraws.size(); ++i)
        {
            all += (i == 0 ? "" : "|") + mDraws[i].text;
        }
        return all;
    }
};

} // namespace Tern
