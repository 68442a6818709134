/*
 * Checks the save block of ProfileStore both as raw bytes and through its accessors. The score
 * tables, profiles and awards a store hands out are handles on its one block, so a write through a
 * handle shows in GetBlock. Several tests compare whole copies of the block, so a stray write
 * anywhere in it fails. Offsets are plain numbers, so a shift in the layout fails here instead of
 * moving along with the code.
 */
#include "game/ProfileStore.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/kernel/znModuleManager.h"
#include "tests/support/TempDir.h"

namespace
{

typedef std::vector<uint8_t> Bytes;

// A copy, so that a block taken before a step can be compared with it afterwards.
Bytes BlockOf(const ProfileStore& store)
{
    return Bytes(store.GetBlock(), store.GetBlock() + ProfileStore::SIZE);
}

// As a save holding any bytes would leave the block.
void LoadBytes(ProfileStore& store, const Bytes& bytes)
{
    memcpy(store.GetBlock(), bytes.data(), ProfileStore::SIZE);
}

// Values wrap at 256: seed 7 gives 7, 20, 33 and so on. As 13 is odd, any 256 bytes in a row all
// differ.
Bytes Pattern(uint8_t seed)
{
    Bytes bytes(ProfileStore::SIZE);
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        bytes[i] = uint8_t(seed + i * 13);
    }
    return bytes;
}

std::vector<int32_t> Scores(HighScoreTable table)
{
    std::vector<int32_t> scores;
    for (int slot = 0; slot < HighScoreTable::ENTRIES; ++slot)
    {
        scores.push_back(table.GetScore(slot));
    }
    return scores;
}

std::string NameAt(HighScoreTable table, int slot)
{
    // One byte more than the block holds for a name: a name of full length has no terminating byte
    // there.
    char name[SaveBytes::NAME_SIZE + 1];
    table.GetName(slot, name);
    return name;
}

std::string NameOf(PlayerProfile profile)
{
    char name[SaveBytes::NAME_SIZE + 1];
    profile.GetName(name);
    return name;
}

TEST(ProfileStoreTest, AResetStoreIsZerosWithMusicSoundAndHintsOn)
{
    ProfileStore store;

    Bytes expected(ProfileStore::SIZE, 0);
    expected[4328] = expected[4329] = expected[4330] = 1;
    EXPECT_EQ(BlockOf(store), expected);
    EXPECT_TRUE(store.IsOptionOn(ProfileStore::MUSIC));
    EXPECT_TRUE(store.IsOptionOn(ProfileStore::SOUND_EFFECTS));
    EXPECT_TRUE(store.IsOptionOn(ProfileStore::HINTS));
    EXPECT_FALSE(store.IsOptionOn(ProfileStore::FULL_SCREEN));
}

void SetYear(ProfileStore& store)
{
    // Zeroed so that the fields left alone match the reset block. The 999, 0x03E7, lands fourteen
    // bytes after the year, as the last 16-bit field.
    SYSTEMTIME time = {};
    time.wYear = 0x07EA;
    time.wMilliseconds = 999;
    store.GetProfile(2).GetAward(17).SetTime(time);
}

// Each field written through its accessor lands at its place in the file,
// little-endian, and nowhere else.
TEST(ProfileStoreTest, EachFieldHasItsPlaceInTheBlock)
{
    // 0x01020304 lies as 4, 3, 2, 1 and 1.5f, which is 0x3FC00000, as 0, 0, C0, 3F. Recording
    // level 7 of city 3 changes two places: the count of completed levels, statistic 3 at 1288,
    // and the level's entry, a done mark followed by the score. A negative time is stored as
    // given; it is the getter that turns it into 0.
    const struct
    {
        const char* field;
        std::function<void(ProfileStore&)> write;
        std::vector<std::pair<int, Bytes>> changes;
    } cases[] = {
        {"profile 1 name",
         [](ProfileStore& s) { s.GetProfile(1).SetName("Ann"); },
         {{1256, {'A', 'n', 'n'}}}},
        {"profile 1 statistic 3",
         [](ProfileStore& s) { s.GetProfile(1).GetStatistics().Set(3, 0x01020304); },
         {{1288, {4, 3, 2, 1}}}},
        {"profile 1 level 37",
         [](ProfileStore& s) { s.GetProfile(1).GetProgress().RecordResult(3, 7, 0x0A0B0C0D); },
         {{1288, {1}}, {1672, {1, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A}}}},
        {"profile 0 play time",
         [](ProfileStore& s) { s.GetProfile(0).GetStatistics().SetPlayTime(1.5f); },
         {{28, {0, 0, 0xC0, 0x3F}}}},
        {"profile 0 flag", [](ProfileStore& s) { s.GetProfile(0).SetFlag(9); }, {{20, {9}}}},
        {"profile 2 unending time, best score",
         [](ProfileStore& s)
         {
             s.GetProfile(2).SetUnendingTime(-2.0f);
             s.GetProfile(2).SetBestQuickScore(-2);
         },
         {{3428, {0, 0, 0, 0xC0, 0xFE, 0xFF, 0xFF, 0xFF}}}},
        {"profile 2 award 17",
         [](ProfileStore& s) { s.GetProfile(2).GetAward(17).SetWon(true); },
         {{3742, {1}}}},
        {"profile 2 award 17 time", SetYear, {{3744, {0xEA, 0x07}}, {3758, {0xE7, 0x03}}}},
        {"current profile", [](ProfileStore& s) { s.SetCurrentProfileIndex(2); }, {{3760, {2}}}},
        {"play time", [](ProfileStore& s) { s.SetPlayTime(1.5f); }, {{3764, {0, 0, 0xC0, 0x3F}}}},
        {"online entry 0",
         [](ProfileStore& s) { s.GetOnlineScores().Insert("Bo", 258, 0); },
         {{4048, {'B', 'o'}}, {4068, {2, 1}}}},
        {"full screen", [](ProfileStore& s) { s.SetOption(ProfileStore::FULL_SCREEN, true); }, {{4331, {1}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.field);
        ProfileStore store;
        Bytes expected = BlockOf(store);
        // The copy checks no bounds: an offset plus its bytes must stay within ProfileStore::SIZE.
        for (const auto& [offset, bytes] : c.changes)
        {
            std::copy(bytes.begin(), bytes.end(), expected.begin() + offset);
        }
        c.write(store);
        EXPECT_EQ(BlockOf(store), expected);
    }
}

// An equal score goes below the one already there: 700 enters at slot 4 under the 700 in slot 3,
// and 100 drops out. A score that beats none returns -1 and changes nothing; empty slots count as
// 0, so a score of 0 does not enter.
TEST(ProfileStoreTest, AScoreGoesBelowEveryScoreItDoesNotBeat)
{
    const std::vector<int32_t> full = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    const struct
    {
        std::vector<int32_t> before;
        int32_t score;
        int slot;
        std::vector<int32_t> after;
    } cases[] = {
        {full, 700, 4, {1000, 900, 800, 700, 700, 600, 500, 400, 300, 200}},
        {full, 1001, 0, {1001, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
        {full, 101, 9, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 101}},
        {full, 100, -1, full},
        {{50, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 1, {50, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{50, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, -1, {50, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.score);
        ProfileStore store;
        HighScoreTable table = store.GetLocalScores();
        // Going from high to low, each score above 0 takes the next empty slot and each 0 is
        // refused.
        for (const int32_t score : c.before)
        {
            table.Insert(score == 0 ? "" : "x", score, 1);
        }
        ASSERT_EQ(Scores(table), c.before);
        EXPECT_EQ(table.Insert("new", c.score, 2), c.slot);
        EXPECT_EQ(Scores(table), c.after);
        // The local table's last score, in the block.
        EXPECT_EQ(SaveBytes::ReadInt32(store.GetBlock() + 4040), c.after[9]);
        if (c.slot >= 0)
        {
            EXPECT_EQ(NameAt(table, c.slot), "new");
            EXPECT_EQ(table.GetValue(c.slot), 2);
        }
    }
}

TEST(ProfileStoreTest, InsertKeepsSixteenCharactersAndClearsTheRestOfTheName)
{
    ProfileStore store;
    HighScoreTable table = store.GetLocalScores();
    const Bytes before = BlockOf(store);
    EXPECT_EQ(table.Insert(nullptr, 500, 0), -1);
    EXPECT_EQ(BlockOf(store), before);

    ASSERT_EQ(table.Insert("ABCDEFGHIJKLMNOPQRST", 100, 0), 0);
    EXPECT_EQ(NameAt(table, 0), "ABCDEFGHIJKLMNOP");
    // No terminating byte: the reserved field follows at once.
    EXPECT_EQ(store.GetBlock()[3768 + 15], 'P');
    EXPECT_EQ(store.GetBlock()[3768 + 16], 0);

    // 200 pushes the long name down to slot 1. All sixteen bytes of the name in slot 0 must be
    // rewritten, or the old letters from C on would follow Al.
    ASSERT_EQ(table.Insert("Al", 200, 0), 0);
    EXPECT_EQ(Bytes(store.GetBlock() + 3768, store.GetBlock() + 3768 + 16),
              Bytes({'A', 'l', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(NameAt(table, 1), "ABCDEFGHIJKLMNOP");
}

TEST(ProfileStoreTest, ALevelIsUnlockedByItselfOrTheLevelBefore)
{
    ProfileStore store;
    LevelProgressTable progress = store.GetProfile(0).GetProgress();
    progress.RecordResult(2, 9, 10);
    progress.RecordResult(4, 4, 10);
    // Levels run on across cities: 2,9 opens 3,0. A finished level opens itself and the next, but
    // not the one before, so 4,3 stays locked. 0,0 needs nothing, and numbers outside 0 to 9 are
    // locked.
    const struct
    {
        int city, level;
        bool unlocked;
    } cases[] = {
        {0, 0, true},   {0, 1, false},  {3, 0, true},   {2, 9, true},  {2, 0, false},
        {4, 5, true},   {4, 4, true},   {4, 3, false},  {5, 0, false}, {1, 0, false},
        {-1, 0, false}, {0, 10, false}, {10, 0, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(progress.IsUnlocked(c.city, c.level), c.unlocked) << c.city << " " << c.level;
    }
}

TEST(ProfileStoreTest, EveryResultCountsButOnlyABetterScoreIsKept)
{
    ProfileStore store;
    PlayerProfile profile = store.GetProfile(1);
    LevelProgressTable progress = profile.GetProgress();

    // True means a higher best score, so an equal one gives false. Three results for 5,5 and one
    // for 5,6 make the count 4; level 10 does not exist and counts nothing.
    EXPECT_TRUE(progress.RecordResult(5, 5, 300));
    EXPECT_FALSE(progress.RecordResult(5, 5, 300));
    EXPECT_FALSE(progress.RecordResult(5, 5, 100));
    EXPECT_TRUE(progress.RecordResult(5, 6, 50));
    EXPECT_FALSE(progress.RecordResult(5, 10, 50));

    EXPECT_EQ(progress.GetBestScore(5, 5), 300);
    EXPECT_EQ(progress.TotalScore(), 350);
    EXPECT_EQ(profile.GetStatistics().Get(ProfileStatistics::LEVELS_COMPLETED), 4);
    EXPECT_EQ(store.GetProfile(0).GetStatistics().Get(ProfileStatistics::LEVELS_COMPLETED), 0);
    EXPECT_FALSE(progress.AllDone());
    for (int i = 0; i < 100; ++i)
    {
        // A score of 0 beats nothing but must still mark the level done, which is what AllDone
        // asks.
        progress.RecordResult(i / 10, i % 10, 0);
    }
    EXPECT_TRUE(progress.AllDone());
    EXPECT_FALSE(store.GetProfile(0).GetProgress().AllDone());
}

// A save may hold any bytes: what the store gives stays in range, and reading
// changes none of them.
TEST(ProfileStoreTest, ALoadedBlockIsReadSafelyAndKeptAsLoaded)
{
    // Indexes 3 and -1 are outside the range 0 to 2 and fall back to profile 0.
    const struct
    {
        int32_t index;
        float time;
        int expectedIndex;
        float expectedTime;
    } cases[] = {
        {3, std::nanf(""), 0, 0.0f},
        {-1, -5.0f, 0, 0.0f},
        {2, INFINITY, 2, 0.0f},
        {1, 12.5f, 1, 12.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        ProfileStore store;
        LoadBytes(store, Pattern(uint8_t(c.index)));
        store.SetCurrentProfileIndex(c.index);
        store.SetPlayTime(c.time);
        store.GetProfile(1).GetStatistics().SetPlayTime(c.time);
        store.GetProfile(1).SetUnendingTime(c.time);
        // Taken after the setters, so the last check covers the getters alone: they correct what
        // they return, not the block.
        const Bytes loaded = BlockOf(store);

        EXPECT_EQ(store.GetCurrentProfileIndex(), c.expectedIndex);
        EXPECT_EQ(NameOf(store.GetCurrentProfile()), NameOf(store.GetProfile(c.expectedIndex)));
        EXPECT_EQ(store.GetPlayTime(), c.expectedTime);
        EXPECT_EQ(store.GetProfile(1).GetStatistics().GetPlayTime(), c.expectedTime);
        EXPECT_EQ(store.GetProfile(1).GetUnendingTime(), c.expectedTime);
        EXPECT_EQ(BlockOf(store), loaded);
    }
}

// Works on the store's own block, not a copy, so the store must outlive it.
class SaveKernel : public znModuleManager
{
public:
    explicit SaveKernel(ProfileStore& store) { EnableSaving(store.GetBlock(), ProfileStore::SIZE); }
    znGameMode* CreateMode(int) override { return nullptr; }
};

TEST(ProfileStoreTest, TheKernelSavesAndLoadsTheBlockByteForByte)
{
    TempDir dir(TempDir::Enter::Yes);
    ProfileStore saved;
    LoadBytes(saved, Pattern(7));
    saved.GetProfile(0).SetName("Zoe");
    ASSERT_TRUE(SaveKernel(saved).WriteSave());

    // The first kernel is gone by now, so the second can get the bytes only from the save.
    ProfileStore loaded;
    SaveKernel(loaded).ReadSave();
    EXPECT_EQ(BlockOf(loaded), BlockOf(saved));
}

} // namespace
