#pragma once
// The four fonts loaded into their slots as the game loads them: each finds
// its picture and scans one glyph for every character its file lists.

class FaultLog;

class FontCheck
{
public:
    explicit FontCheck(FaultLog& faults) : mFaults(faults) {}

    // Leaves the fonts loaded, for measuring labels.
    void Run();
    static void Release();

private:
    FaultLog& mFaults;
};
