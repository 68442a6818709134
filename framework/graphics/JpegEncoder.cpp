#include "framework/graphics/JpegEncoder.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <jpeglib.h>

namespace ImageLib
{

namespace
{

// The library reports errors by calling error_exit, which must not return:
// it jumps back into Compress.
struct JumpingErrors
{
    jpeg_error_mgr mManager;
    std::jmp_buf mJump;
};

void JumpOnError(j_common_ptr info)
{
    JumpingErrors* const errors = reinterpret_cast<JumpingErrors*>(info->err);
    std::longjmp(errors->mJump, 1);
}

void SilenceMessage(j_common_ptr) {}

// Only plain data lives in this frame, so the jump skips no destructor. The
// library's own buffer is handed back in *buffer (free it with free()).
bool Compress(int width, int height, const uint32_t* pixels, int quality, unsigned char** buffer,
              unsigned long* size)
{
    jpeg_compress_struct info;
    JumpingErrors errors;
    info.err = jpeg_std_error(&errors.mManager);
    errors.mManager.error_exit = JumpOnError;
    errors.mManager.output_message = SilenceMessage;
    if (setjmp(errors.mJump) != 0)
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    // The words' bytes in memory: blue, green, red and the unused alpha.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(pixels) +
                                                  size_t(info.next_scanline) * size_t(width));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::vector<uint8_t> EncodeJPEG(int width, int height, const uint32_t* pixels, int quality)
{
    std::vector<uint8_t> out;
    if (pixels == nullptr || width <= 0 || height <= 0)
    {
        return out;
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int clamped = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    // After a failure the pointer may name a buffer the library already
    // replaced: it is left alone (failing needs memory to run out).
    if (Compress(width, height, pixels, clamped, &buffer, &size) && buffer != nullptr)
    {
        out.assign(buffer, buffer + size);
        std::free(buffer);
    }
    return out;
}

} // namespace ImageLib
