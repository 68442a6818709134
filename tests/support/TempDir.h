#pragma once
// A fresh folder under the system's temporary folder for the life of the
// object, removed with everything in it afterwards. With Enter::Yes the test
// also runs inside it, so files written to the working folder ("save.dat",
// logs) never land in the source tree.

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

class TempDir
{
public:
    enum class Enter
    {
        No,
        Yes
    };

    explicit TempDir(Enter enter = Enter::No)
    {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        do
        {
            mPath = base / ("kestrova-test-" + std::to_string(random()) + std::to_string(random()));
        } while (!std::filesystem::create_directory(mPath));
        if (enter == Enter::Yes)
        {
            mPrevious = std::filesystem::current_path();
            std::filesystem::current_path(mPath);
        }
    }

    ~TempDir()
    {
        std::error_code ignored;
        if (!mPrevious.empty())
        {
            std::filesystem::current_path(mPrevious, ignored);
        }
        std::filesystem::remove_all(mPath, ignored);
    }

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // The folder as text, or a name inside it.
    std::string Str() const { return mPath.string(); }
    std::string File(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
    std::filesystem::path mPrevious;
};

// The whole file as bytes; "" when it is missing.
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

// Writes the bytes, making the parent folders first.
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
