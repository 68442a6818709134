#include "game/LevelFileReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "engine/file/znFile.h"
#include "game/LevelTable.h"

namespace
{

// Numbers read as the C locale writes them, whatever locale the process has.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

// Up to count numbers from text, as "%d %d ..." reads them, each kept within
// int32; how many were read. Only those are written.
int ReadInts(const char* text, int32_t* out, int count)
{
    int read = 0;
    while (read < count)
    {
        char* end = nullptr;
        const long long value = strtoll(text, &end, 10);
        if (end == text)
        {
            break;
        }
        out[read++] = int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
        text = end;
    }
    return read;
}

// As "%f %f ...": read straight to float, so rounding matches.
int ReadFloats(const char* text, float* out, int count)
{
    int read = 0;
    while (read < count)
    {
        char* end = nullptr;
        const float value = CLocale() != locale_t(0) ? strtof_l(text, &end, CLocale()) : strtof(text, &end);
        if (end == text)
        {
            break;
        }
        out[read++] = value;
        text = end;
    }
    return read;
}

// A single value that only a finite number (above 0 when positive is set)
// replaces.
void ReadSetting(const char* values, float& setting, bool positive)
{
    float value = 0.0f;
    if (ReadFloats(values, &value, 1) == 1 && std::isfinite(value) && (!positive || value > 0.0f))
    {
        setting = value;
    }
}

// A line, its line feed and the NUL.
constexpr int BUFFER_SIZE = LevelFileReader::LINE_LIMIT + 2;

// ReadLine writes its NUL into the last byte only when it filled the buffer,
// which tells a cut line even when the line holds NULs of its own.
bool ReadPiece(znFileHandle& handle, char* buffer)
{
    buffer[BUFFER_SIZE - 1] = 1;
    gFile.ReadLine(buffer, BUFFER_SIZE, handle);
    return buffer[BUFFER_SIZE - 1] != 0 || buffer[BUFFER_SIZE - 2] == '\n';
}

// The line without its line end. A longer line is read to its end and
// dropped, so its tail is never taken for a line of its own.
void ReadWholeLine(znFileHandle& handle, char* line)
{
    if (!ReadPiece(handle, line))
    {
        line[0] = 0;
        char rest[BUFFER_SIZE];
        while (!gFile.Eof(handle) && !ReadPiece(handle, rest))
        {
        }
    }
    size_t length = strlen(line);
    if (length > 0 && line[length - 1] == '\n')
    {
        line[--length] = 0;
    }
    if (length > 0 && line[length - 1] == '\r')
    {
        line[--length] = 0;
    }
}

bool IsUsed(const char* line)
{
    const unsigned char first = static_cast<unsigned char>(line[0]);
    return first != 0 && first != '#' && !isspace(first);
}

bool IsCell(int row, int col)
{
    return row % 2 == col % 2;
}

} // namespace

const LevelFileReader::Key LevelFileReader::KEYS[] = {
    {'L', 0, &LevelFileReader::ReadSelect},      {'T', 'I', &LevelFileReader::ReadTime},
    {'T', 'M', &LevelFileReader::ReadBonusTime}, {'T', 'S', &LevelFileReader::ReadSpecialInterval},
    {'R', 0, &LevelFileReader::ReadRequired},    {'M', 0, &LevelFileReader::ReadSpecialLimits},
    {'F', 'T', &LevelFileReader::ReadSpecialFT}, {'F', 'M', &LevelFileReader::ReadSpecialWeights},
    {'B', 0, &LevelFileReader::ReadBoardRow},
};

LevelFileReader::LevelFileReader(LevelTable& table) : mTable(table), mSelected(-1), mBoardRow(BOARD_ROWS - 1)
{
    mPending.mTime = 120.0f;
    mPending.mSpecialInterval = 10.0f;
}

bool LevelFileReader::Read(const char* fileName)
{
    znFileHandle handle;
    if (fileName == nullptr || !gFile.OpenRead(handle, fileName))
    {
        return false;
    }
    char line[BUFFER_SIZE];
    while (!gFile.Eof(handle))
    {
        ReadWholeLine(handle, line);
        ReadLine(line);
    }
    gFile.Close(handle);
    return true;
}

void LevelFileReader::ReadLine(const char* line)
{
    if (!IsUsed(line))
    {
        return;
    }
    // A line too short for values still counts as its key, with none.
    const char* values = strlen(line) > size_t(VALUES_START) ? line + VALUES_START : "";
    for (const Key& key : KEYS)
    {
        if (line[0] == key.first && (key.second == 0 || line[1] == key.second))
        {
            (this->*key.read)(values);
            return;
        }
    }
}

// A city or level outside 1 to 10, or a line without both, chooses none.
void LevelFileReader::ReadSelect(const char* values)
{
    if (mSelected >= 0)
    {
        mTable.Commit(mSelected, mPending);
    }
    int32_t numbers[2];
    const bool both = ReadInts(values, numbers, 2) == 2;
    const int city = both ? numbers[0] - 1 : -1;
    const int level = both ? numbers[1] - 1 : -1;
    mSelected = LevelTable::IndexOf(city, level);
}

void LevelFileReader::ReadTime(const char* values)
{
    ReadSetting(values, mPending.mTime, true);
}

void LevelFileReader::ReadBonusTime(const char* values)
{
    ReadSetting(values, mPending.mBonusTime, false);
}

void LevelFileReader::ReadSpecialInterval(const char* values)
{
    ReadSetting(values, mPending.mSpecialInterval, false);
}

void LevelFileReader::ReadRequired(const char* values)
{
    ReadInts(values, mPending.mRequired, LevelDef::KINDS);
}

void LevelFileReader::ReadSpecialLimits(const char* values)
{
    ReadInts(values, mPending.mSpecialLimits, LevelDef::SPECIALS);
}

void LevelFileReader::ReadSpecialFT(const char* values)
{
    ReadFloats(values, mPending.mSpecialFT, LevelDef::SPECIALS);
}

// A weight below 0 (or not a number) would skew every draw: it counts as 0.
void LevelFileReader::ReadSpecialWeights(const char* values)
{
    float* weights = mPending.mSpecialWeights;
    const int read = ReadFloats(values, weights, LevelDef::SPECIALS);
    for (int i = 0; i < read; ++i)
    {
        weights[i] = std::isfinite(weights[i]) && weights[i] > 0.0f ? weights[i] : 0.0f;
    }
}

// Characters past the line's end are free cells; those at places that are
// not cells are not kept.
void LevelFileReader::ReadBoardRow(const char* values)
{
    const size_t length = strlen(values);
    for (int col = 0; col < LevelDef::COLUMNS; ++col)
    {
        if (IsCell(mBoardRow, col))
        {
            mPending.SetBlocked(mBoardRow, col, size_t(col) < length && values[col] != '0');
        }
    }
    mBoardRow = mBoardRow == 0 ? BOARD_ROWS - 1 : mBoardRow - 1;
}
