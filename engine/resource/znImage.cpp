/*
 * Keeps one surface at a time, which Load replaces, Release and the destructor delete, and
 * GetPixel reads, checking bounds against the surface's own size rather than mWidth and mHeight.
 */
#include "engine/resource/znImage.h"

#include <cstdint>

#include "engine/resource/LoadTGA.h"
#include "framework/graphics/DDImage.h"

znImage::~znImage()
{
    delete mSurface;
    mSurface = nullptr;
}

bool znImage::Load(const char* fileName, int flag)
{
    (void)flag;
    // A holder loaded again (a second list over the first) drops its picture.
    delete mSurface;
    mSurface = LoadTGA(fileName);
    if (mSurface == nullptr)
    {
        // The earlier picture is already deleted, so a failed load leaves the holder empty.
        mWidth = 0;
        mHeight = 0;
        return false;
    }
    mSurface->Palletize();
    mWidth = mSurface->mWidth;
    mHeight = mSurface->mHeight;
    return true;
}

void znImage::Release()
{
    delete mSurface;
    mSurface = nullptr;
}

void znImage::GetPixel(int column, int row, unsigned char out[4])
{
    if (mSurface == nullptr || column < 0 || row < 0 || column >= mSurface->mWidth ||
        row >= mSurface->mHeight)
    {
        return;
    }
    const uint32_t* const bits = mSurface->GetBits();
    if (bits == nullptr)
    {
        return;
    }
    // Rows lie one after another from the top of the array; a pixel 0x80FF4020 gives R 0xFF, G
    // 0x40, B 0x20, A 0x80.
    const uint32_t pixel = bits[size_t(row) * size_t(mSurface->mWidth) + size_t(column)];
    out[0] = static_cast<unsigned char>(pixel >> 16);
    out[1] = static_cast<unsigned char>(pixel >> 8);
    out[2] = static_cast<unsigned char>(pixel);
    out[3] = static_cast<unsigned char>(pixel >> 24);
}
