/*
 * Tests registry calls that keep their data in text files, one for each root key used here, in a
 * folder chosen by environment variables. The fixture points that folder at a path that does not
 * exist yet inside a temporary folder; tests go through the calls and then often look at the files
 * themselves. The death tests use child processes to show that values persist, that a crash in the
 * middle of a write keeps the old file, and that parallel writers do not lose each other's values.
 * The store tests leave out handles and files and check that formatting and parsing are inverse to
 * each other.
 */
#include "platform/win32/Registry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/win32/RegistryStore.h"
#include "platform/win32/internal/AtomicWriteHook.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace
{

namespace fs = std::filesystem;

using Bytes = std::vector<BYTE>;

const char kGameKey[] = "SOFTWARE\\Vantrel Games\\Kestrova";
// Differs from 1, the code the child ends with if the hook was not reached, so the two outcomes
// cannot be confused.
constexpr int kCrashExit = 77;

// Copies by the string's length, so zeros inside survive. Callers with such text must give the
// length, as in std::string("Low\0", 4); the bare literal would end at its first zero.
Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// _Exit runs no destructors and no exit handlers, so the writer gets no chance to tidy up, much as
// in a real crash.
bool CrashBeforeRename(const std::string&)
{
    std::_Exit(kCrashExit);
}

// Every test gets its own empty store folder and puts the environment back.
class RegistryTest : public ::testing::Test
{
protected:
    // The hook outlives the fixture object, so it is cleared here or the next test could inherit
    // it.
    void TearDown() override { Platform::SetAtomicWriteHook(nullptr); }

    std::string LocalMachineFile() const { return mStore + "/local_machine.reg"; }

    // The check does not stop the test, since an ASSERT cannot be used in a function that returns
    // a value; after a failure the caller may hold a null key. The caller closes the handle.
    HKEY CreateKey(HKEY root, const char* path)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }

    // The size passed is exactly that of the bytes, so text has a final zero only if the caller
    // put one there. An empty vector may give a null pointer together with size zero, and that has
    // to be accepted.
    LONG Set(HKEY key, const char* name, DWORD type, const Bytes& data)
    {
        return RegSetValueExA(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    }

    // Reads through a buffer with room to spare; Bytes are what came back.
    LONG Query(HKEY key, const char* name, DWORD* type, Bytes* data)
    {
        // A value longer than 256 bytes would come back as ERROR_MORE_DATA with *data left as it
        // was. Callers that want the contents must check the result first.
        BYTE buffer[256];
        DWORD size = sizeof(buffer);
        const LONG result = RegQueryValueExA(key, name, nullptr, type, buffer, &size);
        if (result == ERROR_SUCCESS && data != nullptr)
        {
            data->assign(buffer, buffer + size);
        }
        return result;
    }

    // The order of these members matters: each path is built from the one above it, and the
    // variable below needs mStore. Destruction runs the other way, so the environment is restored
    // before the folder object goes. mStore itself is not created here; one test relies on that.
    const TempDir mDir;
    const std::string mFolder = mDir.Str();
    const std::string mStore = mFolder + "/store";
    // Tests change these freely; each is put back afterwards.
    const ScopedEnv mOwnFolder{"KESTROVA_REGISTRY", mStore.c_str()};
    // Given the value it already has, so nothing changes now; the object is here for the
    // restoring.
    const ScopedEnv mConfigHome{"XDG_CONFIG_HOME", getenv("XDG_CONFIG_HOME")};
    const ScopedEnv mHome{"HOME", getenv("HOME")};
};

using RegistryDeathTest = RegistryTest;

TEST_F(RegistryTest, ValuesReadBackAsTheirTypeDemands)
{
    struct Case
    {
        const char* name;
        DWORD type;
        Bytes stored;
        Bytes read;
    };
    // Text gains a final zero only when its last byte is not one: "Low" is stored as 3 bytes and
    // read as 4, while "Low" with its zero stays at 4. Empty text reads as a single zero, and a
    // zero in the middle does not count as the end. The other types come back byte for byte, even
    // when empty.
    const Case cases[] = {
        {"TextWithoutZero", REG_SZ, ToBytes("Low"), ToBytes(std::string("Low\0", 4))},
        {"TextWithZero", REG_SZ, ToBytes(std::string("Low\0", 4)), ToBytes(std::string("Low\0", 4))},
        {"EmptyText", REG_SZ, Bytes{}, Bytes{0}},
        {"LoneZero", REG_SZ, Bytes{0}, Bytes{0}},
        {"ZeroInsideText", REG_SZ, ToBytes(std::string("a\0b", 3)), ToBytes(std::string("a\0b\0", 4))},
        {"Binary", REG_BINARY, Bytes{0, 1, 0, 0xFF, 0, '"', '%'}, Bytes{0, 1, 0, 0xFF, 0, '"', '%'}},
        {"EmptyBinary", REG_BINARY, Bytes{}, Bytes{}},
        {"Dword", REG_DWORD, Bytes{0xFF, 0xFE, 0x00, 0x80}, Bytes{0xFF, 0xFE, 0x00, 0x80}},
        {"OtherType", 7, ToBytes(std::string("a\0b\0\0", 5)), ToBytes(std::string("a\0b\0\0", 5))},
        {"NoneType", REG_NONE, Bytes{1, 2}, Bytes{1, 2}},
        {"", REG_SZ, ToBytes("default"), ToBytes(std::string("default\0", 8))},
    };
    const HKEY key = CreateKey(HKEY_LOCAL_MACHINE, kGameKey);
    for (const Case& c : cases)
    {
        ASSERT_EQ(Set(key, c.name, c.type, c.stored), ERROR_SUCCESS) << c.name;
    }

    // Every value is checked after all were written, so none disturbed another.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No row uses 99 as its type, so a match shows that the call filled it in.
        DWORD type = 99;
        DWORD size = 0;
        // A null buffer with a size pointer asks for the room needed, which for text includes the
        // zero added on reading.
        EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.read.size());

        // Four spare bytes are offered and the size says so. The call must lower the size to what
        // it wrote and leave the byte after that at 0xCC.
        Bytes buffer(c.read.size() + 4, 0xCC);
        size = static_cast<DWORD>(buffer.size());
        EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, nullptr, buffer.data(), &size), ERROR_SUCCESS);
        ASSERT_EQ(size, c.read.size());
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + size), c.read);
        EXPECT_EQ(buffer[size], 0xCC);

        // Existence alone, as a cache probe asks it.
        EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    }

    // A null name is the default value too.
    Bytes data;
    EXPECT_EQ(Query(key, nullptr, nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, ToBytes(std::string("default\0", 8)));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, SmallBufferGetsMoreDataAndNothingWritten)
{
    struct Case
    {
        const char* name;
        DWORD type;
        Bytes stored;
        DWORD bufferSize;
        LONG result;
        DWORD sizeAfter;
    };
    // "abc" is read back as 4 bytes, so a buffer of 3 is refused with the size set to 4, and one
    // of 4 is accepted. Size and type are filled in even on refusal, so a caller can allocate and
    // ask again.
    const Case cases[] = {
        // Room for the text but not for the zero it is read back with.
        {"TextWithoutZero", REG_SZ, ToBytes("abc"), 3, ERROR_MORE_DATA, 4},
        {"TextWithZero", REG_SZ, ToBytes(std::string("abc\0", 4)), 3, ERROR_MORE_DATA, 4},
        {"TextFits", REG_SZ, ToBytes("abc"), 4, ERROR_SUCCESS, 4},
        {"Binary", REG_BINARY, Bytes(10, 7), 9, ERROR_MORE_DATA, 10},
        {"BinaryNoRoom", REG_BINARY, Bytes(10, 7), 0, ERROR_MORE_DATA, 10},
        {"Dword", REG_DWORD, Bytes{1, 2, 3, 4}, 3, ERROR_MORE_DATA, 4},
    };
    const HKEY key = CreateKey(HKEY_LOCAL_MACHINE, kGameKey);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Set(key, c.name, c.type, c.stored), ERROR_SUCCESS);

        // Exactly the caller's size on the heap: any byte past it trips the
        // address checker; the bytes in it must stay as they were on refusal.
        std::unique_ptr<BYTE[]> buffer(new BYTE[c.bufferSize]);
        // For the row with size 0 the pointer is still not null, since new of an empty array
        // returns a real address. That makes it a buffer without room, answered by
        // ERROR_MORE_DATA, and not a size query, which would succeed.
        memset(buffer.get(), 0xAA, c.bufferSize);
        DWORD size = c.bufferSize;
        DWORD type = 99;
        EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, buffer.get(), &size), c.result);
        EXPECT_EQ(size, c.sizeAfter);
        EXPECT_EQ(type, c.type);
        if (c.result == ERROR_MORE_DATA)
        {
            EXPECT_EQ(Bytes(buffer.get(), buffer.get() + c.bufferSize), Bytes(c.bufferSize, 0xAA));
        }
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, BadArgumentsAndHandlesAreRefused)
{
    const HKEY key = CreateKey(HKEY_LOCAL_MACHINE, kGameKey);
    // A second handle to the same key. Closing it must not disturb the first one, which the rest
    // of the test goes on using.
    HKEY closed = CreateKey(HKEY_LOCAL_MACHINE, kGameKey);
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    // Its address is a pointer that is not null and was not handed out as a key.
    int notAKey = 0;
    const HKEY bogus = reinterpret_cast<HKEY>(&notAKey);
    const BYTE four[4] = {1, 2, 3, 4};
    DWORD reserved = 0;
    DWORD size = 4;
    BYTE buffer[4];
    HKEY opened = nullptr;

    struct Case
    {
        const char* what;
        // The calls are stored and run later in table order. They capture by reference, so they
        // share size, buffer and opened with the test.
        std::function<LONG()> call;
        LONG result;
    };
    // A dword must have exactly four bytes, so both two and eight are refused. A null data pointer
    // is refused once the size is not zero. The closed and the invented handle give
    // ERROR_INVALID_HANDLE, just as null does, and closing twice is reported in the same way.
    const Case cases[] = {
        {"dword of two bytes", [&] { return RegSetValueExA(key, "V", 0, REG_DWORD, four, 2); },
         ERROR_INVALID_PARAMETER},
        {"dword of eight bytes", [&] { return RegSetValueExA(key, "V", 0, REG_DWORD, four, 8); },
         ERROR_INVALID_PARAMETER},
        {"size without data", [&] { return RegSetValueExA(key, "V", 0, REG_BINARY, nullptr, 3); },
         ERROR_INVALID_PARAMETER},
        {"query with reserved", [&] { return RegQueryValueExA(key, "V", &reserved, nullptr, buffer, &size); },
         ERROR_INVALID_PARAMETER},
        {"buffer without size", [&] { return RegQueryValueExA(key, "V", nullptr, nullptr, buffer, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"open without result", [&] { return RegOpenKeyExA(key, "", 0, KEY_READ, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"closed key", [&] { return RegSetValueExA(closed, "V", 0, REG_DWORD, four, 4); },
         ERROR_INVALID_HANDLE},
        {"closed key query",
         [&] { return RegQueryValueExA(closed, "V", nullptr, nullptr, nullptr, nullptr); },
         ERROR_INVALID_HANDLE},
        {"closed twice", [&] { return RegCloseKey(closed); }, ERROR_INVALID_HANDLE},
        {"not a key", [&] { return RegOpenKeyExA(bogus, "", 0, KEY_READ, &opened); }, ERROR_INVALID_HANDLE},
        {"null key", [&] { return RegDeleteValueA(nullptr, "V"); }, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.call(), c.result) << c.what;
    }
    EXPECT_EQ(opened, nullptr);
    // The open key still answers, and none of the refused writes left a value "V" behind.
    EXPECT_EQ(Query(key, "V", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, NamesMatchWithoutCaseAndKeepTheirFirstCase)
{
    const HKEY key = CreateKey(HKEY_LOCAL_MACHINE, kGameKey);
    ASSERT_EQ(Set(key, "MusicVolume", REG_DWORD, Bytes{85, 0, 0, 0}), ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY other = nullptr;
    // The path differs in case at each of its three levels, so the match has to ignore case all
    // the way down and not just for the last name.
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\VANTREL games\\kestrova", 0, KEY_ALL_ACCESS, &other),
        ERROR_SUCCESS);
    Bytes data;
    ASSERT_EQ(Query(other, "musicVOLUME", nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, (Bytes{85, 0, 0, 0}));

    // Writing under another case replaces the value, it does not add one.
    ASSERT_EQ(Set(other, "MUSICVOLUME", REG_DWORD, Bytes{50, 0, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(Query(other, "MusicVolume", nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, (Bytes{50, 0, 0, 0}));
    RegCloseKey(other);

    // The file shows the spelling from the first write, although the last write used another.
    // Dwords are stored as decimal numbers: the bytes 50, 0, 0, 0 have the lowest first and appear
    // as 50. Backslashes in key paths stand as they are, without escaping.
    const std::string text = ReadWholeFile(LocalMachineFile());
    EXPECT_NE(text.find("\"SOFTWARE\\Vantrel Games\\Kestrova\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"MusicVolume\" dword 50"), std::string::npos) << text;
    EXPECT_EQ(text.find("MUSICVOLUME"), std::string::npos) << text;
    EXPECT_EQ(text.find("VANTREL"), std::string::npos) << text;
}

TEST_F(RegistryTest, SubKeysAreMadeLevelByLevelAndOpenAgain)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    // One call makes both "a" and "a\b"; the parent need not exist beforehand.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "a\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(Set(key, "Deep", REG_DWORD, Bytes{1, 0, 0, 0}), ERROR_SUCCESS);
    RegCloseKey(key);

    // disposition still holds REG_CREATED_NEW_KEY from the first call, so the check below also
    // shows that it is written when a key is merely opened.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);

    // The middle level exists on its own, and a path relative to it reaches the value.
    HKEY middle = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "a", 0, KEY_ALL_ACCESS, &middle), ERROR_SUCCESS);
    // The value belongs to "a\b"; a key does not answer for the values of its subkeys.
    EXPECT_EQ(Query(middle, "Deep", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    HKEY inner = nullptr;
    ASSERT_EQ(RegOpenKeyExA(middle, "b", 0, KEY_READ, &inner), ERROR_SUCCESS);
    EXPECT_EQ(Query(inner, "Deep", nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(inner);

    // A created key that never gets a value still exists for the next open.
    ASSERT_EQ(RegCreateKeyExA(middle, "c\\d", 0, nullptr, 0, KEY_READ, nullptr, &inner, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(inner);
    // The key was made relative to "a" and is opened here from the root, so both ways of naming it
    // must lead to the same place.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "a\\c\\d", 0, KEY_READ, &inner), ERROR_SUCCESS);
    RegCloseKey(inner);
    RegCloseKey(middle);

    // inner still holds the value of a handle that was closed. A failed open has to reset it to
    // null, or the caller could go on with the stale handle.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "a\\missing", 0, KEY_READ, &inner), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(inner, nullptr);
}

TEST_F(RegistryTest, MissingKeysAndValuesAreNotFound)
{
    // Reading a store that was never written makes nothing on disk.
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGameKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // The predefined roots work as keys without being opened, even while no file stands behind
    // them.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "Anything", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(HKEY_LOCAL_MACHINE, "Anything"), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(mStore));

    key = CreateKey(HKEY_LOCAL_MACHINE, kGameKey);
    ASSERT_EQ(Set(key, "Keep", REG_DWORD, Bytes{1, 0, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "Drop", REG_DWORD, Bytes{2, 0, 0, 0}), ERROR_SUCCESS);
    // When the value is missing, type and size keep their 99. That differs from a buffer that is
    // too small, where both are filled in.
    DWORD type = 99;
    DWORD size = 99;
    EXPECT_EQ(RegQueryValueExA(key, "Absent", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(type, 99u);
    EXPECT_EQ(size, 99u);

    // Deleting ignores case as well. The second attempt finds nothing, which shows the value is
    // really gone, and its neighbour "Keep" stays.
    EXPECT_EQ(RegDeleteValueA(key, "DROP"), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, "Drop", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(key, "Drop"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Query(key, "Keep", nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, AccessFollowsHowTheKeyWasOpened)
{
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, kGameKey);
    ASSERT_EQ(Set(key, "Value", REG_DWORD, Bytes{1, 0, 0, 0}), ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGameKey, 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    // The rights are fixed when the handle is opened, not by the key: the same key was writable
    // through the handle before. The value must still read 1 afterwards.
    EXPECT_EQ(Set(readOnly, "Value", REG_DWORD, Bytes{2, 0, 0, 0}), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(readOnly, "Value"), ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    // Asking for full access to the new subkey does not help; the parent handle itself needs the
    // right to create.
    EXPECT_EQ(RegCreateKeyExA(readOnly, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(sub, nullptr);
    Bytes data;
    ASSERT_EQ(Query(readOnly, "Value", nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, (Bytes{1, 0, 0, 0}));
    RegCloseKey(readOnly);

    HKEY writeOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGameKey, 0, KEY_WRITE, &writeOnly), ERROR_SUCCESS);
    // Write access does not include reading, so the query is refused while the write that follows
    // succeeds.
    EXPECT_EQ(Query(writeOnly, "Value", nullptr, nullptr), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Set(writeOnly, "Value", REG_DWORD, Bytes{3, 0, 0, 0}), ERROR_SUCCESS);
    RegCloseKey(writeOnly);

    // The predefined roots survive being closed.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGameKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    ASSERT_EQ(Query(key, "Value", nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, (Bytes{3, 0, 0, 0}));
    RegCloseKey(key);
}

TEST_F(RegistryTest, EachRootKeyHasItsOwnFile)
{
    // Both roots get the same path, so only the root can keep the two values apart.
    HKEY machine = CreateKey(HKEY_LOCAL_MACHINE, kGameKey);
    HKEY user = CreateKey(HKEY_CURRENT_USER, kGameKey);
    ASSERT_EQ(Set(machine, "Where", REG_SZ, ToBytes("machine")), ERROR_SUCCESS);
    ASSERT_EQ(Set(user, "Other", REG_SZ, ToBytes("user")), ERROR_SUCCESS);
    EXPECT_EQ(Query(user, "Where", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Query(machine, "Other", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(machine);
    RegCloseKey(user);

    EXPECT_NE(ReadWholeFile(LocalMachineFile()).find("\"machine\""), std::string::npos);
    EXPECT_NE(ReadWholeFile(mStore + "/current_user.reg").find("\"user\""), std::string::npos);
}

TEST_F(RegistryTest, StoreFolderComesFromTheEnvironment)
{
    struct Case
    {
        const char* what;
        const char* own;
        const char* config;
        const char* home;
        const char* folder;
    };
    // Relative to the test's folder; "-" unsets the variable.
    const Case cases[] = {
        {"own folder first", "own", "config", "home", "own"},
        {"then the config home", "", "config", "home", "config/kestrova"},
        {"then the home folder", "-", "-", "home", "home/.config/kestrova"},
        {"relative config home ignored", "-", "relative", "home2", "home2/.config/kestrova"},
    };
    // In the table an empty variable counts as unset, and a relative config home is passed over.
    // The first variable names the folder itself, while the other two get a subfolder appended.
    // The last row uses "home2" because "home" already holds a file from the row before, which
    // would satisfy the check even if nothing were written.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::pair<const char*, const char*> variables[] = {
            {"KESTROVA_REGISTRY", c.own}, {"XDG_CONFIG_HOME", c.config}, {"HOME", c.home}};
        for (const auto& [name, value] : variables)
        {
            // Three kinds of value: "-" removes the variable, the empty and the relative one are
            // set just as written, and the rest become absolute paths inside the test's folder.
            if (strcmp(value, "-") == 0)
            {
                unsetenv(name);
            }
            else if (value[0] == '\0' || strcmp(value, "relative") == 0)
            {
                setenv(name, value, 1);
            }
            else
            {
                setenv(name, (mFolder + "/" + value).c_str(), 1);
            }
        }
        // The folder has to be worked out anew after the environment changes, since the rows all
        // run in one process and each expects its own file.
        ASSERT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "Here", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 1),
                  ERROR_SUCCESS);
        EXPECT_TRUE(fs::is_regular_file(mFolder + "/" + c.folder + "/current_user.reg"));
        EXPECT_EQ(Query(HKEY_CURRENT_USER, "Here", nullptr, nullptr), ERROR_SUCCESS);
    }
    // Looks in the working directory, where a relative config home would have ended up had it been
    // used.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(RegistryTest, DamagedStoreIsReadAsFarAsPossibleAndKeptBeforeOverwrite)
{
    // Mixes good lines with three bad ones: a line of plain words, a dword that is no number and a
    // key whose quote is not closed. The first key line ends in a carriage return and line feed,
    // which is accepted, and comments are allowed.
    const std::string damaged = "# edited by hand\n"
                                "key \"SOFTWARE\\Vantrel Games\\Kestrova\"\r\n"
                                "value \"Good\" dword 7\n"
                                "this line is not understood\n"
                                "value \"Bad\" dword seven\n"
                                "value \"Text\" sz \"ok%41\"\n"
                                "key \"Broken\n"
                                "value \"Stray\" dword 1\n";
    fs::create_directories(mStore);
    WriteWholeFile(LocalMachineFile(), damaged);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGameKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    Bytes data;
    ASSERT_EQ(Query(key, "Good", nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, (Bytes{7, 0, 0, 0}));
    ASSERT_EQ(Query(key, "Text", nullptr, &data), ERROR_SUCCESS);
    // "%41" is the escape for the byte with hexadecimal value 41, the letter A. The final zero is
    // added on reading, as for other text.
    EXPECT_EQ(data, ToBytes(std::string("okA\0", 4)));
    EXPECT_EQ(Query(key, "Bad", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    // A value below a key line that could not be read lands nowhere.
    EXPECT_EQ(Query(key, "Stray", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    // Reading leaves the damaged file alone; the copy is made by the first write, the moment when
    // unreadable lines would be lost.
    EXPECT_FALSE(fs::exists(LocalMachineFile() + ".bad"));

    ASSERT_EQ(Set(key, "New", REG_DWORD, Bytes{9, 0, 0, 0}), ERROR_SUCCESS);
    // The copy must equal the old file byte for byte, so the lines that were not understood can
    // still be recovered by hand.
    EXPECT_EQ(ReadWholeFile(LocalMachineFile() + ".bad"), damaged);
    for (const char* name : {"Good", "Text", "New"})
    {
        EXPECT_EQ(Query(key, name, nullptr, nullptr), ERROR_SUCCESS) << name;
    }
    Platform::RegistryStore rewritten;
    // Parse returns false as soon as a line is not understood, so true shows that nothing of the
    // damaged lines was carried into the new file.
    EXPECT_TRUE(rewritten.Parse(ReadWholeFile(LocalMachineFile())));

    // The copy is made once, not over again by later writes.
    WriteWholeFile(LocalMachineFile() + ".bad", "older copy");
    // The file can be read in full by now, so this write has no reason to copy it. The changed
    // text in the copy would reveal a second one.
    ASSERT_EQ(Set(key, "New", REG_DWORD, Bytes{10, 0, 0, 0}), ERROR_SUCCESS);
    EXPECT_EQ(ReadWholeFile(LocalMachineFile() + ".bad"), "older copy");
    RegCloseKey(key);
}

TEST_F(RegistryTest, StoreThatCannotBeReadIsNeverOverwritten)
{
    // A folder where the file should be: unreadable as a file, and not ours to replace.
    fs::create_directories(LocalMachineFile());
    // The file inside makes the folder more than an empty obstacle: a plain delete would fail on
    // it, and its text shows later whether anything was touched.
    WriteWholeFile(LocalMachineFile() + "/inside", "player data");
    EXPECT_EQ(RegSetValueExA(HKEY_LOCAL_MACHINE, "V", 0, REG_BINARY, reinterpret_cast<const BYTE*>("x"), 1),
              ERROR_WRITE_FAULT);
    // For a reader an unreadable store looks like an empty one; only the write reports the
    // trouble. Mistaking it for empty while writing would replace what is there.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "V", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadWholeFile(LocalMachineFile() + "/inside"), "player data");

    // A store folder that is a file cannot be written either.
    setenv("KESTROVA_REGISTRY", (LocalMachineFile() + "/inside").c_str(), 1);
    HKEY key = nullptr;
    // The store folder is now a regular file, so nothing can be made below it. Creating a key
    // counts as a write and fails as a whole: no handle comes back for a key that was not stored.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "K", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_WRITE_FAULT);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(ReadWholeFile(LocalMachineFile() + "/inside"), "player data");
}

// Run in a child process: the exit code tells whether the record was stored.
int WriteConfigRecord(const BYTE* record, DWORD size)
{
    HKEY key = nullptr;
    LONG result =
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kGameKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS)
    {
        // The child leaves through _Exit with the key still open. The value must therefore be on
        // disk when this call returns, not at closing time.
        result = RegSetValueExA(key, "config", 0, REG_BINARY, record, size);
    }
    return result == ERROR_SUCCESS ? 0 : 1;
}

TEST_F(RegistryDeathTest, ValuesOutliveTheProcessThatWroteThem)
{
    const Bytes record = {0x20, 0x03, 0, 0, 0x58, 0x02, 0, 0, 0, 0, 0, 0};
    // The write happens in another process, so nothing of it is in this one's memory and the query
    // below can succeed only from the file. The suite's name ends in DeathTest, which makes
    // GoogleTest run it ahead of the ordinary suites.
    EXPECT_EXIT(std::_Exit(WriteConfigRecord(record.data(), static_cast<DWORD>(record.size()))),
                ::testing::ExitedWithCode(0), "");

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGameKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(Query(key, "config", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(data, record);
    RegCloseKey(key);
}

TEST_F(RegistryDeathTest, CrashBeforeRenameKeepsTheOldStore)
{
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, kGameKey);
    ASSERT_EQ(Set(key, "InProgress", REG_DWORD, Bytes{0, 0, 0, 0}), ERROR_SUCCESS);
    const std::string before = ReadWholeFile(LocalMachineFile());

    // The hook is set inside the child, so it does not touch this process and the later write here
    // runs normally. Exit code 77 shows that the write got as far as the hook.
    EXPECT_EXIT(
        {
            Platform::SetAtomicWriteHook(CrashBeforeRename);
            Set(key, "InProgress", REG_DWORD, Bytes{1, 0, 0, 0});
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(kCrashExit), "");

    EXPECT_EQ(ReadWholeFile(LocalMachineFile()), before);
    Bytes data;
    ASSERT_EQ(Query(key, "InProgress", nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, (Bytes{0, 0, 0, 0}));
    size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(mStore))
    {
        // The comparison adds 1 for a temporary file and 0 otherwise. Exactly one must be left:
        // the child had written the new content beside the store and died before renaming it.
        leftovers += entry.path().extension() == ".tmp";
    }
    EXPECT_EQ(leftovers, 1u);

    // The lock died with the child; the next write goes through and sweeps up.
    ASSERT_EQ(Set(key, "InProgress", REG_DWORD, Bytes{2, 0, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(Query(key, "InProgress", nullptr, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, (Bytes{2, 0, 0, 0}));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(mStore))
    {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted before comparing. The
    // temporary file is gone after the completed write, while the lock file stays.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"local_machine.reg", "local_machine.reg.lock"}));
    RegCloseKey(key);
}

// Two processes with two threads each write their own values at the same
// time; without the file lock and the mutex some would overwrite others.
TEST_F(RegistryDeathTest, ConcurrentWritersLoseNothing)
{
    // Makes 2 x 2 x 6 = 24 values, all for the same file. A write there has to keep what the
    // others have stored, so a writer working from an outdated copy would drop values.
    constexpr int kProcesses = 2;
    constexpr int kThreads = 2;
    constexpr int kValues = 6;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p)
    {
        // The processes are split before any of the writer threads exist; each child then starts
        // its own.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            int failures = 0;
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
            {
                // p and t are copied because the loops go on while the thread runs; by reference a
                // thread could see a later number and write under another's name.
                threads.emplace_back(
                    [&, p, t]
                    {
                        for (int v = 0; v < kValues; ++v)
                        {
                            const std::string name =
                                "P" + std::to_string(p) + "T" + std::to_string(t) + "V" + std::to_string(v);
                            // Gives each value its own number: process 1, thread 0, value 5
                            // becomes 105. A value that landed under the wrong name would be
                            // noticed, not just a missing one.
                            const DWORD number = static_cast<DWORD>(p * 100 + t * 10 + v);
                            if (RegSetValueExA(HKEY_CURRENT_USER, name.c_str(), 0, REG_DWORD,
                                               reinterpret_cast<const BYTE*>(&number), 4) != ERROR_SUCCESS)
                            {
                                ++failures;
                            }
                        }
                    });
            }
            for (std::thread& thread : threads)
            {
                thread.join();
            }
            // Ends the child here, so it neither goes on with the parent's part of the test nor
            // destroys the fixture and its folder object while others still write.
            std::_Exit(failures);
        }
        children.push_back(child);
    }
    for (const pid_t child : children)
    {
        int status = 0;
        // All children are waited for before anything is read, so the checks below see the final
        // state.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit code has a meaning only after a normal exit, so a child ended by a signal
        // counts as failed too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    for (int p = 0; p < kProcesses; ++p)
    {
        for (int t = 0; t < kThreads; ++t)
        {
            for (int v = 0; v < kValues; ++v)
            {
                const std::string name =
                    "P" + std::to_string(p) + "T" + std::to_string(t) + "V" + std::to_string(v);
                DWORD number = 0;
                DWORD size = 4;
                ASSERT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, name.c_str(), nullptr, nullptr,
                                           reinterpret_cast<BYTE*>(&number), &size),
                          ERROR_SUCCESS)
                    << name;
                EXPECT_EQ(number, static_cast<DWORD>(p * 100 + t * 10 + v));
            }
        }
    }
}

TEST(RegistryStoreTest, AnyBytesSurviveTheTextForm)
{
    // Holds the bytes 1 to 255. Zero is left out because names are passed as C strings and would
    // end there; data carries a size, so everyByte includes it.
    std::string oddName;
    for (int c = 1; c < 256; ++c)
    {
        oddName += static_cast<char>(c);
    }
    Bytes everyByte;
    for (int c = 0; c < 256; ++c)
    {
        everyByte.push_back(static_cast<BYTE>(c));
    }
    struct Entry
    {
        std::string key;
        std::string name;
        DWORD type;
        Bytes data;
    };
    // The long key path leaves out index 91 of oddName: index 0 holds byte 1, so index 91 holds
    // byte 92, the backslash, which would split the path into another level. The two-byte dword is
    // allowed here because the store does not enforce the length as RegSetValueExA does, and it
    // must not turn into a four-byte one in the text.
    const Entry entries[] = {
        {"", "AtRoot", REG_DWORD, Bytes{1, 2, 3, 4}},
        {"Odd \"key\" 100%\\" + oddName.substr(0, 91) + oddName.substr(92), oddName, REG_SZ, everyByte},
        {"Odd \"key\" 100%", "Bin", REG_BINARY, everyByte},
        {"Odd \"key\" 100%", "", REG_BINARY, Bytes{}},
        {"Odd \"key\" 100%", "ShortDword", REG_DWORD, Bytes{1, 2}},
        {"Odd \"key\" 100%", "Other", 0xFFFFFFFF, everyByte},
        {"Empty\\Key", "", REG_NONE, Bytes{}},
    };
    Platform::RegistryStore store;
    for (const Entry& e : entries)
    {
        // Four entries name the same key, which is also the parent of an earlier one, so creating
        // it again must return the key already there with its values.
        Platform::RegistryStore::Key* const key = store.CreateKey(e.key, nullptr);
        Platform::RegistryStore::SetValue(*key, e.name.c_str(), e.type, e.data.data(), e.data.size());
    }
    // A key without values needs a line of its own in the text, or it would be lost on the way.
    store.CreateKey("Only\\A\\Key", nullptr);
    const std::string text = store.Format("test");
    for (const char c : text)
    {
        // Everything outside printable ASCII has to be escaped, carriage returns included. Where
        // char is signed, bytes from 0x80 up are negative and fail the lower bound.
        ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "unreadable byte " << int(c);
    }

    std::string windowsText;
    for (const char c : text)
    {
        // Imitates a file saved with Windows line ends. Carriage returns in names and data are
        // escaped, so the ones added here can only belong to line ends and may be dropped on
        // reading.
        windowsText += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    for (const std::string& form : {text, windowsText})
    {
        Platform::RegistryStore read;
        ASSERT_TRUE(read.Parse(form));
        for (const Entry& e : entries)
        {
            Platform::RegistryStore::Key* const key = read.FindKey(e.key);
            ASSERT_NE(key, nullptr) << e.key;
            const Platform::RegistryStore::Value* const value =
                Platform::RegistryStore::FindValue(*key, e.name.c_str());
            ASSERT_NE(value, nullptr) << e.name;
            EXPECT_EQ(value->name, e.name);
            EXPECT_EQ(value->type, e.type);
            EXPECT_EQ(value->data, e.data);
        }
        EXPECT_NE(read.FindKey("only\\a\\key"), nullptr);
        // Formatting what was read must give the same text again, also from the Windows form. So
        // the order is stable, keys without values are kept and no stray carriage return got into
        // a name or value.
        EXPECT_EQ(read.Format("test"), text);
    }
}

TEST(RegistryStoreTest, LinesThatCannotBeReadAreSkippedAlone)
{
    // Each line breaks one rule. 4294967296 is one more than 32 bits can hold, "%4" lacks the
    // second digit of its escape, and a single 0 is half a byte of binary data. Extra words after
    // a complete value spoil it as well, so a line is taken whole or not at all.
    const char* const badLines[] = {
        "value \"X\" dword 4294967296",
        "value \"X\" dword -1",
        "value \"X\" dword 7 8",
        "value \"X\" sz \"unterminated",
        "value \"X\" sz \"half escape%4\"",
        "value \"X\" sz \"text\" trailing",
        "value \"X\" binary 0",
        "value \"X\" binary zz",
        "value \"X\" type seven 00",
        "value \"X\" colour 1",
        "value X dword 1",
        "value \"X\"",
        "\"X\" dword 1",
        "something else",
    };
    for (const char* bad : badLines)
    {
        SCOPED_TRACE(bad);
        // The bad line stands between two good ones below one key. "After" must still reach that
        // key: a bad value line does not end the current key, whereas a broken key line does.
        const std::string text =
            std::string("key \"K\"\nvalue \"Before\" dword 1\n") + bad + "\nvalue \"After\" dword 2\n";
        Platform::RegistryStore store;
        // False means that something was skipped, not that nothing was loaded; the values checked
        // below are there all the same.
        EXPECT_FALSE(store.Parse(text));
        Platform::RegistryStore::Key* const key = store.FindKey("k");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(Platform::RegistryStore::FindValue(*key, "X"), nullptr);
        EXPECT_NE(Platform::RegistryStore::FindValue(*key, "Before"), nullptr);
        EXPECT_NE(Platform::RegistryStore::FindValue(*key, "After"), nullptr);
    }

    // A value before any key has no key to go to.
    Platform::RegistryStore store;
    EXPECT_FALSE(store.Parse("value \"X\" dword 1\n"));
    // The root key "" exists even in a store that took in nothing, so the pointer can be used
    // here. A value without a key line is dropped and does not fall to the root.
    EXPECT_EQ(Platform::RegistryStore::FindValue(*store.FindKey(""), "X"), nullptr);
}

} // namespace
