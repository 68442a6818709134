#pragma once
// The game's text list, as "ID text" lines, loaded into gResource from a
// folder of its own for the life of the object.

#include <string>

#include "engine/resource/znResource.h"
#include "tests/support/TempDir.h"

class ScopedTexts
{
public:
    explicit ScopedTexts(const std::string& lines) { Load(lines); }
    ~ScopedTexts() { gResource.ReleaseTexts(); }
    ScopedTexts(const ScopedTexts&) = delete;
    ScopedTexts& operator=(const ScopedTexts&) = delete;

    // Replaces the list.
    void Load(const std::string& lines)
    {
        gResource.ReleaseTexts();
        WriteWholeFile(mFolder.File("texts.rsc"), lines);
        gResource.LoadTextList(mFolder.File("texts.rsc").c_str());
    }

private:
    TempDir mFolder;
};
