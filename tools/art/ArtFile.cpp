/*
 * Makes the target's folder, clears stale temp files and writes the bytes atomically, reporting
 * failure on stderr and by returning false. Pictures are encoded as TGA in memory first and then
 * take the same path.
 */
#include "tools/art/ArtFile.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "framework/graphics/TgaEncoder.h"
#include "platform/win32/AtomicFile.h"
#include "tools/art/PictureCanvas.h"

bool ArtFile::Write(const char* tool, const std::string& path, const void* bytes, size_t size)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent: there is no folder to make, and the error stays clear.
    if (!folder.empty())
    {
        std::filesystem::create_directories(folder, error);
    }
    // Each generator is the only writer of its files: a killed run's
    // leftovers go.
    Platform::RemoveStaleTempFiles(path);
    if (error || !Platform::WriteFileAtomically(path, bytes, size))
    {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
        return false;
    }
    return true;
}

bool ArtFile::WritePicture(const char* tool, const std::string& path, const PictureCanvas& picture)
{
    const std::vector<uint8_t> bytes =
        ImageLib::EncodeTGA(picture.Width(), picture.Height(), picture.Pixels());
    return Write(tool, path, bytes.data(), bytes.size());
}
