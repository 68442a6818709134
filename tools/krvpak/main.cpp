// krvpak: builds, lists and unpacks the game's pack file.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/znPackReader.h"
#include "engine/file/znPackWriter.h"
#include "tools/krvpak/PrintableText.h"

namespace
{

// Build does not check the limits and refusals named here itself, so this text has to be kept in
// step with the pack functions it calls.
const char* const USAGE = "usage:\n"
                          "  krvpak build <out.pak> <root folder> <name | @list file>...\n"
                          "      Packs root/name for each name, in the order given. A name is stored\n"
                          "      as written, with '\\' between folders (\"data\\level.def\" is read\n"
                          "      from <root>/data/level.def). \"@file\" reads names from a list file:\n"
                          "      one a line, LF or CR LF; blank lines and lines starting with '#'\n"
                          "      are skipped. At most 128 names of at most 99 characters; names equal\n"
                          "      but for case, '/', \".\", \"..\" and \"save.dat\" are refused. The\n"
                          "      same names and files always give the same bytes.\n"
                          "  krvpak list <pak>\n"
                          "      Prints each entry: size in bytes, offset, name. Control bytes in\n"
                          "      names (here and in messages) are printed as \\xNN.\n"
                          "  krvpak extract <pak> <folder>\n"
                          "      Writes every entry to folder/name, making folders as needed. Of\n"
                          "      names equal but for case only the first, the one the game reads,\n"
                          "      is written. Each file is written under a temporary name beside it\n"
                          "      and renamed when whole.\n"
                          "  krvpak --help\n"
                          "Exit status: 0 on success, 1 when the work failed, 2 on a wrong command line.\n";

// Messages carry names from the pack, so they are printed escaped too.
void Note(const std::string& message)
{
    // The whole message is escaped, so a line break inside a name cannot start a new line; the
    // closing one is added outside. Passing it through %s keeps percent signs in names from being
    // read as formats.
    fprintf(stderr, "krvpak: %s\n", PrintableText(message).c_str());
}

// Returns the exit status for failed work, so a command can report and leave in one statement.
int Fail(const std::string& error)
{
    Note(error);
    return 1;
}

// For wrong command lines only: the text goes to stderr with status 2, while --help prints it to
// stdout with status 0.
int Usage()
{
    fputs(USAGE, stderr);
    return 2;
}

int Build(int argc, char** argv)
{
    // The count includes the program and the command, so 4 means a pack and a root without names.
    // That passes here, and znPackBuildFile gets an empty list.
    if (argc < 4)
    {
        return Usage();
    }
    std::vector<std::string> names;
    std::string error;
    for (int i = 4; i < argc; ++i)
    {
        // An argument starting with '@' is always taken as a list file, never as a name; the + 1
        // drops the sign.
        if (argv[i][0] == '@')
        {
            if (!znPackReadNameList(argv[i] + 1, names, error))
            {
                return Fail(error);
            }
        }
        else
        {
            // Kept in command-line order, which is the order of packing.
            names.push_back(argv[i]);
        }
    }
    if (!znPackBuildFile(argv[2], argv[3], names, error))
    {
        return Fail(error);
    }
    return 0;
}

int List(int argc, char** argv)
{
    if (argc != 3)
    {
        return Usage();
    }
    // Owned by the pointer, so the failing return below frees it too.
    const std::unique_ptr<znPackDirectory> directory(new znPackDirectory);
    std::string error;
    if (!znPackReadFileDirectory(argv[2], *directory, error))
    {
        return Fail(error);
    }
    // Reached only when the directory has been read, so a failed read prints no entries to stdout.
    for (int32_t i = 0; i < directory->count; ++i)
    {
        const znPackEntry& entry = directory->entries[i];
        // The name comes from the pack and may hold control bytes, so it is escaped; the casts
        // match the %d formats.
        printf("%10d %10d %s\n", int(entry.size), int(entry.offset), PrintableText(entry.name).c_str());
    }
    return 0;
}

int Extract(int argc, char** argv)
{
    if (argc != 4)
    {
        return Usage();
    }
    std::vector<std::string> notes;
    std::string error;
    const bool good = znPackExtract(argv[2], argv[3], notes, error);
    // Printed before the result is looked at, so notes appear after a failure as well. They do not
    // change the exit status.
    for (const std::string& note : notes)
    {
        Note(note);
    }
    return good ? 0 : Fail(error);
}

} // namespace

// Each command gets argc and argv unshifted, so its own first argument is argv[2].
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        return Usage();
    }
    const char* const command = argv[1];
    // Tested before the commands, and anything after it is ignored.
    if (strcmp(command, "--help") == 0 || strcmp(command, "-h") == 0)
    {
        fputs(USAGE, stdout);
        return 0;
    }
    if (strcmp(command, "build") == 0)
    {
        return Build(argc, argv);
    }
    if (strcmp(command, "list") == 0)
    {
        return List(argc, argv);
    }
    if (strcmp(command, "extract") == 0)
    {
        return Extract(argc, argv);
    }
    fprintf(stderr, "krvpak: unknown command \"%s\"\n", command);
    return Usage();
}
