/*
 * Sorts a server reply by its first character and unpacks what follows. MessageOf and ReadList
 * both ask KindOf first, so the null test there covers them too. ReadList then walks the text with
 * ReadLine, which moves the shared text pointer on by one line per call.
 */
#include "game/ScoreReply.h"

#include <cstring>

#include "engine/kernel/znParseInt.h"

namespace
{

// The reply's first character and what it makes of the rest.
struct KindMark
{
    char mark;
    ScoreReply::Kind kind;
};

const KindMark KIND_MARKS[] = {
    {'+', ScoreReply::KIND_LIST},
    {'-', ScoreReply::KIND_MESSAGE},
};

} // namespace

ScoreReply::Kind ScoreReply::KindOf(const char* reply)
{
    for (const KindMark& mark : KIND_MARKS)
    {
        if (reply != nullptr && reply[0] == mark.mark)
        {
            return mark.kind;
        }
    }
    return KIND_UNUSABLE;
}

const char* ScoreReply::MessageOf(const char* reply)
{
    return KindOf(reply) == KIND_MESSAGE ? reply + 1 : "";
}

int ScoreReply::ReadList(const char* reply, HighScoreTable table)
{
    if (KindOf(reply) != KIND_LIST)
    {
        return 0;
    }
    table.Clear();
    const char* text = reply + 1;
    char name[LINE_SIZE];
    char score[LINE_SIZE];
    int count = 0;
    // The count is tested first, so a full table reads no further lines; && then fixes the order,
    // name before score.
    while (count < HighScoreTable::ENTRIES && ReadLine(text, name) && ReadLine(text, score))
    {
        table.Set(count++, name, znParseInt(score), 0);
    }
    return count;
}

bool ScoreReply::ReadLine(const char*& text, char (&line)[LINE_SIZE])
{
    const char* const end = strchr(text, '\n');
    if (end == nullptr)
    {
        return false;
    }
    size_t length = static_cast<size_t>(end - text);
    if (length > 0 && text[length - 1] == '\r')
    {
        --length;
    }
    if (length > LINE_SIZE - 1)
    {
        length = LINE_SIZE - 1;
    }
    memcpy(line, text, length);
    line[length] = '\0';
    // Moves on from the line feed, not from the copied length, so the cut part of a long line is
    // not taken for the next line.
    text = end + 1;
    return true;
}
