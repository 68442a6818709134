// A hi-score server's reply as the HTTP buffer hands it over: at most 1023
// bytes, ended at the first NUL. Whatever it holds: the kind follows the
// first character, a list fills no more entries than it has line pairs and
// at most ten, names end within 16 characters and hold no line feed, the
// slots after the list are empty, and writing the list back as lines reads
// the same table again.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzReply.h"
#include "game/ScoreReply.h"

namespace
{

// The table's first count entries as a list reply; CR LF ends keep a name's
// own last carriage return.
std::string ListOf(HighScoreTable table, int count)
{
    std::string text = "+";
    for (int slot = 0; slot < count; ++slot)
    {
        char name[SaveBytes::NAME_SIZE + 1];
        table.GetName(slot, name);
        text += std::string(name) + "\r\n" + std::to_string(table.GetScore(slot)) + "\n";
    }
    return text;
}

void CheckEntries(HighScoreTable table, int count)
{
    for (int slot = 0; slot < HighScoreTable::ENTRIES; ++slot)
    {
        char name[SaveBytes::NAME_SIZE + 1];
        table.GetName(slot, name);
        FuzzCheck(strlen(name) <= size_t(SaveBytes::NAME_SIZE), "a name ends within 16 characters");
        FuzzCheck(strchr(name, '\n') == nullptr, "a name holds no line feed");
        FuzzCheck(table.GetValue(slot) == 0, "online entries have no value");
        FuzzCheck(slot < count || (name[0] == '\0' && table.GetScore(slot) == 0),
                  "slots after the list are empty");
    }
}

void CheckList(const std::string& reply)
{
    uint8_t bytes[HighScoreTable::SIZE];
    memset(bytes, 0x5A, sizeof(bytes));
    HighScoreTable table(bytes);
    const int count = ScoreReply::ReadList(reply.c_str(), table);
    size_t lineFeeds = 0;
    for (char c : reply)
    {
        lineFeeds += c == '\n' ? 1 : 0;
    }
    FuzzCheck(count >= 0 && count <= HighScoreTable::ENTRIES, "at most ten entries");
    FuzzCheck(size_t(count) * 2 <= lineFeeds, "an entry takes two ended lines");
    CheckEntries(table, count);

    uint8_t again[HighScoreTable::SIZE];
    memset(again, 0xA5, sizeof(again));
    const std::string written = ListOf(table, count);
    FuzzCheck(ScoreReply::ReadList(written.c_str(), HighScoreTable(again)) == count,
              "the list reads back whole");
    FuzzCheck(memcmp(bytes, again, sizeof(bytes)) == 0, "the list reads back the same table");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply = FuzzReply(data, size);
    const ScoreReply::Kind kind = ScoreReply::KindOf(reply.c_str());
    const char first = reply.empty() ? '\0' : reply[0];
    FuzzCheck((kind == ScoreReply::KIND_LIST) == (first == '+'), "a list starts with +");
    FuzzCheck((kind == ScoreReply::KIND_MESSAGE) == (first == '-'), "a message starts with -");
    if (kind == ScoreReply::KIND_MESSAGE)
    {
        FuzzCheck(reply.substr(1) == ScoreReply::MessageOf(reply.c_str()),
                  "the message is the rest, as sent");
    }
    if (kind == ScoreReply::KIND_LIST)
    {
        CheckList(reply);
    }
    return 0;
}
