/*
 * Turns the bytes of a save into lines of text. Load checks the size and unscrambles the bytes
 * into mStore, and Print then walks the store and appends its facts to the caller's string. Load
 * has to succeed first, since Print has no check of its own and would show the store as it was
 * constructed. The Text overloads give each kind of value one spelling throughout the output.
 */
#include "tools/savedump/SaveDump.h"

#include <charconv>

#include "engine/kernel/znModuleManager.h"
#include "tools/krvpak/PrintableText.h"

namespace
{

// The option flags by the words that name them, in line order.
const struct
{
    const char* word;
    int option;
} kOptionWords[] = {
    {"music", ProfileStore::MUSIC},
    {"sound", ProfileStore::SOUND_EFFECTS},
    {"hints", ProfileStore::HINTS},
    {"fullscreen", ProfileStore::FULL_SCREEN},
};

const size_t kSaveSize = size_t(ProfileStore::SIZE);

std::string Text(int32_t value)
{
    return std::to_string(value);
}

std::string Text(float seconds)
{
    // Adding 0 turns a stored -0 into 0.
    char text[128];
    // Without a precision, to_chars picks the fewest digits that read back as the same float. The
    // longest such text is well under 128 characters, and no terminating zero is added, so the
    // string is built from the range up to ptr.
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof(text), seconds + 0.0f, std::chars_format::fixed);
    return std::string(text, written.ptr);
}

// Taking the array by reference accepts only a full-sized name buffer. Escaping control bytes
// keeps a line break in a name from splitting the output line.
std::string Text(const char (&name)[SaveBytes::NAME_SIZE + 1])
{
    return PrintableText(name);
}

// "<table> <slot> <name> <score>"
std::string EntryText(const char* table, const HighScoreTable& scores, int slot)
{
    char name[SaveBytes::NAME_SIZE + 1];
    scores.GetName(slot, name);
    return std::string(table) + " " + Text(int32_t(slot)) + " " + Text(name) + " " +
           Text(scores.GetScore(slot));
}

int32_t LevelsDone(const LevelProgressTable& progress)
{
    int32_t done = 0;
    for (int city = 0; city < LevelProgressTable::CITIES; ++city)
    {
        for (int level = 0; level < LevelProgressTable::LEVELS; ++level)
        {
            // Counted from the table itself, so this number matches the entries LevelsText lists.
            done += progress.IsDone(city, level) ? 1 : 0;
        }
    }
    return done;
}

// " <city>-<level>:<best>" for each level done, counted from 1 as the map
// shows them.
std::string LevelsText(const LevelProgressTable& progress)
{
    // Each entry brings its own leading space, so a profile with no level done adds nothing. City
    // 0, level 4 with a best of 1000 becomes " 1-5:1000".
    std::string text;
    for (int city = 0; city < LevelProgressTable::CITIES; ++city)
    {
        for (int level = 0; level < LevelProgressTable::LEVELS; ++level)
        {
            if (progress.IsDone(city, level))
            {
                // Appended piece by piece: a sum that starts from a literal
                // sets off a false -Wrestrict in an optimised build.
                text += ' ';
                text += Text(int32_t(city + 1));
                text += '-';
                text += Text(int32_t(level + 1));
                text += ':';
                text += Text(progress.GetBestScore(city, level));
            }
        }
    }
    return text;
}

} // namespace

bool SaveDump::Load(const uint8_t* bytes, size_t size, std::string& error)
{
    if (size != kSaveSize)
    {
        // The tool reads at most one byte beyond a save's size, so for a long file the true length
        // is not known here, only that it is larger.
        const std::string found =
            size < kSaveSize ? "only " + std::to_string(size) : "more than " + Text(ProfileStore::SIZE);
        error = found + " bytes, a save is " + Text(ProfileStore::SIZE) + ": the game does not read it";
        return false;
    }
    // The same kernel routine serves both directions: SaveWriter calls it to scramble, here it
    // unscrambles straight into the store's block.
    znModuleManager::ScrambleSave(bytes, mStore.GetBlock(), ProfileStore::SIZE);
    return true;
}

void SaveDump::Print(std::string& out)
{
    for (int i = 0; i < ProfileStore::PROFILES; ++i)
    {
        PrintProfile(i, out);
    }
    out += "current " + Text(int32_t(mStore.GetCurrentProfileIndex())) + "\n";
    out += "playtime " + Text(mStore.GetPlayTime()) + "\n";
    PrintScores(out);
    PrintOptions(out);
}

void SaveDump::PrintProfile(int index, std::string& out)
{
    const PlayerProfile profile = mStore.GetProfile(index);
    // Skipped profiles do not shift the numbers: with 0 and 2 in use, the lines carry 0 and 2.
    if (!profile.IsUsed())
    {
        return;
    }
    char name[SaveBytes::NAME_SIZE + 1];
    profile.GetName(name);
    const std::string i = Text(int32_t(index));
    out += "profile " + i + " " + Text(name) + "\n";
    out += "best " + i + " " + Text(profile.GetBestQuickScore()) + "\n";
    out += "unending " + i + " " + Text(profile.GetUnendingTime()) + "\n";
    out += "done " + i + " " + Text(LevelsDone(profile.GetProgress())) + "\n";
    out += "levels " + i + LevelsText(profile.GetProgress()) + "\n";
    // This is a stored counter, apart from the levels counted above, so the two may differ.
    out += "completed " + i + " " + Text(profile.GetStatistics().Get(ProfileStatistics::LEVELS_COMPLETED)) +
           "\n";
}

void SaveDump::PrintScores(std::string& out)
{
    const HighScoreTable local = mStore.GetLocalScores();
    for (int slot = 0; slot < HighScoreTable::ENTRIES; ++slot)
    {
        out += EntryText("local", local, slot) + " " + Text(local.GetValue(slot)) + "\n";
    }
    const HighScoreTable online = mStore.GetOnlineScores();
    for (int slot = 0; slot < HighScoreTable::ENTRIES; ++slot)
    {
        out += EntryText("online", online, slot) + "\n";
    }
}

void SaveDump::PrintOptions(std::string& out)
{
    out += "options";
    for (const auto& word : kOptionWords)
    {
        // The brackets are needed because + binds tighter than the conditional operator.
        out += std::string(" ") + word.word + (mStore.IsOptionOn(word.option) ? " 1" : " 0");
    }
    out += "\n";
}
