/*
 * Gives each test its own scratch directory and writes loose files and pack files into it.
 * WritePack builds the whole pack in memory, header, then directory, then data, and hands it to
 * WriteBytes. PutLe32 fills in the header's numbers and znPackEncodeEntry the directory records.
 */
#include "tests/engine/file/PackFixture.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/file/znPack.h"

namespace
{

std::atomic<int> scratchCounter(0);

} // namespace

void PutLe32(std::string& bytes, size_t offset, uint32_t value)
{
    for (int b = 0; b < 4; ++b)
    {
        bytes[offset + size_t(b)] = char((value >> (8 * b)) & 0xFF);
    }
}

void PackFixture::SetUp()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // The clock separates test processes and the counter separates fixtures within one, even when
    // two start on the same tick.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("krv-pack-" + std::to_string(ticks) + "-" + std::to_string(++scratchCounter));
    std::filesystem::create_directories(path);
    dir = path.string();
}

void PackFixture::TearDown()
{
    // Taking an error code keeps a failed removal from throwing during teardown.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::string PackFixture::PathOf(const std::string& name) const
{
    return dir + "/" + name;
}

void PackFixture::WriteBytes(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path path = PathOf(name);
    // The name may contain folders, which must exist before the stream can open the file.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string PackFixture::ReadBytes(const std::string& path) const
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string PackFixture::WritePack(const std::string& name, const std::vector<RawPackEntry>& entries) const
{
    const size_t count = entries.size();
    // Room for the directory is reserved first, so bytes.size() is already the offset of the first
    // entry's data.
    std::string bytes(PACK_HEADER_SIZE + PACK_ENTRY_SIZE * count, '\0');
    PutLe32(bytes, 0, 0x12345678u);
    PutLe32(bytes, 4, uint32_t(count));
    for (size_t i = 0; i < count; ++i)
    {
        znPackEntry entry;
        memset(&entry, 0, sizeof(entry));
        // The cleared last byte is left alone, so a name that is too long is cut but still
        // terminated.
        strncpy(entry.name, entries[i].name.c_str(), PACK_NAME_SIZE - 1);
        entry.size = int32_t(entries[i].data.size());
        // Taken before the data is appended; afterwards it would point past the entry's own bytes.
        entry.offset = int32_t(bytes.size());
        uint8_t record[PACK_ENTRY_SIZE];
        znPackEncodeEntry(entry, int32_t(i), record);
        memcpy(&bytes[PACK_HEADER_SIZE + PACK_ENTRY_SIZE * i], record, PACK_ENTRY_SIZE);
        bytes += entries[i].data;
    }
    WriteBytes(name, bytes);
    return PathOf(name);
}
