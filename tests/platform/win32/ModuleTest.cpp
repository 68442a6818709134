/*
 * Checks Windows-style calls for the program's file name and the working directory against what
 * Linux itself reports. The module test takes the real path from /proc/self/exe and tries buffer
 * sizes on both sides of its length, comparing result, last error and bytes written. The directory
 * tests run in a fixture that builds a small tree in a temporary folder, pass paths with
 * backslashes and expect forward slashes back. The last error is overwritten by later calls, so it
 * is read straight after the call it belongs to.
 */
#include "platform/win32/Module.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/support/TempDir.h"

namespace
{

const char kUntouched = '#';

std::string ProgramPath()
{
    char path[PATH_MAX + 1] = {};
    // readlink adds no NUL and returns the number of bytes, so the string is built from that
    // count. A failure returns -1 and ends as an empty string, which the caller asserts against.
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

TEST(Module, TheProgramsFileNameIsTruncatedAsWindowsDoes)
{
    const std::string full = ProgramPath();
    ASSERT_FALSE(full.empty());
    const DWORD length = static_cast<DWORD>(full.size());

    struct Case
    {
        DWORD size;
        DWORD result;
        DWORD error;
        size_t copied; // characters before the NUL
    };
    // For a path of 20 characters, size 20 returns 20 with 19 characters and a NUL, while size 21
    // also returns 20 but with the whole path. The result alone cannot tell the two apart; the
    // last error does.
    const Case cases[] = {
        {1, 1, ERROR_INSUFFICIENT_BUFFER, 0},
        {5, 5, ERROR_INSUFFICIENT_BUFFER, 4},
        {length, length, ERROR_INSUFFICIENT_BUFFER, length - 1},
        {length + 1, length, ERROR_SUCCESS, length},
        {length + 40, length, ERROR_SUCCESS, length},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        // One byte more than the call may use, to catch a write past the end.
        std::vector<char> buffer(c.size + 1, kUntouched);
        // No row expects this value, so the ERROR_SUCCESS rows pass only if the call sets the last
        // error on success too.
        SetLastError(12345);
        EXPECT_EQ(c.result, GetModuleFileNameA(nullptr, buffer.data(), c.size));
        EXPECT_EQ(c.error, GetLastError());
        EXPECT_EQ(full.substr(0, c.copied), std::string(buffer.data(), c.copied));
        EXPECT_EQ('\0', buffer[c.copied]);
        EXPECT_EQ(kUntouched, buffer[c.size]);
    }

    // The program's own handle names the same file; a zero size writes nothing.
    HMODULE const self = GetModuleHandleA(nullptr);
    ASSERT_NE(nullptr, self);
    std::vector<char> buffer(length + 1);
    EXPECT_EQ(length, GetModuleFileNameA(self, buffer.data(), length + 1));
    char untouched = kUntouched;
    EXPECT_EQ(0u, GetModuleFileNameA(nullptr, &untouched, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    EXPECT_EQ(kUntouched, untouched);
    EXPECT_EQ(nullptr, GetModuleHandleA("ddraw.dll"));
    // The address of a local variable is no module. The buffer is large enough, so the refusal can
    // come only from the handle.
    EXPECT_EQ(0u, GetModuleFileNameA(reinterpret_cast<HMODULE>(&untouched), buffer.data(), length + 1));
    EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
}

// Works in a fresh folder and puts the working directory back afterwards.
class WorkingDirectoryTest : public testing::Test
{
protected:
    // The starting directory is saved before a test can change it, because TearDown needs it to go
    // back. TearDown runs before the members are destroyed, so the process has left the folder by
    // the time mDir goes.
    void SetUp() override
    {
        char here[PATH_MAX];
        ASSERT_NE(nullptr, getcwd(here, sizeof(here)));
        mStart = here;
        ASSERT_EQ(0, mkdir((mFolder + "/Game Data").c_str(), 0700));
        ASSERT_EQ(0, mkdir((mFolder + "/Game Data/sub").c_str(), 0700));
    }

    void TearDown() override { EXPECT_EQ(0, chdir(mStart.c_str())); }

    // Asks twice: size zero gives the room needed with the NUL, the second call gives the length
    // without it. For "/tmp/x" that is 7, then 6.
    std::string Current()
    {
        const DWORD needed = GetCurrentDirectoryA(0, nullptr);
        std::vector<char> buffer(needed);
        const DWORD length = GetCurrentDirectoryA(needed, buffer.data());
        EXPECT_EQ(needed - 1, length);
        return std::string(buffer.data(), length);
    }

    std::string mStart;
    // Must stay above mFolder, which is initialised from it; members are set up in the order of
    // declaration.
    const TempDir mDir;
    const std::string mFolder = mDir.Str();
};

TEST_F(WorkingDirectoryTest, BackslashPathsRoundTripAndFailuresChangeNothing)
{
    // As the program does it: the folder of a path written with backslashes.
    std::string windowsStyle = mFolder + "\\Game Data\\sub\\";
    EXPECT_TRUE(SetCurrentDirectoryA(windowsStyle.c_str()));
    EXPECT_EQ(mFolder + "/Game Data/sub", Current());

    // Relative to the folder set just before: two levels up from "Game Data/sub" is mFolder
    // itself.
    EXPECT_TRUE(SetCurrentDirectoryA("..\\..\\"));
    EXPECT_EQ(mFolder, Current());

    const char* const refused[] = {"no such folder", "Game Data\\missing", ""};
    for (const char* path : refused)
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(SetCurrentDirectoryA(path));
        EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
        EXPECT_EQ(mFolder, Current());
    }
    EXPECT_FALSE(SetCurrentDirectoryA(nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(WorkingDirectoryTest, ATooSmallBufferGetsTheNeededSizeAndNothingWritten)
{
    ASSERT_TRUE(SetCurrentDirectoryA(mFolder.c_str()));
    const DWORD length = static_cast<DWORD>(mFolder.size());

    struct Case
    {
        DWORD size;
        DWORD result;
        bool written;
    };
    // For a folder name of 20 characters, sizes 0, 1 and 20 return 21, and sizes 21 and 30 return
    // 20. A result above the given size therefore means failure, and unlike the module name no
    // shortened text is left behind.
    const Case cases[] = {
        {0, length + 1, false},     {1, length + 1, false},      {length, length + 1, false},
        {length + 1, length, true}, {length + 10, length, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        std::vector<char> buffer(c.size + 1, kUntouched);
        EXPECT_EQ(c.result, GetCurrentDirectoryA(c.size, buffer.data()));
        if (c.written)
        {
            EXPECT_STREQ(mFolder.c_str(), buffer.data());
        }
        else
        {
            EXPECT_EQ(std::string(c.size + 1, kUntouched), std::string(buffer.data(), c.size + 1));
        }
        EXPECT_EQ(kUntouched, buffer[c.size]);
    }
}

} // namespace
