/*
 * Writes list files for images, texts and sounds, loads them into a znResource and checks which
 * table slots got filled and what the lookups return. A list line starts with a four-character id,
 * which is packed into one number and serves as the key for GetImage, GetText and GetSoundPool.
 * The loaders fill their tables from the first slot, and mLoaded counts image and sound lines but
 * not texts. The derived fixtures add a pack file or the global audio object, both of which
 * outlive a test and are therefore reset around it.
 */
#include "engine/resource/znResource.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/znAudio.h"
#include "engine/audio/znSoundPool.h"
#include "engine/file/znFile.h"
#include "engine/file/znPackWriter.h"
#include "framework/graphics/DDImage.h"
#include "platform/win32/internal/DebugOutputCapture.h"
#include "tests/engine/resource/TgaFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBytes.h"

namespace
{

const znResourceId kBrik = znMakeId('B', 'R', 'I', 'K');

// Gives each test a fresh folder with one valid picture and an empty resource table, and helpers
// that look into the tables directly where the lookups would hide a difference.
class znResourceTest : public ::testing::Test
{
protected:
    // The picture is two pixels wide, which tells it apart from the one-pixel picture another test
    // writes.
    void SetUp() override { WriteTgaFile("data/pic.tga", 2, 1, {0xFF102030, 0x80FF0000}); }
    // A capture set by a test body refers to that body's local string, so it must be gone once the
    // body has returned.
    void TearDown() override { Platform::SetDebugOutputCapture(nullptr); }

    static std::string Repeat(char c, size_t count) { return std::string(count, c); }

    // The ids of the used entries, in table order.
    std::vector<std::string> TextIds() const
    {
        std::vector<std::string> ids;
        for (const znResource::TextEntry& entry : mResource->mTexts)
        {
            // Id 0 marks an unused slot.
            if (entry.id != 0)
            {
                ids.push_back(IdText(entry.id));
            }
        }
        return ids;
    }

    // Undoes the packing of znMakeId, top byte first: 0x4252494B gives back "BRIK".
    static std::string IdText(znResourceId id)
    {
        return {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
    }

    // Tells a loaded picture from an entry whose file could not be read: such an entry is still
    // found by GetImage, but its mSurface is null.
    bool HasPicture(const char* id) const
    {
        const znImage* const image = mResource->GetImage(znIdFromText(id));
        return image != nullptr && image->mSurface != nullptr;
    }

    TempDir mDir{TempDir::Enter::Yes};
    // Large tables: not on the stack.
    std::unique_ptr<znResource> mResource = std::make_unique<znResource>();
};

TEST_F(znResourceTest, IdsPackTheFirstCharacterIntoTheTopByte)
{
    EXPECT_EQ(kBrik, 0x4252494Bu);
    // Only the first four characters count, so a whole list line can be passed.
    EXPECT_EQ(znIdFromText("BRIK data"), kBrik);
    EXPECT_EQ(znMakeId('\xFF', 'a', 'b', 'c'), 0xFF616263u);
    EXPECT_NE(znMakeId('b', 'r', 'i', 'k'), kBrik);
}

TEST_F(znResourceTest, ImageLinesTakeTheNameUpToItsFirstBlank)
{
    // The BRIK line names "two words.tga"; cut at the blank, that is this file without an
    // extension. Its width of 1 shows below that it was the one opened.
    WriteTgaFile("data/two", 1, 1, {0xFF00FF00});
    WriteWholeFile("data/bitmap.rsc", "# a comment\n"
                                      "\tTABS data\\pic.tga\n"
                                      " SPCE data\\pic.tga\n"
                                      "BRIK data\\two words.tga\r\n"
                                      "GEMS data\\pic.tga\tafter a tab\n"
                                      "\n"
                                      "GONE data\\missing.tga\n");
    ASSERT_TRUE(mResource->LoadImageList("data\\bitmap.rsc"));
    EXPECT_TRUE(HasPicture("BRIK"));
    EXPECT_EQ(mResource->GetImage(kBrik)->mWidth, 1);
    EXPECT_TRUE(HasPicture("GEMS"));
    EXPECT_EQ(mResource->GetImage(znIdFromText("GEMS"))->mWidth, 2);
    ASSERT_NE(mResource->GetImage(znIdFromText("GONE")), nullptr);
    EXPECT_FALSE(HasPicture("GONE"));
    // A line that begins with a tab or a blank makes no entry at all, although the rest of it is
    // well formed.
    EXPECT_EQ(mResource->GetImage(znIdFromText("TABS")), nullptr);
    EXPECT_EQ(mResource->GetImage(znIdFromText("SPCE")), nullptr);
    EXPECT_EQ(mResource->GetImage(znMakeId('b', 'r', 'i', 'k')), nullptr);
    // Unused slots must not be found under id 0.
    EXPECT_EQ(mResource->GetImage(0), nullptr);
    // BRIK, GEMS and GONE count. A missing picture still counts as a line done; the comment, the
    // empty line and the two indented lines do not.
    EXPECT_EQ(mResource->mLoaded, 3);
}

TEST_F(znResourceTest, TextsKeepTheirBlanksAndLoseTheirLineEnds)
{
    WriteWholeFile("texts.rsc", "HELO  hi  there \r\n"
                                "NONE\n"
                                "ONE! x\n"
                                "LAST no line end");
    ASSERT_TRUE(mResource->LoadTextList("texts.rsc"));
    // One separator after the id is dropped and the rest is kept: two blanks before "hi" leave
    // one, and the blank before the line end stays.
    EXPECT_STREQ(mResource->GetText(znIdFromText("HELO")), " hi  there ");
    EXPECT_STREQ(mResource->GetText(znIdFromText("NONE")), "");
    EXPECT_STREQ(mResource->GetText(znIdFromText("ONE!")), "x");
    EXPECT_STREQ(mResource->GetText(znIdFromText("LAST")), "no line end");
    EXPECT_EQ(mResource->GetText(znIdFromText("helo")), nullptr);
    EXPECT_EQ(mResource->mLoaded, 0);
}

// The line buffer keeps a longer line's bytes behind a short line's end.
TEST_F(znResourceTest, ShortLinesNeverReadALongerLinesLeftovers)
{
    // With 18 characters in front, 232 fillers and the line end this makes 251. After "ABCD" and
    // its terminator, offset 5 of a reused buffer would still hold "data\pic.tga", so a reader
    // that skipped the length check would find a picture for ABCD.
    const std::string longLine = "LONG data\\pic.tga " + Repeat('x', 232) + "\n";
    ASSERT_EQ(longLine.size(), 251u);
    WriteWholeFile("bitmap.rsc", longLine + "AB\n" + longLine + "ABCD");
    WriteWholeFile("texts.rsc", longLine + "AB\n" + longLine + "ABCD");
    ASSERT_TRUE(mResource->LoadImageList("bitmap.rsc"));
    ASSERT_TRUE(mResource->LoadTextList("texts.rsc"));

    // Both LONG lines and ABCD count, "AB" is too short for an id. A repeated id is not merged:
    // each line takes a slot of its own.
    EXPECT_EQ(mResource->mLoaded, 3);
    EXPECT_EQ(mResource->GetImage(znMakeId('A', 'B', '\n', 0)), nullptr);
    EXPECT_EQ(mResource->GetImage(znMakeId('A', 'B', 0, 0)), nullptr);
    ASSERT_NE(mResource->GetImage(znIdFromText("ABCD")), nullptr);
    EXPECT_FALSE(HasPicture("ABCD"));
    EXPECT_EQ(TextIds(), (std::vector<std::string>{"LONG", "LONG", "ABCD"}));
    EXPECT_STREQ(mResource->GetText(znIdFromText("ABCD")), "");
}

TEST_F(znResourceTest, TheRestOfAnOverlongLineIsNotALine)
{
    // The head is 18 + 237 = 255 characters, the most that is kept of one line. What follows is
    // shaped like a line of its own, so taking it for one would create an XTRA entry.
    const std::string head = "LONG data\\pic.tga " + Repeat('x', 255 - 18);
    WriteWholeFile("bitmap.rsc", head + "XTRA data\\pic.tga " + Repeat('y', 27) + "\nNEXT data\\pic.tga\n");
    // The tail here is longer than another 255 characters, so skipping a single further piece
    // would not reach the line end.
    WriteWholeFile("texts.rsc", head + "XTRA" + Repeat('y', 300) + "\r\nNEXT next\n");
    ASSERT_TRUE(mResource->LoadImageList("bitmap.rsc"));
    ASSERT_TRUE(mResource->LoadTextList("texts.rsc"));

    EXPECT_TRUE(HasPicture("LONG"));
    EXPECT_EQ(mResource->GetImage(znIdFromText("XTRA")), nullptr);
    EXPECT_TRUE(HasPicture("NEXT"));
    EXPECT_EQ(mResource->mLoaded, 2);
    EXPECT_EQ(TextIds(), (std::vector<std::string>{"LONG", "NEXT"}));
    // The kept text is the head without its id and separator: 255 - 5 = 250 characters.
    EXPECT_EQ(std::string(mResource->GetText(znIdFromText("LONG"))), head.substr(5));
    EXPECT_STREQ(mResource->GetText(znIdFromText("NEXT")), "next");
}

TEST_F(znResourceTest, LinesBeyondATableAreIgnored)
{
    std::string images;
    std::string texts;
    for (int i = 0; i < 300; ++i)
    {
        // Four digits and the terminator.
        char id[5];
        snprintf(id, sizeof(id), "%04d", i);
        // The image list gets 33 lines, one more than its table holds; the text list gets all 300,
        // which is 44 more than 256.
        if (i < 33)
        {
            images += std::string(id) + " data\\pic.tga\n";
        }
        texts += std::string(id) + " text " + id + "\n";
    }
    WriteWholeFile("bitmap.rsc", images);
    WriteWholeFile("texts.rsc", texts);
    std::string logged;
    Platform::SetDebugOutputCapture([&](const char* text) { logged += text; });
    ASSERT_TRUE(mResource->LoadImageList("bitmap.rsc"));
    ASSERT_TRUE(mResource->LoadTextList("texts.rsc"));

    EXPECT_NE(logged.find("bitmap.rsc: lines ignored: 1 (the table holds 32 images)"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("texts.rsc: lines ignored: 44 (the table holds 256 texts)"), std::string::npos)
        << logged;

    // Ignored lines are not counted, so mLoaded stops at the table size. The last ids kept are
    // 0031 and 0255, as counting starts at 0.
    EXPECT_EQ(mResource->mLoaded, znResource::IMAGE_COUNT);
    EXPECT_TRUE(HasPicture("0031"));
    EXPECT_EQ(mResource->GetImage(znIdFromText("0032")), nullptr);
    EXPECT_STREQ(mResource->GetText(znIdFromText("0255")), "text 0255");
    EXPECT_EQ(mResource->GetText(znIdFromText("0256")), nullptr);
}

// Packs stay open for the process: the test leaves an empty one behind.
class znResourcePackTest : public znResourceTest
{
protected:
    // The empty pack is written to the working folder, so this has to happen while the fixture's
    // folder still exists.
    void TearDown() override
    {
        EXPECT_TRUE(OpenPack({}));
        znResourceTest::TearDown();
    }

    // Builds the pack in memory, writes it out and opens it through the global gFile. False means
    // that either the building or the opening failed.
    static bool OpenPack(const std::vector<znPackSource>& sources)
    {
        std::vector<uint8_t> image;
        std::string error;
        if (!znPackBuildImage(sources, image, error))
        {
            return false;
        }
        WriteWholeFile("krv.pak", std::string(image.begin(), image.end()));
        return gFile.OpenPack("krv.pak");
    }

    static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
};

TEST_F(znResourcePackTest, AListInThePackIsReadUpToItsEntrysEnd)
{
    // A loose file under the same name as the pack entry; its LOOS line must not appear, because
    // the pack is asked first.
    WriteWholeFile("data/texts.rsc", "LOOS loose\n");
    // The first entry ends without a line end, and the second gives a reader that ran past it
    // something to pick up: a ZZZZ entry or a longer LAST text.
    ASSERT_TRUE(OpenPack({{"data\\texts.rsc", Bytes("HELO hello\r\nLAST no line end")},
                          {"data\\after.txt", Bytes("ZZZZ leaked\n")}}));
    ASSERT_TRUE(mResource->LoadTextList("data\\texts.rsc"));
    EXPECT_EQ(TextIds(), (std::vector<std::string>{"HELO", "LAST"}));
    EXPECT_STREQ(mResource->GetText(znIdFromText("HELO")), "hello");
    EXPECT_STREQ(mResource->GetText(znIdFromText("LAST")), "no line end");
}

// Loading again does not empty a table first. The one line of the second list replaces slot 0,
// while slots 1 and 2 keep what the first list put there.
TEST_F(znResourceTest, ASecondListOverwritesFromTheFirstSlot)
{
    WriteWholeFile("first.rsc", "AAAA data\\pic.tga\nBBBB data\\pic.tga\nCCCC data\\pic.tga\n");
    WriteWholeFile("second.rsc", "DDDD data\\missing.tga\n");
    WriteWholeFile("first.txt", "AAAA a\nBBBB b\nCCCC c\n");
    WriteWholeFile("second.txt", "DDDD d\n");
    ASSERT_TRUE(mResource->LoadImageList("first.rsc"));
    ASSERT_TRUE(mResource->LoadImageList("second.rsc"));
    ASSERT_TRUE(mResource->LoadTextList("first.txt"));
    ASSERT_TRUE(mResource->LoadTextList("second.txt"));

    EXPECT_EQ(mResource->GetImage(znIdFromText("AAAA")), nullptr);
    EXPECT_EQ(mResource->GetImage(znIdFromText("DDDD")), &mResource->mImages[0].image);
    // DDDD has no picture of its own, and the one AAAA had in this slot must not remain under the
    // new id.
    EXPECT_EQ(mResource->mImages[0].image.mSurface, nullptr);
    EXPECT_TRUE(HasPicture("BBBB"));
    EXPECT_EQ(TextIds(), (std::vector<std::string>{"DDDD", "BBBB", "CCCC"}));
    // The second load must leave the memory behind the first list's remaining texts valid.
    EXPECT_STREQ(mResource->GetText(znIdFromText("CCCC")), "c");
    EXPECT_STREQ(mResource->GetText(znIdFromText("DDDD")), "d");
}

TEST_F(znResourceTest, MissingListsLoadNothing)
{
    // A null name is refused with false, whereas a list file that does not exist counts as success
    // with nothing loaded.
    EXPECT_FALSE(mResource->LoadImageList(nullptr));
    EXPECT_FALSE(mResource->LoadTextList(nullptr));
    EXPECT_TRUE(mResource->LoadImageList("data\\none.rsc"));
    EXPECT_TRUE(mResource->LoadTextList("data\\none.rsc"));
    EXPECT_EQ(mResource->mLoaded, 0);
    EXPECT_EQ(mResource->mTextBlock, nullptr);
    EXPECT_EQ(mResource->GetImage(znIdFromText("AAAA")), nullptr);
}

TEST_F(znResourceTest, ReleaseEmptiesTheTables)
{
    WriteWholeFile("bitmap.rsc", "AAAA data\\pic.tga\n");
    WriteWholeFile("texts.rsc", "AAAA a\n");
    ASSERT_TRUE(mResource->LoadImageList("bitmap.rsc"));
    ASSERT_TRUE(mResource->LoadTextList("texts.rsc"));
    znImage* const image = mResource->GetImage(znIdFromText("AAAA"));
    ASSERT_NE(image, nullptr);

    mResource->ReleaseImages();
    mResource->ReleaseTexts();
    // The pointer leads into the table inside mResource, so it may still be read after the
    // release; only the surface behind it is gone.
    EXPECT_EQ(image->mSurface, nullptr);
    EXPECT_EQ(mResource->GetImage(znIdFromText("AAAA")), nullptr);
    EXPECT_EQ(mResource->GetText(znIdFromText("AAAA")), nullptr);
    EXPECT_EQ(mResource->mTextBlock, nullptr);
}

// The sound list beside an image list, as the game loads both. Without a
// device the pools hold no sounds, but they are made as with one.
class znResourceSoundTest : public znResourceTest
{
protected:
    void SetUp() override
    {
        znResourceTest::SetUp();
        // No file slots left over from other tests.
        gAudio.Term();
        WriteWholeFile("data/beep.wav", WavBytes::Wav16(1, 44100, std::vector<int16_t>(100, 500)));
    }

    // Pools go first, then the audio object, then the base fixture: the reverse of the order they
    // were set up in.
    void TearDown() override
    {
        mResource->ReleaseSounds();
        gAudio.Term();
        znResourceTest::TearDown();
    }

    // Searches the table itself, because GetSoundPool gives null both for an unknown id and for an
    // entry without a pool.
    bool HasSoundEntry(const char* id) const
    {
        for (const znResource::SoundEntry& entry : mResource->mSounds)
        {
            if (entry.id == znIdFromText(id))
            {
                return true;
            }
        }
        return false;
    }

    // Gives -1 when there is no pool, which cannot be confused with a real count.
    int PoolSize(const char* id) const
    {
        const znSoundPool* const pool = mResource->GetSoundPool(znIdFromText(id));
        return pool != nullptr ? pool->mCount : -1;
    }
};

TEST_F(znResourceSoundTest, ImageAndSoundLinesEachCountOneStep)
{
    WriteWholeFile("data/bitmap.rsc", "AAAA data\\pic.tga\nBBBB data\\missing.tga\nCCCC data\\pic.tga\n");
    WriteWholeFile("data/sound.rsc", "MTCH 3 data\\beep.wav\r\nCLIK 1 data\\beep.wav\n");
    ASSERT_TRUE(mResource->LoadImageList("data\\bitmap.rsc"));
    ASSERT_TRUE(mResource->LoadSoundList("data\\sound.rsc"));
    // Three image lines and two sound lines. MTCH asks for three sounds but is one step, and the
    // missing BBBB picture counts as well.
    EXPECT_EQ(mResource->mLoaded, 5);
    EXPECT_EQ(PoolSize("MTCH"), 3);
    EXPECT_EQ(PoolSize("CLIK"), 1);
}

TEST_F(znResourceSoundTest, APoolCountBelowOneOrAMissingFileLeavesTheEntryWithoutAPool)
{
    // Each line spoils one field: a count below one, a missing file, a count that is no number,
    // one too large for a 32-bit int, and no file name.
    WriteWholeFile("sound.rsc", "NONE 0 data\\beep.wav\n"
                                "NEGA -2 data\\beep.wav\n"
                                "GONE 2 data\\missing.wav\n"
                                "JUNK x data\\beep.wav\n"
                                "HUGE 99999999999 data\\beep.wav\n"
                                "SHRT 2\n");
    ASSERT_TRUE(mResource->LoadSoundList("sound.rsc"));
    EXPECT_EQ(mResource->mLoaded, 6);
    for (const char* id : {"NONE", "NEGA", "GONE", "JUNK", "SHRT"})
    {
        EXPECT_EQ(mResource->GetSoundPool(znIdFromText(id)), nullptr) << id;
        EXPECT_TRUE(HasSoundEntry(id)) << id;
    }
    // The oversized count is cut to the largest number of sounds instead of wrapping or failing.
    EXPECT_EQ(PoolSize("HUGE"), znAudio::SOUND_COUNT);
}

TEST_F(znResourceSoundTest, ReleaseAndASecondListDropTheOldPools)
{
    WriteWholeFile("first.rsc", "AAAA 2 data\\beep.wav\nBBBB 1 data\\beep.wav\n");
    WriteWholeFile("second.rsc", "CCCC 1 data\\beep.wav\n");
    ASSERT_TRUE(mResource->LoadSoundList("first.rsc"));
    ASSERT_TRUE(mResource->LoadSoundList("second.rsc"));
    // CCCC took slot 0, so AAAA and its pool are gone, while BBBB in slot 1 still has its pool.
    EXPECT_EQ(mResource->GetSoundPool(znIdFromText("AAAA")), nullptr);
    EXPECT_EQ(PoolSize("BBBB"), 1);
    EXPECT_EQ(PoolSize("CCCC"), 1);
    mResource->ReleaseSounds();
    EXPECT_EQ(mResource->GetSoundPool(znIdFromText("BBBB")), nullptr);
    // The slot forgets its pool, which matters because TearDown releases the sounds once more.
    EXPECT_EQ(mResource->mSounds[0].pool, nullptr);
    EXPECT_FALSE(mResource->LoadSoundList(nullptr));
    EXPECT_TRUE(mResource->LoadSoundList("missing.rsc"));
}

} // namespace
