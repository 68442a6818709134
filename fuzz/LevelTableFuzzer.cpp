// A level.def read by LevelTable. Whatever the lines hold: every time is a
// finite number (the level time above 0), every weight finite and not below
// 0, only cells of rows 0-12 are blocked, a first level is a level or none,
// the draws give a special type or none, a second load gives the same table,
// and the table written out as a level file reads back the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/math/znMath.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"
#include "game/LevelFileReader.h"
#include "game/LevelTable.h"

namespace
{

// Writes the input to a scratch file, loads it into one table and checks that table record by
// record, then uses it as the reference for two loads into a second table. The first of those
// reads the same file again; the other reads a text dump of the reference. The reference must not
// change after its load, since both comparisons rest on it. Both tables are static, so from the
// second input on Load runs on a table that still holds the previous input's records.
const char kFileName[] = "level.def";
const char kWrittenName[] = "written.def";

// NaN equals NaN here, as == alone would call a record unequal to itself. 0 and -0 count as equal,
// which a byte compare would not allow.
bool SameFloat(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool SameFloats(const float* a, const float* b, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (!SameFloat(a[i], b[i]))
        {
            return false;
        }
    }
    return true;
}

// Goes field by field so that padding bytes have no say: memcmp for the integer arrays and the
// board, SameFloat for the floats. A field added to LevelDef goes unnoticed until it is compared
// here and written in WriteTable.
bool SameRecord(const LevelDef& a, const LevelDef& b)
{
    return SameFloat(a.mTime, b.mTime) && SameFloat(a.mBonusTime, b.mBonusTime) &&
           SameFloat(a.mSpecialInterval, b.mSpecialInterval) &&
           memcmp(a.mRequired, b.mRequired, sizeof(a.mRequired)) == 0 &&
           memcmp(a.mSpecialLimits, b.mSpecialLimits, sizeof(a.mSpecialLimits)) == 0 &&
           SameFloats(a.mSpecialFT, b.mSpecialFT, LevelDef::SPECIALS) &&
           SameFloats(a.mSpecialWeights, b.mSpecialWeights, LevelDef::SPECIALS) &&
           memcmp(a.mBoard, b.mBoard, sizeof(a.mBoard)) == 0 && a.mReserved == b.mReserved;
}

bool SameTable(const LevelTable& a, const LevelTable& b)
{
    for (int i = 0; i < LevelTable::RECORDS; ++i)
    {
        if (!SameRecord(*a.GetRecord(i), *b.GetRecord(i)))
        {
            return false;
        }
    }
    return true;
}

void CheckBoard(const LevelDef& record)
{
    for (int row = 0; row < LevelDef::ROWS; ++row)
    {
        for (int col = 0; col < LevelDef::COLUMNS; ++col)
        {
            const uint8_t cell = record.mBoard[row * LevelDef::COLUMNS + col];
            // Blocked cells form a checkerboard: row 3, column 5 may be blocked, row 3, column 4
            // may not. Rows from BOARD_ROWS up must hold 0 throughout.
            const bool mayBlock = row < LevelFileReader::BOARD_ROWS && row % 2 == col % 2;
            FuzzCheck(cell == 0 || (cell == 1 && mayBlock), "only cells of rows 0-12 are blocked");
        }
    }
}

void CheckDraws(const LevelDef& record)
{
    const int match = record.DrawMatchSpecial();
    FuzzCheck(match >= LevelDef::NO_SPECIAL && match <= LevelDef::BLOCKED_CELL, "a match special is a type");
    // With all counts at zero, a type whose limit is 0 or less must still not be drawn.
    const int32_t counts[LevelDef::SPECIALS] = {};
    const int spontaneous = record.DrawSpontaneousSpecial(counts, true);
    const int i = spontaneous - LevelDef::FIRST_SPECIAL;
    // The order matters: NO_SPECIAL and a negative i are settled before i is used as an index into
    // mSpecialLimits.
    FuzzCheck(spontaneous == LevelDef::NO_SPECIAL ||
                  (i >= 0 && spontaneous != LevelDef::BLOCKED_CELL && record.mSpecialLimits[i] > 0),
              "a spontaneous special is an allowed type");
}

void CheckRecord(const LevelDef& record)
{
    // Infinity would pass the test against 0, so finiteness is asked for as well.
    FuzzCheck(std::isfinite(record.mTime) && record.mTime > 0.0f, "the level time is above 0");
    FuzzCheck(std::isfinite(record.mBonusTime) && std::isfinite(record.mSpecialInterval), "times are finite");
    for (const float weight : record.mSpecialWeights)
    {
        FuzzCheck(std::isfinite(weight) && weight >= 0.0f, "weights are finite and not below 0");
    }
    FuzzCheck(record.mReserved == 0, "the reserved field stays 0");
    CheckBoard(record);
    CheckDraws(record);
}

// A level given again later may drop the type: only the first commit counts.
void CheckFirstLevels(const LevelTable& table)
{
    for (int i = 0; i < LevelDef::SPECIALS; ++i)
    {
        const int first = table.GetFirstLevelIndex(LevelDef::FIRST_SPECIAL + i);
        FuzzCheck(first == -1 || (first >= 0 && first < LevelTable::RECORDS),
                  "a first level is a level or none");
    }
}

// The key brings its own padding, and Ints and Floats put a space before each number: "L " with 1
// and 2 gives "L  1 2". Board cells have no such space, so their key is "B  ".
void AppendLine(std::string& text, const char* key, const char* values)
{
    text += key;
    text += values;
    text += '\n';
}

std::string Floats(const float* values, int count)
{
    std::string text;
    char number[32];
    for (int i = 0; i < count; ++i)
    {
        // Nine significant digits bring any 32-bit float back exactly; with fewer, the reread
        // table could differ in the last bits.
        snprintf(number, sizeof(number), " %.9g", double(values[i]));
        text += number;
    }
    return text;
}

std::string Ints(const int32_t* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        text += " " + std::to_string(values[i]);
    }
    return text;
}

// Every record in full, so nothing depends on what pending values carry.
std::string WriteTable(const LevelTable& table)
{
    std::string text;
    for (int index = 0; index < LevelTable::RECORDS; ++index)
    {
        const LevelDef& record = *table.GetRecord(index);
        // The file counts cities and levels from 1, the table from 0: index 0 is written as "1 1"
        // and index LEVELS as "2 1".
        const int32_t cityAndLevel[2] = {index / LevelTable::LEVELS + 1, index % LevelTable::LEVELS + 1};
        AppendLine(text, "L ", Ints(cityAndLevel, 2).c_str());
        AppendLine(text, "TI", Floats(&record.mTime, 1).c_str());
        AppendLine(text, "TM", Floats(&record.mBonusTime, 1).c_str());
        AppendLine(text, "TS", Floats(&record.mSpecialInterval, 1).c_str());
        AppendLine(text, "R ", Ints(record.mRequired, LevelDef::KINDS).c_str());
        AppendLine(text, "M ", Ints(record.mSpecialLimits, LevelDef::SPECIALS).c_str());
        AppendLine(text, "FT", Floats(record.mSpecialFT, LevelDef::SPECIALS).c_str());
        AppendLine(text, "FM", Floats(record.mSpecialWeights, LevelDef::SPECIALS).c_str());
        // The highest row is written first and row 0 last. The reader has to take them in that
        // order for the boards to match.
        for (int row = LevelFileReader::BOARD_ROWS - 1; row >= 0; --row)
        {
            std::string cells(LevelDef::COLUMNS, ' ');
            for (int col = 0; col < LevelDef::COLUMNS; ++col)
            {
                cells[col] = record.IsBlocked(row, col) ? '1' : '0';
            }
            AppendLine(text, "B  ", cells.c_str());
        }
    }
    // Cities and levels start at 1 above, so this closing line names none of the written records.
    return text + "L  0 0\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = FuzzScratch::Get();
    FuzzCheck(scratch.WriteFile(kFileName, data, size), "the level file can be written");
    const std::string path = scratch.PathOf(kFileName);
    static LevelTable first;
    // Load answers for the file being there, not for its contents, so it must return true even for
    // garbage or an empty file.
    FuzzCheck(first.Load(path.c_str()), "a file that is there loads");
    // The same seed before the draws of each run lets a failing input fail again.
    znMath::Seed(1);
    for (int i = 0; i < LevelTable::RECORDS; ++i)
    {
        CheckRecord(*first.GetRecord(i));
    }
    CheckFirstLevels(first);

    static LevelTable second;
    second.Load(path.c_str());
    FuzzCheck(SameTable(first, second), "a second load gives the same table");

    const std::string written = WriteTable(first);
    FuzzCheck(scratch.WriteFile(kWrittenName, written.data(), written.size()),
              "the written file can be written");
    second.Load(scratch.PathOf(kWrittenName).c_str());
    FuzzCheck(SameTable(first, second), "the table written out reads back the same");
    // second already equalled first before this load, so equality alone would not show that the
    // written lines were read. The count does.
    FuzzCheck(second.CountCommitted() == LevelTable::RECORDS, "every written record is read");
    return 0;
}
