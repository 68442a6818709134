#pragma once
// Running a built tool as a player or the build would: through the shell,
// optionally with a cap on the size of any file it writes, which is how a
// full disk looks to it.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/TempDir.h"

// One word for the shell, whatever it holds.
inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
    {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// How a write past the cap ends: refused (the tool sees the error and goes
// on) or the tool killed on the spot, as the system does by default.
enum class OverCap
{
    Refused,
    Killed
};

// Runs the command line; true when it exited with status 0.
inline bool RunTool(const std::string& commandLine)
{
    return std::system(commandLine.c_str()) == 0;
}

// The same with every file the tool writes capped at about 50 KiB.
inline bool RunToolOnAFullDisk(const std::string& commandLine, OverCap overCap)
{
    const std::string prefix = overCap == OverCap::Refused ? "trap '' XFSZ; " : "";
    return RunTool(prefix + "ulimit -f 100; exec " + commandLine);
}

// What a tool wrote into a folder: each file's bytes by name.
inline std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        files[entry.path().filename().string()] = ReadWholeFile(entry.path());
    }
    return files;
}
