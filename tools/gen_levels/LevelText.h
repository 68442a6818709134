#pragma once
// level.def's text: a record per level in play order, every key in each, and
// one more L line at the end, as the reader keeps a record only when the
// next L line comes. One-letter keys take two blanks so that every value
// starts at the fourth character.

#include <string>

#include "tools/gen_levels/LevelRecord.h"

class LevelText
{
public:
    void Add(const LevelRecord& record);
    // The whole file, closed by repeating the last L line.
    std::string Finish() const;

private:
    void Line(const char* key, const std::string& values);

    std::string mText = "# The levels in play order, made by tools/gen_levels.\n";
    // The last L line's city and level.
    std::string mLastPlace;
};
