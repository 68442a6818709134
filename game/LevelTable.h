#pragma once
// The hundred levels, ten cities of ten, and for each special type the first
// level that brings it in (the play screen shows that type's tip there).

#include "game/LevelDef.h"

class LevelTable
{
public:
    static constexpr int CITIES = 10;
    static constexpr int LEVELS = 10;
    static constexpr int RECORDS = CITIES * LEVELS;
    static constexpr const char* FILE_NAME = "data\\level.def";

    LevelTable();

    // Every record back to TI 60, TM 1, TS 0 and zeros; no first levels.
    void Reset();
    // Resets, then reads the file through gFile. A file that cannot be
    // opened leaves the defaults: false.
    bool Load(const char* fileName = FILE_NAME);

    // Stores values as record index and notes the special types it is the
    // first to bring in.
    void Commit(int index, const LevelDef& values);

    // City and level counted from 0; -1 outside the table.
    static int IndexOf(int city, int level);
    // Null outside 0 to RECORDS - 1.
    const LevelDef* GetRecord(int index) const;
    // For special types 8 to 14: the record index, -1 when no level brings
    // the type in (or for another type).
    int GetFirstLevelIndex(int type) const;
    const LevelDef* GetFirstLevel(int type) const;
    // How many records the file gave values to.
    int CountCommitted() const;

private:
    LevelDef mRecords[RECORDS];
    bool mCommitted[RECORDS];
    int mFirstLevels[LevelDef::SPECIALS];
};
