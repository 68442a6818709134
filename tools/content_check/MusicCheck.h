#pragma once
// Both music loops decoded whole through the engine's audio: as long as the
// encoder was told they are, and as long as they were rendered.

#include <cstdint>

#include "tools/content_check/GameTables.h"

class FaultLog;

class MusicCheck
{
public:
    explicit MusicCheck(FaultLog& faults) : mFaults(faults) {}

    void Run();

private:
    void CheckMusic(const GameTables::Music& music);
    // Frames decoded, or -1 when the engine refuses the file.
    static int64_t DecodedFrames(const char* name, int& sampleRate);

    FaultLog& mFaults;
};
