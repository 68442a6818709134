#pragma once
// A fresh working folder that holds only one way in to the data: the pack
// alone, or the loose data folder alone, so each way is checked without the
// other filling its gaps. The process works inside it while it lives.

#include <filesystem>
#include <string>

class StagedFolder
{
public:
    enum Way
    {
        PACK_ONLY,
        LOOSE_ONLY
    };

    static constexpr const char* PACK_NAME = "krv.pak";
    static constexpr const char* DATA_NAME = "data";

    // The build folder holds data/ and krv.pak.
    StagedFolder(const std::filesystem::path& buildFolder, Way way);
    ~StagedFolder();

    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // False, with the reason, when the way in is missing.
    bool IsReady(std::string& reason) const;

private:
    std::filesystem::path mPath;
    std::filesystem::path mPrevious;
    std::string mMissing;
};
