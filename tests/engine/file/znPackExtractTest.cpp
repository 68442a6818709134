#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/file/znPackReader.h"
#include "tests/engine/file/PackFixture.h"

namespace
{

// This process's peak resident memory in KiB, from the kernel's own count.
long PeakResidentKib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, 6, "VmHWM:") == 0)
        {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Starts the peak afresh from what is resident now, where the kernel allows;
// elsewhere the old peak stands, which only makes growth harder to show.
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

class znPackExtractTest : public PackFixture
{
protected:
    // A pack whose entries all cover the same bytes, as a damaged or hostile
    // pack may.
    void WriteSharedPack(const std::string& name, const std::vector<std::string>& names,
                         const std::string& data) const
    {
        std::string bytes(PACK_HEADER_SIZE + PACK_ENTRY_SIZE * names.size(), '\0');
        PutLe32(bytes, 4, uint32_t(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
        {
            znPackEntry entry;
            memset(&entry, 0, sizeof(entry));
            strncpy(entry.name, names[i].c_str(), PACK_NAME_SIZE - 1);
            entry.size = int32_t(data.size());
            entry.offset = int32_t(bytes.size());
            znPackEncodeEntry(entry, int32_t(i),
                              reinterpret_cast<uint8_t*>(&bytes[PACK_HEADER_SIZE + PACK_ENTRY_SIZE * i]));
        }
        WriteBytes(name, bytes + data);
    }
};

TEST_F(znPackExtractTest, MemoryDoesNotGrowWithThePack)
{
    // Sixteen 16 MiB entries over the same bytes, named alike but for case:
    // only the first is written, and no more than a piece of it need be in
    // memory at once.
    std::vector<std::string> names;
    for (int variant = 0; variant < 16; ++variant)
    {
        std::string name = "abcd";
        for (int letter = 0; letter < 4; ++letter)
        {
            if ((variant >> letter) & 1)
            {
                name[size_t(letter)] = char(name[size_t(letter)] - 'a' + 'A');
            }
        }
        names.push_back(name);
    }
    const std::string data(16 << 20, 'k');
    WriteSharedPack("shared.pak", names, data);

    ResetPeakResident();
    const long before = PeakResidentKib();
    std::vector<std::string> notes;
    std::string error;
    ASSERT_TRUE(znPackExtract(PathOf("shared.pak").c_str(), PathOf("out").c_str(), notes, error)) << error;
    const long grown = PeakResidentKib() - before;

    ASSERT_GE(before, 0);
    EXPECT_LT(grown, 8 * 1024) << "KiB";
    EXPECT_EQ(notes.size(), 15u);
    EXPECT_EQ(ReadBytes(PathOf("out/abcd")), data);
}

} // namespace
