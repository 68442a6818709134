#pragma once
// A fresh working folder in which content/ answers as "data", so the engine's
// readers find "data\..." names the way the game asks for them.

#include <filesystem>

#include "tests/support/TempDir.h"

class ContentDataFolder
{
public:
    ContentDataFolder() { std::filesystem::create_directory_symlink(KRV_CONTENT_DIR, mDir.Path() / "data"); }

    // The authored file as bytes; relative names as under content/.
    static std::string Read(const std::string& name)
    {
        return ReadWholeFile(std::filesystem::path(KRV_CONTENT_DIR) / name);
    }

private:
    TempDir mDir{TempDir::Enter::Yes};
};
