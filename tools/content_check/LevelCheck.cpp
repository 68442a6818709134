#include "tools/content_check/LevelCheck.h"

#include <regex>
#include <vector>

#include "game/LevelTable.h"
#include "tools/content_check/FaultLog.h"

namespace
{

// Index of type 14, the blocked cell, among the special types 8 to 14.
constexpr int BLOCKED_TYPE = 6;
constexpr int FIRST_SPECIAL = 8;
constexpr int MOST_BLOCKED = 12;
// Rows 11 and 12 stay free of blocked cells.
constexpr int HIGHEST_BLOCKED_ROW = 10;
// Longer than any line of its form; kept from the matcher, whose recursion
// grows with the line.
constexpr size_t LONGEST_LINE = 80;

// The keys of one record, in file order, after its L line; then the board's
// rows, top first.
const char* const RECORD_KEYS[] = {"TI", "TM", "TS", "R", "M", "FT", "FM"};

// Each key's line: the key, padded to three characters, then its values.
const struct
{
    const char* key;
    const char* form;
} LINE_FORMS[] = {
    {"L", R"(L  ([1-9]|10) ([1-9]|10))"},
    {"TI", R"(TI \d+(\.\d+)?)"},
    {"TM", R"(TM \d+(\.\d+)?)"},
    {"TS", R"(TS \d+(\.\d+)?)"},
    {"R", R"(R  \d+( \d+){6})"},
    {"M", R"(M  \d+( \d+){6})"},
    {"FT", R"(FT \d+(\.\d+)?( \d+(\.\d+)?){6})"},
    {"FM", R"(FM \d+(\.\d+)?( \d+(\.\d+)?){6})"},
    {"B", R"(B  [01]{13})"},
};

// Where the play screen first brings in each special type: city, level.
const struct
{
    int type;
    int city;
    int level;
} INTRODUCTIONS[] = {{8, 2, 1}, {12, 3, 1}, {11, 4, 1}, {9, 5, 1}, {13, 6, 1}, {10, 7, 1}};

std::string LevelName(int record)
{
    return std::to_string(record / LevelFile::LEVELS + 1) + "-" +
           std::to_string(record % LevelFile::LEVELS + 1);
}

std::string LLine(int record)
{
    return "L  " + std::to_string(record / LevelFile::LEVELS + 1) + " " +
           std::to_string(record % LevelFile::LEVELS + 1);
}

} // namespace

void LevelCheck::Run()
{
    CheckForms();
    CheckOrder();
    CheckValues();
    CheckIntroductions();
    CheckBlocked();
}

void LevelCheck::CheckForms()
{
    std::vector<std::regex> forms;
    for (const auto& form : LINE_FORMS)
    {
        forms.emplace_back(form.form, std::regex::optimize);
    }
    for (const LevelFile::Line& line : mFile.mLines)
    {
        const std::string key = LevelFile::KeyOf(line.text);
        size_t form = 0;
        while (form < forms.size() && key != LINE_FORMS[form].key)
        {
            ++form;
        }
        if (line.text.size() > LONGEST_LINE)
        {
            mFaults.Add(mName, line.number, "a line too long for any key");
        }
        else if (form == forms.size())
        {
            mFaults.Add(mName, line.number, "unknown key: " + line.text);
        }
        else if (!std::regex_match(line.text, forms[form]))
        {
            mFaults.Add(mName, line.number, "not the form of its key: " + line.text);
        }
    }
}

// Every record in play order with its keys and rows, then the last record's
// L line once more so the table keeps it.
void LevelCheck::CheckOrder()
{
    std::vector<std::string> expected;
    for (int record = 0; record < LevelFile::RECORDS; ++record)
    {
        expected.push_back(LLine(record));
        expected.insert(expected.end(), std::begin(RECORD_KEYS), std::end(RECORD_KEYS));
        expected.insert(expected.end(), LevelFile::ROWS, "B");
    }
    expected.push_back(LLine(LevelFile::RECORDS - 1));
    const std::vector<LevelFile::Line>& lines = mFile.mLines;
    for (size_t i = 0; i < expected.size() && i < lines.size(); ++i)
    {
        const std::string key =
            LevelFile::KeyOf(lines[i].text) == "L" ? lines[i].text : LevelFile::KeyOf(lines[i].text);
        if (key != expected[i])
        {
            mFaults.Add(mName, lines[i].number,
                        "'" + expected[i] + "' expected here, found '" + lines[i].text + "'");
            return;
        }
    }
    mFaults.Expect(lines.size() == expected.size(), mName, lines.empty() ? 0 : lines.back().number,
                   std::to_string(lines.size()) + " lines, " + std::to_string(expected.size()) + " expected");
}

void LevelCheck::CheckValues()
{
    for (int record = 0; record < LevelFile::RECORDS; ++record)
    {
        CheckRecordValues(*mTable.GetRecord(record), mFile.LineOf(record));
    }
}

void LevelCheck::CheckRecordValues(const LevelDef& level, int line)
{
    mFaults.Expect(level.mTime > 0.0f, mName, line, "TI must be above 0");
    long long required = 0;
    for (int kind = 0; kind < LevelDef::KINDS; ++kind)
    {
        required += level.mRequired[kind];
    }
    // Quick game and unending play the last record, which wins at once when
    // it asks for nothing.
    mFaults.Expect(required > 0, mName, line, "R must ask for some blocks");
    mFaults.Expect(level.mSpecialLimits[BLOCKED_TYPE] == 0 && level.mSpecialWeights[BLOCKED_TYPE] == 0.0f,
                   mName, line, "blocked cells are never made as specials: M and FM end in 0");
    for (int i = 0; i < LevelDef::SPECIALS; ++i)
    {
        if (level.mSpecialLimits[i] > 0)
        {
            mFaults.Expect(level.mSpecialFT[i] == 1.0f, mName, line,
                           "FT must be 1 for type " + std::to_string(i + FIRST_SPECIAL) + ", which M allows");
            // The play screen makes specials of its own only on a running interval.
            mFaults.Expect(level.mSpecialInterval > 0.0f, mName, line,
                           "TS must be above 0 where M allows specials");
        }
    }
}

void LevelCheck::CheckIntroductions()
{
    std::vector<int> expected(LevelDef::SPECIALS, -1);
    for (const auto& introduction : INTRODUCTIONS)
    {
        expected[introduction.type - FIRST_SPECIAL] =
            (introduction.city - 1) * LevelFile::LEVELS + introduction.level - 1;
    }
    for (int i = 0; i < LevelDef::SPECIALS; ++i)
    {
        const int first = mTable.GetFirstLevelIndex(i + FIRST_SPECIAL);
        const int at = first >= 0 ? first : expected[i];
        mFaults.Expect(first == expected[i], mName, mFile.LineOf(at),
                       "type " + std::to_string(i + FIRST_SPECIAL) + " comes in " +
                           (first >= 0 ? "at " + LevelName(first) : std::string("never")) + ", not " +
                           (expected[i] >= 0 ? "at " + LevelName(expected[i]) : std::string("never")));
    }
}

void LevelCheck::CheckBlocked()
{
    for (const LevelFile::Line& line : mFile.mLines)
    {
        CheckBoardLine(line);
    }
    for (int record = 0; record < LevelFile::RECORDS; ++record)
    {
        CheckFed(*mTable.GetRecord(record), mFile.LineOf(record));
    }
}

// The game drops a blocked mark where the lattice has no cell.
void LevelCheck::CheckBoardLine(const LevelFile::Line& line)
{
    for (int column = 0; line.row >= 0 && column < LevelFile::COLUMNS; ++column)
    {
        const size_t at = LevelFile::VALUES_START + column;
        if (at < line.text.size() && line.text[at] != '0' && !LevelFile::IsCell(line.row, column))
        {
            mFaults.Add(mName, line.number,
                        "blocked where there is no cell at row " + std::to_string(line.row) + ", column " +
                            std::to_string(column));
        }
    }
}

// A free cell is fed when a block can slide into it from an upper diagonal
// neighbour that is fed; the spawn row feeds row 12. An unfed cell stays an
// empty hole once its block is matched away.
void LevelCheck::CheckFed(const LevelDef& level, int line)
{
    constexpr int ROWS = LevelFile::ROWS;
    constexpr int COLUMNS = LevelFile::COLUMNS;
    bool fed[ROWS + 1][COLUMNS] = {};
    for (int column = 1; column < COLUMNS; column += 2)
    {
        fed[ROWS][column] = true;
    }
    int count = 0;
    for (int row = ROWS - 1; row >= 0; --row)
    {
        for (int column = 0; column < COLUMNS; ++column)
        {
            const bool cell = LevelFile::IsCell(row, column);
            const bool blocked = level.IsBlocked(row, column);
            count += blocked ? 1 : 0;
            fed[row][column] = cell && !blocked &&
                               ((column > 0 && fed[row + 1][column - 1]) ||
                                (column + 1 < COLUMNS && fed[row + 1][column + 1]));
            const char* const fault = blocked && row > HIGHEST_BLOCKED_ROW    ? "blocked in the top rows"
                                      : cell && !blocked && !fed[row][column] ? "a free cell is never fed"
                                                                              : nullptr;
            if (fault != nullptr)
            {
                mFaults.Add(mName, line,
                            std::string(fault) + " at row " + std::to_string(row) + ", column " +
                                std::to_string(column));
            }
        }
    }
    mFaults.Expect(count <= MOST_BLOCKED, mName, line,
                   std::to_string(count) + " blocked cells, " + std::to_string(MOST_BLOCKED) + " at most");
}
