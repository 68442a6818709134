/*
 * Feeds small text files to the template parser and compares what ends up in the template with
 * numbers worked out by hand. The fixture writes the text into a temporary directory, loads it
 * into one template that it keeps for the whole test, and flattens the settings into a list of
 * floats so that a single comparison covers them together. Because the template is reused, a later
 * load in the same test also shows whether values of an earlier one survive. Id and image stay
 * outside that list and are checked on their own.
 */
#include "engine/particles/znParticleTemplate.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/resource/znResource.h"
#include "tests/engine/resource/TgaFiles.h"
#include "tests/support/TempDir.h"

namespace
{

class znParticleTemplateTest : public ::testing::Test
{
protected:
    // Images sit in the global resource store, so they are released here and do not carry over
    // into the next test.
    ~znParticleTemplateTest() override { gResource.ReleaseImages(); }

    // Overwrites the same file at each call and returns the parser's own verdict, which is true
    // only when a four character id was read.
    bool Load(const std::string& text)
    {
        WriteWholeFile("fx.prt", text);
        return mTemplate.Load("fx.prt");
    }

    // Every setting as numbers, in file order, for whole comparisons.
    static std::vector<float> Settings(const znParticleTemplate& t)
    {
        std::vector<float> all = {float(t.mCountMin), float(t.mCountMax)};
        // RANGES holds pointers to members, so its order fixes the order of the pairs here and
        // must match the rows of the expected table.
        for (const auto range : znParticleTemplate::RANGES)
        {
            all.push_back((t.*range).mMin);
            all.push_back((t.*range).mMax);
        }
        all.insert(all.end(), {float(t.mAlphaHasMid), float(t.mSizeHasMid), float(t.mSrcX), float(t.mSrcY),
                               float(t.mSrcWidth), float(t.mSrcHeight)});
        return all;
    }

    TempDir mDir{TempDir::Enter::Yes};
    znParticleTemplate mTemplate;
};

TEST_F(znParticleTemplateTest, EverySettingIsReadWithDegreesAsRadians)
{
    ASSERT_TRUE(Load("h SPRK\n"
                     "p1 10 12\n"
                     "p2 20 25\n"
                     "px -1 1\n"
                     "py -2 2\n"
                     "v 30 40\n"
                     "an 90 180\n"
                     "rs 0 45\n"
                     "rv -90 90\n"
                     "fx 0.5 1\n"
                     "fy -3 -1\n"
                     "l 1 2\n"
                     "as 0 0.25\n"
                     "am 0.5 0.75\n"
                     "ae 0.125 0\n"
                     "ss 2 3\n"
                     "sm 4 5\n"
                     "se 6 7\n"
                     "u 32 64 16 8\n"));
    EXPECT_EQ(mTemplate.mId, znMakeId('S', 'P', 'R', 'K'));
    // Both p1 and p2 are given, and the p1 counts still make this a burst.
    EXPECT_TRUE(mTemplate.IsBurst());
    EXPECT_EQ(mTemplate.mImage, nullptr);
    // The vectors are compared exactly, so the expected angles have to come from the same float
    // multiplication, as in 90 * r, not from rounded literals.
    const float r = znParticleTemplate::DEGREES_TO_RADIANS;
    const std::vector<float> expected = {
        10,      12,             // p1
        20,      25,             // p2
        -1,      1,              // px
        -2,      2,              // py
        30,      40,             // v
        90 * r,  180 * r,        // an
        0,       45 * r,         // rs
        -90 * r, 90 * r,         // rv
        0.5f,    1,              // fx
        -3,      -1,             // fy
        1,       2,              // l
        0,       0.25f,          // as
        0.5f,    0.75f,          // am
        0.125f,  0,              // ae
        2,       3,              // ss
        4,       5,              // sm
        6,       7,              // se
        1,       1,              // am and sm give the curves a middle
        32,      64,      16, 8, // u
    };
    EXPECT_EQ(Settings(mTemplate), expected);
}

TEST_F(znParticleTemplateTest, AbsentSettingsKeepTheirDefaultsAndCrLfReadsAsLf)
{
    ASSERT_TRUE(Load("h PUFF\r\nv 3 4\r\n"));
    znParticleTemplate expected;
    expected.mSpeed = {3, 4};
    EXPECT_EQ(Settings(mTemplate), Settings(expected));
    EXPECT_EQ(mTemplate.mId, znMakeId('P', 'U', 'F', 'F'));
    EXPECT_FALSE(mTemplate.IsBurst());
    // Comparing with a fresh template cannot notice a changed default, so two defaults are pinned
    // by value.
    EXPECT_EQ(mTemplate.mAlphaStart.mMin, 1.0f);
    EXPECT_EQ(mTemplate.mSrcWidth, 32);
}

TEST_F(znParticleTemplateTest, LinesThatAreNotWholeSettingsChangeNothing)
{
    // In turn: a wrong first character, a key that is not exactly v and a space, too few numbers,
    // numbers that are not finite, and an unknown key. "am 1" must also leave the flag for a
    // middle unset, which Settings includes.
    const char* const lines[] = {
        "#v 1 2",  " v 1 2",  "\tv 1 2", "vv 1 2", "v1 2",    "V 1 2", "v 1",    "v",
        "v nan 2", "v 1 inf", "p1 3",    "p1 x 3", "u 1 2 3", "am 1",  "zz 1 2",
    };
    const znParticleTemplate defaults;
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        // The id line alone makes the load succeed; a bad line after it is skipped and does not
        // fail the file.
        EXPECT_TRUE(Load(std::string("h TEST\n") + line + "\n"));
        EXPECT_EQ(Settings(mTemplate), Settings(defaults));
    }
}

TEST_F(znParticleTemplateTest, TheTailOfAnOverlongLineIsNoSetting)
{
    // The # and 254 x make 255 characters, so a reader taking 255 at a time would meet "v 9 9" as
    // if it began a line. The l line after it shows that reading resumes at the next real line.
    ASSERT_TRUE(Load("h TEST\n#" + std::string(254, 'x') + "v 9 9\nl 2 3\n"));
    EXPECT_EQ(mTemplate.mSpeed.mMax, 0.0f);
    EXPECT_EQ(mTemplate.mLife.mMax, 3.0f);
}

TEST_F(znParticleTemplateTest, NumbersAreClampedIntoTheValueLimit)
{
    // 99999999999 and -5000000000 do not fit a 32 bit int, so they have to be limited before they
    // become one.
    ASSERT_TRUE(Load("h TEST\nv -1e30 1e30\np1 -99999999999 99999999999\nu -5000000000 7 -5 8\n"));
    const float limit = znParticleTemplate::VALUE_LIMIT;
    EXPECT_EQ(mTemplate.mSpeed.mMin, -limit);
    EXPECT_EQ(mTemplate.mSpeed.mMax, limit);
    EXPECT_EQ(mTemplate.mCountMin, -int(limit));
    EXPECT_EQ(mTemplate.mCountMax, int(limit));
    EXPECT_EQ(mTemplate.mSrcX, -int(limit));
    // A source width has zero as its lower bound, so -5 becomes 0, while the source x above may go
    // down to the negative limit.
    EXPECT_EQ(mTemplate.mSrcWidth, 0);
    EXPECT_EQ(mTemplate.mSrcHeight, 8);
}

TEST_F(znParticleTemplateTest, IdsAndImagesNeedFourCharacters)
{
    WriteTgaFile("dot.tga", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    WriteWholeFile("images.rsc", "DOTS dot.tga\n");
    gResource.LoadImageList("images.rsc");
    const znImage* const dots = gResource.GetImage(znMakeId('D', 'O', 'T', 'S'));
    // Were this null, the rows that expect the picture would pass without one.
    ASSERT_NE(dots, nullptr);
    // The rows share one template and their order matters: "h TES" fails for its short id but
    // still sets the picture, and the next row expects null, so each load has to begin from
    // defaults.
    const struct
    {
        const char* text;
        bool loaded;
        const znImage* image;
    } cases[] = {
        {"h TEST\nb DOTS\n", true, dots},    {"h TEST\nb DOTS\nb 0000\n", true, nullptr},
        {"h TEST\nb NONE\n", true, nullptr}, {"h TEST\nb DOT\n", true, nullptr},
        {"h TES\nb DOTS\n", false, dots},    {"h\n", false, nullptr},
        {"v 1 2\n", false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Load(c.text), c.loaded);
        EXPECT_EQ(mTemplate.mId != 0, c.loaded);
        EXPECT_EQ(mTemplate.mImage, c.image);
    }
}

TEST_F(znParticleTemplateTest, AMissingFileLeavesAFreeDefaultTemplate)
{
    // Filled first, so that the failed loads below have something to clear.
    ASSERT_TRUE(Load("h TEST\nv 1 2\n"));
    EXPECT_FALSE(mTemplate.Load("missing.prt"));
    EXPECT_FALSE(mTemplate.Load(nullptr));
    EXPECT_EQ(mTemplate.mId, 0u);
    EXPECT_EQ(Settings(mTemplate), Settings(znParticleTemplate()));
}

} // namespace
