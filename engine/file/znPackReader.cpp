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

} // namespace

bool znPackReadFileDirectory(const char* pakPath, znPackDirectory& directory, std::string& error)
{
    const PackStream pack(pakPath);
    if (pack.stream == nullptr)
    {
        error = std::string("cannot open \"") + pakPath + "\"";
        return false;
    }
    if (!znPackReadDirectory(pack.stream, directory, error))
    {
        error = std::string("\"") + pakPath + "\": " + error;
        return false;
    }
    return true;
}

bool znPackReadEntries(const char* pakPath, znPackDirectory& directory,
                       std::vector<std::vector<uint8_t>>& data, std::string& error)
{
    const PackStream pack(pakPath);
    if (pack.stream == nullptr)
    {
        error = std::string("cannot open \"") + pakPath + "\"";
        return false;
    }
    if (!znPackReadDirectory(pack.stream, directory, error))
    {
        error = std::string("\"") + pakPath + "\": " + error;
        return false;
    }
    data.assign(size_t(directory.count), std::vector<uint8_t>());
    for (int32_t i = 0; i < directory.count; ++i)
    {
        const znPackEntry& entry = directory.entries[i];
        data[size_t(i)].resize(size_t(entry.size));
        if (fseek(pack.stream, entry.offset, SEEK_SET) != 0 ||
            (entry.size > 0 &&
             fread(data[size_t(i)].data(), 1, size_t(entry.size), pack.stream) != size_t(entry.size)))
        {
            error = std::string("\"") + pakPath + "\": cannot read entry " + entry.name;
            return false;
        }
    }
    return true;
}

bool znPackExtract(const char* pakPath, const char* folder, std::vector<std::string>& notes,
                   std::string& error)
{
    const std::unique_ptr<znPackDirectory> directory(new znPackDirectory);
    std::vector<std::vector<uint8_t>> data;
    bool good = znPackReadEntries(pakPath, *directory, data, error);
    std::vector<bool> skip(size_t(directory->count), false);
    for (int32_t i = 0; good && i < directory->count; ++i)
    {
        const char* const name = directory->entries[i].name;
        if (!znPackCheckPath(name, error))
        {
            error = std::string("\"") + pakPath + "\": entry " + std::to_string(i) + ": " + error;
            good = false;
            break;
        }
        for (int32_t k = 0; k < i; ++k)
        {
            if (!skip[size_t(k)] && znPackNamesEqual(directory->entries[k].name, name))
            {
                notes.push_back(std::string("skipped entry ") + std::to_string(i) + " \"" + name +
                                "\": the game reads entry " + std::to_string(k) + " of that name");
                skip[size_t(i)] = true;
                break;
            }
        }
    }
    if (good)
    {
        CreateDirectoryA(folder, nullptr);
    }
    for (int32_t i = 0; good && i < directory->count; ++i)
    {
        if (skip[size_t(i)])
        {
            continue;
        }
        const std::string name = WithSlashes(directory->entries[i].name);
        for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
        {
            CreateDirectoryA((std::string(folder) + "/" + name.substr(0, slash)).c_str(), nullptr);
        }
        const std::string path = Platform::ResolvePath(std::string(folder) + "/" + name);
        const std::vector<uint8_t>& bytes = data[size_t(i)];
        // The tool is the only writer of what it extracts.
        Platform::RemoveStaleTempFiles(path);
        if (!Platform::WriteFileAtomically(path, bytes.data(), bytes.size()))
        {
            error = "cannot write \"" + path + "\"";
            good = false;
        }
    }
    return good;
}
