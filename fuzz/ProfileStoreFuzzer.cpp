// A save block read by ProfileStore: the input's first 4332 bytes over a
// reset store, as the kernel loads save.dat. Whatever they hold: reading
// changes no byte, the current profile is 0 to 2, times are finite and not
// below 0, names end, an insert moves the table down by one from its slot,
// a recorded result marks its level done and counts once, and the award
// found next is one not won whose statistic passed its threshold.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "game/AwardPage.h"
#include "game/ProfileStore.h"

namespace
{

// Lays the input over a reset store's block, reads it through the accessors, then inserts a score,
// records a level result and reads it all again. Copies of the block taken before and after the
// first read show that reading does not write. The profile, progress and score objects are handed
// around by value but work on the store's own bytes, which is how a change made through one shows
// in another. The input bytes behind the block choose the score and the level.
typedef std::vector<uint8_t> Bytes;

Bytes BlockOf(const ProfileStore& store)
{
    return Bytes(store.GetBlock(), store.GetBlock() + ProfileStore::SIZE);
}

bool IsTime(float seconds)
{
    return std::isfinite(seconds) && seconds >= 0.0f;
}

void ReadProfile(PlayerProfile profile)
{
    // One byte more than NAME_SIZE, so that a name filling its whole field still has room for the
    // ending zero.
    char name[SaveBytes::NAME_SIZE + 1];
    profile.GetName(name);
    FuzzCheck(strlen(name) <= size_t(SaveBytes::NAME_SIZE), "a name ends");
    FuzzCheck(IsTime(profile.GetStatistics().GetPlayTime()) && IsTime(profile.GetUnendingTime()),
              "a profile's times are times");
    LevelProgressTable progress = profile.GetProgress();
    // The sum is dropped: the call is there to run the addition over arbitrary scores. GetTime and
    // IsOptionOn below are called in the same way.
    progress.TotalScore();
    bool allDone = true;
    for (int city = 0; city < LevelProgressTable::CITIES; ++city)
    {
        for (int level = 0; level < LevelProgressTable::LEVELS; ++level)
        {
            // Done implies open; a level that is open but not done passes.
            FuzzCheck(!progress.IsDone(city, level) || progress.IsUnlocked(city, level),
                      "a level done is open");
            allDone = allDone && progress.IsDone(city, level);
        }
    }
    FuzzCheck(progress.AllDone() == allDone, "all done means every level");
    for (int i = 0; i < PlayerProfile::AWARDS; ++i)
    {
        profile.GetAward(i).GetTime();
    }
}

// The texts and dates the award page would show, and the next award won.
void ReadAwards(ProfileStore& store)
{
    const AwardPage page(store);
    char text[AwardPage::TEXT_SIZE];
    for (int kind = 0; kind < AwardPage::KINDS; ++kind)
    {
        for (int grade = 0; grade < AwardPage::GRADES; ++grade)
        {
            page.CheckAward(kind, grade);
            page.FormatAwardText(kind, grade, text);
            page.FormatWonDate(kind, grade, text);
        }
    }
    // Both are looked at only after FindNewAward returns true; -1 is no valid kind or grade.
    int kind = -1;
    int grade = -1;
    if (page.FindNewAward(kind, grade))
    {
        FuzzCheck(!page.IsWon(kind, grade) && page.CheckAward(kind, grade),
                  "a new award is deserved and not won");
    }
}

void ReadStore(ProfileStore& store)
{
    const int current = store.GetCurrentProfileIndex();
    FuzzCheck(current >= 0 && current < ProfileStore::PROFILES, "the current profile is one of three");
    FuzzCheck(IsTime(store.GetPlayTime()), "the play time is a time");
    for (int i = 0; i < ProfileStore::PROFILES; ++i)
    {
        ReadProfile(store.GetProfile(i));
    }
    for (int option = 0; option < ProfileStore::OPTIONS; ++option)
    {
        store.IsOptionOn(option);
    }
    ReadAwards(store);
}

void CheckInsert(ProfileStore& store, int32_t score)
{
    HighScoreTable table = store.GetLocalScores();
    // The old scores are copied first because Insert shifts them in place.
    int32_t before[HighScoreTable::ENTRIES];
    for (int slot = 0; slot < HighScoreTable::ENTRIES; ++slot)
    {
        before[slot] = table.GetScore(slot);
    }
    const int slot = table.Insert("fuzz", score, 1);
    FuzzCheck(slot >= -1 && slot < HighScoreTable::ENTRIES, "a slot is in the table or none");
    // With no slot, end covers the whole table, so each score must be unchanged. With slot 2,
    // entries 0 and 1 stay, entry 2 is the new score, entry 3 holds the old entry 2, and the old
    // last score drops out.
    const int end = slot < 0 ? HighScoreTable::ENTRIES : slot;
    for (int i = 0; i < HighScoreTable::ENTRIES; ++i)
    {
        const int32_t expected = i < end ? before[i] : i == slot ? score : before[i - 1];
        FuzzCheck(table.GetScore(i) == expected, "an insert moves the table down by one from its slot");
    }
    // An equal score may stay above the new one. Slot 0 has nothing above it and passes.
    FuzzCheck(slot < 0 || std::all_of(before, before + slot, [score](int32_t s) { return s >= score; }),
              "the scores above are not beaten");
}

void CheckResult(ProfileStore& store, int city, int level, int32_t score)
{
    PlayerProfile profile = store.GetCurrentProfile();
    LevelProgressTable progress = profile.GetProgress();
    // The count and the best score must be read before RecordResult, which changes both.
    const int32_t completed = profile.GetStatistics().Get(ProfileStatistics::LEVELS_COMPLETED);
    const int32_t best = progress.GetBestScore(city, level);
    const bool better = progress.RecordResult(city, level, score);
    // A tie is not better, yet it still marks the level done and adds to the count.
    FuzzCheck(better == (score > best), "only a better score is kept");
    FuzzCheck(progress.GetBestScore(city, level) == (better ? score : best), "the best score is the best");
    FuzzCheck(progress.IsDone(city, level), "a recorded level is done");
    const int32_t now = profile.GetStatistics().Get(ProfileStatistics::LEVELS_COMPLETED);
    // The sum is made in 64 bits because completed + 1 would overflow at INT32_MAX, where the
    // count has to stay put.
    FuzzCheck(int64_t(now) == int64_t(completed) + 1 || (completed == INT32_MAX && now == completed),
              "a result counts once");
}

// Reads four bytes, lowest first, taking those past the end as 0: a tail of just 0x2C 0x01 gives
// 300, no tail gives 0.
int32_t Int32At(const uint8_t* data, size_t size, size_t at)
{
    int32_t value = 0;
    for (size_t i = 0; i < 4 && at + i < size; ++i)
    {
        value = int32_t(uint32_t(value) | uint32_t(data[at + i]) << (8 * i));
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ProfileStore store;
    ProfileStore reset;
    // The static store still holds the previous input's changes, so the whole block is reset
    // first. A short input then leaves reset values behind its last byte.
    memcpy(store.GetBlock(), reset.GetBlock(), ProfileStore::SIZE);
    memcpy(store.GetBlock(), data, std::min(size, size_t(ProfileStore::SIZE)));
    const Bytes loaded = BlockOf(store);
    ReadStore(store);
    FuzzCheck(BlockOf(store) == loaded, "reading changes no byte");

    // What to do with the block: the bytes past it, when there are any.
    const int32_t score = Int32At(data, size, ProfileStore::SIZE);
    const int32_t where = Int32At(data, size, ProfileStore::SIZE + 4);
    CheckInsert(store, score);
    // The last decimal digit is the city and the tens digit the level: 47 gives city 7, level 4.
    // The unsigned cast keeps both from going negative: -1 gives city 5, level 9.
    CheckResult(store, int(uint32_t(where) % 10), int(uint32_t(where) / 10 % 10), score);
    // The same rules must hold after the writes, even when the result was recorded for a level
    // that was not open.
    ReadStore(store);
    return 0;
}
