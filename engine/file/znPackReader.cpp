/*
 * Lists a pack's directory or unpacks it into a folder. Unpacking takes two passes over the
 * directory: the first checks names and marks duplicates in one flag per entry, the second copies
 * the unmarked entries from the same open stream. Nothing is written until the first pass has
 * accepted the whole pack. A failure in the second pass stops there and leaves the files already
 * extracted in place.
 */
#include "engine/file/znPackReader.h"

#include <memory>

#include "engine/file/znPackWriter.h"
#include "platform/win32/AtomicFile.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/PathLookup.h"

namespace
{

// Closes the pack on every way out.
class PackStream
{
public:
    explicit PackStream(const char* path) : stream(Platform::OpenFile(path, "rb")) {}
    ~PackStream()
    {
        if (stream != nullptr)
        {
            fclose(stream);
        }
    }
    PackStream(const PackStream&) = delete;
    PackStream& operator=(const PackStream&) = delete;

    // Null when the open failed. ReadDirectory turns that into an error before anything reads from
    // it.
    FILE* const stream;
};

std::string WithSlashes(std::string name)
{
    for (char& c : name)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    return name;
}

bool ReadDirectory(const char* pakPath, FILE* stream, znPackDirectory& directory, std::string& error)
{
    if (stream == nullptr)
    {
        error = std::string("cannot open \"") + pakPath + "\"";
        return false;
    }
    if (!znPackReadDirectory(stream, directory, error))
    {
        // The inner message is kept and the pack's path put in front of it.
        error = std::string("\"") + pakPath + "\": " + error;
        return false;
    }
    return true;
}

// Checks every name before anything is written, and marks the entries a
// name equal but for case hides from the game.
bool PlanExtract(const char* pakPath, const znPackDirectory& directory, std::vector<bool>& skip,
                 std::vector<std::string>& notes, std::string& error)
{
    skip.assign(size_t(directory.count), false);
    for (int32_t i = 0; i < directory.count; ++i)
    {
        const char* const name = directory.entries[i].name;
        // Only the path rules apply here, not znPackCheckName, so an entry named "save.dat" is
        // extracted although building a pack refuses it.
        if (!znPackCheckPath(name, error))
        {
            error = std::string("\"") + pakPath + "\": entry " + std::to_string(i) + ": " + error;
            return false;
        }
        for (int32_t k = 0; k < i; ++k)
        {
            // Skipped entries are passed over, so each note names the entry that is really
            // written: with one name at 0, 2 and 5, both 2 and 5 are reported against 0.
            if (!skip[size_t(k)] && znPackNamesEqual(directory.entries[k].name, name))
            {
                notes.push_back(std::string("skipped entry ") + std::to_string(i) + " \"" + name +
                                "\": the game reads entry " + std::to_string(k) + " of that name");
                skip[size_t(i)] = true;
                break;
            }
        }
    }
    return true;
}

// Through one buffer of this size, so an entry of any size costs the same
// memory.
const size_t kCopyChunk = 64 * 1024;

// Seeks for each entry, since the directory check does not require entries to lie in order or back
// to back.
bool CopyEntry(FILE* pack, const znPackEntry& entry, const Platform::AtomicFileSink& out)
{
    if (fseek(pack, entry.offset, SEEK_SET) != 0)
    {
        return false;
    }
    std::vector<uint8_t> buffer(kCopyChunk);
    // An entry of 150000 bytes goes out as 65536, 65536 and 18928. One of size 0 skips the loop
    // and succeeds with no bytes.
    for (size_t left = size_t(entry.size); left > 0;)
    {
        const size_t chunk = left < kCopyChunk ? left : kCopyChunk;
        if (fread(buffer.data(), 1, chunk, pack) != chunk || !out(buffer.data(), chunk))
        {
            return false;
        }
        left -= chunk;
    }
    return true;
}

bool ExtractEntry(const char* pakPath, FILE* pack, const znPackEntry& entry, const char* folder,
                  std::string& error)
{
    const std::string name = WithSlashes(entry.name);
    // For "data/maps/a.def" this makes "data" and then "data/maps": CreateDirectoryA makes one
    // level at a time, so parents come first. Its result is ignored because the folder often
    // exists already.
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
    {
        CreateDirectoryA((std::string(folder) + "/" + name.substr(0, slash)).c_str(), nullptr);
    }
    const std::string path = Platform::ResolvePath(std::string(folder) + "/" + name);
    // The tool is the only writer of what it extracts.
    Platform::RemoveStaleTempFiles(path);
    if (!Platform::WriteFileAtomically(path, [&](const Platform::AtomicFileSink& out)
                                       { return CopyEntry(pack, entry, out); }))
    {
        error =
            std::string("\"") + pakPath + "\": cannot extract entry " + entry.name + " to \"" + path + "\"";
        return false;
    }
    return true;
}

} // namespace

bool znPackReadFileDirectory(const char* pakPath, znPackDirectory& directory, std::string& error)
{
    const PackStream pack(pakPath);
    return ReadDirectory(pakPath, pack.stream, directory, error);
}

bool znPackExtract(const char* pakPath, const char* folder, std::vector<std::string>& notes,
                   std::string& error)
{
    const PackStream pack(pakPath);
    const std::unique_ptr<znPackDirectory> directory(new znPackDirectory);
    std::vector<bool> skip;
    // The order matters: ReadDirectory rejects a null stream and sets the count and entries that
    // PlanExtract walks.
    if (!ReadDirectory(pakPath, pack.stream, *directory, error) ||
        !PlanExtract(pakPath, *directory, skip, notes, error))
    {
        return false;
    }
    // Made only after both checks, so a refused pack does not even leave an empty folder.
    CreateDirectoryA(folder, nullptr);
    for (int32_t i = 0; i < directory->count; ++i)
    {
        if (!skip[size_t(i)] && !ExtractEntry(pakPath, pack.stream, directory->entries[i], folder, error))
        {
            return false;
        }
    }
    return true;
}
