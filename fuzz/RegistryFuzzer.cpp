// Any bytes as the current user's registry file, read through the Win32-shaped
// calls. The store's text form reads back as itself; every key and value the
// calls report is the one the parsed file holds, in size, type and bytes; a
// write keeps every other setting, leaves a file that reads cleanly, and keeps
// a damaged original as ".bad".

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"
#include "platform/win32/Registry.h"
#include "platform/win32/RegistryStore.h"

namespace
{

using Platform::RegistryStore;

const char kFileName[] = "current_user.reg";
const char kBadName[] = "current_user.reg.bad";
const char kTitle[] = "HKEY_CURRENT_USER";
const char kGameKey[] = "SOFTWARE\\Vantrel Games\\Kestrova";
const char* const kKeys[] = {"", kGameKey};
// Queried by name; the seeds use them, so mutations keep hitting them.
const char* const kValueNames[] = {"", "MusicVolume", "config", "Warning"};
const char kWrittenName[] = "FuzzWritten";
const size_t kLongestWrite = 64;

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The size a query reports: a text value gets its terminating zero if it has none.
size_t ReportedSize(const RegistryStore::Value& value)
{
    const bool addZero = value.type == REG_SZ && (value.data.empty() || value.data.back() != 0);
    return value.data.size() + (addZero ? 1 : 0);
}

// Every query reads the file afresh, so the size-only and short-buffer forms
// are asked of the first value of each key alone.
void CheckValue(HKEY key, const char* name, const RegistryStore::Value* expected, bool everyForm)
{
    DWORD type = 0;
    DWORD size = expected == nullptr ? 16 : DWORD(ReportedSize(*expected));
    if (everyForm || expected == nullptr)
    {
        const LONG sized = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
        if (expected == nullptr)
        {
            FuzzCheck(sized == ERROR_FILE_NOT_FOUND, "a value the file lacks is not found");
            return;
        }
        FuzzCheck(sized == ERROR_SUCCESS, "a value the file holds is found");
        FuzzCheck(size == ReportedSize(*expected), "a value has the file's size");
    }

    const uint8_t kCanary = 0xCD;
    std::vector<BYTE> bytes(size_t(size) + 1, kCanary);
    if (everyForm && size > 0)
    {
        DWORD small = size - 1;
        FuzzCheck(RegQueryValueExA(key, name, nullptr, nullptr, bytes.data(), &small) == ERROR_MORE_DATA,
                  "a short buffer is refused");
        FuzzCheck(small == size && bytes[0] == kCanary, "a refused read reports the size and writes nothing");
    }
    DWORD room = size;
    FuzzCheck(RegQueryValueExA(key, name, nullptr, &type, bytes.data(), &room) == ERROR_SUCCESS &&
                  room == size,
              "a value reads into a buffer of its size");
    FuzzCheck(type == expected->type, "a value has the file's type");
    FuzzCheck(std::equal(expected->data.begin(), expected->data.end(), bytes.begin()),
              "a value reads back the file's bytes");
    FuzzCheck(room == expected->data.size() || bytes[expected->data.size()] == 0,
              "a text value ends in a zero");
    FuzzCheck(bytes[size] == kCanary, "nothing is written past the buffer");
}

// What the calls report for every key and value in the tables matches the store.
void CheckAgainst(RegistryStore& store)
{
    for (const char* path : kKeys)
    {
        HKEY key = nullptr;
        const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
        RegistryStore::Key* const expected = store.FindKey(path);
        FuzzCheck((opened == ERROR_SUCCESS) == (expected != nullptr), "a key opens when the file holds it");
        if (expected == nullptr)
        {
            continue;
        }
        bool first = true;
        for (const char* name : kValueNames)
        {
            const RegistryStore::Value* const value = RegistryStore::FindValue(*expected, name);
            CheckValue(key, name, value, first);
            first = first && value == nullptr;
        }
        RegCloseKey(key);
    }
}

void CheckTextRoundTrip(const RegistryStore& store)
{
    const std::string text = store.Format(kTitle);
    RegistryStore again;
    FuzzCheck(again.Parse(text), "the text form reads whole");
    FuzzCheck(again.Format(kTitle) == text, "the text form reads back as itself");
}

// The file a write leaves is the store as read plus the new value, in the
// store's own text form.
void CheckWrite(RegistryStore& store, const std::string& original, bool clean)
{
    HKEY key = nullptr;
    FuzzCheck(RegCreateKeyExA(HKEY_CURRENT_USER, kGameKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr) == ERROR_SUCCESS,
              "the game's key can be made");
    const size_t size = original.size() < kLongestWrite ? original.size() : kLongestWrite;
    const BYTE* const bytes = reinterpret_cast<const BYTE*>(original.data());
    FuzzCheck(RegSetValueExA(key, kWrittenName, 0, REG_BINARY, bytes, DWORD(size)) == ERROR_SUCCESS,
              "a value can be written");
    RegistryStore::Key& game = *store.CreateKey(kGameKey, nullptr);
    RegistryStore::SetValue(game, kWrittenName, REG_BINARY, bytes, size);
    CheckValue(key, kWrittenName, RegistryStore::FindValue(game, kWrittenName), true);
    RegCloseKey(key);

    const FuzzScratch& scratch = FuzzScratch::Get();
    RegistryStore written;
    FuzzCheck(written.Parse(ReadWhole(scratch.PathOf(kFileName))), "a written file reads whole");
    FuzzCheck(written.Format(kTitle) == store.Format(kTitle), "a write keeps every other setting");
    FuzzCheck(clean || ReadWhole(scratch.PathOf(kBadName)) == original, "a damaged file is kept as it was");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = FuzzScratch::Get();
    setenv("KESTROVA_REGISTRY", scratch.Folder().c_str(), 1);
    unlink(scratch.PathOf(kBadName).c_str());
    FuzzCheck(scratch.WriteFile(kFileName, data, size), "the registry file can be written");

    const std::string original(reinterpret_cast<const char*>(data), size);
    RegistryStore store;
    const bool clean = store.Parse(original);
    CheckTextRoundTrip(store);
    CheckAgainst(store);
    // A write costs several times a read: one input in four, by size, tries one.
    if (size % 4 == 0)
    {
        CheckWrite(store, original, clean);
    }
    return 0;
}
