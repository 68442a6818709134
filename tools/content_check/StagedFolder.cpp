/*
 * Creates a uniquely named temporary folder, links the pack or the data folder into it and makes
 * it the working directory until destruction. Failures noted in mMissing reach the caller through
 * IsReady.
 */
#include "tools/content_check/StagedFolder.h"

#include <random>

#include "engine/file/znFile.h"

StagedFolder::StagedFolder(const std::filesystem::path& buildFolder, Way way)
{
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do
    {
        // create_directory returns false for a name already taken, so the loop draws another.
        mPath = base / ("content-check-" + std::to_string(random()) + std::to_string(random()));
    } while (!std::filesystem::create_directory(mPath));
    // Made absolute before the working directory changes, so the link target still resolves.
    const std::filesystem::path source =
        std::filesystem::absolute(buildFolder) / (way == PACK_ONLY ? PACK_NAME : DATA_NAME);
    std::error_code error;
    if (!std::filesystem::exists(source, error))
    {
        mMissing = source.string() + " is missing";
        return;
    }
    std::filesystem::create_symlink(source, mPath / source.filename(), error);
    mPrevious = std::filesystem::current_path();
    std::filesystem::current_path(mPath);
    if (way == PACK_ONLY && !gFile.OpenPack(PACK_NAME))
    {
        mMissing = source.string() + " does not open as a pack";
    }
}

StagedFolder::~StagedFolder()
{
    std::error_code ignored;
    // Empty when the constructor returned before changing directory.
    if (!mPrevious.empty())
    {
        std::filesystem::current_path(mPrevious, ignored);
    }
    // Removes the link itself, not the data it points to.
    std::filesystem::remove_all(mPath, ignored);
}

bool StagedFolder::IsReady(std::string& reason) const
{
    reason = mMissing;
    return mMissing.empty();
}
