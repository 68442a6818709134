// The child of the kill tests: started in a folder with the registry pointed
// there, it first reports what the previous (killed) run left behind, as the
// next start of the game would find it, then writes the registry and the save
// in turn until it is killed.
//
//   kill_writer         report, then write until killed
//   kill_writer check   report and exit
//
// The report is one line: "start <registry> <save> <leftovers> <damaged>",
// the round numbers last written in full (-1 for none), the temporary files
// left after the start's sweep, and the values that were neither.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/kernel/znModuleManager.h"
#include "platform/win32/Registry.h"

namespace
{

const char kValueName[] = "KillRound";
constexpr int32_t kSaveSize = 2000;
constexpr int64_t kNone = -1;
constexpr int64_t kDamaged = -2;

// Long enough that a write takes a while; every byte depends on the round,
// so a torn or mixed value never passes for a whole one.
std::string RegistryRecord(int64_t round)
{
    std::string text = std::to_string(round) + ":";
    for (int i = 0; i < 3000; ++i)
    {
        text += char('a' + (round + i) % 26);
    }
    return text;
}

std::vector<uint8_t> SaveRecord(int64_t round)
{
    std::vector<uint8_t> block(static_cast<size_t>(kSaveSize));
    for (size_t i = 0; i < block.size(); ++i)
    {
        block[i] = uint8_t(i < 8 ? uint64_t(round) >> (8 * i) : uint64_t(round) * 31 + i);
    }
    return block;
}

int64_t RoundOfSave(const std::vector<uint8_t>& block)
{
    if (block == std::vector<uint8_t>(block.size(), 0))
    {
        return kNone;
    }
    uint64_t round = 0;
    for (size_t i = 0; i < 8; ++i)
    {
        round |= uint64_t(block[i]) << (8 * i);
    }
    return SaveRecord(int64_t(round)) == block ? int64_t(round) : kDamaged;
}

class SaveKernel : public znModuleManager
{
public:
    znGameMode* CreateMode(int) override { return nullptr; }
};

class KillWriter
{
public:
    KillWriter() : mBlock(static_cast<size_t>(kSaveSize), 0)
    {
        mKernel.EnableSaving(mBlock.data(), kSaveSize);
    }

    // Reads what is there, as a start of the game would, and says so.
    int64_t Report()
    {
        const int64_t registry = ReadRegistry();
        mKernel.Start();
        const int64_t save = RoundOfSave(mBlock);
        const int64_t last = registry > save ? registry : save;
        // The first write of this run sweeps the registry's own leftovers.
        Write(last + 1);
        const int damaged = (registry == kDamaged) + (save == kDamaged);
        printf("start %lld %lld %d %d\n", static_cast<long long>(registry), static_cast<long long>(save),
               CountLeftovers(), damaged);
        fflush(stdout);
        return last + 1;
    }

    void WriteForever(int64_t round)
    {
        for (;;)
        {
            Write(++round);
        }
    }

private:
    static int64_t ReadRegistry()
    {
        std::vector<char> text(8192);
        DWORD size = DWORD(text.size());
        DWORD type = 0;
        if (RegQueryValueExA(HKEY_CURRENT_USER, kValueName, nullptr, &type,
                             reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
        {
            return kNone;
        }
        const std::string value(text.data(), strnlen(text.data(), size));
        const int64_t round = strtoll(value.c_str(), nullptr, 10);
        return type == REG_SZ && value == RegistryRecord(round) ? round : kDamaged;
    }

    // The registry first, then the save: the save is never ahead.
    void Write(int64_t round)
    {
        const std::string text = RegistryRecord(round);
        RegSetValueExA(HKEY_CURRENT_USER, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       DWORD(text.size() + 1));
        const std::vector<uint8_t> block = SaveRecord(round);
        memcpy(mBlock.data(), block.data(), block.size());
        mKernel.WriteSave();
    }

    static int CountLeftovers()
    {
        int count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
        {
            count += entry.path().extension() == ".tmp";
        }
        return count;
    }

    std::vector<uint8_t> mBlock;
    SaveKernel mKernel;
};

} // namespace

int main(int argc, char** argv)
{
    KillWriter writer;
    const int64_t round = writer.Report();
    if (argc > 1 && strcmp(argv[1], "check") == 0)
    {
        return 0;
    }
    writer.WriteForever(round);
}
