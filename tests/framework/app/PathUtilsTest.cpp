/*
 * Tests path handling in two parts. The first works on text alone, through tables of inputs and
 * results, and needs no files. The second creates and deletes real folders inside a temporary one,
 * next to a second folder that no operation may touch. Both parts accept '/' and '\' as
 * separators, whatever the system itself uses.
 */
#include "framework/app/PathUtils.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace
{

TEST(PathUtilsTest, ResolvePathFromFoldsLeadingStepsIntoTheBase)
{
    struct Case
    {
        const char* path;
        const char* base;
        const char* resolved;
    };
    // Each leading ".." removes the last folder of the base. Once the base is used up, further
    // steps are kept: "../../a.tga" from "data" first removes "data", and the second step stays as
    // "../a.tga". A base that is itself "." or ".." has no folder to remove, so the step is added
    // behind it. A path that is only steps gives a folder, with its slash at the end. A bare drive
    // gets no slash: "D:" gives "D:a.tga".
    const Case cases[] = {
        {"a.tga", "data/fonts", "data/fonts/a.tga"},
        {"a.tga", "data/fonts/", "data/fonts/a.tga"},
        {"./a.tga", "data/fonts", "data/fonts/a.tga"},
        {"././a.tga", "data/fonts", "data/fonts/a.tga"},
        {"../img/a.tga", "data/fonts", "data/img/a.tga"},
        {"../../a.tga", "data/fonts", "a.tga"},
        {"../../../a.tga", "data/fonts", "../a.tga"},
        {"../../a.tga", "data", "../a.tga"},
        {"../a.tga", "../data", "../a.tga"},
        {"../a.tga", "..", "../../a.tga"},
        {"../a.tga", ".", "./../a.tga"},
        {"..", "data/fonts", "data/"},
        {".", "data", "data/"},
        {"", "data", "data/"},
        {"a.tga", "", "a.tga"},
        {"../a.tga", "", "../a.tga"},
        {"./../x/./y.tga", "data/fonts", "data/x/./y.tga"}, // only leading steps fold
        {"x/../y.tga", "data", "data/x/../y.tga"},
        {"a.tga", "/usr/share/kestrova", "/usr/share/kestrova/a.tga"},
        {"../../a.tga", "/usr/", "/../a.tga"},
        // '\' anywhere chooses '\' for the whole result.
        {"img\\a.tga", "data/fonts", "data\\fonts\\img\\a.tga"},
        {"..\\a.tga", "data/fonts", "data\\a.tga"},
        {"a.tga", "data\\fonts", "data\\fonts\\a.tga"},
        {"sub/a.tga", "data\\fonts/", "data\\fonts\\sub\\a.tga"},
        // Drives: a path with one is kept; a base's drive is put back in front.
        {"C:\\x.tga", "data", "C:\\x.tga"},
        {"..\\a.tga", "C:\\Games\\k", "C:\\Games\\a.tga"},
        {"..\\..\\a.tga", "C:\\Games", "C:\\..\\a.tga"},
        {"a.tga", "D:", "D:a.tga"},
        // Absolute on this system.
        {"/tmp/a.tga", "data", "/tmp/a.tga"},
        // Too short to hold a drive.
        {"a", "b", "b/a"},
        {"a", ":", ":/a"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Tern::ResolvePathFrom(c.path, c.base), c.resolved) << c.path << " from " << c.base;
    }
}

TEST(PathUtilsTest, SlashHelpersSplitOnEitherSlash)
{
    struct DirCase
    {
        const char* path;
        const char* dir;
        const char* dirWithSlash;
    };
    // The split is at the last slash of either kind, and that slash is kept as it was written. For
    // "/c.txt" the folder is empty without its slash, so only the second form still shows the
    // root.
    const DirCase dirCases[] = {
        {"a/b\\c.txt", "a/b", "a/b\\"},
        {"a\\b/c.txt", "a\\b", "a\\b/"},
        {"c.txt", "", ""},
        {"", "", ""},
        {"/c.txt", "", "/"},
        {"dir/", "dir", "dir/"},
    };
    for (const DirCase& c : dirCases)
    {
        EXPECT_EQ(Tern::GetFileDir(c.path, false), c.dir) << c.path;
        EXPECT_EQ(Tern::GetFileDir(c.path, true), c.dirWithSlash) << c.path;
    }

    struct SlashCase
    {
        const char* path;
        const char* removed;
        const char* addedSlash;
        const char* addedBackslash;
    };
    // Only one slash is removed, so "a//" becomes "a/". An empty path stays empty when a slash is
    // added, as it would otherwise turn into the root. A path that already ends in either slash is
    // left alone, whichever one was asked for.
    const SlashCase slashCases[] = {
        {"", "", "", ""},
        {"/", "", "/", "/"},
        {"\\", "", "\\", "\\"},
        {"a", "a", "a/", "a\\"},
        {"a/b/", "a/b", "a/b/", "a/b/"},
        {"a\\b\\", "a\\b", "a\\b\\", "a\\b\\"},
        {"a//", "a/", "a//", "a//"},
    };
    for (const SlashCase& c : slashCases)
    {
        EXPECT_EQ(Tern::RemoveTrailingSlash(c.path), c.removed) << c.path;
        EXPECT_EQ(Tern::AddTrailingSlash(c.path, false), c.addedSlash) << c.path;
        EXPECT_EQ(Tern::AddTrailingSlash(c.path, true), c.addedBackslash) << c.path;
    }
}

class PathUtilsDiskTest : public ::testing::Test
{
protected:
    // Two folders side by side in the temporary folder: the one the
    // operations work in and one that must stay untouched.
    PathUtilsDiskTest() : mRoot(mRootDir.Str()), mOutside(mOutsideDir.Str())
    {
        // The file is what a deletion that followed a link would destroy, and its text is read
        // back afterwards.
        std::ofstream(mOutside + "/precious.txt") << "keep";
    }

    // A tree with files, nested folders and links that lead out of it.
    void BuildTree(const std::string& tree)
    {
        // The tree must not exist yet: creating a link throws when its name is taken, so a loop
        // can build it again only after a full deletion.
        fs::create_directories(tree + "/a/b/c");
        fs::create_directories(tree + "/empty");
        std::ofstream(tree + "/top.txt") << "1";
        std::ofstream(tree + "/a/b/c/deep.txt") << "2";
        std::ofstream(tree + "/a/.hidden") << "3";
        // A recursive deletion that entered this link would empty the outside folder.
        fs::create_directory_symlink(mOutside, tree + "/a/outside");
        fs::create_symlink(mOutside + "/precious.txt", tree + "/a/b/precious-link");
        // The target does not exist, so a check that follows links would call this entry absent.
        // It still has to be removed, or its folder would not be empty.
        fs::create_symlink(tree + "/missing", tree + "/dangling");
    }

    void ExpectOutsideIntact()
    {
        EXPECT_TRUE(fs::is_directory(mOutside));
        std::ifstream file(mOutside + "/precious.txt");
        std::string text;
        file >> text;
        EXPECT_EQ(text, "keep");
    }

    // The folders must be declared before the two strings, because members are initialised in this
    // order and the strings take their paths from them.
    TempDir mRootDir;
    TempDir mOutsideDir;
    std::string mRoot;
    std::string mOutside;
};

TEST_F(PathUtilsDiskTest, MakeDirectoryPathMakesNestedFoldersWithEitherSlash)
{
    // Covers mixed separators, a trailing one and a doubled one; none of them may produce an empty
    // or oddly named folder.
    const std::string paths[] = {
        mRoot + "/one\\two/three\\four",
        mRoot + "\\back\\slash\\only\\",
        mRoot + "/forward/slash//only/",
    };
    for (const std::string& path : paths)
    {
        EXPECT_TRUE(Tern::MakeDirectoryPath(path)) << path;
        // Again: everything is there already, which is still success.
        EXPECT_TRUE(Tern::MakeDirectoryPath(path)) << path;
    }
    EXPECT_TRUE(fs::is_directory(mRoot + "/one/two/three/four"));
    EXPECT_TRUE(fs::is_directory(mRoot + "/back/slash/only"));
    EXPECT_TRUE(fs::is_directory(mRoot + "/forward/slash/only"));

    std::ofstream(mRoot + "/file") << "x";
    // A file with the wanted name is not a folder, so this fails, unlike the repeated call above.
    // It fails in the middle of a path as well.
    EXPECT_FALSE(Tern::MakeDirectoryPath(mRoot + "/file"));
    EXPECT_FALSE(Tern::MakeDirectoryPath(mRoot + "/file/below"));
    EXPECT_FALSE(Tern::MakeDirectoryPath(""));
}

TEST_F(PathUtilsDiskTest, DeleteTreeRemovesEverythingButFollowsNoLink)
{
    // The second form differs in slashes and in letter case and still has to find "/tree", also
    // where the file system tells the cases apart.
    const std::string forms[] = {"/tree", "\\TREE\\"};
    for (const std::string& form : forms)
    {
        BuildTree(mRoot + "/tree");
        EXPECT_TRUE(Tern::DeleteTree(mRoot + form)) << form;
        // The status of the entry itself is asked for, as plain exists would follow a link and
        // could miss one left behind.
        EXPECT_FALSE(fs::exists(fs::symlink_status(mRoot + "/tree"))) << form;
        ExpectOutsideIntact();
    }
}

TEST_F(PathUtilsDiskTest, DeleteTreeGivenALinkRemovesOnlyTheLink)
{
    fs::create_directory_symlink(mOutside, mRoot + "/link");
    // With the slash at the end, the system would take the path to mean the linked folder and not
    // the link. The slash therefore has to go before the entry is looked at.
    EXPECT_TRUE(Tern::DeleteTree(mRoot + "/link/"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(mRoot + "/link")));
    ExpectOutsideIntact();
}

TEST_F(PathUtilsDiskTest, DeleteTreeFailsOnWhatItCannotRemove)
{
    // An empty path and the bare root, in either slash, are refused outright.
    EXPECT_FALSE(Tern::DeleteTree(""));
    EXPECT_FALSE(Tern::DeleteTree("/"));
    EXPECT_FALSE(Tern::DeleteTree("\\"));
    EXPECT_FALSE(Tern::DeleteTree(mRoot + "/missing"));

    // A name no '\'-reading call can address stays, and so does its folder:
    // reported as a failure, while the rest of the tree goes.
    // Read with '\' as a separator, the name would lead to the outside file.
    BuildTree(mRoot + "/tree");
    // To the file system this is a single file name inside "a". Read with separators, its three
    // steps up lead from "a" past the tree and the root folder, and then down into the outside
    // one.
    const std::string oddName =
        mRoot + "/tree/a/..\\..\\..\\" + fs::path(mOutside).filename().string() + "\\precious.txt";
    std::ofstream(oddName) << "odd";
    EXPECT_FALSE(Tern::DeleteTree(mRoot + "/tree"));
    EXPECT_TRUE(fs::exists(oddName));
    // One failure does not stop the deletion: entries beside and below the odd file's folder are
    // gone, and only that file and the folders holding it remain.
    EXPECT_FALSE(fs::exists(mRoot + "/tree/top.txt"));
    EXPECT_FALSE(fs::exists(mRoot + "/tree/a/b"));
    ExpectOutsideIntact();
}

} // namespace
