#pragma once
// The authored content as the game finds it: the tests run in a folder of
// their own whose "data" is content/, with the text list loaded.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "engine/resource/znResource.h"
#include "tests/support/ContentDir.h"
#include "tests/support/TempDir.h"

class ScreensFixture : public ::testing::Test
{
protected:
    static constexpr const char* TEXT_LIST = "data\\texts_en.rsc";

    void SetUp() override
    {
        std::filesystem::create_directory_symlink(TestSupport::ContentDir(), mFolder.Path() / "data");
        ASSERT_TRUE(gResource.LoadTextList(TEXT_LIST));
    }

    void TearDown() override { gResource.ReleaseTexts(); }

    // A file of content/ by its name there ("itf/pause.dlg").
    static std::string ContentFile(const std::string& name)
    {
        return ReadWholeFile(std::filesystem::path(TestSupport::ContentDir()) / name);
    }

    TempDir mFolder{TempDir::Enter::Yes};
};
