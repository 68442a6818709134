#pragma once
// A save made without playing, for trying what only a far-played profile
// sees: the store is filled through its own accessors, scrambled by the
// kernel's save routine and replaces the file atomically, as the game
// writes save.dat.

#include <string>

#include "game/ProfileStore.h"

class SaveWriter
{
public:
    // Every level's best score.
    static constexpr int32_t LEVEL_SCORE = 1000;

    // One profile, the current one, with all 100 levels done; the options
    // as a new game has them.
    void FillAllDone(const char* name);
    // False, with why in error, when the file could not be replaced.
    bool Write(const std::string& path, std::string& error);

private:
    ProfileStore mStore;
};
