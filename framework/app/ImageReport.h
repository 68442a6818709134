#pragma once
// The image report (Shift+F11): one row per live image with the memory each
// of its forms takes, largest first, as an HTML page with a picture and a
// thumbnail per row.

#include <cstdint>
#include <string>
#include <vector>

namespace Tern
{

// The figures of one image and a copy of its picture, taken while the image
// set is locked, so the report can be written after the lock is let go.
struct ImageReportRow
{
    int mWidth = 0;
    int mHeight = 0;
    int64_t mBitsBytes = 0;
    int64_t mPaletteBytes = 0;
    int64_t mSurfaceBytes = 0;
    int64_t mTextureBytes = 0;
    std::string mTextureFormat;
    bool mVolatile = false;
    bool mForced = false;
    bool mHasAlpha = false;
    bool mHasTrans = false;
    int64_t mNativeAlphaBytes = 0;
    int64_t mRLAlphaBytes = 0;
    int64_t mRLAdditiveBytes = 0;
    std::vector<uint32_t> mPixels; // width * height ARGB words, or empty

    int64_t GetTotalBytes() const;
};

class ImageReport
{
public:
    static constexpr int kThumbnailSize = 64;

    void AddRow(ImageReportRow row);
    // Largest total first; equal totals keep the order they came in.
    void SortLargestFirst();
    const std::vector<ImageReportRow>& GetRows() const { return mRows; }
    int64_t GetTotalBytes() const;

    // The page, headed by the given title (the time it was made).
    std::string BuildPage(const std::string& title) const;
    // The files a row's cell links to: "img0000.png" and "thumb0000.jpg".
    static std::string PictureName(int index);
    static std::string ThumbnailName(int index);

private:
    std::string BuildRow(const ImageReportRow& row, int index) const;
    std::string BuildTotalsRow() const;

    std::vector<ImageReportRow> mRows;
};

} // namespace Tern
