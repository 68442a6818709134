/*
 * Runs the scene render program through the shell with its output in a TempDir, then checks the
 * files it leaves. One test measures a normal run. The other starts from an existing picture and
 * caps the disk, once refusing the write and once killing the program, and expects the old bytes
 * to survive.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"

namespace
{

std::string SceneRender(const TempDir& dir)
{
    return ShellQuoted(SCENE_RENDER_PROGRAM) + " " + ShellQuoted(dir.File("scene.tga")) + " " +
           ShellQuoted(dir.Str()) + " >/dev/null 2>&1";
}

std::set<std::string> FilesIn(const TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(SceneRenderTest, WritesTheWholePicture)
{
    TempDir dir;
    ASSERT_TRUE(RunTool(SceneRender(dir)));
    // An 18-byte header plus four bytes a pixel makes 1,024,018 bytes, so a cut picture fails
    // here.
    EXPECT_EQ(std::filesystem::file_size(dir.File("scene.tga")), 18u + 640u * 400u * 4u);
}

TEST(SceneRenderTest, FullDiskLeavesTheOldPicture)
{
    struct Case
    {
        const char* what;
        OverCap overCap;
    };
    const Case cases[] = {{"write refused", OverCap::Refused}, {"killed", OverCap::Killed}};
    for (const Case& c : cases)
    {
        TempDir dir;
        WriteWholeFile(dir.File("scene.tga"), "the last good picture");
        EXPECT_FALSE(RunToolOnAFullDisk(SceneRender(dir), c.overCap)) << c.what;
        EXPECT_EQ(ReadWholeFile(dir.File("scene.tga")), "the last good picture") << c.what;
        if (c.overCap == OverCap::Killed)
        {
            // The next run clears what the killed one left.
            ASSERT_TRUE(RunTool(SceneRender(dir)));
        }
        // Compares the exact set, so a leftover temp file fails as surely as a missing sprite.
        EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"scene.tga", "scene_sprite.tga"})) << c.what;
    }
}

} // namespace
