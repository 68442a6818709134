/*
 * Checks the Win32-style handle calls on a POSIX system: opening files, reading their times,
 * closing files and mutexes through the same CloseHandle, and the system directory setting. Files
 * live in a temporary folder for each test, and SetModified gives one a known date so that the
 * path from the file system's time through FILETIME to SYSTEMTIME can be compared field by field.
 * Failures are checked together with GetLastError.
 */
#include "platform/win32/FileHandle.h"

#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "platform/win32/Module.h"
#include "platform/win32/SingleInstance.h"
#include "tests/support/TempDir.h"

namespace
{

// Sets a file's modification time to a UTC calendar date.
void SetModified(const std::string& path, int year, int month, int day, int hour, int minute, int second)
{
    tm date = {};
    // tm counts years from 1900 and months from 0, so 2001 is stored as 101 and December as 11.
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    date.tm_sec = second;
    // timegm reads the fields as UTC; mktime would apply the local time zone and make the expected
    // hour depend on the machine.
    const time_t when = timegm(&date);
    // The first entry is the access time and the second the modification time. Only the second has
    // a fraction, 250000000 ns, which must come back as 250 milliseconds; reading the wrong one
    // would give 0.
    timespec times[2] = {{when, 0}, {when, 250000000}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
}

TEST(FileHandle, TheLastWriteTimeReadsAsTheUtcCalendarDate)
{
    TempDir dir;
    const std::string path = dir.Path().string() + "/Driver.so";
    std::ofstream(path) << "x";
    SetModified(path, 2001, 12, 31, 23, 59, 58);

    // Folders may be named with '\' and any letter case.
    const std::string windowsName = dir.Path().string() + "\\DRIVER.SO";
    HANDLE const file =
        CreateFileA(windowsName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    FILETIME written = {};
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
    SYSTEMTIME date = {};
    ASSERT_TRUE(FileTimeToSystemTime(&written, &date));
    EXPECT_EQ(2001, date.wYear);
    EXPECT_EQ(12, date.wMonth);
    EXPECT_EQ(31, date.wDay);
    EXPECT_EQ(1, date.wDayOfWeek); // a Monday
    EXPECT_EQ(23, date.wHour);
    EXPECT_EQ(59, date.wMinute);
    EXPECT_EQ(58, date.wSecond);
    EXPECT_EQ(250, date.wMilliseconds);

    EXPECT_TRUE(CloseHandle(file));
    // Clears the error first, so that the code checked next must come from the refused call.
    SetLastError(0);
    EXPECT_FALSE(GetFileTime(file, nullptr, nullptr, &written)) << "a closed handle is refused";
    EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
    EXPECT_FALSE(CloseHandle(file));
}

TEST(FileHandle, OpeningFailsWithTheReasonWindowsGives)
{
    TempDir dir;
    std::ofstream(dir.Path().string() + "/file") << "x";
    struct Case
    {
        std::string name;
        DWORD access;
        DWORD creation;
        DWORD error;
    };
    // A folder exists but cannot be opened as a file, which reads as denied access. The last two
    // rows name a file that is there, so the refusal is due to the access or creation value alone.
    const Case cases[] = {
        {dir.Path().string() + "/missing", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {dir.Path().string() + "/nofolder/file", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {dir.Path().string(), GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {dir.Path().string() + "/file", 0x40000000, OPEN_EXISTING, ERROR_INVALID_PARAMETER},
        {dir.Path().string() + "/file", GENERIC_READ, 2, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(INVALID_HANDLE_VALUE,
                  CreateFileA(c.name.c_str(), c.access, FILE_SHARE_READ, nullptr, c.creation, 0, nullptr));
        EXPECT_EQ(c.error, GetLastError());
    }
}

TEST(FileHandle, FileAndMutexHandlesCloseThroughTheOneCall)
{
    TempDir dir;
    std::ofstream(dir.Path().string() + "/file") << "x";
    HANDLE const file = CreateFileA((dir.Path().string() + "/file").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE const mutex = CreateMutexA(nullptr, FALSE, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ASSERT_NE(nullptr, mutex);
    EXPECT_TRUE(CloseHandle(mutex));
    EXPECT_TRUE(CloseHandle(file));
    // The address of a local is a non-null pointer that was never handed out as a handle, so
    // CloseHandle has to recognise its own handles and not just test for null.
    int madeUp = 0;
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(&madeUp));
    EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(FileHandle, FileTimesConvertAcrossTheirWholeRange)
{
    struct Case
    {
        uint64_t ticks;
        BOOL converted;
        int year;
    };
    // Ticks are 100 ns units since 1601. The largest signed 64-bit value still converts, to the
    // year 30828; one tick more is refused and leaves the date zeroed, hence the year 0.
    const Case cases[] = {
        {0, TRUE, 1601},
        {116444736000000000ull, TRUE, 1970},
        {uint64_t(INT64_MAX), TRUE, 30828},
        {uint64_t(INT64_MAX) + 1, FALSE, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ticks);
        const FILETIME time = {DWORD(c.ticks & 0xFFFFFFFFu), DWORD(c.ticks >> 32)};
        SYSTEMTIME date = {};
        EXPECT_EQ(c.converted, FileTimeToSystemTime(&time, &date));
        EXPECT_EQ(c.year, date.wYear);
    }
}

TEST(SystemDirectory, AnswersLikeTheWorkingDirectoryAndCanBeMoved)
{
    char buffer[260] = {};
    EXPECT_EQ(8u, GetSystemDirectoryA(buffer, sizeof(buffer)));
    EXPECT_STREQ("/usr/lib", buffer);
    // The path has 8 characters and needs 9 bytes with its NUL, so a buffer of 8 is one short. On
    // success the result leaves the NUL out, which is how a caller tells the two apart.
    EXPECT_EQ(9u, GetSystemDirectoryA(buffer, 8)) << "too small: the size needed, NUL included";

    Platform::SetSystemDirectory("/tmp/sys");
    EXPECT_EQ(8u, GetSystemDirectoryA(buffer, sizeof(buffer)));
    EXPECT_STREQ("/tmp/sys", buffer);
    // The setting outlives this test, so the default is put back for whatever runs next in the
    // process.
    Platform::SetSystemDirectory("");
    GetSystemDirectoryA(buffer, sizeof(buffer));
    EXPECT_STREQ("/usr/lib", buffer);
}

} // namespace
