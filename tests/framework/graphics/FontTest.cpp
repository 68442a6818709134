/*
 * Checks what the Font base class works out for its subclasses: metrics derived from the stored
 * fields, and character widths obtained by measuring strings. BareFont shows the inherited
 * defaults, while RecordingFont keeps the strings it was asked to measure, so the second test sees
 * the request as well as the answer.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/framework/graphics/RecordingFont.h"

namespace Tern
{
namespace
{

// Only the pure slot filled in: what every font inherits.
class BareFont : public Font
{
public:
    Font* Duplicate() const override { return new BareFont(*this); }
};

TEST(FontTest, MetricsDeriveFromTheFourFields)
{
    BareFont fresh;
    EXPECT_EQ(fresh.GetAscent(), 0);
    EXPECT_EQ(fresh.GetHeight(), 0);
    EXPECT_EQ(fresh.GetDescent(), 0);
    EXPECT_EQ(fresh.GetLineSpacing(), 0);
    EXPECT_EQ(fresh.StringWidth("abc"), 0);
    EXPECT_EQ(fresh.CharWidth('a'), 0);

    BareFont font;
    // Descent is 16 - 12 = 4 and line spacing is 16 + 3 = 19; the padding enters neither.
    font.mAscent = 12;
    font.mAscentPadding = 2;
    font.mHeight = 16;
    font.mLineSpacingOffset = 3;
    EXPECT_EQ(font.GetAscentPadding(), 2);
    EXPECT_EQ(font.GetDescent(), 4);
    EXPECT_EQ(font.GetLineSpacingOffset(), 3);
    EXPECT_EQ(font.GetLineSpacing(), 19);

    // The caller owns the duplicate and has to delete it.
    Font* const copy = font.Duplicate();
    EXPECT_EQ(copy->GetAscent(), 12);
    EXPECT_EQ(copy->GetAscentPadding(), 2);
    EXPECT_EQ(copy->GetHeight(), 16);
    EXPECT_EQ(copy->GetLineSpacingOffset(), 3);
    delete copy;
}

TEST(FontTest, CharacterWidthsMeasureOneCharacterStrings)
{
    struct Case
    {
        char c;
        char previous;
        bool kerned;
        std::string measured;
        int width;
    };
    const Case cases[] = {
        {'x', 0, false, "x", 7},  {'\xE9', 0, false, "\xE9", 7}, // bytes above 127 are characters too
        {0, 0, false, "", 0},                                    // the empty string, not a string holding a 0
        {'y', 'A', true, "y", 7},                                // the previous character is ignored
        {0, 'A', true, "", 0},
    };
    for (const Case& c : cases)
    {
        // A fresh font for each case keeps the list of measured strings to this one call, so a
        // second measurement, such as one of the previous character, would fail the count.
        RecordingFont font(7);
        const int width = c.kerned ? font.CharWidthKerned(c.c, c.previous) : font.CharWidth(c.c);
        EXPECT_EQ(width, c.width) << int(c.c);
        ASSERT_EQ(font.mMeasured.size(), 1u) << int(c.c);
        EXPECT_EQ(font.mMeasured[0], c.measured) << int(c.c);
    }
}

} // namespace
} // namespace Tern
