#pragma once
// Reading a whole pack, for the pack tool: its directory, and unpacking it
// into a folder.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/file/znPack.h"

// The checked directory of the pack at pakPath.
bool znPackReadFileDirectory(const char* pakPath, znPackDirectory& directory, std::string& error);

// Writes every entry to folder/name ('\' read as '/'), making folders as
// needed. A name that would leave the folder refuses the whole pack before
// anything is written. Of names equal but for case only the first is written,
// as the game reads only that one; notes tells of each skipped. Each entry is
// copied a piece at a time and appears whole or not at all; the first that
// cannot be read or written ends the work.
bool znPackExtract(const char* pakPath, const char* folder, std::vector<std::string>& notes,
                   std::string& error);
