/*
 * Checks how a path written for Windows is matched to names on a case-sensitive disk. The fixture
 * builds a small tree with mixed case in a temporary folder, and the tests compare the resolved
 * string with the spelling on disk. A part that exists takes its real case; from the first part
 * that is not found, the rest keeps its case and only the separators change. Opening a file goes
 * through the same matching, for reading as well as for creating.
 */
#include "platform/win32/PathLookup.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace
{

class PathLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(mRoot + "/data/itf");
        fs::create_directories(mRoot + "/Fonts");
        WriteFile("/data/itf/Main.itf", "main");
        WriteFile("/Fonts/ARIAL.fnt", "arial");
    }

    // mSavedDir stays empty unless EnterRoot ran, so tests with absolute paths skip this. The way
    // back comes before mDir is destroyed.
    void TearDown() override
    {
        if (!mSavedDir.empty())
        {
            fs::current_path(mSavedDir);
        }
    }

    // The name must begin with a slash, as it is appended straight to mRoot. The temporary stream
    // closes at the end of the statement, so the text is in the file on return.
    void WriteFile(const std::string& relative, const std::string& text)
    {
        std::ofstream(mRoot + relative) << text;
    }

    void EnterRoot()
    {
        mSavedDir = fs::current_path();
        fs::current_path(mRoot);
    }

    const TempDir mDir;
    const std::string mRoot = mDir.Str();
    fs::path mSavedDir;
};

TEST_F(PathLookupTest, FindsFilesWhateverTheCaseAndSeparators)
{
    struct Case
    {
        const char* name;     // below the root, as content writes it
        const char* expected; // below the root, as it is on disk
    };
    // Doubled separators become one, a trailing one stays, and "." and ".." are passed through
    // instead of being folded away.
    const Case cases[] = {
        {"/data/itf/Main.itf", "/data/itf/Main.itf"},
        {"\\data\\itf\\Main.itf", "/data/itf/Main.itf"},
        {"\\DATA\\Itf\\main.ITF", "/data/itf/Main.itf"},
        {"/fonts/arial.FNT", "/Fonts/ARIAL.fnt"},
        {"\\Data\\itf\\", "/data/itf/"},
        {"\\Data\\\\itf\\\\Main.itf", "/data/itf/Main.itf"},
        {"\\data\\.\\itf\\..\\itf\\main.itf", "/data/./itf/../itf/Main.itf"},
        // Not there: the found part is fixed, the rest kept as written.
        {"\\DATA\\New.txt", "/data/New.txt"},
        {"\\Missing\\Deeper\\File.txt", "/Missing/Deeper/File.txt"},
        // A file is no folder to look in.
        {"\\data\\itf\\main.itf\\x", "/data/itf/Main.itf/x"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Platform::ResolvePath(mRoot + c.name), mRoot + c.expected) << c.name;
    }
}

TEST_F(PathLookupTest, RelativeNamesResolveFromTheWorkingDirectory)
{
    EnterRoot();
    EXPECT_EQ(Platform::ResolvePath("Data\\ITF\\main.itf"), "data/itf/Main.itf");
    // Goes out through ".." and back in by the root's own name, so the lookup has to go on
    // matching case after a parent step.
    EXPECT_EQ(Platform::ResolvePath("..\\" + fs::path(mRoot).filename().string() + "\\FONTS"),
              "../" + fs::path(mRoot).filename().string() + "/Fonts");
    EXPECT_EQ(Platform::ResolvePath("fonts"), "Fonts");
    EXPECT_EQ(Platform::ResolvePath("new.dat"), "new.dat");

    FILE* const file = Platform::OpenFile("DATA\\itf\\MAIN.itf", "rb");
    ASSERT_NE(file, nullptr);
    // Four bytes are read into eight zeroed ones, which leaves the NUL that the string comparison
    // needs.
    char text[8] = {};
    EXPECT_EQ(fread(text, 1, 4, file), 4u);
    fclose(file);
    EXPECT_STREQ(text, "main");
}

TEST_F(PathLookupTest, AnExactMatchWinsOverOtherCases)
{
    // Now two files differ only in case. ARIAL.fnt, the one expected when neither matches exactly,
    // comes first in byte order.
    WriteFile("/Fonts/arial.fnt", "lower");
    EXPECT_EQ(Platform::ResolvePath(mRoot + "\\Fonts\\arial.fnt"), mRoot + "/Fonts/arial.fnt");
    EXPECT_EQ(Platform::ResolvePath(mRoot + "\\Fonts\\ARIAL.fnt"), mRoot + "/Fonts/ARIAL.fnt");
    // Neither as written: the same one every time, whatever the listing order.
    EXPECT_EQ(Platform::ResolvePath(mRoot + "\\fonts\\Arial.Fnt"), mRoot + "/Fonts/ARIAL.fnt");
}

TEST_F(PathLookupTest, WritingCreatesTheNameAsGivenInTheFoundFolder)
{
    FILE* const file = Platform::OpenFile((mRoot + "\\FONTS\\Save.DAT").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fclose(file);
    EXPECT_TRUE(fs::is_regular_file(mRoot + "/Fonts/Save.DAT"));
    // A folder spelled as in the request would mean that the path was used without matching its
    // existing part.
    EXPECT_FALSE(fs::exists(mRoot + "/FONTS"));
}

TEST_F(PathLookupTest, OddNamesAreHandledSafely)
{
    EXPECT_EQ(Platform::ResolvePath(""), "");
    EXPECT_EQ(Platform::ResolvePath("\\"), "/");
    EXPECT_EQ(Platform::ResolvePath(".."), "..");
    // 5000 characters exceed the Linux limits for a name (255) and for a path (4096), so nothing
    // like it can exist. The text must still come back whole, with its separator changed. The 300
    // characters below break the name limit behind a folder that does exist.
    const std::string longName = mRoot + "/" + std::string(5000, 'A') + "\\b";
    EXPECT_EQ(Platform::ResolvePath(longName), mRoot + "/" + std::string(5000, 'A') + "/b");
    const std::string longComponent = mRoot + "\\DATA\\" + std::string(300, 'x');
    EXPECT_EQ(Platform::ResolvePath(longComponent), mRoot + "/data/" + std::string(300, 'x'));

    // Cleared first, so that EINVAL can come only from the call with the null name.
    errno = 0;
    EXPECT_EQ(Platform::OpenFile(nullptr, "rb"), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(Platform::OpenFile("x", nullptr), nullptr);
    EXPECT_EQ(Platform::OpenFile("", "rb"), nullptr);
}

} // namespace
