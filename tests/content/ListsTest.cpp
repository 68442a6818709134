/*
 * Loads the image and sound lists through the engine's own readers and compares them with the
 * tables of ids the game uses, slot by slot and in order. The lists are also read as plain lines,
 * to check their form, file names and pool sizes, and as raw bytes, to rule out anything the
 * reader would skip. The resource manager is global, so the fixture empties it after each test.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/kernel/znModuleManager.h"
#include "engine/resource/znListReader.h"
#include "engine/resource/znResource.h"
#include "tests/content/ContentDataFolder.h"
#include "tools/content_check/GameTables.h"

namespace
{

using GameTables::IMAGES;
using GameTables::LOADING_STEPS;
using GameTables::SOUNDS;

// Exists only so that ReadVersion can be called on an object; no mode is ever asked for here.
class NoModes : public znModuleManager
{
public:
    znGameMode* CreateMode(int) override { return nullptr; }
};

class ListsTest : public ::testing::Test
{
protected:
    // Runs before mData is destroyed, so the data folder is still there during the release.
    ~ListsTest() override
    {
        gResource.ReleaseImages();
        gResource.ReleaseSounds();
        gResource.mLoaded = 0;
    }

    // Every used line as the list reader hands it over.
    static std::vector<std::string> UsedLines(const char* list)
    {
        std::vector<std::string> lines;
        znListReader reader(list);
        while (reader.IsOpen() && reader.NextLine())
        {
            lines.push_back(reader.GetLine());
        }
        return lines;
    }

    ContentDataFolder mData;
};

TEST_F(ListsTest, EveryLineLoadsUnderTheIdTheGameAsksFor)
{
    // The count adds up over both lists, so it has to start from 0 to be compared with
    // LOADING_STEPS.
    gResource.mLoaded = 0;
    ASSERT_TRUE(gResource.LoadImageList("data\\bitmap.rsc"));
    ASSERT_TRUE(gResource.LoadSoundList("data\\sounds.rsc"));
    EXPECT_EQ(gResource.mLoaded, LOADING_STEPS);

    // One entry more than the table, left at 0: the slot after the last image must be empty, so an
    // extra line in the list is noticed.
    std::vector<znResourceId> images(std::size(IMAGES) + 1, 0);
    std::transform(std::begin(IMAGES), std::end(IMAGES), images.begin(),
                   [](const GameTables::ImageUse& use) { return znIdFromText(use.id); });
    for (size_t i = 0; i < images.size(); ++i)
    {
        EXPECT_EQ(gResource.mImages[i].id, images[i]) << "image slot " << i;
    }
    // Goes one past the table on purpose, for the same check of the slot after the last sound.
    for (size_t i = 0; i <= std::size(SOUNDS); ++i)
    {
        const znResourceId expected = i < std::size(SOUNDS) ? znIdFromText(SOUNDS[i].id) : 0;
        EXPECT_EQ(gResource.mSounds[i].id, expected) << "sound slot " << i;
    }
}

TEST_F(ListsTest, EveryLineIsAnIdAndOneDataFileNameWithNothingElseInTheFile)
{
    const struct
    {
        const char* list;
        const char* form;
        size_t lines;
    } lists[] = {
        {"data\\bitmap.rsc", R"(([A-Z]{4}) data\\(gfx|fnt)\\[a-z]+\.tga)", std::size(IMAGES)},
        {"data\\sounds.rsc", R"(([A-Z]{4}) ([1-9]) data\\sfx\\[a-z]+\.wav)", std::size(SOUNDS)},
    };
    // Shared by both lists, so a file name may not appear twice even across them.
    std::set<std::string> names;
    for (const auto& list : lists)
    {
        SCOPED_TRACE(list.list);
        const std::vector<std::string> lines = UsedLines(list.list);
        ASSERT_EQ(lines.size(), list.lines);
        std::string whole;
        for (const std::string& line : lines)
        {
            EXPECT_TRUE(std::regex_match(line, std::regex(list.form))) << line;
            whole += line + "\n";
            // The name is what follows the last space. It is put in lower case so that two
            // spellings of one file count as the same.
            std::string name = line.substr(line.rfind(' ') + 1);
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        }
        // substr(5) drops "data\" to get the name under content/. The bytes must equal the used
        // lines joined by newlines, so a comment, a blank line or a missing last newline fails.
        EXPECT_EQ(ContentDataFolder::Read(std::string(list.list).substr(5)), whole);
    }
}

TEST_F(ListsTest, EverySoundLineGivesItsPoolTheSizeTheGameNeeds)
{
    const std::vector<std::string> lines = UsedLines("data\\sounds.rsc");
    ASSERT_EQ(lines.size(), std::size(SOUNDS));
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // Seven characters cover the four-letter id, a space, the one-digit pool size and a space:
        // the closing space keeps a size of 1 from matching 12.
        EXPECT_EQ(lines[i].substr(0, 7),
                  std::string(SOUNDS[i].id) + " " + std::to_string(SOUNDS[i].poolSize) + " ");
    }
}

TEST_F(ListsTest, TheVersionFileGivesNumberOneAndItsText)
{
    NoModes kernel;
    kernel.ReadVersion();
    // The file's first line gives the number and its second the text, which the last check
    // confirms byte for byte.
    EXPECT_EQ(kernel.mVersion, 1);
    EXPECT_STREQ(kernel.mVersionText, "1.0");
    EXPECT_EQ(ContentDataFolder::Read("version.txt"), "1\n1.0\n");
}

} // namespace
