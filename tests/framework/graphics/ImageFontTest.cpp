/*
 * Checks how an image font picks, scales, measures and draws its layers, mostly by comparing
 * widths and single canvas pixels with values worked out by hand. Load turns descriptor text into
 * a font, and Render draws with it on a Canvas and returns the width the font reports. What
 * depends on point size, scale and tags sits in the active layer list, so tests measure a string
 * or call EnsureActiveLayers before reading it. Copies share one reference-counted data object but
 * own their scaled images.
 */
#include "framework/graphics/ImageFont.h"

#include <gtest/gtest.h>
#include <list>
#include <memory>
#include <string>

#include "framework/graphics/BasicImageServices.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/graphics/FontDescriptorFixture.h"
#include "tests/framework/graphics/ImageTestUtil.h"

namespace
{

const uint32_t kGrey = 0xFF808080u;
const uint32_t kRedOnWhite = 0xFFFD0000u;
const uint32_t kShadow = 0xFF404040u;

// A stretched glyph need not stay pure white inside.
bool IsRedFace(uint32_t pixel)
{
    // Demands full alpha with no green or blue, but leaves red some room: 0xFD passes and 0xEF
    // fails.
    return (pixel & 0xFF00FFFFu) == 0xFF000000u && ((pixel >> 16) & 0xFF) >= 0xF0;
}

// The Graphics takes its clip from the image's size when it is made.
Tern::MemoryImage* Filled(Tern::MemoryImage& image, int width, int height)
{
    Tern::FillImage(image, width, height, kGrey);
    return &image;
}

// An opaque grey canvas and a Graphics on it.
class Canvas
{
public:
    // Members are built in this order. The image takes a pointer to the services, and Filled needs
    // a constructed image when the initializer of mGraphics runs it.
    Tern::BasicImageServices mServices;
    Tern::MemoryImage mImage;
    Tern::Graphics mGraphics;

    Canvas(int width, int height) : mImage(&mServices), mGraphics(Filled(mImage, width, height)) {}

    uint32_t At(int x, int y) { return Tern::PixelAt(mImage, x, y); }
};

class ImageFontTest : public ::testing::Test
{
protected:
    FontDescriptorFolder mFolder;
    FontErrorApp mApp;

    std::unique_ptr<Tern::ImageFont> Load(const std::string& text)
    {
        auto font = std::make_unique<Tern::ImageFont>(&mApp, mFolder.Write(text));
        // The streamed message is evaluated only when the check fails, so mFatalErrors[0] is not
        // read from an empty list.
        EXPECT_TRUE(mApp.mFatalErrors.empty()) << mApp.mFatalErrors[0];
        return font;
    }

    int Render(Tern::ImageFont& font, Canvas& canvas, const std::string& text, int x, int y,
               std::list<Tern::Rect>* rects = nullptr)
    {
        // Starts at a width no test expects, so a RenderString that leaves it unset shows up even
        // where 0 is the right answer.
        int width = -1;
        font.RenderString(&canvas.mGraphics, x, y, text, Tern::Color(255, 0, 0, 255), Tern::Rect(), rects,
                          &width);
        return width;
    }
};

TEST_F(ImageFontTest, TheShadowLayerLiesUnderTheFaceAcrossTheString)
{
    std::unique_ptr<Tern::ImageFont> font = Load(TwoLayerDescriptor());
    Canvas canvas(10, 8);
    EXPECT_EQ(7, Render(*font, canvas, "AB", 1, 5));
    EXPECT_EQ(7, font->StringWidth("AB"));
    // With the baseline at 5 and an ascent of 4, glyphs start at row 1. A's shadow begins at (2,
    // 2), one pixel right of and below its face, and there the face must win. B starts at 1 + 4 =
    // 5, and only its shadow reaches (7, 5).
    const struct
    {
        int x;
        int y;
        uint32_t pixel;
    } expected[] = {{2, 2, kRedOnWhite}, {5, 1, kRedOnWhite}, {4, 2, kShadow},
                    {7, 5, kShadow},     {1, 5, kGrey},       {8, 3, kGrey}};
    for (const auto& e : expected)
    {
        EXPECT_EQ(e.pixel, canvas.At(e.x, e.y)) << e.x << "," << e.y;
    }
    EXPECT_EQ(4, font->GetAscent());
    EXPECT_EQ(4, font->GetHeight());
    // The Graphics' own colour and colorize switch come back.
    EXPECT_FALSE(canvas.mGraphics.GetColorizeImages());
}

TEST_F(ImageFontTest, APointSizeAboveTheLayersScalesAdvancesAndGlyphImages)
{
    std::unique_ptr<Tern::ImageFont> font = Load(TwoLayerDescriptor("LayerSetPointSize Main 12;\n"));
    // Twice the layer's 12 points gives a scale of 2, so the width 7 becomes 14 and the ascent 4
    // becomes 8.
    font->SetPointSize(24);
    EXPECT_EQ(14, font->StringWidth("AB"));
    ASSERT_EQ(2u, font->mActiveLayerList.size());
    for (const Tern::ActiveFontLayer& active : font->mActiveLayerList)
    {
        ASSERT_NE(nullptr, active.mScaledImage);
        EXPECT_TRUE(active.mOwnsImage);
        EXPECT_EQ(10, active.mScaledImage->mWidth);
        EXPECT_EQ(8, active.mScaledImage->mHeight);
    }
    EXPECT_EQ(8, font->GetAscent());
    Canvas canvas(20, 12);
    EXPECT_EQ(14, Render(*font, canvas, "AB", 0, 8));
    // The doubled A covers x 0 to 5 and y 0 to 7, so this is its bottom right corner. B starts at
    // x = 8 and its face ends at 11.
    EXPECT_TRUE(IsRedFace(canvas.At(5, 7)));  // A's face
    EXPECT_EQ(kShadow, canvas.At(6, 9));      // A's shadow, two pixels down
    EXPECT_TRUE(IsRedFace(canvas.At(11, 0))); // B's face
}

TEST_F(ImageFontTest, OneLayersRenderedWidthIsItsMeasuredWidthAtAnySize)
{
    std::unique_ptr<Tern::ImageFont> font =
        Load("CreateLayer L; LayerSetImage L 'white.tga'; LayerSetPointSize L 12;\n"
             "LayerSetImageMap L ('A' 'B' '\xE9') ((0 0 3 4) (3 0 2 4) (0 0 1 1));\n"
             "LayerSetCharWidths L ('A' 'B' '\xE9') (4 3 9); LayerSetSpacing L 1;\n"
             "LayerSetKerningPairs L ('AB' 'BA' '\xE9\xE9') (-2 3 -1); SetDefaultPointSize 12;");
    // 17, 30 and 7 points over a 12-point layer give fractional scales, where measuring and
    // drawing would drift apart if they rounded advances differently.
    for (int points : {12, 17, 30, 7})
    {
        SCOPED_TRACE(points);
        font->SetPointSize(points);
        for (const std::string text : {"ABBA\xE9\xE9", "A", "\xE9", ""})
        {
            Canvas canvas(4, 4);
            EXPECT_EQ(font->StringWidth(text), Render(*font, canvas, text, 3, 2));
        }
    }
    font->SetPointSize(12);
    // Spacing and kerning count between the two characters only. No spacing follows the last one,
    // so the sum is 6, not 7.
    EXPECT_EQ(4 + 1 - 2 + 3, font->StringWidth("AB"));
    EXPECT_EQ(9, font->CharWidth('\xE9'));
    EXPECT_EQ(9 + 1 - 1, font->CharWidthKerned('\xE9', '\xE9'));
}

TEST_F(ImageFontTest, LayersApplyByPointRangeAndTags)
{
    std::unique_ptr<Tern::ImageFont> font =
        Load("CreateLayer Any; CreateLayer Small; LayerPointRange Small -1 10;\n"
             "CreateLayer Big; LayerPointRange Big 11 -1; CreateLayer Bold; LayerRequireTags Bold ('bold');\n"
             "CreateLayer Plain; LayerExcludeTags Plain ('BOLD' 'italic'); SetDefaultPointSize 10;");
    // A bound of -1 leaves that end open and the other bounds are inclusive: 10 points selects
    // SMALL, 11 selects BIG. Tags match in any case, so "Bold" satisfies 'bold' and also rules out
    // PLAIN through 'BOLD'.
    const struct
    {
        int points;
        const char* tag;
        const char* layers;
    } cases[] = {
        {10, "", "ANY SMALL PLAIN"},
        {11, "", "ANY BIG PLAIN"},
        {10, "Bold", "ANY SMALL BOLD"},
        {12, "italic", "ANY BIG"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.layers);
        // A fresh copy per case keeps tags from piling up. It shares the font data, so its layer
        // pointers can be looked up in the original's map.
        Tern::ImageFont copy(*font);
        copy.SetPointSize(c.points);
        if (c.tag[0] != 0)
        {
            EXPECT_TRUE(copy.AddTag(c.tag));
        }
        copy.EnsureActiveLayers();
        std::string names;
        for (const Tern::ActiveFontLayer& active : copy.mActiveLayerList)
        {
            for (const auto& entry : font->mFontData->mFontLayerMap)
            {
                names +=
                    entry.second == active.mBaseFontLayer ? (names.empty() ? "" : " ") + entry.first : "";
            }
        }
        EXPECT_EQ(c.layers, names);
    }
    EXPECT_EQ(10, font->GetDefaultPointSize());
    EXPECT_TRUE(font->AddTag("BOLD"));
    EXPECT_FALSE(font->AddTag("bold"));
    EXPECT_TRUE(font->HasTag("Bold"));
    EXPECT_TRUE(font->RemoveTag("Bold"));
    EXPECT_FALSE(font->RemoveTag("bold"));
    EXPECT_EQ(1u, font->mFontData->mRefCount);
}

TEST_F(ImageFontTest, OrdersBeyondTheBucketsClampAndStillLayerAcrossTheString)
{
    // Over is created first but ordered last: every Under glyph lies below it.
    std::unique_ptr<Tern::ImageFont> font =
        Load("CreateLayer Over; LayerSetImage Over 'white.tga'; LayerSetImageMap Over ('A') ((0 0 3 4));\n"
             "LayerSetCharWidths Over ('A') (2); LayerSetAscent Over 4; LayerSetBaseOrder Over 300;\n"
             "CreateLayerFrom Under Over; LayerSetBaseOrder Under -300; LayerSetOffset Under (1 0);\n"
             "LayerSetColorMult Under (0 0 1 1); LayerSetCharOrders Over ('A') (-100);");
    // Over's two glyphs are 3 wide and 2 apart, so they reach x = 4; Under's are shifted by one
    // and reach x = 5. Only that last column shows Under alone, whatever the character order of
    // -100 on Over.
    Canvas canvas(8, 4);
    Render(*font, canvas, "AA", 0, 4);
    EXPECT_EQ(kRedOnWhite, canvas.At(1, 0));
    EXPECT_EQ(kRedOnWhite, canvas.At(4, 0));
    EXPECT_EQ(0xFF000000u, canvas.At(5, 0)); // red times blue
}

TEST_F(ImageFontTest, ThePoolStopsAStringAtItsSizeAndTheWidthWithIt)
{
    std::unique_ptr<Tern::ImageFont> font = Load(TwoLayerDescriptor());
    Canvas canvas(4, 4);
    std::list<Tern::Rect> rects;
    // Two layers per character use up 4096 entries after 2048 characters, so the other 952 are
    // neither drawn nor counted: 2048 * 4 = 8192.
    EXPECT_EQ(2048 * 4, Render(*font, canvas, std::string(3000, 'A'), 0, 4, &rects));
    EXPECT_EQ(4096u, rects.size());
    EXPECT_EQ(Tern::Rect(1, 1, 3, 4), *std::next(rects.begin()));
}

TEST_F(ImageFontTest, AFailedDescriptorMeasuresAndRendersNothing)
{
    auto font = std::make_unique<Tern::ImageFont>(&mApp, mFolder.Write("CreateLayer A; Bogus;"));
    EXPECT_EQ(1u, mApp.mFatalErrors.size());
    Canvas canvas(4, 4);
    // The list starts with one entry to prove that rendering clears it even when nothing is drawn.
    std::list<Tern::Rect> rects = {Tern::Rect()};
    EXPECT_EQ(0, Render(*font, canvas, "AB", 0, 4, &rects));
    EXPECT_TRUE(rects.empty());
    EXPECT_EQ(0, font->StringWidth("AB"));
    EXPECT_EQ(kGrey, canvas.At(0, 0));
}

TEST_F(ImageFontTest, CopiesShareTheDataAndOwnTheirScaledImages)
{
    std::unique_ptr<Tern::ImageFont> font = Load(TwoLayerDescriptor() + "Define Gap (1 'x');");
    // At scale 2 the layers hold stretched images, and they are built before Duplicate so that the
    // copy has something to duplicate.
    font->SetScale(2.0);
    font->EnsureActiveLayers();
    std::unique_ptr<Tern::Font> copy(font->Duplicate());
    Tern::ImageFont& imageCopy = static_cast<Tern::ImageFont&>(*copy);
    EXPECT_EQ(2, font->mFontData->mRefCount);
    EXPECT_NE(font->mActiveLayerList.front().mScaledImage, imageCopy.mActiveLayerList.front().mScaledImage);
    // The original goes first, so the checks below hold only if the copy keeps the shared data
    // alive.
    font.reset();
    EXPECT_EQ(1, imageCopy.mFontData->mRefCount);
    EXPECT_EQ(14, imageCopy.StringWidth("AB"));
    EXPECT_EQ("(1, x)", imageCopy.GetDefine("gap"));
    EXPECT_EQ("", imageCopy.GetDefine("none"));
    Canvas canvas(16, 12);
    Render(imageCopy, canvas, "A", 0, 8);
    EXPECT_TRUE(IsRedFace(canvas.At(5, 7)));
}

TEST(ImageFontFromImage, ScalesWithTheImagesServicesAndNeverBelowZero)
{
    TempDir dir;
    WriteWholeFile(dir.File("widths.txt"), "3 4 A 2 B -2 C 1");
    Tern::BasicImageServices services;
    Tern::MemoryImage image(&services);
    Tern::FillImage(image, 5, 4, 0xFFFFFFFFu);
    Tern::ImageFont font(&image, dir.File("widths.txt"));
    ASSERT_TRUE(font.mFontData->mInitialized);
    EXPECT_EQ(4, font.GetAscent());
    font.SetScale(2.0);
    font.EnsureActiveLayers();
    const Tern::ActiveFontLayer& active = font.mActiveLayerList.front();
    ASSERT_NE(nullptr, active.mScaledImage);
    // This font is given no app, so the scaled image has to take its services from the source
    // image.
    EXPECT_EQ(&services, static_cast<Tern::MemoryImage*>(active.mScaledImage)->GetServices());
    EXPECT_EQ(6, active.mScaledImage->mWidth);
    // At scale 2, A is 4 wide, B's -2 is held at 0 and C takes 2, which makes the strip 6 wide and
    // lets C start where B does.
    EXPECT_EQ(Tern::Rect(4, 0, 0, 8), active.mScaledCharImageRects['B']);
    EXPECT_EQ(Tern::Rect(4, 0, 2, 8), active.mScaledCharImageRects['C']);
    EXPECT_EQ(4 + 2, font.StringWidth("AC"));
    // Reversed, only the negative width comes out above zero.
    const struct
    {
        // Scale -1 turns the widths 2, -2 and 1 into -2, 2 and -1, and the clamp leaves only B's
        // 2. Height clamps as well, hence the all-zero rect for A.
        double scale;
        int width;
    } reversed[] = {{-1.0, 2}, {0.0, 0}};
    for (const auto& r : reversed)
    {
        font.SetScale(r.scale);
        font.EnsureActiveLayers();
        EXPECT_EQ(r.width, font.mActiveLayerList.front().mScaledImage->mWidth);
        EXPECT_EQ(Tern::Rect(0, 0, 0, 0), font.mActiveLayerList.front().mScaledCharImageRects['A']);
    }
    std::unique_ptr<Tern::Font> copy(font.Duplicate());
    EXPECT_EQ(0, copy->StringWidth("AC"));
}

} // namespace
