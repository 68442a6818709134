#pragma once
// The image, sound and text lists loaded into the resource table as the
// game loads them: every line loads, the loading steps add up, and every id
// the game asks for is there.

class FaultLog;

class ResourceCheck
{
public:
    explicit ResourceCheck(FaultLog& faults) : mFaults(faults) {}

    // Leaves the tables loaded for the checks that need pictures and texts.
    void Run();
    // Empties the tables again.
    static void Release();

private:
    // The number of used lines; a fault when the list is missing.
    int CountLines(const char* list);
    void CheckImages();
    void CheckSounds();
    void CheckTexts();
    void CheckVersion();

    FaultLog& mFaults;
};
