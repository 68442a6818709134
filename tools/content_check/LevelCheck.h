#pragma once
// The rules level.def keeps for the game: the form of every line, the
// hundred records in play order, values the play screen can run, each
// special type brought in at its own level, and blocked cells that leave
// every free cell fed.

#include <string>

#include "tools/content_check/LevelFile.h"

class FaultLog;

class LevelCheck
{
public:
    LevelCheck(const std::string& name, const LevelFile& file, FaultLog& faults)
        : mName(name), mFile(file), mFaults(faults)
    {
    }

    void Run();

    void CheckForms();
    void CheckOrder();
    void CheckValues();
    void CheckIntroductions();
    void CheckBlocked();

private:
    void CheckRecordValues(const LevelFile::Level& level);
    void CheckFed(const LevelFile::Level& level);

    std::string mName;
    const LevelFile& mFile;
    FaultLog& mFaults;
};
