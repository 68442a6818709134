/*
 * Checks the drawing context by what it passes on: RecordingImage turns each blit or fill into a
 * line of text and RecordingFont notes each string it draws or measures, so the tests compare text
 * instead of pixels. A Graphics adds its translation to the coordinates it is given, cuts with its
 * clip rectangle or hands it along, and adds colour and mode before calling the destination. The
 * tests go from state and clipping through fills, image draws and transforms to coloured and
 * wrapped text, and end with nine-slice tiling, which is built from many plain image draws.
 */
#include "framework/graphics/Graphics.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "framework/graphics/Transform.h"
#include "tests/framework/graphics/RecordingFont.h"
#include "tests/framework/graphics/RecordingImage.h"

namespace Tern
{
namespace
{

// Puts "|" between the parts, so an empty result means no calls and a single string shows both
// their number and their order.
std::string Join(const std::vector<std::string>& parts)
{
    std::string all;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        all += (i == 0 ? "" : "|") + parts[i];
    }
    return all;
}

// Flattens a state into text so that two states can be compared at once. The font and destination
// go in as addresses, so equal text means the same objects, not similar ones. A field added to the
// state has to be added here too, or the push and pop test will not notice it.
std::string DescribeState(const GraphicsState& s)
{
    return RecordingImage::Str(s.mTransX) + "," + RecordingImage::Str(s.mTransY) + " " +
           RecordingImage::Str(s.mClipRect) + " " + RecordingImage::Str(s.mColor) + " " +
           std::to_string(reinterpret_cast<uintptr_t>(s.mFont)) + " " + RecordingImage::Str(s.mDrawMode) +
           " " + std::to_string(s.mColorizeImages) + std::to_string(s.mFastStretch) +
           std::to_string(s.mWriteColoredString) + std::to_string(s.mLinearBlend) + " " +
           std::to_string(reinterpret_cast<uintptr_t>(s.mDestImage));
}

TEST(GraphicsTest, NewContextDefaults)
{
    RecordingImage dest(64, 48);
    Graphics g(&dest);
    // The clip starts as the whole destination, the colour as opaque black, and the colour codes
    // in text are switched on.
    EXPECT_EQ(g.mDestImage, &dest);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 64, 48));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(g.GetFont(), nullptr);
    EXPECT_EQ(g.GetDrawMode(), DrawMode::Normal);
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_TRUE(g.mWriteColoredString);

    // Without a destination everything is clipped away.
    Graphics nowhere(nullptr);
    // A null destination is replaced by a shared default image, so drawing code always has an
    // object to call; the empty clip keeps the draw below from having any area.
    EXPECT_EQ(nowhere.mDestImage, &Graphics::sDefaultImage);
    EXPECT_EQ(nowhere.mClipRect, Rect(0, 0, 0, 0));
    RecordingImage source(4, 4);
    nowhere.DrawImage(&source, 0, 0);
    nowhere.DrawString("text", 0, 10); // no font: nothing, no crash
    // Without a font there are no lines to measure, so the height is 0.
    EXPECT_EQ(nowhere.WriteWrapped(Rect(0, 0, 10, 0), "text", -1, Justify_Left), 0);
}

TEST(GraphicsTest, TranslationTruncatesTowardZero)
{
    // The translation is added first and the sum truncated, not each part by itself: 10.99 - 5 =
    // 5.99 gives 5 and 20.5 - 10 = 10.5 gives 10.
    struct Case
    {
        float transX;
        float transY;
        int x;
        int y;
        std::string fill; // 5 x 5 fill on a 100 x 100 image
    };
    const Case cases[] = {
        {0.7f, 0.0f, 3, 0, "FillRect (3,0,5,5)"},
        {-0.7f, 0.0f, 0, 0, "FillRect (0,0,5,5)"},   // -0.7 -> 0; flooring would lose a column
        {-1.5f, 0.0f, 3, 0, "FillRect (1,0,5,5)"},   // 1.5 -> 1, not rounded to 2
        {0.0f, -0.5f, 10, 0, "FillRect (10,0,5,5)"}, // rows alike
        {10.99f, 20.5f, -5, -10, "FillRect (5,10,5,5)"},
        {1e30f, 0.0f, 0, 0, "FillRect (0,0,0,0)"}, // far out saturates, no overflow
    };
    for (const Case& c : cases)
    {
        RecordingImage dest(100, 100);
        Graphics g(&dest);
        g.mTransX = c.transX;
        g.mTransY = c.transY;
        g.SetColor(Color(1, 2, 3, 255));
        g.FillRect(c.x, c.y, 5, 5);
        ASSERT_EQ(dest.mCalls.size(), 1u) << c.fill;
        // The tail is the colour as alpha, red, green, blue in hex, then the draw mode, 0 for
        // Normal.
        EXPECT_EQ(dest.mCalls[0], c.fill + " FF010203 0");
    }

    // Unclipped positions show the truncation of negative sums directly.
    RecordingImage dest(100, 100);
    RecordingImage source(8, 8);
    Graphics g(&dest);
    // The stretched blit receives its rectangle uncut along with the clip, so negative results
    // stay visible: -2 - 0.7 = -2.7 becomes -2, and -1 + 0.7 = -0.3 becomes 0. Flooring would give
    // -3 and -1.
    g.mTransX = -0.7f;
    g.mTransY = 0.7f;
    g.DrawImageStretched(&source, Rect(-2, -1, 16, 16), Rect(0, 0, 8, 8));
    EXPECT_EQ(Join(dest.mCalls), "BlitStretched 8x8 (-2,0,16,16) (0,0,8,8) (0,0,100,100) FFFFFFFF 0 smooth");
}

TEST(GraphicsTest, ClipOnlyShrinks)
{
    // The steps build on each other, since one context runs through them all. In the first, the
    // clip moves by 10 to span -10 to 40 both ways and is cut by the image to (0,0,40,40); the
    // third moves the origin back to 0, so its left edge of 35 leaves 5 columns before 40.
    struct Step
    {
        int dx;
        int dy; // Translate before clipping
        Rect clip;
        Rect expected;
    };
    const Step steps[] = {
        {10, 10, Rect(-20, -20, 50, 50), Rect(0, 0, 40, 40)},
        {0, 0, Rect(0, 0, 200, 200), Rect(10, 10, 30, 30)}, // a bigger clip does not grow it
        {-10, -10, Rect(35, 0, 100, 100), Rect(35, 10, 5, 30)},
        {0, 0, Rect(40, 0, 5, 100), Rect(40, 10, 0, 30)}, // touching: empty, position kept
        {0, 0, Rect(50, 0, 10, 10), Rect(0, 0, 0, 0)},    // disjoint
        {0, 0, Rect(0, 0, 100, 80), Rect(0, 0, 0, 0)},    // and it stays shut
    };
    RecordingImage dest(100, 80);
    Graphics g(&dest);
    for (const Step& s : steps)
    {
        g.Translate(s.dx, s.dy);
        g.ClipRect(s.clip.mX, s.clip.mY, s.clip.mWidth, s.clip.mHeight);
        EXPECT_EQ(g.mClipRect, s.expected) << RecordingImage::Str(s.clip);
    }

    // An empty clip still reaches the image for a fill, never for an image.
    RecordingImage narrow(100, 80);
    Graphics h(&narrow);
    h.ClipRect(40, 10, 0, 30);
    RecordingImage source(8, 8);
    h.FillRect(0, 0, 100, 100);
    h.DrawImage(&source, 40, 10);
    h.DrawImagePart(&source, 40, 10, Rect(0, 0, 4, 4));
    EXPECT_EQ(Join(narrow.mCalls), "FillRect (40,10,0,30) FF000000 0");
}

TEST(GraphicsTest, PushAndPopRestoreTheWholeState)
{
    RecordingImage dest(100, 80);
    RecordingImage other(30, 30);
    RecordingFont fontA;
    RecordingFont fontB;
    Graphics g(&dest);
    g.SetFont(&fontA);
    g.SetColor(Color(9, 8, 7, 6));
    const std::string start = DescribeState(g);

    g.PushState();
    g.Translate(5, 6);
    g.ClipRect(0, 0, 20, 20);
    g.SetColor(Color(1, 1, 1, 1));
    g.SetFont(&fontB);
    g.SetDrawMode(DrawMode::Additive);
    g.SetColorizeImages(true);
    g.SetFastStretch(true);
    g.SetLinearBlend(true);
    g.mWriteColoredString = false;
    const std::string middle = DescribeState(g);
    // Guards the comparisons below: if the text did not change with the state, finding it equal
    // after a pop would prove nothing.
    EXPECT_NE(middle, start);

    g.PushState();
    // The destination belongs to the saved state as well, so the pop has to bring back the first
    // image, not just the colour and the clip.
    g.mDestImage = &other;
    g.Translate(-100, 0);
    g.ClipRect(0, 0, 1, 1);
    g.SetColor(Color(2, 2, 2, 2));
    EXPECT_EQ(g.mStateStack.size(), 2u);

    g.PopState();
    EXPECT_EQ(DescribeState(g), middle);
    EXPECT_EQ(g.mClipRect, Rect(5, 6, 20, 20)); // the narrowed clip comes back
    g.PopState();
    EXPECT_EQ(DescribeState(g), start);
    g.PopState(); // empty stack: nothing
    EXPECT_EQ(DescribeState(g), start);

    // Copies take the state but not the stack.
    g.PushState();
    g.Translate(1, 1);
    // The caller owns the copy and deletes it.
    Graphics* const copy = g.CreateCopy();
    Graphics direct(g);
    EXPECT_EQ(DescribeState(*copy), DescribeState(g));
    EXPECT_TRUE(copy->mStateStack.empty());
    EXPECT_TRUE(direct.mStateStack.empty());
    // With an empty stack this changes nothing. Had the copy taken the stack along, the pop would
    // undo the translation by (1, 1) and the two states would differ.
    copy->PopState();
    EXPECT_EQ(DescribeState(*copy), DescribeState(g));
    delete copy;
}

TEST(GraphicsTest, FillsAndOutlines)
{
    // An outline covers one pixel more than its width and height: at x = 89 with width 10 it
    // reaches column 99 and still fits, at 90 it reaches 100 and does not. It is then drawn as
    // four clipped fills. The top and bottom rows own the corners, so the sides start one row
    // lower and are 9 tall, and no corner is painted twice. A side that falls off the image is
    // still sent, as an empty rectangle.
    struct Case
    {
        const char* name;
        int alpha;
        bool outline;
        Rect rect;
        std::string calls;
    };
    // 100 x 100 image, translation (5, 5).
    const Case cases[] = {
        {"transparent fill", 0, false, Rect(0, 0, 10, 10), ""},
        {"transparent outline", 0, true, Rect(0, 0, 10, 10), ""},
        {"fill clipped", 255, false, Rect(90, -10, 10, 20), "FillRect (95,0,5,15)"},
        {"outline inside", 128, true, Rect(0, 0, 10, 10), "DrawRect (5,5,10,10)"},
        {"outline touching the right edge", 255, true, Rect(84, 0, 10, 10), "DrawRect (89,5,10,10)"},
        {"outline one past the right edge", 255, true, Rect(85, 0, 10, 10),
         "FillRect (90,5,10,1)|FillRect (90,15,10,1)|FillRect (90,6,1,9)|FillRect (100,6,0,9)"},
        {"outline half outside", 255, true, Rect(-10, 0, 10, 10),
         "FillRect (0,5,6,1)|FillRect (0,15,6,1)|FillRect (0,0,0,0)|FillRect (5,6,1,9)"},
    };
    for (const Case& c : cases)
    {
        RecordingImage dest(100, 100);
        Graphics g(&dest);
        g.Translate(5, 5);
        g.SetColor(Color(10, 20, 30, c.alpha));
        if (c.outline)
        {
            g.DrawRect(c.rect.mX, c.rect.mY, c.rect.mWidth, c.rect.mHeight);
        }
        else
        {
            g.FillRect(c.rect);
        }
        // The table leaves out the shared ending to stay readable. An empty entry never enters the
        // loop, so it demands that there were no calls at all.
        std::string expected;
        size_t from = 0;
        // Every expected call carries the colour and the mode.
        while (from < c.calls.size())
        {
            size_t to = c.calls.find('|', from);
            if (to == std::string::npos)
            {
                to = c.calls.size();
            }
            expected += (from == 0 ? "" : "|") + c.calls.substr(from, to - from) + " " +
                        RecordingImage::Str(Color(10, 20, 30, c.alpha)) + " 0";
            // Steps over the separator; after the last call this passes the end of the text and
            // finishes the loop.
            from = to + 1;
        }
        EXPECT_EQ(Join(dest.mCalls), expected) << c.name;
    }
}

TEST(GraphicsTest, ImageDrawsClipAndOffsetTheSource)
{
    // What the clip cuts from the left or top is added to the source position. At (-5, -2) the
    // image lands on (-2, 2), which is 5 columns and 2 rows before the clip's corner (3, 4), so
    // the source starts at (5, 2) and shrinks to 15 x 8. A part that reaches outside the source
    // image is not trimmed: nothing of it is drawn.
    struct Case
    {
        const char* name;
        bool part;
        int x;
        int y;
        Rect src;
        std::string blit; // empty: nothing drawn
    };
    // 20 x 10 source; translation (3, 4); clip (3, 4, 50, 30).
    const Case cases[] = {
        {"whole image", false, 0, 0, Rect(), "3,4 (0,0,20,10)"},
        {"cut at top-left", false, -5, -2, Rect(), "3,4 (5,2,15,8)"},
        {"cut at the right", false, 45, 0, Rect(), "48,4 (0,0,5,10)"},
        {"clipped away", false, 50, 0, Rect(), ""},
        {"part", true, 0, 0, Rect(5, 5, 10, 5), "3,4 (5,5,10,5)"},
        {"part cut at top-left", true, -2, -1, Rect(5, 5, 10, 5), "3,4 (7,6,8,4)"},
        {"part up to the edges", true, 0, 0, Rect(10, 5, 10, 5), "3,4 (10,5,10,5)"},
        {"part one wider than the image", true, 0, 0, Rect(11, 0, 10, 10), ""},
        {"part one taller than the image", true, 0, 0, Rect(0, 1, 20, 10), ""},
        {"part left of the image", true, 0, 0, Rect(-1, 0, 5, 5), ""},
        {"part above the image", true, 0, 0, Rect(0, -3, 5, 5), ""},
        {"part of negative size", true, 0, 0, Rect(2, 2, -1, 3), ""},
    };
    for (const Case& c : cases)
    {
        RecordingImage dest(200, 200);
        RecordingImage source(20, 10);
        Graphics g(&dest);
        g.Translate(3, 4);
        g.ClipRect(0, 0, 50, 30);
        // This colour must not show up in the results: with colorizing off, images are drawn with
        // plain white, FFFFFFFF.
        g.SetColor(Color(50, 60, 70, 80));
        if (c.part)
        {
            g.DrawImagePart(&source, c.x, c.y, c.src);
        }
        else
        {
            g.DrawImage(&source, c.x, c.y);
        }
        const std::string expected = c.blit.empty() ? "" : "Blit 20x10 " + c.blit + " FFFFFFFF 0";
        EXPECT_EQ(Join(dest.mCalls), expected) << c.name;
    }
}

TEST(GraphicsTest, FloatDrawsPassTranslationClipColourAndFlags)
{
    RecordingImage dest(200, 100);
    RecordingImage source(20, 10);
    Graphics g(&dest);
    // Fractions that binary floats hold exactly, so the sums expected below can be compared as
    // text without rounding noise.
    g.mTransX = 2.5f;
    g.mTransY = -1.25f;
    // The top edge truncates from -1.25 to -1, so one of the 40 rows lies above the image and 39
    // remain.
    g.ClipRect(0, 0, 50, 40); // (2, 0, 50, 39)
    g.SetColor(Color(10, 20, 30, 128));
    // With colorizing on, the current colour reaches the blit: alpha 128 and 10, 20, 30 read
    // 800A141E.
    g.SetColorizeImages(true);
    g.SetDrawMode(DrawMode::Additive);
    g.SetFastStretch(true);
    g.SetLinearBlend(true);
    const Rect src(1, 2, 8, 6);
    const Rect rotatedPart(2, 2, 4, 4);
    // Float draws keep the fraction: 1.25 + 2.5 = 3.75 and 2 - 1.25 = 0.75.
    g.DrawImagePartF(&source, 1.25f, 2.0f, src);
    // Stretching goes back to whole pixels even so: -2 + 2.5 = 0.5 becomes 0 and 3 - 1.25 = 1.75
    // becomes 1.
    g.DrawImageStretched(&source, Rect(-2, 3, 40, 20), src);
    g.DrawImageRotated(&source, 1, 2, 0.5, 3, 4);
    // The optional part replaces the whole image as the source; the call above leaves it out and
    // gets (0,0,20,10). The rotation centre is passed on without the translation.
    g.DrawImageRotatedF(&source, 0.5f, 0.25f, -1.0, 1.5f, 2.5f, &rotatedPart);
    g.DrawImageWithMatrix(&source, Matrix3(true), src, 0.0f, 0.0f);
    // Only these three flags are cleared. The draw mode stays additive, so the last two calls turn
    // white, smooth and nearest but still end their colour with mode 1.
    g.SetColorizeImages(false);
    g.SetFastStretch(false);
    g.SetLinearBlend(false);
    g.DrawImageStretched(&source, Rect(0, 0, 4, 4), src);
    g.DrawImageWithMatrix(&source, Matrix3(true), src, 0.0f, 0.0f);

    const std::vector<std::string> expected = {
        "BlitF 20x10 3.75,0.75 (1,2,8,6) (2,0,50,39) 800A141E 1",
        "BlitStretched 20x10 (0,1,40,20) (1,2,8,6) (2,0,50,39) 800A141E 1 fast",
        "BlitRotated 20x10 3.5,0.75 (0,0,20,10) (2,0,50,39) 800A141E 1 0.5 3,4",
        "BlitRotated 20x10 3,-1 (2,2,4,4) (2,0,50,39) 800A141E 1 -1 1.5,2.5",
        "BlitWithMatrix 20x10 2.5,-1.25 [1,0,0,0,1,0] (2,0,50,39) 800A141E 1 (1,2,8,6) linear",
        "BlitStretched 20x10 (2,-1,4,4) (1,2,8,6) (2,0,50,39) FFFFFFFF 1 smooth",
        "BlitWithMatrix 20x10 2.5,-1.25 [1,0,0,0,1,0] (2,0,50,39) FFFFFFFF 1 (1,2,8,6) nearest",
    };
    EXPECT_EQ(dest.mCalls, expected);
}

TEST(GraphicsTest, TransformedDrawsPickTheBlitByTransform)
{
    // Each setup stands for the kind of blit that should be picked, from the cheap plain copy up
    // to the full matrix.
    enum Setup
    {
        Plain,
        Shifted,
        Rotated,
        Scaled,
        Complex
    };
    // The corner is the centre less half the size plus 0.5: 100 - 10 + 0.5 = 90.5, which float
    // mode keeps and integer mode truncates to 90. Scaling grows the box around the same centre:
    // 20 x 2 = 40 wide starts at 80, and 10 x 0.5 = 5 tall starts at 47.5, hence 47.
    struct Case
    {
        const char* name;
        Setup setup;
        bool floatMode;
        float x;
        std::string call; // the call, before the clip and colour
    };
    // A 20 x 10 source centred on (x, 50): half sizes 10 and 5.
    const Case cases[] = {
        {"plain", Plain, false, 100.0f, "Blit 20x10 90,45 (0,0,20,10)"},
        {"plain float", Plain, true, 100.0f, "BlitF 20x10 90.5,45.5 (0,0,20,10) (0,0,400,300)"},
        {"plain near zero truncates", Plain, false, 9.0f, "Blit 20x10 0,45 (0,0,20,10)"}, // -0.5 -> 0
        {"shifted", Shifted, false, 100.0f, "Blit 20x10 91,42 (0,0,20,10)"},
        {"rotated", Rotated, false, 100.0f, "BlitRotated 20x10 90,45 (0,0,20,10) (0,0,400,300)"},
        {"rotated float", Rotated, true, 100.0f, "BlitRotated 20x10 90.5,45.5 (0,0,20,10) (0,0,400,300)"},
        {"scaled", Scaled, false, 100.0f, "BlitStretched 20x10 (80,47,40,5) (0,0,20,10) (0,0,400,300)"},
        {"scaled float", Scaled, true, 100.0f, "BlitStretched 20x10 (80,47,40,5) (0,0,20,10) (0,0,400,300)"},
        {"complex", Complex, false, 100.0f, "BlitWithMatrix 20x10 100,50 [-1,0,0,0,1,0] (0,0,400,300)"},
        {"complex float", Complex, true, 100.0f, "BlitWithMatrix 20x10 100,50 [-1,0,0,0,1,0] (0,0,400,300)"},
    };
    for (const Case& c : cases)
    {
        Transform t;
        switch (c.setup)
        {
        case Plain:
            break;
        case Shifted:
            // Moves by whole and broken amounts stay a plain blit: 90.5 + 1.25 = 91.75 becomes 91,
            // and 45.5 - 3 = 42.5 becomes 42.
            t.mPreTransX = 1.25f;
            t.mPostTransY = -3.0f;
            break;
        case Rotated:
            t.Rotate(0.5f);
            break;
        case Scaled:
            t.Scale(2.0f, 0.5f);
            break;
        case Complex:
            // A negative scale mirrors the image, which a stretched rectangle is not used for;
            // this goes to the matrix blit, placed by its centre instead of its corner.
            t.Scale(-1.0f, 1.0f);
            break;
        }
        RecordingImage dest(400, 300);
        RecordingImage source(20, 10);
        Graphics g(&dest);
        if (c.floatMode)
        {
            g.DrawImageTransformedF(&source, t, Rect(0, 0, 20, 10), c.x, 50.0f);
        }
        else
        {
            g.DrawImageTransformed(&source, t, Rect(0, 0, 20, 10), c.x, 50.0f);
        }
        ASSERT_EQ(dest.mCalls.size(), 1u) << c.name;
        // Compares only the opening of the recorded line, because the table drops the ending. The
        // draw after the loop checks one line in full.
        EXPECT_EQ(dest.mCalls[0].substr(0, c.call.size()), c.call) << c.name << ": " << dest.mCalls[0];
    }

    RecordingImage dest(400, 300);
    RecordingImage source(20, 10);
    Graphics g(&dest);
    Transform t;
    t.Rotate(0.5f);
    // The rotation centre is half the source size, 10,5, so the image turns about its own middle.
    g.DrawImageTransformed(&source, t, Rect(0, 0, 20, 10), 100.0f, 50.0f);
    EXPECT_EQ(Join(dest.mCalls), "BlitRotated 20x10 90,45 (0,0,20,10) (0,0,400,300) FFFFFFFF 0 0.5 10,5");
}

// Writes each draw as text@x,y, with the colour only when asked, because the wrapping table is
// about positions alone.
std::string FontDraws(const RecordingFont& font, bool withColor)
{
    std::vector<std::string> parts;
    for (const RecordingFont::Draw& d : font.mDraws)
    {
        std::string part = d.text + "@" + std::to_string(d.x) + "," + std::to_string(d.y);
        if (withColor)
        {
            part += ":" + RecordingImage::Str(d.color);
        }
        parts.push_back(part);
    }
    return Join(parts);
}

TEST(GraphicsTest, ColourCodes)
{
    // A code is six hex digits between carets, and a doubled caret prints one. Codes have no width
    // and keep the alpha, so C8 stays in front. Digits that are not hex count as 0: "zz1G0a" reads
    // as 00100A. A code cut short ends the text, whether the string stops or the length does: 9
    // characters of "ab^00FF00^cd" leave out the closing caret, so only "ab" is drawn. Centring
    // uses the width without codes: (100 - 40) / 2 + 5 = 35.
    struct Case
    {
        const char* text;
        bool codes;
        int justification;
        bool draw;
        int start;
        int length;
        std::string drawn; // text@x,y:colour; the starting colour is C8010203
        int width;
        uint32_t colorAfter;
    };
    // Advance 10 per character, drawn at (5, 30) in a width of 100.
    const Case cases[] = {
        {"ab^FF0000^cd", true, Justify_Left, true, 0, -1, "ab@5,30:C8010203|cd@25,30:C8FF0000", 40,
         0xC8FF0000},
        {"a^^b", true, Justify_Left, true, 0, -1, "a^b@5,30:C8010203", 30, 0xC8010203},
        {"xyz^^", true, Justify_Left, true, 0, -1, "xyz^@5,30:C8010203", 40, 0xC8010203},
        {"ab^FF00", true, Justify_Left, true, 0, -1, "ab@5,30:C8010203", 20, 0xC8010203},
        {"^ff8000^go", true, Justify_Left, true, 0, -1, "@5,30:C8010203|go@5,30:C8FF8000", 20, 0xC8FF8000},
        {"^zz1G0a^!", true, Justify_Left, true, 0, -1, "@5,30:C8010203|!@5,30:C800100A", 10, 0xC800100A},
        {"a^FF0000^b", false, Justify_Left, true, 0, -1, "a^FF0000^b@5,30:C8010203", 100, 0xC8010203},
        {"ab^FF0000^cd", true, Justify_Left, false, 0, -1, "", 40, 0xC8010203},
        {"hello^00FF00^world", true, Justify_Left, true, 2, 3, "llo@5,30:C8010203", 30, 0xC8010203},
        {"hello^00FF00^world", true, Justify_Left, true, 3, 100, "lo@5,30:C8010203|world@25,30:C800FF00", 70,
         0xC800FF00},
        {"ab^00FF00^cd", true, Justify_Left, true, 0, 9, "ab@5,30:C8010203", 20, 0xC8010203},
        {"abc", true, Justify_Left, true, -3, -1, "abc@5,30:C8010203", 30, 0xC8010203},
        {"abc", true, Justify_Left, true, 7, 2, "@5,30:C8010203", 0, 0xC8010203},
        {"abcd", true, Justify_Center, true, 0, -1, "abcd@35,30:C8010203", 40, 0xC8010203},
        {"abcd", true, Justify_Right, true, 0, -1, "abcd@65,30:C8010203", 40, 0xC8010203},
        {"abcde", true, Justify_Center, true, 0, -1, "abcde@30,30:C8010203", 50, 0xC8010203},
        {"ab^FF0000^cd", true, Justify_Center, true, 0, -1, "ab@35,30:C8010203|cd@55,30:C8FF0000", 40,
         0xC8FF0000},
    };
    for (const Case& c : cases)
    {
        RecordingImage dest(200, 100);
        RecordingFont font;
        Graphics g(&dest);
        g.SetFont(&font);
        g.SetColor(Color(1, 2, 3, 200));
        // Switched off, the carets are ordinary characters, so "a^FF0000^b" is 10 characters and
        // 100 wide.
        g.mWriteColoredString = c.codes;
        const int width =
            g.WriteColoredString(c.text, 5, 30, 100, c.justification, c.draw, c.start, c.length);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(FontDraws(font, true), c.drawn) << c.text;
        // The last colour stays set after a drawing call, so text written next continues in it; a
        // call that only measures leaves the colour alone.
        EXPECT_EQ(g.GetColor().ToInt(), c.colorAfter) << c.text;
        for (const RecordingFont::Draw& d : font.mDraws)
        {
            EXPECT_EQ(d.clip, Rect(0, 0, 200, 100));
        }
    }
}

TEST(GraphicsTest, WrappedText)
{
    // The first baseline is 100 + 12 - 2 = 110, and three lines take 14 + 2 x 19 = 52. A spacing
    // of -1 means the font's own. Lines break at a space, and the spaces at the break are skipped,
    // though those opening a line after "\n" are kept. A word too long for the width is cut where
    // it stops fitting. At width 0 a line still takes one character, so the wrapping moves forward
    // and ends.
    struct Case
    {
        const char* text;
        int width;
        int spacing;
        int justification;
        std::string drawn; // text@x,baseline
        int height;
        int widest;
    };
    // Advance 10; ascent 12, padding 2, height 16, spacing offset 3: the first
    // baseline is 110, lines are 19 apart, and one line is 10 + 4 high.
    const Case cases[] = {
        {"aaa bbb ccc", 50, -1, Justify_Left, "aaa@7,110|bbb@7,129|ccc@7,148", 52, 30},
        {"aaa bbb", 50, 5, Justify_Left, "aaa@7,110|bbb@7,115", 19, 30},
        {"abcdefgh", 50, -1, Justify_Left, "abcde@7,110|fgh@7,129", 33, 50},
        {"xx abcdefgh", 50, -1, Justify_Left, "xx@7,110|abcde@7,129|fgh@7,148", 52, 50},
        {"ab\n  cd", 50, -1, Justify_Left, "ab@7,110|  cd@7,129", 33, 40},
        {"abcd   ef", 50, -1, Justify_Left, "abcd @7,110|ef@7,129", 33, 50},
        {"a^^bcde fg", 50, -1, Justify_Left, "a^bcd@7,110|e fg@7,129", 33, 50},
        {"^FF0000^abcde fg", 50, -1, Justify_Left, "@7,110|abcde@7,110|fg@7,129", 33, 50},
        {"abcd ^12", 50, -1, Justify_Left, "abcd @7,110", 14, 50},
        {"ab^", 50, -1, Justify_Left, "ab@7,110", 14, 20},
        {"aaa bbbb", 50, -1, Justify_Center, "aaa@17,110|bbbb@12,129", 33, 40},
        {"aaa bbbb", 50, -1, Justify_Right, "aaa@27,110|bbbb@17,129", 33, 40},
        {"", 50, -1, Justify_Left, "@7,110", 14, 0},
        // A break that takes the last character still leaves an empty last line.
        {"ab", 0, -1, Justify_Left, "a@7,110|b@7,129|@7,148", 52, 10},
    };
    for (const Case& c : cases)
    {
        RecordingImage dest(200, 300);
        RecordingFont font;
        Graphics g(&dest);
        g.SetFont(&font);
        g.SetColor(Color(1, 2, 3, 200));
        // Starts at a value no line can have, so a call that forgets to fill it in is noticed.
        int widest = -1;
        const int height =
            g.WriteWrapped(Rect(7, 100, c.width, 0), c.text, c.spacing, c.justification, &widest);
        EXPECT_EQ(FontDraws(font, false), c.drawn) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
        EXPECT_EQ(widest, c.widest) << c.text;
        // Unlike a single coloured line, wrapped text puts the starting colour back, even after a
        // code inside it.
        EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 200)) << c.text;

        int measuredWidest = -1;
        // Measuring must agree with drawing in height and widest line, since callers lay out by
        // one and then paint with the other.
        EXPECT_EQ(g.MeasureWrappedHeight(c.width, c.text, c.spacing, &measuredWidest), c.height) << c.text;
        EXPECT_EQ(measuredWidest, widest) << c.text;
    }
}

TEST(GraphicsTest, WrappedColourCarriesAcrossLinesAndMeasuringDrawsNothing)
{
    RecordingImage dest(200, 300);
    RecordingFont font;
    Graphics g(&dest);
    g.SetFont(&font);
    g.SetColor(Color(1, 2, 3, 200));
    g.WriteWrapped(Rect(0, 0, 50, 0), "^FF0000^abcde fg", -1, Justify_Left);
    // The empty piece before the code counts as a draw, so "fg" on the second line is the third.
    // It is red although the code stood on the first line, and has kept the alpha of 200.
    ASSERT_EQ(font.mDraws.size(), 3u);
    EXPECT_EQ(font.mDraws[2].text, "fg");
    EXPECT_EQ(font.mDraws[2].color, Color(255, 0, 0, 200));
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 200));

    font.mDraws.clear();
    // A translation that is not zero shows that the clip stays empty during measuring wherever the
    // origin is.
    g.Translate(10, 10);
    EXPECT_EQ(g.MeasureWrappedHeight(50, "^00FF00^aaa bbb ccc", -1), 52);
    for (const RecordingFont::Draw& d : font.mDraws)
    {
        // Measuring may still go through the font's draw call; the empty clip is what keeps it
        // from showing.
        EXPECT_EQ(d.clip, Rect(0, 0, 0, 0)) << d.text;
    }
    EXPECT_TRUE(dest.mCalls.empty());
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 200));
}

TEST(GraphicsTest, NineSlice)
{
    RecordingImage dest(200, 200);
    RecordingImage source(30, 30);
    Graphics g(&dest);
    // A 30 x 30 source splits into thirds of 10. The 100 x 50 target has 80 x 30 left between its
    // corners, which takes 8 tiles across and 3 down: 4 corners, 16 along top and bottom, 6 at the
    // sides and 24 in the middle, 50 in all.
    g.DrawNineSlice(Rect(0, 0, 100, 50), &source);

    std::map<std::string, int> bySource;
    for (const std::string& call : dest.mCalls)
    {
        // The first bracket in a Blit line is the source rectangle, so it tells which of the nine
        // pieces a call drew.
        const size_t open = call.find('(');
        bySource[call.substr(open, call.find(')') - open + 1)] += 1;
    }
    const std::map<std::string, int> expected = {
        {"(0,0,10,10)", 1},   {"(20,0,10,10)", 1},  {"(0,20,10,10)", 1},
        {"(20,20,10,10)", 1}, {"(10,0,10,10)", 8},  {"(10,20,10,10)", 8},
        {"(0,10,10,10)", 3},  {"(20,10,10,10)", 3}, {"(10,10,10,10)", 24},
    };
    EXPECT_EQ(bySource, expected);
    ASSERT_EQ(dest.mCalls.size(), 50u);
    EXPECT_EQ(dest.mCalls[1], "Blit 30x30 90,0 (20,0,10,10) FFFFFFFF 0");
    EXPECT_EQ(dest.mCalls[3], "Blit 30x30 90,40 (20,20,10,10) FFFFFFFF 0");
    // The eighth and last tile of the top edge, at 10 + 7 x 10 = 80. Its index fits top and bottom
    // tiles taking turns after the four corners: 4 + 2 x 7 = 18.
    EXPECT_EQ(dest.mCalls[18], "Blit 30x30 80,0 (10,0,10,10) FFFFFFFF 0");
    EXPECT_EQ(dest.mCalls.back(), "Blit 30x30 80,30 (10,10,10,10) FFFFFFFF 0");
    // Each piece narrows the clip for itself, so the caller's clip has to be back afterwards.
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 200, 200));

    // The last tile of each run is cut by the piece's own clip.
    RecordingImage cut(200, 200);
    Graphics h(&cut);
    h.Translate(5, 0);
    // The middle is now 75 x 27, no multiple of 10. The eighth tile across keeps 5 columns and the
    // third down keeps 7 rows, while x = 85 includes the translation of 5.
    h.DrawNineSlicePart(Rect(0, 0, 30, 30), Rect(0, 0, 95, 47), &source);
    EXPECT_EQ(cut.mCalls[18], "Blit 30x30 85,0 (10,0,5,10) FFFFFFFF 0");
    EXPECT_EQ(cut.mCalls.back(), "Blit 30x30 85,30 (10,10,5,7) FFFFFFFF 0");

    // Sources with no width or height draw nothing (nothing to tile by).
    for (const Rect& empty : {Rect(0, 0, 0, 30), Rect(0, 0, 30, 0), Rect(0, 0, -3, 30)})
    {
        RecordingImage none(200, 200);
        Graphics n(&none);
        n.DrawNineSlicePart(empty, Rect(0, 0, 100, 50), &source);
        EXPECT_TRUE(none.mCalls.empty()) << RecordingImage::Str(empty);
    }

    // A source one pixel wide has no corners, only a middle.
    RecordingImage thin(200, 200);
    // A third of 1 is 0 in whole numbers, so the corners and sides have no width and the middle
    // column takes the one pixel. Drawn 4 wide, it needs 4 tiles per row.
    RecordingImage line(1, 30);
    Graphics t(&thin);
    t.DrawNineSlice(Rect(0, 0, 4, 30), &line);
    EXPECT_EQ(thin.mCalls.size(), 12u); // 4 top, 4 bottom, 4 centre
    EXPECT_EQ(thin.mCalls.back(), "Blit 1x30 3,10 (0,10,1,10) FFFFFFFF 0");
}

} // namespace
} // namespace Tern
