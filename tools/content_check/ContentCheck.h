#pragma once
// Every check of the game's data, run in the working folder through the
// engine's own readers, in the order the game loads.

class FaultLog;

class ContentCheck
{
public:
    explicit ContentCheck(FaultLog& faults) : mFaults(faults) {}

    void Run();

private:
    void CheckLevels();
    void CheckScreens();
    void CheckCities();
    // Leaves every engine table empty for the next run.
    static void Release();

    FaultLog& mFaults;
};
