// The resource manager with records put in by the test: groups, lookups and
// their errors, images with their alpha, sounds on a manager without a device.

#include "framework/app/ResourceManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/DSoundManager.h"
#include "framework/app/TernAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/TgaEncoder.h"
#include "platform/audio/DirectSoundEntryPoints.h"
#include "tests/support/TempDir.h"

namespace
{

using Tern::ResourceManager;
using Tern::ResourceManagerException;

// Fills the whole picture with one 0xAARRGGBB pixel. The name is relative, so the file lands in
// the temporary folder the fixture has entered.
void WriteTga(const std::string& name, int width, int height, uint32_t pixel)
{
    const std::vector<uint32_t> pixels(size_t(width * height), pixel);
    const std::vector<uint8_t> bytes = ImageLib::EncodeTGA(width, height, pixels.data());
    WriteWholeFile(name, std::string(bytes.begin(), bytes.end()));
}

// The path goes without an extension: "pic" finds pic.tga. Fields not set here keep the defaults
// of ImageRes.
ResourceManager::ImageRes* ImageRecord(const std::string& id, const std::string& path,
                                       const std::string& group = "")
{
    auto* const res = new ResourceManager::ImageRes;
    res->mId = id;
    res->mPath = path;
    res->mGroup = group;
    return res;
}

class ResourceManagerTest : public ::testing::Test
{
protected:
    // Members are built in the order they are declared: the folder is entered before the
    // application exists, and the application exists before the manager takes its address. They go
    // in the opposite order.
    ResourceManagerTest() : mFolder(TempDir::Enter::Yes), mManager(&mApp) {}

    // The error of the next lookup of the id; empty when it did not throw.
    template <typename Lookup> static std::string ErrorOf(Lookup lookup)
    {
        try
        {
            lookup();
        }
        catch (const ResourceManagerException& error)
        {
            return error.what();
        }
        return "";
    }

    TempDir mFolder;
    Tern::TernAppBase mApp;
    ResourceManager mManager;
};

TEST_F(ResourceManagerTest, TheEmptyManagerLoadsAtOnceAndThrowsOnEveryLookup)
{
    EXPECT_TRUE(mManager.LoadGroup(""));
    EXPECT_TRUE(mManager.LoadGroup("Init"));
    EXPECT_FALSE(mManager.HasFailed());
    EXPECT_EQ(ErrorOf([&] { mManager.GetFontOrThrow("abc"); }), "Font resource not found: abc");
    EXPECT_EQ(ErrorOf([&] { mManager.GetImageOrThrow("IMG"); }), "Image resource not found: IMG");
    EXPECT_EQ(ErrorOf([&] { mManager.GetSoundOrThrow("snd"); }), "Sound resource not found: snd");
    EXPECT_EQ(mManager.FindFont("abc"), nullptr);
    // The flag turns the throwing lookups into ones that return a marker. For sounds it is -1,
    // because 0 is a valid id.
    mManager.mAllowMissingProgramResources = true;
    EXPECT_EQ(mManager.GetFontOrThrow("abc"), nullptr);
    EXPECT_EQ(mManager.GetSoundOrThrow("snd"), -1);
}

TEST_F(ResourceManagerTest, TheFirstErrorIsKeptWithWhereTheRecordCameFrom)
{
    mManager.mSourceLine = 12;
    mManager.mSourceFile = "res.xml";
    ASSERT_TRUE(mManager.AddImageRecord(ImageRecord("A", "missing")));
    // The refused duplicate leaves no error text of its own: the first error is kept, and below it
    // is the failed load. That load names "missing", so the first record stayed in place.
    EXPECT_FALSE(mManager.AddImageRecord(ImageRecord("A", "again"))) << "the id is taken";
    EXPECT_FALSE(mManager.LoadGroup(""));
    const std::string first = "Failed to load image: missing on Line 12 in File 'res.xml'";
    EXPECT_EQ(mManager.GetErrorText(), first);

    ResourceManager::FontRes ref;
    ref.mId = "copy";
    // On a fresh manager this would report a missing ref font. Here the text must remain that of
    // the image.
    ref.mPath = "!ref:nothing";
    EXPECT_FALSE(mManager.LoadFontRecord(&ref));
    EXPECT_EQ(mManager.GetErrorText(), first) << "a second error keeps the first";
    EXPECT_FALSE(mManager.LoadNextResource()) << "nothing loads once failed";
}

TEST_F(ResourceManagerTest, ImagesTakeTheirAlphaWholeOrByGridCell)
{
    WriteTga("pic.tga", 4, 2, 0xFF112233);
    // The alpha comes from the low byte of the alpha picture's pixel: 0x80 over 0xFF112233 gives
    // 0x80112233. The alpha picture's own 0xFF alpha is not used.
    WriteTga("alpha.tga", 4, 2, 0xFF000080);
    WriteTga("cell.tga", 2, 2, 0xFF000040);
    struct Case
    {
        const char* name;
        const char* alpha;
        const char* grid;
        int rows;
        int cols;
        const char* error;
        uint32_t pixel;
    };
    // A grid alpha must have the size of one cell. A 4 x 2 picture with 1 row and 2 columns has
    // cells of 4/2 x 2/1 = 2 x 2, which fits cell.tga; with 1 column the cell is 4 x 2 and does
    // not. Zero rows or columns must end as a mismatch, not as a division by zero.
    const Case cases[] = {
        {"plain", "", "", 1, 1, "", 0xFF112233},
        {"alpha", "alpha", "", 1, 1, "", 0x80112233},
        {"grid of 1 x 2", "", "cell", 1, 2, "", 0x40112233},
        {"alpha of another size", "cell", "", 1, 1, "AlphaImage size mismatch between pic and cell", 0},
        {"grid of another size", "", "cell", 1, 1, "GridAlphaImage size mismatch between pic and cell", 0},
        {"grid of no rows", "", "cell", 0, 2, "GridAlphaImage size mismatch between pic and cell", 0},
        {"grid of no columns", "", "cell", 1, 0, "GridAlphaImage size mismatch between pic and cell", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new manager for each case, since the id PIC would be taken and an earlier error would
        // stay.
        ResourceManager manager(&mApp);
        ResourceManager::ImageRes* const res = ImageRecord("PIC", "pic", "Game");
        res->mAlphaImage = c.alpha;
        res->mAlphaGridImage = c.grid;
        res->mRows = c.rows;
        res->mCols = c.cols;
        manager.AddImageRecord(res);
        // This holds for the faulty records too: they are not touched until their own group is
        // loaded.
        EXPECT_TRUE(manager.LoadGroup("Other")) << "another group loads nothing";
        EXPECT_EQ(manager.LoadGroup("Game"), c.error[0] == '\0');
        EXPECT_EQ(manager.GetErrorText(), c.error);
        if (c.error[0] == '\0')
        {
            Tern::DDImage* const image = manager.GetImageOrThrow("PIC");
            ASSERT_EQ(image->mWidth, 4);
            // Pixel 7 is the last one of the 4 x 2 picture and lies in the second grid cell, so it
            // shows that the cell's alpha is repeated across the grid.
            EXPECT_EQ(image->GetBits()[7], c.pixel);
            EXPECT_EQ(image->mNumCols, c.cols);
        }
    }
}

TEST_F(ResourceManagerTest, FontsThatDoNotLoadSayWhy)
{
    // No widths.txt exists either, yet the second case reports the image, so the image is loaded
    // before the widths. An empty image name skips that step.
    const struct
    {
        const char* image;
        const char* path;
        const char* error;
    } cases[] = {
        {"", "nofont.txt", "Failed to load font: nofont.txt"},
        {"missing", "widths.txt", "Failed to load image: missing"},
        {"", "!ref:other", "Ref font not found: other"},
    };
    for (const auto& c : cases)
    {
        ResourceManager manager(&mApp);
        auto* const res = new ResourceManager::FontRes;
        res->mId = "FONT";
        res->mImagePath = c.image;
        res->mPath = c.path;
        manager.AddFontRecord(res);
        EXPECT_FALSE(manager.LoadGroup(""));
        EXPECT_EQ(manager.GetErrorText(), c.error);
        // A font that failed to load must not be found half made.
        EXPECT_EQ(manager.FindFont("FONT"), nullptr);
    }
}

TEST_F(ResourceManagerTest, SoundsTakeTheNextIdsAndTheirBaseVolumeAndPan)
{
    // Without a creation function there is no sound device. The sound files do not exist either,
    // so the later success depends on the manager accepting sounds without a device.
    const Platform::ScopedDirectSoundCreate none(nullptr);
    for (const char* id : {"boom", "ding"})
    {
        auto* const res = new ResourceManager::SoundRes;
        res->mId = id;
        res->mPath = std::string("sounds\\") + id;
        res->mVolume = 0.5;
        res->mPan = 100;
        mManager.AddSoundRecord(res);
    }
    EXPECT_FALSE(mManager.LoadGroup(""));
    EXPECT_EQ(mManager.GetErrorText(), "Failed to load sound: sounds\\boom") << "no sound manager";

    mApp.mSoundManager = new Tern::DSoundManager(nullptr, false);
    // A new LoadGroup starts over after the failure above, whereas LoadNextResource refuses to go
    // on once failed.
    EXPECT_TRUE(mManager.LoadGroup(""));
    // Ids count from 0 in the order the records were added.
    EXPECT_EQ(mManager.GetSoundOrThrow("boom"), 0);
    EXPECT_EQ(mManager.GetSoundOrThrow("ding"), 1);
}

} // namespace
