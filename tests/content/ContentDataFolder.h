#pragma once
// A fresh working folder in which content/ answers as "data", so the engine's
// readers find "data\..." names the way the game asks for them.

#include <filesystem>

#include "tests/support/ContentDir.h"
#include "tests/support/TempDir.h"

class ContentDataFolder
{
public:
    ContentDataFolder()
    {
        std::filesystem::create_directory_symlink(TestSupport::ContentDir(), mDir.Path() / "data");
    }

    // The authored file as bytes; relative names as under content/.
    static std::string Read(const std::string& name)
    {
        return ReadWholeFile(std::filesystem::path(TestSupport::ContentDir()) / name);
    }

private:
    TempDir mDir{TempDir::Enter::Yes};
};
