#pragma once
// The hi-score server's answer: '+' and then name and score lines for the
// online table, '-' and then a message, anything else an unusable reply.
// The text comes from outside: names and messages are only ever copied.

#include "game/HighScoreTable.h"

class ScoreReply
{
public:
    enum Kind
    {
        KIND_LIST,
        KIND_MESSAGE,
        KIND_UNUSABLE,
    };

    // Longer lines are cut to LINE_SIZE - 1 characters; the rest of the
    // line is skipped.
    static constexpr int LINE_SIZE = 256;

    // A null reply is unusable.
    static Kind KindOf(const char* reply);
    // The message of a '-' reply, "" for any other.
    static const char* MessageOf(const char* reply);
    // Empties the table, then fills it in order from a '+' reply: lines end
    // with a line feed (a carriage return before it is dropped) and
    // alternate name and score, as many entries as the table holds; a name
    // without its score line and a last line without its line feed are
    // dropped. Returns the entries filled; a reply of another kind leaves
    // the table alone.
    static int ReadList(const char* reply, HighScoreTable table);

private:
    // Copies the line starting at text and moves text past its line feed;
    // false, text unmoved, when no line feed ends it.
    static bool ReadLine(const char*& text, char (&line)[LINE_SIZE]);
};
