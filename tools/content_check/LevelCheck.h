#pragma once
// The rules level.def keeps for the game: the form of every line, the
// hundred records in play order, values the play screen can run, each
// special type brought in at its own level, and blocked cells that leave
// every free cell fed.

#include <string>

#include "tools/content_check/LevelFile.h"

class FaultLog;
class LevelDef;
class LevelTable;

class LevelCheck
{
public:
    // The file's lines for form and order; the table as the game read it.
    LevelCheck(const std::string& name, const LevelFile& file, const LevelTable& table, FaultLog& faults)
        : mName(name), mFile(file), mTable(table), mFaults(faults)
    {
    }

    void Run();

    void CheckForms();
    void CheckOrder();
    void CheckValues();
    void CheckIntroductions();
    void CheckBlocked();

private:
    void CheckRecordValues(const LevelDef& level, int line);
    void CheckFed(const LevelDef& level, int line);
    void CheckBoardLine(const LevelFile::Line& line);

    std::string mName;
    const LevelFile& mFile;
    const LevelTable& mTable;
    FaultLog& mFaults;
};
