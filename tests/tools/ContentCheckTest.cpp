// The content checker's own rules on small broken data: each finds its fault
// and names the file and line, and passes the same data put right.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/interface/znButton.h"
#include "engine/interface/znInterface.h"
#include "engine/particles/znParticleTemplate.h"
#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"
#include "tools/content_check/DataText.h"
#include "tools/content_check/FaultLog.h"
#include "tools/content_check/GameTables.h"
#include "tools/content_check/OggLength.h"
#include "tools/content_check/ParticleCheck.h"
#include "tools/content_check/ResourceCheck.h"
#include "tools/content_check/ScreenCheck.h"

namespace
{

// Comparing against an empty list rather than a count makes a failing test print the faults it did
// not expect.
const std::vector<std::string> NO_FAULTS;

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The faults the particle rules find in one template file.
std::vector<std::string> ParticleFaults(const GameTables::ParticleUse& use, const std::string& text)
{
    // The path from ParticlePath is relative, so the test has to run inside the folder for the
    // template to be found.
    TempDir folder(TempDir::Enter::Yes);
    WriteFile(folder.Path() / "data" / "prt" / (std::string(use.file) + ".prt"), text);
    const std::string path = GameTables::ParticlePath(use.file);
    znParticleTemplate loaded;
    loaded.Load(path.c_str());
    FaultLog faults(nullptr);
    // The rules get the same file twice: as the template the engine loaded, and as text, from
    // which a fault can name its line.
    ParticleCheck(faults).CheckTemplate(use, loaded, DataText(path));
    return faults.Faults();
}

TEST(ContentCheckTest, AParticleEffectMustBeAStreamExactlyWhereItsSpawnerStopsIt)
{
    // The last field says whether the effect has to be a stream: true for trail, false for combo.
    const GameTables::ParticleUse trail = {"boardtoreq", "BDRQ", true};
    const GameTables::ParticleUse combo = {"combo2", "CMB2", false};
    const std::string stream = "h BDRQ\np1 0 0\np2 40 50\nl 0.2 0.4\n";
    const std::string burst = "h CMB2\np1 8 12\nl 0.2 0.4\n";
    EXPECT_EQ(ParticleFaults(trail, stream), NO_FAULTS);
    EXPECT_EQ(ParticleFaults(combo, burst), NO_FAULTS);
    const struct
    {
        GameTables::ParticleUse use;
        std::string text;
        std::string fault;
    } broken[] = {
        {trail, "h BDRQ\np1 10 10\nl 0.2 0.4\n", "data\\prt\\boardtoreq.prt:2: BDRQ must keep emitting"},
        {trail, "h BDRQ\np1 0 0\np2 0 0\n", "data\\prt\\boardtoreq.prt:2: BDRQ must keep emitting"},
        {combo, "h CMB2\nl 0.1 0.2\np1 0 0\np2 40 50\n", "data\\prt\\combo2.prt:3: CMB2 must be a burst"},
    };
    for (const auto& c : broken)
    {
        const std::vector<std::string> faults = ParticleFaults(c.use, c.text);
        ASSERT_EQ(faults.size(), 1u) << c.text;
        // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
        // rest of the message free.
        EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
    }
}

TEST(ContentCheckTest, ASpriteOfTheBlockSheetMustBeACellOfTheParticleBlock)
{
    const GameTables::ParticleUse shine = {"shine", "SHIN", false};
    const std::string head = "h SHIN\np1 3 3\nb BRIK\n";
    // This sprite is the whole particle block, x 144 to 287 and y 0 to 189, so its bounds pass and
    // the one fault left is the sheet's.
    EXPECT_EQ(ParticleFaults(shine, head + "u 144 0 144 190\n").size(), 1u) << "the sheet is not loaded";
    // The first sprite starts one pixel left of the block. The second ends exactly at the right
    // edge, 240 + 48 = 288, but its bottom is 150 + 48 = 198, past 190. Without a u line the fault
    // falls on the b line, the third.
    const struct
    {
        std::string lines;
        std::string fault;
    } broken[] = {
        {"u 143 0 48 48\n", "shine.prt:4: the sprite (143, 0, 48 x 48) leaves the particle block"},
        {"u 240 150 48 48\n", "shine.prt:4: the sprite (240, 150, 48 x 48) leaves the particle block"},
        {"", "shine.prt:3: a sprite of the block sheet needs its u line"},
    };
    for (const auto& c : broken)
    {
        const std::vector<std::string> faults = ParticleFaults(shine, head + c.lines);
        // The unloaded sheet may add a fault of its own here, so the count is left open; the
        // sprite's fault has to come first.
        ASSERT_FALSE(faults.empty()) << c.lines;
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

class ContentCheckScreenTest : public ::testing::Test
{
protected:
    ContentCheckScreenTest() { ScreenLayout::ApplySkin(nullptr); }
    ~ContentCheckScreenTest() override { gInterface.Term(); }

    FaultLog mFaults{nullptr};
    // Built from mFaults, so it must stay declared after it: members are initialised in
    // declaration order.
    ScreenCheck mCheck{mFaults};
};

// The interface font is not loaded here, so a label is measured as the
// engine measures unknown characters: 7 pixels each.
TEST_F(ContentCheckScreenTest, AButtonLabelMustFitItsButton)
{
    // The text and the buttons below state the same data twice and must be changed together: the
    // width comes from the button, the line number from the text.
    const DataText file("data\\itf\\x.dlg",
                        "s 300 200\nbt okay 10 10 80 Fits\nbt long 10 60 80 Far too long\n");
    znButton fits;
    fits.Init("okay", 10, 10, 80, "Fits", nullptr, 0);
    znButton tooLong;
    tooLong.Init("long", 10, 60, 80, "Far too long", nullptr, 0);
    mCheck.CheckLabel(fits, file);
    EXPECT_EQ(mFaults.Faults(), NO_FAULTS);
    mCheck.CheckLabel(tooLong, file);
    // The log is never emptied between the two checks, so the exact list also shows that the
    // fitting label added nothing.
    EXPECT_EQ(
        mFaults.Faults(),
        std::vector<std::string>({"data\\itf\\x.dlg:3: the label 'Far too long' is 82 wide, its button 80"}));
}

TEST_F(ContentCheckScreenTest, AButtonCodeMustReachAListenerThatTakesIt)
{
    const DataText file("data\\itf\\x.itf",
                        "bg MENU\nbt quit 1 1 150 BQIT\nbt bogus 1 50 150 BQIT\ne name 1 90 100 16\n");
    // The edit field "name" is in the list to show that a control which is not a button needs no
    // listener: it adds no fault in either run.
    const std::vector<Control> controls = {
        {"quit", {1, 1, 150, 38}}, {"bogus", {1, 50, 150, 38}}, {"name", {1, 90, 100, 38}}};
    mCheck.CheckCodes(controls, GameTables::MAIN_MENU, GameTables::GAME, file);
    EXPECT_EQ(mFaults.Faults(),
              std::vector<std::string>({"data\\itf\\x.itf:3: nobody handles the code bogus"}));
    // A fresh log, since mFaults already holds the fault for bogus. With NOBODY in place of GAME,
    // quit loses its listener too, which makes two.
    FaultLog alone(nullptr);
    ScreenCheck(alone).CheckCodes(controls, GameTables::MAIN_MENU, GameTables::NOBODY, file);
    EXPECT_EQ(alone.Count(), 2) << "quit is the game's, not the menu's";
}

TEST(ContentCheckTest, AMissingListIsAFaultOfItsOwnBesidesTheIdsItLeavesUnresolved)
{
    // Only the texts and the version exist, so the other two lists must be reported. BADV is
    // defined and must stay silent, while BQCK is absent from a list that did load and must still
    // be named.
    TempDir folder(TempDir::Enter::Yes);
    WriteFile(folder.Path() / "data" / "texts_en.rsc", "BADV Adventure\n");
    WriteFile(folder.Path() / "data" / "version.txt", "1\n1.0\n");
    FaultLog faults(nullptr);
    ResourceCheck(faults).Run();
    ResourceCheck::Release();
    EXPECT_TRUE(faults.Mentions("data\\bitmap.rsc: the list is missing"));
    EXPECT_TRUE(faults.Mentions("data\\sounds.rsc: the list is missing"));
    EXPECT_FALSE(faults.Mentions("texts_en.rsc: the list is missing"));
    EXPECT_TRUE(faults.Mentions("image BRIK does not load"));
    EXPECT_TRUE(faults.Mentions("text BQCK is missing"));
    EXPECT_FALSE(faults.Mentions("text BADV"));
    EXPECT_FALSE(faults.Mentions("version"));
}

TEST(ContentCheckTest, TheMusicLengthIsTheGranuleOfTheLastPage)
{
    // The explicit lengths keep the zero bytes, which would otherwise end the string. An Ogg page
    // header is 27 bytes: these 6, the 8-byte little-endian granule, then 13 more that are only
    // filler here. The last page's granule is 0x286220, or 2646560.
    const std::string page = std::string("OggS\0\0", 6);
    const std::string first = page + std::string("\x10\0\0\0\0\0\0\0", 8) + std::string(13, 'x');
    const std::string last = page + std::string("\x20\x62\x28\0\0\0\0\0", 8) + std::string(13, 'y');
    // 26 bytes are one short of a header, so no page is found. In the final case the second page
    // is cut at 20 bytes: its granule is all there, but the header is not, so the first page's 16
    // stands.
    const struct
    {
        std::string bytes;
        bool found;
        int64_t frames;
    } cases[] = {
        {"", false, 0},
        {first.substr(0, 26), false, 0},
        {first, true, 16},
        {first + last, true, 2646560},
        {first + last.substr(0, 20), true, 16},
    };
    for (const auto& c : cases)
    {
        int64_t frames = 0;
        EXPECT_EQ(OggLength::LastGranule(c.bytes, frames), c.found) << c.bytes.size();
        EXPECT_EQ(frames, c.frames) << c.bytes.size();
    }
}

TEST(ContentCheckTest, TheProgramFailsOnAFolderWithoutDataAndSaysWhy)
{
    TempDir empty;
    // The shell creates this file inside the checked folder before the program starts, so the
    // folder is not quite empty, but it still has no data.
    const std::string output = empty.File("out.txt");
    EXPECT_FALSE(RunTool(ShellQuoted(CONTENT_CHECK_PROGRAM) + " " + ShellQuoted(empty.Str()) + " > " +
                         ShellQuoted(output)));
    // A program that could not start would also make RunTool fail; the printed text tells the two
    // apart. Both messages are expected, so the check must not stop at the first missing item.
    const std::string printed = ReadWholeFile(output);
    EXPECT_NE(printed.find("data is missing"), std::string::npos) << printed;
    EXPECT_NE(printed.find("krv.pak is missing"), std::string::npos) << printed;
}

} // namespace
