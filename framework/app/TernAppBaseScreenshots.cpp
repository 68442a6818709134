// The two picture tools of the debug keys: F11 saves the screen as the next
// numbered PNG in "_screenshots", Shift+F11 writes the image report into
// "_dump".

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "framework/app/ImageReport.h"
#include "framework/app/PathUtils.h"
#include "framework/app/TernAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"
#include "platform/win32/AtomicFile.h"
#include "platform/win32/Clock.h"
#include "platform/win32/FileSystem.h"

namespace Tern
{

namespace
{

const char kScreenshotFolder[] = "_screenshots";
const char kDumpFolder[] = "_dump";
// Making "_dump" is tried this often, this far apart: something in the way
// (a file of that name, a folder that may not be written) must not hang the
// program.
const int kDumpFolderTries = 50;
const DWORD kDumpFolderRetryMs = 100;
const int kThumbnailQuality = 85;
// The report page's background, under the thumbnails' transparent parts.
const Color kPageColor(0xEE, 0xEE, 0xFF);

// The number in "image<N>.png" as %d reads it. Numbers an int cannot hold,
// and the largest int (there is no next one), count as no number.
bool ScanScreenshotNumber(const char* name, int32_t* number)
{
    const size_t prefix = std::strlen("image");
    if (std::strncmp(name, "image", prefix) != 0)
    {
        return false;
    }
    const char* const digits = name + prefix;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(digits, &end, 10);
    if (end == digits || errno == ERANGE || value < INT32_MIN || value >= INT32_MAX)
    {
        return false;
    }
    *number = static_cast<int32_t>(value);
    return true;
}

// One past the highest number in the folder, 1 when there is none.
std::string NextScreenshotName()
{
    const std::string folder = std::string(kScreenshotFolder) + "/";
    int32_t highest = 0;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "image*.png").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            int32_t number = 0;
            if (ScanScreenshotNumber(found.cFileName, &number) && number > highest)
            {
                highest = number;
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return folder + "image" + std::to_string(highest + 1) + ".png";
}

// The picture takes a copy of the pixels.
void CopyIntoPicture(ImageLib::Image& picture, int width, int height, const uint32_t* pixels)
{
    const size_t count = size_t(width) * size_t(height);
    picture.mWidth = width;
    picture.mHeight = height;
    picture.mBits = new uint32_t[count];
    std::memcpy(picture.mBits, pixels, count * sizeof(uint32_t));
}

bool WritePicture(const std::string& path, int width, int height, const uint32_t* pixels)
{
    ImageLib::Image picture;
    CopyIntoPicture(picture, width, height, pixels);
    return ImageLib::WritePNGFile(path, picture);
}

bool MakeDumpFolder()
{
    for (int attempt = 0; attempt < kDumpFolderTries; ++attempt)
    {
        if (CreateDirectoryA(kDumpFolder, nullptr))
        {
            return true;
        }
        Sleep(kDumpFolderRetryMs);
    }
    return false;
}

bool HasPicture(MemoryImage* image)
{
    if (image->mBits != nullptr || image->mColorTable != nullptr || image->mNativeAlphaData != nullptr ||
        (image->mApp != nullptr && image->mApp->TexturesHoldPicture(image)))
    {
        return true;
    }
    const DDImage* const surfaceImage = dynamic_cast<const DDImage*>(image);
    return surfaceImage != nullptr && surfaceImage->mSurface != nullptr && !surfaceImage->mNoSoftwareAccess;
}

// The copy reads whichever form holds the picture and leaves the image as
// it was.
std::vector<uint32_t> CopyPicture(MemoryImage* image)
{
    if (!HasPicture(image) || image->GetPixelCount() == 0)
    {
        return std::vector<uint32_t>();
    }
    MemoryImage copy(*image);
    const uint32_t* const bits = copy.GetBits();
    return std::vector<uint32_t>(bits, bits + copy.GetPixelCount());
}

ImageReportRow MeasureImage(MemoryImage* image, const TextureMemory& textures)
{
    const int64_t pixels = static_cast<int64_t>(image->GetPixelCount());
    const DDImage* const surfaceImage = dynamic_cast<const DDImage*>(image);
    ImageReportRow row;
    row.mWidth = image->mWidth;
    row.mHeight = image->mHeight;
    row.mBitsBytes = image->mBits != nullptr ? 4 * pixels : 0;
    row.mPaletteBytes = image->mColorTable != nullptr ? pixels + 1024 : 0;
    row.mSurfaceBytes = surfaceImage != nullptr && surfaceImage->mSurface != nullptr ? 4 * pixels : 0;
    row.mTextureBytes = textures.mBytes;
    row.mTextureFormat = textures.mFormat;
    row.mVolatile = image->mIsVolatile;
    row.mForced = image->mForcedMode;
    row.mHasAlpha = image->mHasAlpha;
    row.mHasTrans = image->mHasTrans;
    if (image->mNativeAlphaData != nullptr)
    {
        row.mNativeAlphaBytes = image->mColorTable != nullptr ? 1024 : 4 * pixels;
    }
    row.mRLAlphaBytes = image->mRLAlphaData != nullptr ? pixels : 0;
    row.mRLAdditiveBytes = image->mRLAdditiveData != nullptr ? pixels : 0;
    row.mPixels = CopyPicture(image);
    return row;
}

// The picture smoothly stretched to the thumbnail's size over the page's
// colour.
void MakeThumbnail(ImageServices* services, const ImageReportRow& row, ImageLib::Image& picture)
{
    const int size = ImageReport::kThumbnailSize;
    MemoryImage source(services);
    source.SetBits(row.mPixels.data(), row.mWidth, row.mHeight);
    MemoryImage thumbnail(services);
    thumbnail.CreateBlank(size, size);
    thumbnail.FillRect(Rect(0, 0, size, size), kPageColor, DrawMode::Normal);
    thumbnail.BlitStretched(&source, Rect(0, 0, size, size), Rect(0, 0, row.mWidth, row.mHeight),
                            Rect(0, 0, size, size), Color::White, DrawMode::Normal, false);
    CopyIntoPicture(picture, size, size, thumbnail.GetBits());
}

void WriteReportPictures(ImageServices* services, const ImageReportRow& row, const std::string& folder,
                         int index)
{
    if (row.mPixels.empty())
    {
        return;
    }
    WritePicture(folder + ImageReport::PictureName(index), row.mWidth, row.mHeight, row.mPixels.data());
    ImageLib::Image thumbnail;
    MakeThumbnail(services, row, thumbnail);
    ImageLib::WriteJPEGFile(folder + ImageReport::ThumbnailName(index), thumbnail, kThumbnailQuality);
}

// The C runtime's date-and-time text of now, in local time.
std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof(text), "%a %b %d %H:%M:%S %Y", &local);
    return text;
}

} // namespace

void TernAppBase::SaveScreenshotOrImageDump(bool imageDump)
{
    if (imageDump)
    {
        WriteImageDump();
        return;
    }
    SaveScreenshot();
}

void TernAppBase::SaveScreenshot()
{
    if (mDDInterface == nullptr || mDDInterface->mDrawSurface == nullptr)
    {
        return;
    }
    MakeDirectoryPath(kScreenshotFolder);
    const std::string name = NextScreenshotName();
    {
        DDImage screen(mDDInterface);
        screen.SetSurface(mDDInterface->mDrawSurface);
        const uint32_t* const bits = screen.GetBits();
        if (bits != nullptr)
        {
            WritePicture(name, screen.mWidth, screen.mHeight, bits);
        }
    }
    RestartTimeAccumulator(false);
}

void TernAppBase::WriteImageDump()
{
    DeleteTree(kDumpFolder);
    if (!MakeDumpFolder())
    {
        return;
    }
    ImageReport report;
    {
        // The loading thread makes and deletes images meanwhile. The copies
        // made for the pictures join the set too: the walk goes over the
        // images as they were when it began.
        CritSectLock lock(GetDisplayLock());
        const std::vector<MemoryImage*> images(mMemoryImages.begin(), mMemoryImages.end());
        for (MemoryImage* image : images)
        {
            TextureMemory textures;
            DisplayTextureMemory(image, &textures);
            report.AddRow(MeasureImage(image, textures));
        }
    }
    report.SortLargestFirst();
    const std::string folder = std::string(kDumpFolder) + "/";
    const std::string page = report.BuildPage(LocalTimeText());
    Platform::WriteFileAtomically(folder + "imagelist.html", page.data(), page.size());
    for (size_t i = 0; i < report.GetRows().size(); ++i)
    {
        WriteReportPictures(this, report.GetRows()[i], folder, static_cast<int>(i));
    }
}

} // namespace Tern
