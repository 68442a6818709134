/*
 * Builds a pack from loose files: each name is checked and its file read, the sources are laid out
 * as one image in memory, and only a finished image is written to the output path. The image
 * builder repeats the name checks, so it can also be called directly with sources from elsewhere.
 * Path rules are separate from the stricter storing rules because extraction needs only the
 * former. Failures return false with a message in error.
 */
#include "engine/file/znPackWriter.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/file/znPack.h"
#include "platform/win32/AtomicFile.h"
#include "platform/win32/PathLookup.h"

bool znPackCheckPath(const std::string& name, std::string& error)
{
    if (name.empty())
    {
        error = "empty name";
        return false;
    }
    if (name.find('/') != std::string::npos)
    {
        error = "name \"" + name + "\" uses '/': the game asks with '\\' between folders";
        return false;
    }
    // Something like "C:x" has no '\' and would pass the folder check below, yet it names a drive.
    if (name.find(':') != std::string::npos)
    {
        error = "name \"" + name + "\" holds ':'";
        return false;
    }
    size_t start = 0;
    for (;;)
    {
        const size_t end = name.find('\\', start);
        // "data\level.def" yields "data" and then "level.def". A leading, trailing or doubled '\'
        // yields an empty part and is refused.
        const std::string part =
            name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..")
        {
            error = "name \"" + name + "\" has an empty, \".\" or \"..\" folder";
            return false;
        }
        if (end == std::string::npos)
        {
            return true;
        }
        start = end + 1;
    }
}

bool znPackCheckName(const std::string& name, std::string& error)
{
    // The name field has 100 bytes and one must stay for the NUL, so 99 characters is the longest
    // that fits.
    if (name.size() >= size_t(PACK_NAME_SIZE))
    {
        error = "name \"" + name + "\" has " + std::to_string(name.size()) + " characters; at most " +
                std::to_string(PACK_NAME_SIZE - 1) + " fit";
        return false;
    }
    if (!znPackCheckPath(name, error))
    {
        return false;
    }
    const size_t slash = name.rfind('\\');
    // Comparing only the last part, without case, refuses "user\SAVE.DAT" as well.
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    if (znPackNamesEqual(file.c_str(), "save.dat"))
    {
        error = "\"" + name + "\" is the player's save, never packed";
        return false;
    }
    return true;
}

bool znPackBuildImage(const std::vector<znPackSource>& sources, std::vector<uint8_t>& image,
                      std::string& error)
{
    if (sources.size() > size_t(PACK_MAX_ENTRIES))
    {
        error = std::to_string(sources.size()) + " files; a pack holds at most " +
                std::to_string(PACK_MAX_ENTRIES);
        return false;
    }
    const int32_t count = int32_t(sources.size());
    // The first data byte comes after the header and directory: with 2 files, 8 + 2 * 108 = 224.
    // The sum is kept in 64 bits so that passing the int32 limit can be seen.
    int64_t offset = PACK_HEADER_SIZE + int64_t(PACK_ENTRY_SIZE) * count;
    for (int32_t i = 0; i < count; ++i)
    {
        if (!znPackCheckName(sources[i].name, error))
        {
            return false;
        }
        for (int32_t k = 0; k < i; ++k)
        {
            // A lookup returns the first match ignoring case, so the later of two such entries
            // could never be found.
            if (znPackNamesEqual(sources[k].name.c_str(), sources[i].name.c_str()))
            {
                error = "\"" + sources[i].name + "\" and \"" + sources[k].name + "\" are the same name";
                return false;
            }
        }
        offset += int64_t(sources[i].data.size());
        // Tested after each file, so every size and offset cast to int32 below is known to fit.
        if (offset > INT32_MAX)
        {
            error = "the pack would pass 2 GiB";
            return false;
        }
    }

    // Zero filling also sets the header word, as only bytes 4 to 7 of the header are written
    // afterwards.
    image.assign(size_t(offset), 0);
    const uint32_t countBits = uint32_t(count);
    for (int b = 0; b < 4; ++b)
    {
        image[size_t(4 + b)] = uint8_t((countBits >> (8 * b)) & 0xFF);
    }
    // Starts where the size total above started. Files of 10 and 5 bytes get offsets 224 and 234,
    // and the image ends at 239.
    int32_t dataOffset = PACK_HEADER_SIZE + PACK_ENTRY_SIZE * count;
    for (int32_t i = 0; i < count; ++i)
    {
        znPackEntry entry;
        // Supplies the name's NUL and clears the bytes behind it, so equal input gives equal
        // output.
        memset(&entry, 0, sizeof(entry));
        memcpy(entry.name, sources[i].name.data(), sources[i].name.size());
        entry.size = int32_t(sources[i].data.size());
        entry.offset = dataOffset;
        znPackEncodeEntry(entry, i, &image[size_t(PACK_HEADER_SIZE + PACK_ENTRY_SIZE * i)]);
        // An empty file at the end has dataOffset equal to the image's size, where indexing would
        // be out of range.
        if (entry.size > 0)
        {
            memcpy(&image[size_t(dataOffset)], sources[i].data.data(), size_t(entry.size));
        }
        dataOffset += entry.size;
    }
    return true;
}

bool znPackReadNameList(const char* listPath, std::vector<std::string>& names, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!znPackReadLooseFile(listPath, bytes, error))
    {
        return false;
    }
    std::string line;
    // The extra turn at i == size ends a last line that has no LF.
    for (size_t i = 0; i <= bytes.size(); ++i)
    {
        if (i < bytes.size() && bytes[i] != '\n')
        {
            line.push_back(char(bytes[i]));
            continue;
        }
        // Done before the blank test, so a line holding just CR LF counts as blank.
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        if (!line.empty() && line[0] != '#')
        {
            // Appended to what names already holds; the list is not cleared first.
            names.push_back(line);
        }
        line.clear();
    }
    return true;
}

bool znPackReadLooseFile(const std::string& path, std::vector<uint8_t>& data, std::string& error)
{
    FILE* const stream = Platform::OpenFile(path.c_str(), "rb");
    if (stream == nullptr)
    {
        error = "cannot open \"" + path + "\": " + strerror(errno);
        return false;
    }
    data.clear();
    uint8_t chunk[65536];
    for (;;)
    {
        const size_t got = fread(chunk, 1, sizeof(chunk), stream);
        data.insert(data.end(), chunk, chunk + got);
        // A short read means the end or an error; ferror tells which after the loop.
        if (got < sizeof(chunk))
        {
            break;
        }
        // Stops an oversized file soon after it passes the limit instead of reading it all.
        if (data.size() > size_t(INT32_MAX))
        {
            break;
        }
    }
    // Must be asked before fclose, after which the stream may not be used.
    const bool failed = ferror(stream) != 0;
    fclose(stream);
    if (failed)
    {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    if (data.size() > size_t(INT32_MAX))
    {
        error = "\"" + path + "\" is too big for a pack";
        return false;
    }
    return true;
}

bool znPackBuildFile(const char* outPath, const char* root, const std::vector<std::string>& names,
                     std::string& error)
{
    std::vector<znPackSource> sources;
    sources.reserve(names.size());
    for (const std::string& name : names)
    {
        // Checked before reading, so "save.dat" is refused by name even
        // when there is no such file.
        if (!znPackCheckName(name, error))
        {
            return false;
        }
        znPackSource source;
        source.name = name;
        std::string path = std::string(root) + "/" + name;
        if (!znPackReadLooseFile(path, source.data, error))
        {
            return false;
        }
        sources.push_back(std::move(source));
    }
    std::vector<uint8_t> image;
    // The sources stay in memory beside the image, so the peak is roughly twice the size of the
    // packed data.
    if (!znPackBuildImage(sources, image, error))
    {
        return false;
    }
    // The build runs one pack tool per pack: what a killed run left is stale.
    Platform::RemoveStaleTempFiles(outPath);
    if (!Platform::WriteFileAtomically(outPath, image.data(), image.size()))
    {
        error = std::string("cannot write \"") + outPath + "\"";
        return false;
    }
    return true;
}
