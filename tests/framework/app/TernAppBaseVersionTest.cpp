/*
 * Checks that the product version lookup answers for the running program's own file, however its
 * path is spelled, and gives an empty string for other paths.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "framework/app/BuildVersion.h"
#include "framework/app/TernAppBase.h"

namespace
{

TEST(ProductVersion, OnlyTheProgramsOwnFileAnswersTheBuildVersion)
{
    Tern::TernAppBase app;
    EXPECT_EQ(app.mProductVersion, KRV_BUILD_VERSION);
    // With an empty build version the matching and the non-matching cases below could not be told
    // apart.
    EXPECT_NE(std::string(KRV_BUILD_VERSION), "");

    const std::string own = Tern::TernAppBase::GetProgramPath();
    const std::filesystem::path ownPath(own);
    struct Case
    {
        std::string path;
        std::string version;
    };
    // A "/./" inside the path and the /proc/self/exe link both lead to the running program, so
    // they match although the text differs. A directory, a missing file, another program and an
    // empty path do not.
    const Case cases[] = {
        {own, KRV_BUILD_VERSION},
        {(ownPath.parent_path() / "." / ownPath.filename()).string(), KRV_BUILD_VERSION},
        {"/proc/self/exe", KRV_BUILD_VERSION},
        {ownPath.parent_path().string(), ""},
        {own + ".missing", ""},
        {"/bin/sh", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(app.GetProductVersion(c.path), c.version) << c.path;
    }
}

} // namespace
