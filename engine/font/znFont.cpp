#include "engine/font/znFont.h"

#include <cstring>

#include "engine/resource/znImage.h"
#include "engine/resource/znResource.h"
#include "framework/graphics/DDImage.h"

void znFont::Empty()
{
    mImage = nullptr;
    mGlyphs.Clear();
    mFile = znFontFile();
}

bool znFont::Load(const char* fileName, int flag)
{
    (void)flag;
    Empty();
    if (!mFile.Read(fileName))
    {
        return false;
    }
    znImage* const image = gResource.GetImage(mFile.mImageId);
    if (image == nullptr || image->mSurface == nullptr || image->mSurface->GetBits() == nullptr)
    {
        Empty();
        return false;
    }
    image->Lock();
    mGlyphs.Scan(*image, mFile.mFirstRow, mFile.mLastRow, mFile.mGlyphHeight);
    image->Unlock();
    mImage = image;
    return true;
}

void znFont::Unload()
{
    if (mImage != nullptr)
    {
        mImage->Release();
    }
    Empty();
}

int znFont::GlyphIndex(char c) const
{
    if (c == 0)
    {
        return -1;
    }
    const char* const found = strchr(mFile.mChars, c);
    const int index = found == nullptr ? -1 : static_cast<int>(found - mFile.mChars);
    // A character listed past the last glyph has no picture.
    return index < mGlyphs.mCount ? index : -1;
}

bool znFont::HasChar(char c) const
{
    return c != 0 && strchr(mFile.mChars, c) != nullptr;
}

