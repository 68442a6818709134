// savedump: prints what a save file holds, one fact a line, or writes a save
// in which every level is done.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/ProfileStore.h"
#include "tools/krvpak/PrintableText.h"
#include "tools/savedump/SaveDump.h"
#include "tools/savedump/SaveWriter.h"

namespace
{

// Scripts can rely on the exit statuses listed here, so keep them in step with the values main,
// Dump and WriteAllDone return.
const char* const USAGE = "usage: savedump <save.dat>\n"
                          "       savedump --write-all-done <save.dat> [name]\n"
                          "  Prints the save's profiles, play time, hi-score tables and options, one\n"
                          "  fact a line, as the game reads them. Control bytes in names are printed\n"
                          "  as \\xNN.\n"
                          "  --write-all-done replaces the file with a save of one profile, named name\n"
                          "  (\"Player\" when not given), in which all 100 levels are done.\n"
                          "Exit status: 0 when dumped or written, 1 when the file cannot be read or\n"
                          "written or the game would not read it, 2 on a wrong command line.\n";

const char* const WRITE_ALL_DONE = "--write-all-done";
const char* const DEFAULT_NAME = "Player";

// Returns the failure status so that callers can report and leave in one statement. The path is
// escaped because it may hold control bytes.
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
    // The buffer is cut to the count actually read, so its size tells Load about the file: an
    // empty file gives 0, a long one SIZE + 1.
    bytes.resize(size_t(ProfileStore::SIZE) + 1);
    bytes.resize(fread(bytes.data(), 1, bytes.size(), file));
    const bool good = ferror(file) == 0;
    // The reason is taken before fclose, which may change errno.
    error = good ? "" : strerror(errno);
    fclose(file);
    return good;
}

int Dump(const char* path)
{
    std::vector<uint8_t> bytes;
    std::string error;
    SaveDump dump;
    // The || stops at the first failure, so error holds the reason of the step that failed.
    if (!ReadStart(path, bytes, error) || !dump.Load(bytes.data(), bytes.size(), error))
    {
        return Fail(path, error);
    }
    std::string out;
    dump.Print(out);
    fwrite(out.data(), 1, out.size(), stdout);
    // Output is buffered, so a full disk may show only at the flush; doing it here lets that
    // failure reach the exit status.
    return fflush(stdout) == 0 ? 0 : Fail("standard output", strerror(errno));
}

int WriteAllDone(const char* path, const char* name)
{
    SaveWriter writer;
    writer.FillAllDone(name);
    std::string error;
    return writer.Write(path, error) ? 0 : Fail(path, error);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0))
    {
        fputs(USAGE, stdout);
        return 0;
    }
    // The write option without a path falls through to the usage text. Another single word, even
    // one starting with a dash, is taken as a file to dump.
    if (argc == 2 && strcmp(argv[1], WRITE_ALL_DONE) != 0)
    {
        return Dump(argv[1]);
    }
    // A save needs a name: an empty one is no profile.
    if ((argc == 3 || argc == 4) && strcmp(argv[1], WRITE_ALL_DONE) == 0 && (argc == 3 || argv[3][0] != 0))
    {
        // argv[3] is read only when argc is 4; with 3 arguments the default name stands in.
        return WriteAllDone(argv[2], argc == 4 ? argv[3] : DEFAULT_NAME);
    }
    fputs(USAGE, stderr);
    return 2;
}
