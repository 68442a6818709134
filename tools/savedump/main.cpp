// savedump: prints what a save file holds, one fact a line.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/ProfileStore.h"
#include "tools/krvpak/PrintableText.h"
#include "tools/savedump/SaveDump.h"

namespace
{

const char* const USAGE = "usage: savedump <save.dat>\n"
                          "  Prints the save's profiles, play time, hi-score tables and options, one\n"
                          "  fact a line, as the game reads them. Control bytes in names are printed\n"
                          "  as \\xNN.\n"
                          "Exit status: 0 when dumped, 1 when the file cannot be read or the game\n"
                          "would not read it, 2 on a wrong command line.\n";

int Fail(const char* path, const std::string& error)
{
    fprintf(stderr, "savedump: %s: %s\n", PrintableText(path).c_str(), error.c_str());
    return 1;
}

// One byte more than a save is enough to tell a long file from a save.
bool ReadStart(const char* path, std::vector<uint8_t>& bytes, std::string& error)
{
    FILE* const file = fopen(path, "rb");
    if (file == nullptr)
    {
        error = strerror(errno);
        return false;
    }
    bytes.resize(size_t(ProfileStore::SIZE) + 1);
    bytes.resize(fread(bytes.data(), 1, bytes.size(), file));
    const bool good = ferror(file) == 0;
    error = good ? "" : strerror(errno);
    fclose(file);
    return good;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0))
    {
        fputs(USAGE, stdout);
        return 0;
    }
    if (argc != 2)
    {
        fputs(USAGE, stderr);
        return 2;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    SaveDump dump;
    if (!ReadStart(argv[1], bytes, error) || !dump.Load(bytes.data(), bytes.size(), error))
    {
        return Fail(argv[1], error);
    }
    std::string out;
    dump.Print(out);
    fwrite(out.data(), 1, out.size(), stdout);
    return fflush(stdout) == 0 ? 0 : Fail("standard output", strerror(errno));
}
