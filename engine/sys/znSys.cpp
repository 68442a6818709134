/*
 * Runs two separate clocks on the performance counter, one for the time between frames and one for
 * the time since the first Refresh, and keeps the start-up settings beside them. Init fetches the
 * frequency both clocks divide by, so they report 0 until it has run. It also resets both, so a
 * second Init starts them afresh.
 */
#include "engine/sys/znSys.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/math/znMath.h"
#include "platform/win32/Clock.h"
#include "platform/win32/PathLookup.h"

znSys gSys;

znSys::znSys()
    : mCmdLine(nullptr), mSeedGiven(false), mSeed(0), mInstance(nullptr), mShowCmd(0), mFrequency(0),
      mPrevCounter(0), mFrameDelta(0.0), mStartCounter(0), mTime(0.0f)
{
}

bool znSys::Init()
{
    // The seed is used only here, so SetSeed has no effect unless it comes before Init.
    znMath::Seed(mSeedGiven ? mSeed : unsigned(time(nullptr)));
    mPrevCounter = 0;
    mFrameDelta = 0.0;
    mStartCounter = 0;
    mTime = 0.0f;
    LARGE_INTEGER frequency = {};
    QueryPerformanceFrequency(&frequency);
    mFrequency = frequency.QuadPart;
    return true;
}

LONGLONG znSys::Now()
{
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

bool znSys::Refresh(float dt)
{
    (void)dt;
    const LONGLONG now = Now();
    if (mStartCounter == 0)
    {
        mStartCounter = now;
        mTime = 0.0f;
    }
    else if (mFrequency > 0)
    {
        // Divided as double and narrowed last, to keep precision: 25,000,000 ticks at 10,000,000 a
        // second give 2.5.
        mTime = float(double(now - mStartCounter) / double(mFrequency));
    }
    return true;
}

void znSys::UpdateFrameDelta()
{
    const LONGLONG now = Now();
    if (mPrevCounter != 0 && mFrequency > 0)
    {
        mFrameDelta = double(now - mPrevCounter) / double(mFrequency);
    }
    else
    {
        mFrameDelta = 0.0;
    }
    mPrevCounter = now;
}

bool znSys::HasOption(const char* option) const
{
    // A plain substring search: "-win" is also found in "-window".
    return mCmdLine != nullptr && option != nullptr && strstr(mCmdLine, option) != nullptr;
}

void znSys::FullLog(const char* text)
{
    if (text == nullptr)
    {
        return;
    }
    FILE* file = Platform::OpenFile("full_log.log", "a");
    if (file == nullptr)
    {
        return;
    }
    // No newline is added; the caller supplies it.
    fputs(text, file);
    fclose(file);
}

const char* znSys::MonthName(int n)
{
    static const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
    if (n < 1 || n > 12)
    {
        return "";
    }
    return kMonths[n - 1];
}

const char* znSys::OrdinalSuffix(int n)
{
    // Negative numbers take the suffix of their magnitude; written without
    // negating so INT_MIN is safe.
    int lastTwo = n % 100;
    // The remainder keeps the sign of n: -112 gives -12, then 12, hence "th".
    if (lastTwo < 0)
    {
        lastTwo = -lastTwo;
    }
    if (lastTwo >= 11 && lastTwo <= 13)
    {
        return "th";
    }
    switch (lastTwo % 10)
    {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}
