#include "framework/graphics/BasicImageServices.h"

namespace Tern
{

namespace
{

void BuildClampTable(int bitCount, std::vector<int>& table)
{
    const int bits = bitCount < 0 ? 0 : (bitCount > 16 ? 16 : bitCount);
    const int max = (1 << bits) - 1;
    table.resize(static_cast<size_t>(2 * max + 1));
    for (int i = 0; i <= 2 * max; ++i)
    {
        table[static_cast<size_t>(i)] = i < max ? i : max;
    }
}

} // namespace

BasicImageServices::BasicImageServices()
{
    mDisplay.SetPixelFormat(32, 0xFF0000u, 0xFF00u, 0xFFu);
    BuildTables();
}

BasicImageServices::BasicImageServices(int bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    mDisplay.SetPixelFormat(bitCount, redMask, greenMask, blueMask);
    BuildTables();
}

BasicImageServices::~BasicImageServices() {}

void BasicImageServices::BuildTables()
{
    for (int i = 0; i < 512; ++i)
    {
        mSaturationTable[i] = static_cast<uint8_t>(i < 255 ? i : 255);
    }
    BuildClampTable(mDisplay.mRedBitCount, mRedClampTable);
    BuildClampTable(mDisplay.mGreenBitCount, mGreenClampTable);
    BuildClampTable(mDisplay.mBlueBitCount, mBlueClampTable);
}

const NativeDisplay* BasicImageServices::GetNativeDisplay()
{
    return &mDisplay;
}

CritSect& BasicImageServices::GetDisplayLock()
{
    return mCritSect;
}

void BasicImageServices::AddMemoryImage(MemoryImage* image)
{
    CritSectLock lock(mCritSect);
    mImages.insert(image);
}

void BasicImageServices::RemoveMemoryImage(MemoryImage* image)
{
    {
        CritSectLock lock(mCritSect);
        mImages.erase(image);
    }
    RemoveImageTextures(image);
}

void BasicImageServices::RemoveImageTextures(MemoryImage*) {}

bool BasicImageServices::Is3DAccelerated()
{
    return false;
}

bool BasicImageServices::CopyTexturesToBits(MemoryImage*)
{
    return false;
}

const uint8_t* BasicImageServices::GetSaturationTable()
{
    return mSaturationTable;
}

const int* BasicImageServices::GetRedClampTable()
{
    return mRedClampTable.data();
}

const int* BasicImageServices::GetGreenClampTable()
{
    return mGreenClampTable.data();
}

const int* BasicImageServices::GetBlueClampTable()
{
    return mBlueClampTable.data();
}

size_t BasicImageServices::GetImageCount()
{
    CritSectLock lock(mCritSect);
    return mImages.size();
}

bool BasicImageServices::HasImage(MemoryImage* image)
{
    CritSectLock lock(mCritSect);
    return mImages.count(image) != 0;
}

} // namespace Tern
