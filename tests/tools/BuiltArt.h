#pragma once
// The pictures the build drew (its data folder and the pictures it compiles
// in): the tests of the art read these, the ones the game ships, and draw
// afresh only to show that a second run gives the same bytes.

#include <string>

#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"

// A path under the build's folder, e.g. "data/gfx/brik.tga" or "embed/icon.tga".
inline std::string BuiltArtFile(const std::string& relative)
{
    return std::string(KRV_BUILD_DIR) + "/" + relative;
}

// Draws every picture into the folder's data/ and embed/.
inline bool DrawArtInto(const TempDir& folder)
{
    return RunTool(ShellQuoted(GEN_ART_PROGRAM) + " " + ShellQuoted(folder.File("data")) + " " +
                   ShellQuoted(folder.File("embed")));
}
