#pragma once
// Frame timer, stopwatch, random seed, command line, trace file and date
// words.

#include "engine/kernel/znModule.h"
#include "platform/win32/Win32Types.h"

class znSys : public znModule
{
public:
    znSys();

    // Seeds znMath with the given seed, else with the time.
    bool Init() override;
    // Runs the stopwatch.
    bool Refresh(float dt) override;
    const char* GetName() override { return "znSys"; }

    // Same seed, same random numbers from Init on.
    void SetSeed(unsigned seed)
    {
        mSeed = seed;
        mSeedGiven = true;
    }

    // Kept as given by the entry point; the caller keeps the text alive.
    void SetCmdLine(const char* cmdLine) { mCmdLine = cmdLine; }
    const char* GetCmdLine() const { return mCmdLine; }
    // True when the command line contains the text anywhere.
    bool HasOption(const char* option) const;
    void SetInstance(HINSTANCE instance) { mInstance = instance; }
    HINSTANCE GetInstance() const { return mInstance; }
    void SetShowCmd(int showCmd) { mShowCmd = showCmd; }
    int GetShowCmd() const { return mShowCmd; }

    // Once per frame: the time since the previous call (0 on the first).
    void UpdateFrameDelta();
    double GetFrameDelta() const { return mFrameDelta; }
    // Seconds since the first Refresh.
    float GetTime() const { return mTime; }

    // Appends the text to "full_log.log".
    void FullLog(const char* text);

    // 1-12 give "January" ... "December", anything else "".
    static const char* MonthName(int n);
    // "st", "nd", "rd" or "th"; 11-13 of every hundred take "th".
    static const char* OrdinalSuffix(int n);

private:
    static LONGLONG Now();

    const char* mCmdLine;
    bool mSeedGiven;
    unsigned mSeed;
    HINSTANCE mInstance;
    int mShowCmd;
    LONGLONG mFrequency;
    // 0 = no frame yet.
    LONGLONG mPrevCounter;
    double mFrameDelta;
    // 0 = stopwatch not started.
    LONGLONG mStartCounter;
    float mTime;
};

extern znSys gSys;
