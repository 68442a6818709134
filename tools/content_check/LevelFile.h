#pragma once
// level.def read the way the level table reads it: values from the fourth
// character, a record kept when the next L line comes, board rows from the
// top; with every used line and its number, for the checks of form and order.

#include <numeric>
#include <string>
#include <vector>

class LevelFile
{
public:
    static constexpr int CITIES = 10;
    static constexpr int LEVELS = 10;
    static constexpr int RECORDS = CITIES * LEVELS;
    static constexpr int ROWS = 13;
    static constexpr int COLUMNS = 13;
    static constexpr int SPECIALS = 7;

    struct Level
    {
        float time = 0, bonus = 0, interval = 0;
        std::vector<int> required, limits;
        std::vector<float> flags, weights;
        // [row][column], row 0 at the bottom.
        bool blocked[ROWS][COLUMNS] = {};
        // The number of its L line; 0 when no line selects it.
        int line = 0;

        long long RequiredTotal() const { return std::accumulate(required.begin(), required.end(), 0LL); }
    };

    struct Line
    {
        int number;
        std::string text;
    };

    explicit LevelFile(const std::string& text);

    // The record an L line selects, counted from 0; -1 when it names none.
    static int RecordOf(const std::string& line);
    static std::string KeyOf(const std::string& line) { return line.substr(0, line.find(' ')); }
    // Whether the lattice has a cell there: row and column of one parity.
    static bool IsCell(int row, int column);

    const Level& At(int city, int level) const { return mLevels[(city - 1) * LEVELS + (level - 1)]; }

    std::vector<Line> mLines;
    // The records in the order the file gives them.
    std::vector<int> mOrder;
    Level mLevels[RECORDS];

private:
    void Read(const Line& line);
    void ReadNumbers(const std::string& key, const std::string& line);
    void Commit();

    Level mPending;
    int mSelected = -1;
    int mRow = ROWS - 1;
};
