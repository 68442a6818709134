// F11's screenshots and Shift+F11's image report, written into a folder of
// the test's own.

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/internal/InstalledPresenter.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Window.h"
#include "tests/framework/app/ScreenFixture.h"
#include "tests/framework/graphics/PictureFileReader.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempDir.h"

namespace
{

namespace fs = std::filesystem;

// An application in a working folder of its own, with the in-memory
// presenter for its display.
class ScreenshotTest : public ::testing::Test
{
protected:
    // mFolder is declared first and therefore built first: the working folder is already the
    // test's own when the application starts. Relative names such as "_screenshots" and "_dump"
    // then land there.
    ScreenshotTest() : mFolder(TempDir::Enter::Yes), mApp(std::make_unique<Tern::TernAppBase>()) {}

    // Presses F11, with Shift for the image report.
    void PressF11(bool shift)
    {
        mApp->mWidgetManager->mKeyDown[VK_SHIFT] = shift;
        EXPECT_TRUE(mApp->HandleDebugKey(VK_F11));
        // Releases Shift again, so a later press does not inherit it.
        mApp->mWidgetManager->mKeyDown[VK_SHIFT] = false;
    }

    static std::vector<std::string> FolderNames(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives names in no fixed order; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir mFolder;
    Platform::ScopedDDrawHardware mHardware;
    Platform::ScopedMemoryPresenter mPresenter;
    Platform::ScopedFakeClock mClock;
    std::unique_ptr<Tern::TernAppBase> mApp;
};

// The new number is one above the highest usable number in the folder. Numbers that have no int
// successor are passed over, so they cannot overflow the count.
TEST_F(ScreenshotTest, TheScreenGoesToTheNextNumberedFile)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> present;
        const char* expected;
    };
    // Sorted by name, image10 comes before image3, yet 11 is expected. 2147483647 has no next int
    // and is skipped, leaving 3 + 1. 4294967299 is 2^32 + 3 and the twenty-digit number exceeds 64
    // bits; neither may count. 2147483646 still has a successor.
    const Case cases[] = {
        {"the first", {}, "image1.png"},
        {"after the highest, not the last listed", {"image3.png", "image10.png"}, "image11.png"},
        {"the largest int has no next", {"image3.png", "image2147483647.png"}, "image4.png"},
        {"beyond an int",
         {"image3.png", "image4294967299.png", "image99999999999999999999.png"},
         "image4.png"},
        {"up to the largest int", {"image2147483646.png"}, "image2147483647.png"},
        {"names without a number", {"imagex.png", "image-5.png", "shot9.png"}, "image1.png"},
    };
    Tern::StartScreenTestDisplay(*mApp);
    Tern::DDImage* const screen = mApp->mDDInterface->GetScreenImage();
    ASSERT_NE(screen, nullptr);
    screen->FillRect(Tern::Rect(0, 0, screen->mWidth, screen->mHeight), Tern::Color(0x20, 0x40, 0x60),
                     Tern::DrawMode::Normal);
    // An off-centre rectangle with unequal sides on a plain ground, so a shifted, flipped or
    // transposed picture would not match.
    screen->FillRect(Tern::Rect(10, 20, 30, 40), Tern::Color(0xF0, 0x80, 0x10), Tern::DrawMode::Normal);
    const uint32_t* const bits = screen->GetBits();
    ASSERT_NE(bits, nullptr);
    // Copied before the first key press, so the comparison does not depend on the screen's own
    // memory later.
    const std::vector<uint32_t> expected(bits, bits + screen->GetPixelCount());

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the files of the previous row; a missing folder is no error. The first row
        // therefore also checks that the folder gets made.
        fs::remove_all("_screenshots");
        for (const std::string& name : c.present)
        {
            WriteWholeFile(fs::path("_screenshots") / name, "x");
        }
        mClock.Advance(500);
        // A backlog is planted so that its reset to 0 can be seen.
        mApp->mTimeAccumulator = 7.0;

        PressF11(false);

        const fs::path written = fs::path("_screenshots") / c.expected;
        ASSERT_TRUE(fs::exists(written));
        // One file more than before: nothing was overwritten and nothing extra was left behind.
        EXPECT_EQ(FolderNames("_screenshots").size(), c.present.size() + 1);
        // The time the file took is not caught up.
        EXPECT_EQ(mApp->mTimeAccumulator, 0.0);
        EXPECT_EQ(mApp->mLastAccumulateTime, timeGetTime());
        // The screen does not change between rows, so comparing the pixels once is enough.
        if (&c == &cases[1])
        {
            const Tern::ReadPicture picture = Tern::ReadPNGPicture(written.string());
            EXPECT_EQ(picture.mWidth, mApp->mWidth);
            EXPECT_EQ(picture.mHeight, mApp->mHeight);
            EXPECT_TRUE(picture.mPixels == expected);
        }
    }
}

// The key still counts as handled, which PressF11 checks, but without a display not even the
// folder is made.
TEST_F(ScreenshotTest, WithoutADisplayThereIsNoScreenshot)
{
    PressF11(false);
    EXPECT_FALSE(fs::exists("_screenshots"));
}

TEST_F(ScreenshotTest, TheReportListsTheImagesLargestFirst)
{
    // A leftover from before; the list of names further down shows that a new report clears it
    // away.
    WriteWholeFile(fs::path("_dump") / "old.html", "from an earlier report");
    std::vector<uint32_t> pixels(100 * 100);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        // Spreads the index over the colour bits, so neighbouring pixels differ and a misplaced
        // one shows; the alpha is forced to opaque.
        pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    }
    // Has a size but no pixels, so it counts 0 bytes. It is created before the larger image, so
    // its second place on the page comes from sorting and not from age.
    Tern::MemoryImage empty(mApp.get());
    empty.mWidth = 10;
    empty.mHeight = 10;
    Tern::MemoryImage picture(mApp.get());
    // 100 x 100 pixels of 4 bytes give the 40,000 bytes expected in the row and in the totals.
    picture.SetBits(pixels.data(), 100, 100);

    PressF11(true);

    const std::string page = ReadWholeFile("_dump/imagelist.html");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test of the page's beginning.
    EXPECT_EQ(page.rfind("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>", 0), 0u) << page;
    EXPECT_NE(
        page.find("Total Image Allocation: 40,000 bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>"),
        std::string::npos);
    const size_t first =
        page.find("<TD><A HREF=img0000.png><IMG SRC=thumb0000.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
                  "<TD>100 x 100<BR>40,000 bytes</TD>\n<TD>mBits<BR>40,000</TD>\n"
                  "<TD>&nbsp;</TD>\n");
    // The row names picture files even though none are written for an image without pixels.
    const size_t second =
        page.find("<TD><A HREF=img0001.png><IMG SRC=thumb0001.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
                  "<TD>10 x 10<BR>0 bytes</TD>\n<TD>&nbsp;</TD>\n");
    const size_t totals = page.find("<TD>Totals</TD>\n<TD>40,000 bytes</TD>\n<TD>40,000</TD>\n");
    ASSERT_NE(first, std::string::npos) << page;
    ASSERT_NE(second, std::string::npos) << page;
    ASSERT_NE(totals, std::string::npos) << page;
    EXPECT_LT(first, second);
    EXPECT_LT(second, totals);

    // The picture and its thumbnail; the image without a picture has neither.
    EXPECT_EQ(FolderNames("_dump"),
              (std::vector<std::string>{"imagelist.html", "img0000.png", "thumb0000.jpg"}));
    EXPECT_TRUE(Tern::ReadPNGPicture("_dump/img0000.png").mPixels == pixels);
    // JPEG loses detail, so the size alone is compared, while the PNG above must match pixel for
    // pixel.
    const Tern::ReadPicture thumbnail = Tern::ReadJPEGPicture("_dump/thumb0000.jpg");
    EXPECT_EQ(thumbnail.mWidth, 64);
    EXPECT_EQ(thumbnail.mHeight, 64);
    // Reading the picture for the report changed nothing in the images.
    EXPECT_EQ(empty.mBits, nullptr);
}

// A 16 x 16 picture of two colours, one of them half transparent.
void GiveTwoColours(Tern::MemoryImage& image)
{
    // 256 pixels of 4 bytes are the 1,024 bytes of the plain form. Two colours fit a palette, and
    // the 100 half transparent pixels give the alpha forms something to hold.
    std::vector<uint32_t> pixels(256, 0xFF204080);
    std::fill(pixels.begin(), pixels.begin() + 100, 0x80F0E0D0);
    image.SetBits(pixels.data(), 16, 16);
}

void Palletize(Tern::MemoryImage& image)
{
    // A fatal assertion leaves just this helper; the calling test records the failure and goes on.
    ASSERT_TRUE(image.Palletize());
}

void BuildNativeAlpha(Tern::MemoryImage& image)
{
    ASSERT_NE(image.GetNativeAlpha(image.GetServices()->GetNativeDisplay()), nullptr);
}

void BuildRunLengths(Tern::MemoryImage& image)
{
    ASSERT_NE(image.GetRLAlpha(), nullptr);
    // The additive form is made for a particular display, which the image's own services supply.
    ASSERT_NE(image.GetRLAdditive(image.GetServices()->GetNativeDisplay()), nullptr);
}

void SetFlags(Tern::MemoryImage& image)
{
    image.SetVolatile(true);
    image.SetForcedAlphaFlags(true, true);
}

TEST_F(ScreenshotTest, EachFormOfAPictureCountsInItsColumn)
{
    struct Case
    {
        const char* name;
        void (*prepare)(Tern::MemoryImage& image);
        std::vector<std::string> cells; // in page order, after the picture's
    };
    // Byte counts add up over the forms an image holds: 1,024 of pixels and 1,024 of native alpha
    // make 2,048, and two run-length tables of 256 bring that to 2,560. The palette form replaces
    // the pixels, so its 1,280 stand alone.
    const Case cases[] = {
        {"pixels", nullptr, {"16 x 16<BR>1,024 bytes", "mBits<BR>1,024"}},
        {"palette form", Palletize, {"16 x 16<BR>1,280 bytes", "&nbsp;", "Palletized<BR>1,280"}},
        {"native alpha", BuildNativeAlpha, {"16 x 16<BR>2,048 bytes", "NativeAlpha<BR>1,024"}},
        {"run lengths",
         BuildRunLengths,
         {"16 x 16<BR>2,560 bytes", "NativeAlpha<BR>1,024", "RLAlpha<BR>256", "RLAdditive<BR>256"}},
        {"flags", SetFlags, {"Volatile", "Forced", "HasAlpha", "HasTrans"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tern::MemoryImage image(mApp.get());
        GiveTwoColours(image);
        // Copied before the preparation, because palettising releases mBits.
        const std::vector<uint32_t> pixels(image.mBits, image.mBits + 256);
        if (c.prepare != nullptr)
        {
            c.prepare(image);
        }
        const bool palettised = image.mColorTable != nullptr;

        PressF11(true);

        const std::string page = ReadWholeFile("_dump/imagelist.html");
        // A search begins where the previous cell was found, so the cells must appear in the
        // listed order; columns in between may be left out of the table.
        size_t at = page.find("<TR>");
        for (const std::string& cell : c.cells)
        {
            at = page.find("<TD>" + cell + "</TD>\n", at);
            ASSERT_NE(at, std::string::npos) << cell << "\n" << page;
        }
        // The picture is read from whichever form holds it, and the image
        // keeps its forms.
        EXPECT_TRUE(Tern::ReadPNGPicture("_dump/img0000.png").mPixels == pixels);
        // Palettised images keep the colour table and get no pixel array back; the others keep
        // theirs. Reading for the report must not convert either kind.
        EXPECT_EQ(image.mColorTable != nullptr, palettised);
        EXPECT_EQ(image.mBits == nullptr, palettised);
    }
}

TEST_F(ScreenshotTest, ThePictureOfASurfaceImageIsReadBackWithoutChangingIt)
{
    Tern::StartScreenTestDisplay(*mApp);
    Tern::DDImage image(mApp->mDDInterface);
    std::vector<uint32_t> pixels(8 * 4, 0xFF336699);
    // One pixel of another colour, the sixth in the top row, reveals a wrong offset or row length.
    pixels[5] = 0xFFFF0000;
    image.SetBits(pixels.data(), 8, 4);
    // Must be set before DiscardBits, so that the pixels move to a surface and are not simply
    // lost; the two assertions below confirm that state.
    image.mWantSurface = true;
    image.DiscardBits();
    ASSERT_EQ(image.mBits, nullptr);
    ASSERT_NE(image.mSurface, nullptr);

    PressF11(true);

    const std::string page = ReadWholeFile("_dump/imagelist.html");
    // 8 x 4 pixels of 4 bytes are 128. The cells for mBits and the palette stay empty, since the
    // surface alone holds the picture.
    const size_t row = page.find("<TD>8 x 4<BR>128 bytes</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
                                 "<TD>DDSurface<BR>128</TD>\n");
    ASSERT_NE(row, std::string::npos) << page;
    // The display may have images of its own on the page, so the file number is not assumed but
    // read from the nearest link before the row. The link's opening has 12 characters and a name
    // like img0000.png has 11.
    const size_t link = page.rfind("<TD><A HREF=", row);
    const std::string picture = page.substr(link + 12, 11);
    EXPECT_TRUE(Tern::ReadPNGPicture("_dump/" + picture).mPixels == pixels) << picture;
    // The pixels read back for the report must not stay behind in the image.
    EXPECT_EQ(image.mBits, nullptr);
    EXPECT_NE(image.mSurface, nullptr);
}

TEST_F(ScreenshotTest, TheReportGivesUpWhenItsFolderCannotBeMade)
{
    // A plain file with the folder's name makes creating the folder fail at every try.
    WriteWholeFile("_dump", "a file in the way");
    Tern::MemoryImage picture(mApp.get());
    picture.CreateBlank(4, 4);

    PressF11(true);

    // Fifty tries, 100 ms apart, on the fake clock.
    EXPECT_EQ(mClock.GetSleepCalls(), 50);
    EXPECT_EQ(mClock.GetSleptMs(), 5000);
    // Giving up leaves the blocking file as it was and writes no part of the report elsewhere in
    // the working folder.
    EXPECT_EQ(ReadWholeFile("_dump"), "a file in the way");
    EXPECT_EQ(FolderNames("."), std::vector<std::string>{"_dump"});
}

} // namespace
