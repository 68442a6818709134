#pragma once
// Reads level.def into a LevelTable. Each line sets pending values; an L line
// hands them to the level the previous L line chose and chooses the next, so
// the values after the last L line are never used. Pending values are never
// reset: a level takes whatever earlier lines left.

#include "game/LevelDef.h"

class LevelTable;

class LevelFileReader
{
public:
    // Characters a line may hold; longer lines are read whole and dropped.
    static constexpr int LINE_LIMIT = 255;
    // A line's values start at its fourth character: "R  1 2 3 4 5 6 7".
    static constexpr int VALUES_START = 3;
    // B lines fill rows 12 down to 0, then 12 again; the count runs across
    // the whole file.
    static constexpr int BOARD_ROWS = 13;

    explicit LevelFileReader(LevelTable& table);

    // Through gFile; false when the file cannot be opened.
    bool Read(const char* fileName);
    // One line without its line end.
    void ReadLine(const char* line);

private:
    struct Key
    {
        char first;
        // 0 for one-letter keys.
        char second;
        void (LevelFileReader::*read)(const char* values);
    };
    static const Key KEYS[];

    void ReadSelect(const char* values);
    void ReadTime(const char* values);
    void ReadBonusTime(const char* values);
    void ReadSpecialInterval(const char* values);
    void ReadRequired(const char* values);
    void ReadSpecialLimits(const char* values);
    void ReadSpecialFT(const char* values);
    void ReadSpecialWeights(const char* values);
    void ReadBoardRow(const char* values);

    LevelTable& mTable;
    LevelDef mPending;
    // -1 while no level is chosen.
    int mSelected;
    int mBoardRow;
};
