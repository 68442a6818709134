#pragma once
// Writing packs, for the pack tool. Output is deterministic: the entries in
// the order given, their bytes one after another behind the directory, header
// word 0.

#include <cstdint>
#include <string>
#include <vector>

// One file to pack: its name as the program asks for it, and its bytes.
struct znPackSource
{
    std::string name;
    std::vector<uint8_t> data;
};

// A name that stays inside the folder it is taken from or put into: not
// empty, '\' between folders (no '/'), not starting with '\', no drive
// letter, no empty, "." or ".." folder.
bool znPackCheckPath(const std::string& name, std::string& error);

// A name fit to be stored: a safe path of 1 to 99 characters, and never
// "save.dat" in any folder or case (the player's save is not content).
bool znPackCheckName(const std::string& name, std::string& error);

// The whole pack in memory. Refuses more than 128 entries, a bad name, two
// names equal but for case, and a pack beyond 2 GiB (offsets are int32).
bool znPackBuildImage(const std::vector<znPackSource>& sources, std::vector<uint8_t>& image,
                      std::string& error);

// Names from a list file: one a line, as stored; CR LF or LF; blank lines and
// lines starting with '#' are skipped; spaces around a name are kept.
bool znPackReadNameList(const char* listPath, std::vector<std::string>& names, std::string& error);

// Packs root/name (with '\' read as '/') for each name into outPath. The pack
// is replaced whole or not at all.
bool znPackBuildFile(const char* outPath, const char* root, const std::vector<std::string>& names,
                     std::string& error);

// The whole of a loose file.
bool znPackReadLooseFile(const std::string& path, std::vector<uint8_t>& data, std::string& error);
