// imgdiff's PNG reader on any bytes, as the program meets them: a file. A
// picture it returns has its size's pixels within the limit; a small one
// compares equal to itself, goes out and comes back unchanged, and its
// difference picture from a changed copy has its size.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"
#include "tools/imgdiff/PictureCompare.h"
#include "tools/imgdiff/PngPicture.h"

namespace
{

// Larger pictures only have their shape checked: the rest would take
// seconds and gigabytes.
const size_t kCheckedPixels = size_t(1) << 20;

void CheckSmallPicture(const ImgDiff::Picture& picture)
{
    const ImgDiff::Comparison self = ImgDiff::ComparePictures(picture, picture, 0);
    FuzzCheck(self.mPassed && self.mBeyond == 0 && self.mLargest == 0, "a picture equals itself");

    ImgDiff::Picture changed = picture;
    changed.mPixels[0] ^= 0x00808080u; // each colour channel 128 away
    const ImgDiff::Comparison one = ImgDiff::ComparePictures(picture, changed, 8);
    FuzzCheck(one.mBeyond == 1 && one.mWholeBlocks == 0, "one changed pixel is one pixel beyond");
    const ImgDiff::Picture difference = ImgDiff::DifferencePicture(picture, changed, 8);
    FuzzCheck(difference.mWidth == picture.mWidth && difference.mHeight == picture.mHeight &&
                  difference.mPixels.size() == picture.mPixels.size(),
              "the difference picture has the first picture's size");

    const FuzzScratch& scratch = FuzzScratch::Get();
    std::string error;
    FuzzCheck(ImgDiff::WritePngFile(scratch.PathOf("out.png"), picture, &error),
              "a read picture can be written");
    ImgDiff::Picture back;
    FuzzCheck(ImgDiff::ReadPngFile(scratch.PathOf("out.png"), &back, &error), "a written picture reads back");
    FuzzCheck(back.mWidth == picture.mWidth && back.mHeight == picture.mHeight &&
                  back.mPixels == picture.mPixels,
              "a picture written back keeps its pixels");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = FuzzScratch::Get();
    if (!scratch.WriteFile("in.png", data, size))
    {
        return 0;
    }
    ImgDiff::Picture picture;
    std::string error;
    if (!ImgDiff::ReadPngFile(scratch.PathOf("in.png"), &picture, &error))
    {
        FuzzCheck(!error.empty(), "a refusal says why");
        FuzzCheck(picture.mPixels.empty(), "a refused file gives no pixels");
        return 0;
    }
    const size_t pixels = size_t(picture.mWidth) * size_t(picture.mHeight);
    FuzzCheck(picture.mWidth > 0 && picture.mHeight > 0, "a picture has pixels");
    FuzzCheck(pixels <= ImgDiff::kMaxPicturePixels, "the picture stays under the pixel limit");
    FuzzCheck(picture.mPixels.size() == pixels, "the picture has its size's pixels");
    if (pixels <= kCheckedPixels)
    {
        CheckSmallPicture(picture);
    }
    return 0;
}
