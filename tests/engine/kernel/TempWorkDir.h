#pragma once
// Runs a test inside a fresh temporary folder, so files the engine writes to
// its working folder ("save.dat", logs) never land in the source tree.

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

class TempWorkDir
{
public:
    TempWorkDir() : mPrevious(std::filesystem::current_path())
    {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        do
        {
            mPath = base / ("krv-kernel-" + std::to_string(random()) + std::to_string(random()));
        } while (!std::filesystem::create_directory(mPath));
        std::filesystem::current_path(mPath);
    }

    ~TempWorkDir()
    {
        std::error_code ignored;
        std::filesystem::current_path(mPrevious, ignored);
        std::filesystem::remove_all(mPath, ignored);
    }

    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPrevious;
    std::filesystem::path mPath;
};

// The whole file as text; "" when it is missing.
inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        return text;
    }
    char chunk[4096];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
    {
        text.append(chunk, got);
    }
    fclose(file);
    return text;
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
    {
        std::filesystem::create_directories(path.parent_path());
    }
    FILE* file = fopen(path.c_str(), "wb");
    if (file != nullptr)
    {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
}
