/*
 * Checks the Win32-style search, attribute, delete and folder calls against a real POSIX folder
 * tree. The fixture builds a fresh tree for each test, with plain, hidden, read-only and linked
 * entries, plus a second folder that a link leads to, so that damage outside the root would show.
 * Tests build names through Win, which turns slashes into backslashes, and collect search results
 * through List. Names are matched without regard to case although the file system underneath may
 * tell cases apart.
 */
#include "platform/win32/FileSystem.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace
{

void WriteFile(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next step looks at it.
    std::ofstream(path) << text;
}

// A folder with files of every kind the calls report on, and a folder outside
// it that links lead to.
class FileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteFile(mOutside + "/keep.txt", "keep");

        WriteFile(mRoot + "/Main.itf", "hello");
        WriteFile(mRoot + "/README", "");
        WriteFile(mRoot + "/b.TGA", "");
        WriteFile(mRoot + "/c.tga", "");
        WriteFile(mRoot + "/.hidden", "x");
        WriteFile(mRoot + "/locked.txt", "");
        // Taking away the write permission is what makes the file report FILE_ATTRIBUTE_READONLY.
        fs::permissions(mRoot + "/locked.txt", fs::perms::owner_read | fs::perms::group_read);
        fs::create_directory(mRoot + "/sub");
        WriteFile(mRoot + "/sub/inner.txt", "");
        fs::create_directory_symlink(mOutside, mRoot + "/linkdir");
        fs::create_symlink(mRoot + "/Main.itf", mRoot + "/linkfile");
        // The target never exists, so calls that follow links would report this entry as missing.
        fs::create_symlink(mRoot + "/nowhere", mRoot + "/dangling");
        // Reachable through these calls only by misreading it as "..\..\keep.txt".
        WriteFile(mRoot + "/..\\..\\keep.txt", "");
    }

    // The root in the form content writes names: backslashes, other case kept.
    std::string Win(const std::string& relative) const
    {
        std::string name = mRoot + relative;
        for (char& c : name)
        {
            c = c == '/' ? '\\' : c;
        }
        return name;
    }

    // Runs a whole search and returns the names in the order they were delivered. When the search
    // cannot start, the list is empty and the reason goes to error, if one was passed; a finished
    // search stores ERROR_SUCCESS.
    std::vector<std::string> List(const std::string& pattern, DWORD* error = nullptr)
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        SetLastError(ERROR_SUCCESS);
        const HANDLE search = FindFirstFileA(pattern.c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
        {
            if (error != nullptr)
            {
                *error = GetLastError();
            }
            return names;
        }
        // FindFirstFileA has already filled in the first entry, so the name is stored before
        // asking for the next one.
        do
        {
            names.push_back(data.cFileName);
        } while (FindNextFileA(search, &data));
        // FindNextFileA returns FALSE at the end and on failure alike; only the error code shows
        // that the listing is complete.
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(search));
        if (error != nullptr)
        {
            *error = ERROR_SUCCESS;
        }
        return names;
    }

    // Members are initialised in the order they are declared, so both folders must stay above the
    // strings that read their paths.
    const TempDir mRootDir;
    const TempDir mOutsideDir;
    const std::string mRoot = mRootDir.Str();
    const std::string mOutside = mOutsideDir.Str();
};

TEST_F(FileSystemTest, FindMatchesWildcardsAsWindowsDoes)
{
    typedef std::vector<std::string> Names;
    // The order is alphabetical without regard to case, which puts Main.itf between locked.txt and
    // README. The file whose own name contains backslashes is absent: such a name could not be
    // told from a path, so the search leaves it out.
    const Names everything = {".",       "..",       ".hidden",    "b.TGA",    "c.tga",  "dangling",
                              "linkdir", "linkfile", "locked.txt", "Main.itf", "README", "sub"};
    struct Case
    {
        const char* pattern;
        Names names;
        DWORD error;
    };
    // As on Windows, "*.*" and "readme.*" also match names without a dot, such as README. In
    // "*n*I*" an n must come before an i, which holds for "dangling" but not for ".hidden". A
    // pattern that matches nothing gives a file error, while a folder part that is missing or is a
    // file gives a path error.
    const Case cases[] = {
        {"\\*.*", everything, ERROR_SUCCESS},
        {"\\*", everything, ERROR_SUCCESS},
        {"/*.tga", {"b.TGA", "c.tga"}, ERROR_SUCCESS},
        {"\\?.TgA", {"b.TGA", "c.tga"}, ERROR_SUCCESS},
        {"\\MAIN.*", {"Main.itf"}, ERROR_SUCCESS},
        {"\\readme.*", {"README"}, ERROR_SUCCESS},
        {"\\m*F", {"Main.itf"}, ERROR_SUCCESS},
        {"\\*n*I*", {"dangling", "linkdir", "linkfile", "Main.itf"}, ERROR_SUCCESS},
        {"\\main.itf", {"Main.itf"}, ERROR_SUCCESS},
        {"\\SUB\\*.TXT", {"inner.txt"}, ERROR_SUCCESS},
        {"\\*.xyz", {}, ERROR_FILE_NOT_FOUND},
        {"\\", {}, ERROR_FILE_NOT_FOUND},
        {"\\nothere\\*.*", {}, ERROR_PATH_NOT_FOUND},
        {"\\Main.itf\\*", {}, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases)
    {
        // Starts with a value no case expects, so the check fails if List leaves it unset.
        DWORD error = 0xDEAD;
        EXPECT_EQ(List(Win(c.pattern), &error), c.names) << c.pattern;
        EXPECT_EQ(error, c.error) << c.pattern;
    }
}

TEST_F(FileSystemTest, FindAndGetFileAttributesReportKindAndSize)
{
    struct Case
    {
        const char* name;
        DWORD attributes;
        DWORD size;
    };
    // Links are described as links and not as their targets: linkfile reports size 0 although
    // Main.itf behind it has 5 bytes. A link to a folder also carries the directory bit, while the
    // dangling one can only be a reparse point.
    const Case cases[] = {
        {"main.ITF", FILE_ATTRIBUTE_NORMAL, 5},
        {"Sub", FILE_ATTRIBUTE_DIRECTORY, 0},
        {".hidden", FILE_ATTRIBUTE_HIDDEN, 1},
        {"locked.txt", FILE_ATTRIBUTE_READONLY, 0},
        {"LinkDir", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY, 0},
        {"linkfile", FILE_ATTRIBUTE_REPARSE_POINT, 0},
        {"dangling", FILE_ATTRIBUTE_REPARSE_POINT, 0},
    };
    for (const Case& c : cases)
    {
        const std::string name = Win(std::string("/") + c.name);
        EXPECT_EQ(GetFileAttributesA(name.c_str()), c.attributes) << c.name;
        WIN32_FIND_DATAA data;
        const HANDLE search = FindFirstFileA(name.c_str(), &data);
        ASSERT_NE(search, INVALID_HANDLE_VALUE) << c.name;
        // A search for an exact name must agree with GetFileAttributesA, so code may use either to
        // find out what an entry is.
        EXPECT_EQ(data.dwFileAttributes, c.attributes) << c.name;
        EXPECT_EQ(data.nFileSizeLow, c.size) << c.name;
        EXPECT_EQ(data.nFileSizeHigh, 0u) << c.name;
        EXPECT_STREQ(data.cAlternateFileName, "") << c.name;
        EXPECT_TRUE(FindClose(search));
    }

    struct Missing
    {
        const char* name;
        DWORD error;
    };
    const Missing missing[] = {
        {"/gone.txt", ERROR_FILE_NOT_FOUND},
        {"/gone/x.txt", ERROR_PATH_NOT_FOUND},
        {"/main.itf/x.txt", ERROR_PATH_NOT_FOUND},
    };
    for (const Missing& m : missing)
    {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetFileAttributesA(Win(m.name).c_str()), INVALID_FILE_ATTRIBUTES) << m.name;
        EXPECT_EQ(GetLastError(), m.error) << m.name;
    }
}

TEST_F(FileSystemTest, FindReportsLargeSizesAndTimesInWindowsUnits)
{
    const std::string path = mRoot + "/big.bin";
    WriteFile(path, "");
    // Sparse: no disk space is used.
    std::error_code failed;
    // The size is 2^32 + 7, which splits into 1 in the high half and 7 in the low half; a size
    // kept in 32 bits would come out as 7 with a zero high half.
    fs::resize_file(path, (uint64_t(1) << 32) + 7, failed);
    if (failed)
    {
        GTEST_SKIP() << "no sparse files here";
    }
    // One second and 1234500 ns after 1970 is 116444736010012345 ticks after 1601.
    const timespec times[2] = {{1, 1234500}, {1, 1234500}};
    // The same time is set for access and modification, as both are compared below.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);

    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA(Win("/BIG.bin").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    EXPECT_EQ(data.nFileSizeHigh, 1u);
    EXPECT_EQ(data.nFileSizeLow, 7u);
    // A tick is 100 ns: 116444736000000000 ticks lie between 1601 and 1970, the second adds
    // 10000000 and the 1234500 ns add 12345.
    const uint64_t ticks = 116444736010012345ull;
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, DWORD(ticks >> 32));
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, DWORD(ticks & 0xFFFFFFFFu));
    EXPECT_EQ(data.ftLastAccessTime.dwLowDateTime, DWORD(ticks & 0xFFFFFFFFu));
}

TEST_F(FileSystemTest, SearchHandlesAreCheckedAndListingsSurviveDeletion)
{
    WIN32_FIND_DATAA data;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(FindFirstFileA(Win("/*").c_str(), nullptr), INVALID_HANDLE_VALUE);

    // The last entry is a valid pointer that no search returned, so handles have to be looked up
    // and not merely compared with the two special values.
    const HANDLE bogus[] = {INVALID_HANDLE_VALUE, nullptr, &data};
    for (const HANDLE handle : bogus)
    {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(FindNextFileA(handle, &data));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(FindClose(handle));
    }

    // Deleting what was listed while walking it still visits every entry.
    const HANDLE search = FindFirstFileA(Win("/*.*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    int files = 0;
    do
    {
        const std::string name = data.cFileName;
        // The link to a folder has the directory bit too, so it is passed over here along with
        // ".", ".." and sub.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        {
            EXPECT_TRUE(DeleteFileA(Win("/" + name).c_str())) << name;
            ++files;
        }
    } while (FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    SetLastError(ERROR_SUCCESS);
    // Closing ends the handle's life, and a second close must be refused instead of releasing the
    // search twice.
    EXPECT_FALSE(FindClose(search));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    // The fixture shows 12 entries; without ".", "..", linkdir and sub, 8 remain.
    EXPECT_EQ(files, 8);
    EXPECT_EQ(List(Win("/*.*")), (std::vector<std::string>{".", "..", "linkdir", "sub"}));
}

TEST_F(FileSystemTest, DeletingALinkNeverTouchesItsTarget)
{
    EXPECT_TRUE(DeleteFileA(Win("/LINKDIR").c_str()));
    EXPECT_TRUE(DeleteFileA(Win("/linkfile").c_str()));
    EXPECT_TRUE(DeleteFileA(Win("/dangling").c_str()));
    // symlink_status looks at the link itself. A plain exists would follow it and call the
    // dangling link gone even if it were still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(mRoot + "/linkdir")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(mRoot + "/linkfile")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(mRoot + "/dangling")));
    EXPECT_TRUE(fs::is_regular_file(mOutside + "/keep.txt"));
    EXPECT_TRUE(fs::is_regular_file(mRoot + "/Main.itf"));

    // Removing a folder link as a folder also removes only the link.
    fs::create_directory_symlink(mOutside, mRoot + "/linkdir");
    // On POSIX a trailing slash makes a path refer to the link's target, so the final backslash
    // has to be dropped before the link can be removed as a link.
    EXPECT_TRUE(RemoveDirectoryA(Win("/LinkDir\\").c_str()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(mRoot + "/linkdir")));
    EXPECT_TRUE(fs::is_regular_file(mOutside + "/keep.txt"));
}

TEST_F(FileSystemTest, FileAndFolderCallsFailAsWindowsReports)
{
    struct Case
    {
        const char* call;
        const char* name;
        BOOL result;
        DWORD error;
    };
    // The rows run in order on one tree and depend on each other: the second delete fails because
    // the first succeeded, and "/NEW" clashes with the "/New" made just before it. Keep the order
    // when adding rows.
    const Case cases[] = {
        {"delete", "/MAIN.itf", TRUE, 0},
        {"delete", "/Main.itf", FALSE, ERROR_FILE_NOT_FOUND},
        {"delete", "/gone/x", FALSE, ERROR_PATH_NOT_FOUND},
        {"delete", "/sub", FALSE, ERROR_ACCESS_DENIED},
        {"create", "/New", TRUE, 0},
        {"create", "/NEW", FALSE, ERROR_ALREADY_EXISTS},
        {"create", "/Sub\\Deeper\\", TRUE, 0},
        {"create", "/readme", FALSE, ERROR_ALREADY_EXISTS},
        {"create", "/a\\b", FALSE, ERROR_PATH_NOT_FOUND},
        {"remove", "/SUB", FALSE, ERROR_DIR_NOT_EMPTY},
        {"remove", "/readme", FALSE, ERROR_DIRECTORY},
        {"remove", "/linkfile", FALSE, ERROR_DIRECTORY},
        {"remove", "/gone", FALSE, ERROR_FILE_NOT_FOUND},
        {"remove", "/new\\", TRUE, 0},
        {"remove", "/new", FALSE, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases)
    {
        const std::string name = Win(c.name);
        const std::string call = c.call;
        // Rows that succeed expect error 0, so this also shows that a successful call leaves the
        // last error alone.
        SetLastError(ERROR_SUCCESS);
        BOOL result = FALSE;
        if (call == "delete")
        {
            result = DeleteFileA(name.c_str());
        }
        else if (call == "create")
        {
            result = CreateDirectoryA(name.c_str(), nullptr);
        }
        else
        {
            result = RemoveDirectoryA(name.c_str());
        }
        EXPECT_EQ(result, c.result) << call << " " << c.name;
        EXPECT_EQ(GetLastError(), c.error) << call << " " << c.name;
    }
    // The folder was created through "/Sub", so finding it under the existing "sub" shows that the
    // parent was matched without regard to case and no second folder was made. The new name keeps
    // its case as written.
    EXPECT_TRUE(fs::is_directory(mRoot + "/sub/Deeper"));
    // Null names must be answered with failure and not be read.
    EXPECT_FALSE(DeleteFileA(nullptr));
    EXPECT_FALSE(RemoveDirectoryA(nullptr));
    EXPECT_FALSE(CreateDirectoryA(nullptr, nullptr));
    EXPECT_FALSE(CreateDirectoryA("", nullptr));
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
}

} // namespace
