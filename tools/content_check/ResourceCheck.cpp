/*
 * Counts the lines of the image and sound lists, loads both, and compares the count with the
 * loading screen's figure and with the steps the loader reports. The texts follow, and then each
 * id in the game's tables is looked up in the shared resource table. Those lookups read what the
 * loads left there, so the loads must come first. Release empties the table and must wait until
 * the other checks that use it are done.
 */
#include "tools/content_check/ResourceCheck.h"

#include <cstring>
#include <string>

#include "engine/audio/znSoundPool.h"
#include "engine/kernel/znModuleManager.h"
#include "engine/resource/znListReader.h"
#include "engine/resource/znResource.h"
#include "tools/content_check/DataText.h"
#include "tools/content_check/FaultLog.h"
#include "tools/content_check/GameTables.h"

namespace
{

constexpr const char* VERSION_FILE = "data\\version.txt";

// A manager that makes no game modes, enough to call ReadVersion without starting the game.
class NoModes : public znModuleManager
{
public:
    znGameMode* CreateMode(int) override { return nullptr; }
};

} // namespace

void ResourceCheck::Run()
{
    CheckVersion();
    const int total = CountLines(GameTables::IMAGE_LIST) + CountLines(GameTables::SOUND_LIST);
    mFaults.Expect(total == GameTables::LOADING_STEPS, GameTables::IMAGE_LIST, 0,
                   "the image and sound lists hold " + std::to_string(total) +
                       " lines, the loading screen counts " + std::to_string(GameTables::LOADING_STEPS));
    // The counter belongs to the shared table, so it starts from 0 here to make the comparison
    // below cover these two lists alone.
    gResource.mLoaded = 0;
    gResource.LoadImageList(GameTables::IMAGE_LIST);
    gResource.LoadSoundList(GameTables::SOUND_LIST);
    mFaults.Expect(gResource.mLoaded == total, GameTables::SOUND_LIST, 0,
                   "loaded " + std::to_string(gResource.mLoaded.load()) + " steps of " +
                       std::to_string(total));
    // Loaded after the comparison, since the expected total is made up of images and sounds only.
    gResource.LoadTextList(GameTables::TEXT_LIST);
    // The count is dropped; the call is made for the fault it records when the list is missing.
    CountLines(GameTables::TEXT_LIST);
    CheckImages();
    CheckSounds();
    CheckTexts();
}

void ResourceCheck::Release()
{
    gResource.ReleaseImages();
    gResource.ReleaseSounds();
    gResource.ReleaseTexts();
    // Leaves the step counter as a new load expects it.
    gResource.mLoaded = 0;
}

int ResourceCheck::CountLines(const char* list)
{
    znListReader reader(list);
    int lines = 0;
    // A list that did not open skips the loop, so it gives 0 lines along with the fault below.
    while (reader.IsOpen() && reader.NextLine())
    {
        ++lines;
    }
    mFaults.Expect(reader.IsOpen(), list, 0, "the list is missing");
    return lines;
}

void ResourceCheck::CheckImages()
{
    const DataText list(GameTables::IMAGE_LIST);
    for (const GameTables::ImageUse& use : GameTables::IMAGES)
    {
        const int line = list.LineStarting(use.id);
        const znImage* const image = gResource.GetImage(znIdFromText(use.id));
        // An entry can be present and still have no picture, so the width is tested as well as the
        // pointer.
        if (!mFaults.Expect(image != nullptr && image->mWidth > 0, list.Name(), line,
                            std::string("image ") + use.id + " does not load"))
        {
            continue;
        }
        // A width of 0 in the table means the game accepts the picture at any size. Otherwise both
        // sides must match exactly, because the game cuts the picture at fixed places: 256 x 128
        // asked for and 256 x 256 loaded is a fault.
        mFaults.Expect(use.width == 0 || (image->mWidth == use.width && image->mHeight == use.height),
                       list.Name(), line,
                       std::string("image ") + use.id + " is " + std::to_string(image->mWidth) + " x " +
                           std::to_string(image->mHeight) + ", the game cuts it as " +
                           std::to_string(use.width) + " x " + std::to_string(use.height));
    }
}

void ResourceCheck::CheckSounds()
{
    const DataText list(GameTables::SOUND_LIST);
    for (const GameTables::SoundUse& use : GameTables::SOUNDS)
    {
        const znSoundPool* const pool = gResource.GetSoundPool(znIdFromText(use.id));
        const int line = list.LineStarting(use.id);
        if (mFaults.Expect(pool != nullptr, list.Name(), line,
                           std::string("sound ") + use.id + " does not load"))
        {
            // The number of voices must be equal, so a larger pool is reported as well as a
            // smaller one.
            mFaults.Expect(pool->mCount == use.poolSize, list.Name(), line,
                           std::string("sound ") + use.id + " has " + std::to_string(pool->mCount) +
                               " voices, the game needs " + std::to_string(use.poolSize));
        }
    }
}

void ResourceCheck::CheckTexts()
{
    for (const GameTables::UsedText& used : GameTables::USED_TEXTS)
    {
        const char* const text = gResource.GetText(znIdFromText(used.id));
        // An id that is present with an empty string counts as missing, as the game would show
        // nothing for it.
        mFaults.Expect(text != nullptr && text[0] != 0, GameTables::TEXT_LIST, 0,
                       std::string("text ") + used.id + " is missing or empty");
    }
}

void ResourceCheck::CheckVersion()
{
    NoModes kernel;
    kernel.ReadVersion();
    mFaults.Expect(kernel.mVersion == 1 && strcmp(kernel.mVersionText, "1.0") == 0, VERSION_FILE, 0,
                   "the version reads " + std::to_string(kernel.mVersion) + " '" + kernel.mVersionText +
                       "', not 1 '1.0'");
}
