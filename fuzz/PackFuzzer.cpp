// Any bytes as a pack the engine opens. A refused pack serves nothing; an
// accepted one serves each entry's bytes exactly, stops at the entry's end,
// and ends a read-lines-until-Eof loop even once the file is cut after
// opening.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "engine/file/znFile.h"
#include "engine/file/znPack.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"

namespace
{

const char kPackName[] = "game.pak";
// Entries past this many are only looked up, to keep runs fast.
const int32_t kEntriesRead = 16;

int32_t EntryCount(const uint8_t* data)
{
    return int32_t(uint32_t(data[4]) | (uint32_t(data[5]) << 8) | (uint32_t(data[6]) << 16) |
                   (uint32_t(data[7]) << 24));
}

void CheckWholeEntry(const znFile& file, const znPackEntry& entry, const uint8_t* data)
{
    znFileHandle handle;
    FuzzCheck(file.OpenRead(handle, entry.name), "an entry of an accepted pack opens");
    FuzzCheck(handle.GetKind() == znFileHandle::KIND_PACK, "an entry is served from the pack");
    FuzzCheck(file.Size(handle) == entry.size, "an entry has its directory size");
    std::vector<uint8_t> bytes(size_t(entry.size) + 1);
    const int32_t whole = file.Read(bytes.data(), entry.size + 1, handle);
    FuzzCheck(whole == 0, "a read past an entry's end is short");
    FuzzCheck(file.Eof(handle), "an entry read whole is at its end");
    FuzzCheck(memcmp(bytes.data(), data + entry.offset, size_t(entry.size)) == 0,
              "an entry's bytes are the pack's bytes at its offset");
    file.Close(handle);
}

// Reads lines until Eof, as the game's text readers do; false when the loop
// would not have ended.
bool LinesEnd(const znFile& file, const znPackEntry& entry)
{
    znFileHandle handle;
    if (!file.OpenRead(handle, entry.name))
    {
        return true;
    }
    char line[64];
    for (int32_t lines = 0; lines <= entry.size + 1; ++lines)
    {
        if (file.Eof(handle))
        {
            return true;
        }
        file.ReadLine(line, sizeof(line), handle);
    }
    return file.Eof(handle);
}

void CheckAcceptedPack(const znFile& file, const uint8_t* data, size_t size)
{
    const int32_t count = EntryCount(data);
    FuzzCheck(file.GetEntryCount() == count, "an accepted pack has the count of its header");
    std::vector<znPackEntry> entries(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        znPackEntry& entry = entries[size_t(i)];
        FuzzCheck(znPackDecodeEntry(data + PACK_HEADER_SIZE + size_t(i) * PACK_ENTRY_SIZE, i, entry),
                  "every record of an accepted pack is sound");
        FuzzCheck(size_t(entry.offset) + size_t(entry.size) <= size,
                  "an accepted entry lies within the file");
        const int32_t found = file.FindEntry(entry.name);
        FuzzCheck(found >= 0 && found <= i, "an entry's name finds it or an earlier namesake");
        if (found == i && i < kEntriesRead)
        {
            CheckWholeEntry(file, entry, data);
        }
    }
    // The pack cut after opening, as when it is rebuilt while the game runs.
    FuzzCheck(truncate(FuzzScratch::Get().PathOf(kPackName).c_str(), off_t(size / 2)) == 0,
              "the pack can be cut");
    for (int32_t i = 0; i < count && i < kEntriesRead; ++i)
    {
        FuzzCheck(LinesEnd(file, entries[size_t(i)]), "reading lines of a cut entry ends");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCheck(FuzzScratch::Get().WriteFile(kPackName, data, size), "the pack can be written");
    znFile file;
    if (!file.OpenPack(FuzzScratch::Get().PathOf(kPackName).c_str()))
    {
        FuzzCheck(file.GetEntryCount() == 0, "a refused pack serves no entry");
        return 0;
    }
    FuzzCheck(size >= size_t(PACK_HEADER_SIZE), "an accepted pack has a whole header");
    CheckAcceptedPack(file, data, size);
    return 0;
}
