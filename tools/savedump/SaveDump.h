#pragma once
// A save file's facts, one a line, for tests and players to read: the bytes
// are unscrambled as the kernel loads them and read through the store's own
// accessors, so what is printed is what the game sees.
//
//   profile <i> <name>            for each used profile, then its
//   best <i> <score>              best quick-game score,
//   unending <i> <seconds>        unending play time and
//   done <i> <levels>             levels done,
//   levels <i> <c>-<l>:<best>...  each level done (from 1) with its best,
//   completed <i> <count>         levels completed, replays counted
//   current <index>
//   playtime <seconds>
//   local <slot> <name> <score> <value>      slots 0-9
//   online <slot> <name> <score>             slots 0-9
//   options music <0|1> sound <0|1> hints <0|1> fullscreen <0|1>
//
// Names are printed with control bytes as \xNN; seconds in the shortest
// fixed notation that reads back as the same float.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/ProfileStore.h"

class SaveDump
{
public:
    // The kernel loads a file of exactly ProfileStore::SIZE bytes and keeps
    // its defaults for any other: false then, with why in error.
    bool Load(const uint8_t* bytes, size_t size, std::string& error);
    // Appends every fact of the loaded save to out.
    void Print(std::string& out);

private:
    void PrintProfile(int index, std::string& out);
    void PrintScores(std::string& out);
    void PrintOptions(std::string& out);

    ProfileStore mStore;
};
