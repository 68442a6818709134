/*
 * Checks how a server reply is sorted by its first character and what it does to the online score
 * table. A '+' starts a list of name and score lines that replaces the whole table; a '-' starts a
 * message; the rest, null included, is unusable. The list cases are read into a table filled
 * beforehand and read back through EntriesOf, so entries that survive by mistake show up.
 */
#include "game/ScoreReply.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

typedef std::vector<std::pair<std::string, int32_t>> Entries;

// The filled entries, in table order, up to the first empty one.
Entries EntriesOf(HighScoreTable table)
{
    Entries entries;
    for (int slot = 0; slot < HighScoreTable::ENTRIES; ++slot)
    {
        char name[SaveBytes::NAME_SIZE + 1];
        table.GetName(slot, name);
        // Both must be empty to end the list: a name with score 0 is still an entry, as in the
        // case whose score is no number.
        if (name[0] == '\0' && table.GetScore(slot) == 0)
        {
            break;
        }
        entries.emplace_back(name, table.GetScore(slot));
    }
    return entries;
}

std::string Pairs(int count)
{
    // The lines run P0, 1000, P1, 999 and so on. FirstPairs uses the same formula, so the two must
    // change together.
    std::string text = "+";
    for (int i = 0; i < count; ++i)
    {
        text += "P" + std::to_string(i) + "\n" + std::to_string(1000 - i) + "\n";
    }
    return text;
}

Entries FirstPairs(int count)
{
    Entries entries;
    for (int i = 0; i < count; ++i)
    {
        entries.emplace_back("P" + std::to_string(i), 1000 - i);
    }
    return entries;
}

class ScoreReplyTest : public ::testing::Test
{
protected:
    // A table the online list replaces: every slot taken, values set.
    void SetUp() override
    {
        for (int slot = 0; slot < HighScoreTable::ENTRIES; ++slot)
        {
            mTable.Set(slot, "old", 9000 - slot, 7);
        }
    }

    uint8_t mBytes[HighScoreTable::SIZE] = {};
    HighScoreTable mTable{mBytes};
};

struct ListCase
{
    const char* what;
    std::string reply;
    Entries expected;
};

// A line counts once its line feed is there, and a pair once both lines do. An overlong line is
// cut but still consumed to its end: after 300 N's the next line, 12, is still read as the score.
// With eleven pairs the last one, P10 with 990, is dropped.
const ListCase LIST_CASES[] = {
    {"two pairs", "+Ann\n500\nBob\n400\n", {{"Ann", 500}, {"Bob", 400}}},
    {"a last line without its line feed", "+Ann\n500\nBob\n400", {{"Ann", 500}}},
    {"a name without its score line", "+Ann\n500\nBob\n", {{"Ann", 500}}},
    {"carriage returns before line feeds", "+Ann\r\n500\r\n", {{"Ann", 500}}},
    {"only the last carriage return", "+Ann\r\r\n5\n", {{"Ann\r", 5}}},
    {"a score that is no number", "+Ann\nx\n", {{"Ann", 0}}},
    {"scores past int32", "+Ann\n99999999999\nBob\n-99999999999\n", {{"Ann", INT_MAX}, {"Bob", INT_MIN}}},
    {"a long name", "+ABCDEFGHIJKLMNOPQRSTUVWXYZ\n7\n", {{"ABCDEFGHIJKLMNOP", 7}}},
    {"a name that looks like a format", "+%s%n%x%s\n3\n", {{"%s%n%x%s", 3}}},
    {"eleven pairs", Pairs(11), FirstPairs(10)},
    {"a line longer than the line buffer",
     "+" + std::string(300, 'N') + "\n12\n",
     {{std::string(16, 'N'), 12}}},
    {"a score line cut to the line buffer", "+Ann\n" + std::string(300, '0') + "42\n", {{"Ann", 0}}},
    {"no lines", "+", {}},
};

TEST_F(ScoreReplyTest, AListReplyReplacesTheTableWithItsCompletePairs)
{
    for (const ListCase& c : LIST_CASES)
    {
        // Refills the table, which the case before has replaced. Without this, later cases would
        // start from mostly empty slots and could not show that old entries are cleared.
        SetUp();
        EXPECT_EQ(ScoreReply::KindOf(c.reply.c_str()), ScoreReply::KIND_LIST) << c.what;
        EXPECT_EQ(ScoreReply::ReadList(c.reply.c_str(), mTable), static_cast<int>(c.expected.size()))
            << c.what;
        EXPECT_EQ(EntriesOf(mTable), c.expected) << c.what;
        for (int slot = 0; slot < HighScoreTable::ENTRIES; ++slot)
        {
            EXPECT_EQ(mTable.GetValue(slot), 0) << c.what << " slot " << slot;
        }
        // Slots after the last pair must be blank too, not still "old" with their scores.
        for (int slot = static_cast<int>(c.expected.size()); slot < HighScoreTable::ENTRIES; ++slot)
        {
            char name[SaveBytes::NAME_SIZE + 1];
            mTable.GetName(slot, name);
            EXPECT_EQ(std::string(name) + "/" + std::to_string(mTable.GetScore(slot)), "/0")
                << c.what << " slot " << slot;
        }
    }
}

TEST_F(ScoreReplyTest, OtherRepliesLeaveTheTableAlone)
{
    const struct
    {
        const char* reply;
        ScoreReply::Kind kind;
        const char* message;
    } cases[] = {
        {"-Busy", ScoreReply::KIND_MESSAGE, "Busy"}, {"-%s%n", ScoreReply::KIND_MESSAGE, "%s%n"},
        {"", ScoreReply::KIND_UNUSABLE, ""},         {"hello", ScoreReply::KIND_UNUSABLE, ""},
        {nullptr, ScoreReply::KIND_UNUSABLE, ""},
    };
    for (const auto& c : cases)
    {
        const char* const shown = c.reply != nullptr ? c.reply : "(null)";
        EXPECT_EQ(ScoreReply::KindOf(c.reply), c.kind) << shown;
        EXPECT_STREQ(ScoreReply::MessageOf(c.reply), c.message) << shown;
        EXPECT_EQ(ScoreReply::ReadList(c.reply, mTable), 0) << shown;
        // 9000 - 9 from SetUp. The table is not refilled between these cases, so a change by one
        // of them would also fail the following ones.
        EXPECT_EQ(mTable.GetScore(9), 8991) << shown;
        EXPECT_EQ(mTable.GetValue(0), 7) << shown;
    }
}

} // namespace
