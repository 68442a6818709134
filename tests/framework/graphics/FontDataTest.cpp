/*
 * Feeds small font descriptors and a file of widths to Tern::FontData, then checks the layers,
 * character maps and error reports that come out. Loaded writes its text to font.txt in a
 * temporary folder and loads it during construction, so a test body starts with the outcome and
 * looks at data and app. A command that stops the descriptor shows as a message in the app's list
 * and as mInitialized left false. The last test takes the other way in, building a font from an
 * image and the widths of its characters.
 */
#include "framework/graphics/FontData.h"

#include <gtest/gtest.h>
#include <string>

#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/graphics/FontDescriptorFixture.h"

namespace
{

// A loaded descriptor; the application keeps what it reported.
struct Loaded
{
    FontErrorApp app;
    Tern::FontData data;

    Loaded(const FontDescriptorFolder& folder, const std::string& text)
    {
        // Expected to be true even when a command in the text is bad, so the return value cannot
        // tell a broken font from a good one; tests read mInitialized and the reports instead.
        EXPECT_TRUE(data.LoadDescriptor(&app, folder.Write(text)));
    }

    // What the first report said after its header, without the command.
    std::string FirstError() const
    {
        // Without a report the result is empty, so comparing with "" asserts that nothing was
        // reported.
        if (app.mFatalErrors.empty())
        {
            return "";
        }
        const std::string& text = app.mFatalErrors[0];
        // The header ends with a carriage return and line feed; adding 2 steps over that pair. The
        // message then runs up to " on Line ", which leaves "Unknown Command" for a bad command
        // name.
        const size_t start = text.find("\r\n") + 2;
        return text.substr(start, text.find(" on Line ") - start);
    }
};

// Gives the cases a layer that exists and has a picture. Without it the rectangle cases would stop
// at "Undefined Layer" or "Layer image not set" before their bounds were looked at.
const char kMain[] = "CreateLayer Main; LayerSetImage Main 'white.tga';\n";

TEST(FontDataCommands, FailingCommandsReportAndStopTheDescriptor)
{
    // The rectangles are x, y, width, height against the 5 x 4 picture: (1 0 5 4) ends at column 6
    // and (0 1 5 4) at row 5, one too far each. (3 0 -2 4) ends inside, so a negative size has to
    // be refused by itself, and 2147483647 + 2 does not fit a 32-bit int, so a plain sum could
    // wrap and pass.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"Bogus", "Unknown Command"},
        {"CreateLayer", "Invalid Number of Parameters"},
        {"CreateLayer a b", "Invalid Number of Parameters"},
        {"Define Big 9; LayerSetAscent Main Big", "Invalid Paramater Type"},
        {"LayerSetAscent Nope 1", "Undefined Layer"},
        {"LayerSetAscent (Main) 1", "Invalid Paramater Type"},
        {"Define 5 (1)", "Invalid Paramater Type"},
        {"Define 'a' 1", "Invalid Paramater Type"},
        {"Define a (b)", "Unable to Dereference \"b\""},
        {"LayerSetDrawMode Main 2", "Invalid Paramater Type"},
        {"LayerSetDrawMode Main -1", "Invalid Paramater Type"},
        {"LayerSetColorMult Main (1 0.5 0)", "Invalid Paramater Type"},
        {"LayerSetOffset Main (1 x)", "Unable to Dereference \"x\""},
        {"SetCharMap ('a' 'b') ('c')", "List Size Mismatch"},
        {"SetCharMap ('ab') ('c')", "Invalid Paramater Type"},
        {"CreateLayer Bare; LayerSetImageMap Bare ('A') ((0 0 1 1))", "Layer image not set"},
        {"LayerSetImageMap Main ('A') ((1 0 5 4))", "Image rectangle out of bounds"},
        {"LayerSetImageMap Main ('A') ((0 1 5 4))", "Image rectangle out of bounds"},
        {"LayerSetImageMap Main ('A') ((-1 0 1 1))", "Image rectangle out of bounds"},
        {"LayerSetImageMap Main ('A') ((3 0 -2 4))", "Image rectangle out of bounds"},
        {"LayerSetImageMap Main ('A') ((0 3 1 -1))", "Image rectangle out of bounds"},
        {"LayerSetImageMap Main ('A') ((2147483647 0 2 4))", "Image rectangle out of bounds"},
        {"LayerSetImageMap Main ('A') ((0 0 1))", "Invalid Paramater Type"},
        {"LayerSetImage Main 'missing.tga'", "Failed to Load Image"},
        {"LayerSetKerningPairs Main ('AB' 'C') (1 2)", "Invalid Paramater Type"},
        {"X (a", "Unterminated List"},
    };
    FontDescriptorFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The bad command stands between good ones; a missing AFTER layer then proves that nothing
        // behind it ran. Layer names are looked up in upper case.
        Loaded loaded(folder, std::string(kMain) + c.text + ";\nCreateLayer After;");
        EXPECT_FALSE(loaded.data.mInitialized);
        EXPECT_EQ(c.error, loaded.FirstError());
        EXPECT_EQ(0u, loaded.data.mFontLayerMap.count("AFTER"));
    }
}

TEST(FontDataCommands, AReportNamesTheDescriptorTheLineAndTheCommand)
{
    FontDescriptorFolder folder;
    Loaded loaded(folder, "CreateLayer Main;\n\n  Bogus 1\n 2;");
    ASSERT_EQ(1u, loaded.app.mFatalErrors.size());
    EXPECT_EQ("Font Descriptor Error in " + folder.mDir.File("font.txt") +
                  "\r\nUnknown Command on Line 3:\r\n\r\nBogus 1\n2",
              loaded.app.mFatalErrors[0]);
    EXPECT_FALSE(loaded.data.LoadDescriptor(&loaded.app, folder.mDir.File("font.txt")) &&
                 loaded.data.mInitialized);
}

TEST(FontDataCommands, ATakenLayerNameIsReportedAndTheFileGoesOn)
{
    FontDescriptorFolder folder;
    // Command and layer names ignore case, so "main" collides with "Main". That collision is
    // reported without stopping the file: the quoted layer after it is still created, and its
    // quotes stay part of the key.
    Loaded loaded(folder, "createlayer Main; LayerSetAscent MAIN 10; CreateLayer main; CreateLayer 'Q';"
                          "LayerSetAscent 'Q' 3");
    EXPECT_TRUE(loaded.data.mInitialized);
    EXPECT_EQ("Layer Already Exists", loaded.FirstError());
    ASSERT_EQ(1u, loaded.data.mFontLayerMap.count("MAIN"));
    EXPECT_EQ(10, loaded.data.mFontLayerMap["MAIN"]->mAscent);
    EXPECT_EQ(3, loaded.data.mFontLayerMap["'Q'"]->mAscent);
    // Data that is already initialized refuses a second descriptor.
    EXPECT_FALSE(loaded.data.LoadDescriptor(&loaded.app, folder.mDir.File("font.txt")));
}

TEST(FontDataCommands, LayerSettingsLandWhereTheDescriptorPutsThem)
{
    FontDescriptorFolder folder;
    // Order matters here: Main needs its picture before its rectangles, Pairs, W and Tags are
    // defined before they are used, and Copy comes last so that it inherits the settings made
    // before it.
    Loaded loaded(folder, std::string(kMain) +
                              "CreateHorzSpanRectList Row (0 10 99 20) (5 6 7);\n"
                              "LayerSetColorMult Main (1 0.5 0 1); LayerSetColorAdd Main (0 0 2 -1);\n"
                              "Define Pairs ('AB' '\xE9\xFF'); LayerSetKerningPairs Main Pairs (200 -3);\n"
                              "Define W 6; LayerSetCharWidths Main ('\xE9' 'B') (W 2);\n"
                              "SetCharMap ('\xFF') ('\xE9');\n"
                              "LayerSetCharOffsets Main ('A' 'B') ((1 -2) (0 3));\n"
                              "LayerSetImageMap Main ('A' 'B') ((0 0 3 4) (3 0 2 4));\n"
                              "LayerSetCharOrders Main ('A') (5); LayerPointRange Main 8 -1;\n"
                              "Define Tags ('big' 'Heavy'); LayerRequireTags Main Tags;\n"
                              "SetDefaultPointSize 0x10; LayerSetDrawMode Main 1;\n"
                              "CreateLayerFrom Copy Main; LayerSetImage Copy './white.tga'");
    EXPECT_TRUE(loaded.data.mInitialized);
    EXPECT_EQ("", loaded.FirstError());
    Tern::FontData& data = loaded.data;
    const Tern::FontLayer& layer = *data.mFontLayerMap["MAIN"];
    const Tern::FontLayer& copy = *data.mFontLayerMap["COPY"];
    // Fractions are scaled by 255 and truncated: 0.5 gives 127.5 and so 127.
    EXPECT_EQ(Tern::Color(255, 127, 0, 255), layer.mColorMult);
    // Nothing is clamped to 0..255: 2 becomes 510 and -1 becomes -255.
    EXPECT_EQ(Tern::Color(0, 0, 510, -255), layer.mColorAdd);
    // Each x is the sum of the widths before it: 0, then 5, then 5 + 6 = 11. The 99 given as the
    // row's width does not show in the result.
    EXPECT_EQ("((0, 10, 5, 20), (5, 10, 6, 20), (11, 10, 7, 20))",
              Tern::DescParser::ElementToText(data.FindDefine("row")));
    // Kerning is held in a signed byte, so 200 wraps to 200 - 256 = -56.
    EXPECT_EQ(-56, layer.mCharData['A'].mKerningOffsets['B']);
    // Characters above 127 must index the tables as unsigned values; a signed char would give a
    // negative index.
    EXPECT_EQ(-3, layer.mCharData[0xE9].mKerningOffsets[0xFF]);
    EXPECT_EQ(6, layer.mCharData[0xE9].mWidth);
    EXPECT_EQ(2, layer.mCharData['B'].mWidth);
    EXPECT_EQ(0xE9, data.mCharMap[0xFF]);
    EXPECT_EQ(Tern::Rect(3, 0, 2, 4), layer.mCharData['B'].mImageRect);
    EXPECT_EQ(7, layer.mHeight); // 'B' is 4 tall and 3 down
    EXPECT_EQ(1, layer.mCharData['A'].mOffsetX);
    EXPECT_EQ(5, layer.mCharData['A'].mOrder);
    EXPECT_EQ(8, layer.mMinPointSize);
    EXPECT_EQ((std::vector<std::string>{"BIG", "HEAVY"}), layer.mRequiredTags);
    EXPECT_EQ(16, data.mDefaultPointSize);
    EXPECT_EQ(1, copy.mDrawMode);
    EXPECT_EQ(layer.mCharData['B'].mImageRect, copy.mCharData['B'].mImageRect);
    // The same file by another path is loaded once.
    EXPECT_EQ(layer.mImage, copy.mImage);
    EXPECT_EQ(1u, data.mImageMap.size());
    EXPECT_EQ(2u, data.mFontLayerList.size());
}

TEST(FontDataFromImage, WidthsLieSideBySideAndMissingCasesMapToTheOther)
{
    FontDescriptorFolder folder;
    Tern::MemoryImage image(nullptr);
    // The height of 6 becomes the layer's height. The widths below add up to 2 + 4 + 1 = 7 and so
    // fit in the 9 columns.
    image.CreateBlank(9, 6);
    Tern::FontData data;
    EXPECT_FALSE(data.LoadFromImage(&image, folder.mDir.File("none.txt")));
    EXPECT_FALSE(data.mInitialized);

    Tern::FontData loaded;
    // The first two numbers are the width of a space and the ascent; pairs of character and width
    // follow. Each character starts where the one before it ended, at 0, 2 and 6.
    EXPECT_TRUE(loaded.LoadFromImage(&image, folder.Write("3 5\nA 2 b 4\n\xE9 1 c x 7", "widths.txt")));
    EXPECT_TRUE(loaded.mInitialized);
    const Tern::FontLayer& layer = loaded.mFontLayerList.front();
    EXPECT_EQ(3, layer.mCharData[' '].mWidth);
    EXPECT_EQ(5, layer.mAscent);
    EXPECT_EQ(6, layer.mHeight);
    EXPECT_EQ(Tern::Rect(0, 0, 2, 6), layer.mCharData['A'].mImageRect);
    EXPECT_EQ(Tern::Rect(2, 0, 4, 6), layer.mCharData['b'].mImageRect);
    EXPECT_EQ(Tern::Rect(6, 0, 1, 6), layer.mCharData[0xE9].mImageRect);
    EXPECT_EQ(0, layer.mCharData['c'].mWidth); // "c x" ends the pairs
    // Only 'A' and 'b' have widths, so their other cases borrow them, while 'c' has neither case
    // to borrow and maps to itself.
    EXPECT_EQ('A', loaded.mCharMap['a']);
    EXPECT_EQ('b', loaded.mCharMap['B']);
    EXPECT_EQ('c', loaded.mCharMap['c']);
    // The layer points at the caller's image, which must outlive the font; it is not entered in
    // the image map.
    EXPECT_EQ(&image, layer.mImage);
    EXPECT_TRUE(loaded.mImageMap.empty());
}

} // namespace
