/*
 * Moves a picture between ARGB pixels in memory and a DirectDraw surface, and decides which of the
 * two may be thrown away. GenerateSurface fills a new surface from the pixels and turns on/off
 * transparency into a source colour key; GetBits goes the other way and turns keyed pixels back
 * into transparent ones. Both work between LockSurface and UnlockSurface, because pixel pointer,
 * pitch and channel masks come from mLockedDesc, which the outermost lock fills. A generated
 * surface can be released and made again on demand, while an adopted one is the picture itself, so
 * the cache and discard overrides leave it alone.
 */
#include "framework/graphics/DDImage.h"

#include <cstring>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/base/CritSect.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/ImageServicesLock.h"

namespace Tern
{

namespace
{

// Takes a null display and then gives null services, since the constructors call this before
// anything has checked the pointer.
ImageServices* ServicesOf(DDInterface* display)
{
    return display != nullptr ? static_cast<ImageServices*>(display->mApp) : nullptr;
}

// Shifts that stay defined for any count a display format can give:
// negative counts shift the other way, wide ones empty the value.
uint64_t ShiftLeft(uint64_t value, int count)
{
    // C++ leaves a 64-bit shift by 64 or more undefined, so such counts end here. That also keeps
    // the negated count below within 1 to 63.
    if (count >= 64 || count <= -64)
    {
        return 0;
    }
    return count >= 0 ? value << count : value >> -count;
}

uint64_t ShiftRight(uint64_t value, int count)
{
    // Negating the count reuses the range check: ShiftRight(p, -3) becomes ShiftLeft(p, 3).
    return ShiftLeft(value, -count);
}

// Takes the pointer by reference and nulls it, so freeing the same member twice does nothing the
// second time.
template <typename T> void FreeArray(T*& array)
{
    delete[] array;
    array = nullptr;
}

// The lowest value whose bit is clear in a usage map of `count` bits; false
// when every value is taken.
bool LowestFreeValue(const std::vector<uint8_t>& map, uint32_t count, uint32_t& value)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // One bit per value, eight to a byte: value 13 is bit 5 of byte 1. MarkUsed writes the
        // same layout.
        if ((map[i >> 3] & (1u << (i & 7))) == 0)
        {
            value = i;
            return true;
        }
    }
    return false;
}

void MarkUsed(std::vector<uint8_t>& map, uint32_t value)
{
    map[value >> 3] = static_cast<uint8_t>(map[value >> 3] | (1u << (value & 7)));
}

} // namespace

// The lock is a temporary in the delegating call, so it is released only after the private
// constructor has returned.
DDImage::DDImage(DDInterface* display) : DDImage(display, ImageServicesLock(ServicesOf(display))) {}

DDImage::DDImage(DDInterface* display, const ImageServicesLock&)
    : MemoryImage(ServicesOf(display)), mDDInterface(display), mSurface(nullptr), mSurfaceAdopted(false),
      mNoSoftwareAccess(false), mWantVideoMemory(false), mKeyFromCorner(false), mWantSurface(false),
      mKeepInMemory(false), mLockCount(0)
{
    // A zeroed description has a null pixel pointer, which the fill and write-back code tests
    // before touching a row.
    std::memset(&mLockedDesc, 0, sizeof(mLockedDesc));
    if (mDDInterface != nullptr)
    {
        mDDInterface->AddDDImage(this);
    }
}

DDImage::DDImage(const DDImage& other) : DDImage(other, ImageServicesLock(other.mApp)) {}

// The surface is not shared with the copy. The adopted and no-access flags describe the other
// image's surface, so they start false here, while the wishes about where the picture should live
// are copied.
DDImage::DDImage(const DDImage& other, const ImageServicesLock&)
    : MemoryImage(other), mDDInterface(other.mDDInterface), mSurface(nullptr), mSurfaceAdopted(false),
      mNoSoftwareAccess(false), mWantVideoMemory(other.mWantVideoMemory),
      mKeyFromCorner(other.mKeyFromCorner), mWantSurface(other.mWantSurface),
      mKeepInMemory(other.mKeepInMemory), mLockCount(0)
{
    std::memset(&mLockedDesc, 0, sizeof(mLockedDesc));
    if (mDDInterface != nullptr)
    {
        mDDInterface->AddDDImage(this);
    }
}

DDImage::~DDImage()
{
    // Out of the application's walks before any part of it goes; the memory
    // image's own removal then finds nothing to do.
    if (mApp != nullptr)
    {
        mApp->RemoveMemoryImage(this);
    }
    // FreeSurface rather than ReleaseSurface: the picture is going away, so nothing is read back
    // from the surface first.
    FreeSurface();
    if (mDDInterface != nullptr)
    {
        mDDInterface->RemoveDDImage(this);
    }
}

// ---- Surface life cycle ----

uint32_t DDImage::ToSurfacePixel(uint32_t argb) const
{
    // Each channel is moved down until its top bits sit at bit 0, then up to its place; the masks
    // remove the neighbouring channels that came along. With 5-6-5 channels at shifts 11, 5 and 0,
    // 0xFFFF8040 gives red 0xF800, green 0x0400 and blue 0x0008, together 0xFC08. The masks come
    // from mLockedDesc, so the surface must be locked.
    const DDInterface* const d = mDDInterface;
    const uint64_t p = argb;
    const uint64_t red = ShiftLeft(ShiftRight(p, 24 - d->mRedBitCount), d->mRedShift);
    const uint64_t green = ShiftLeft(ShiftRight(p, 16 - d->mGreenBitCount), d->mGreenShift);
    const uint64_t blue = ShiftLeft(ShiftRight(p, 8 - d->mBlueBitCount), d->mBlueShift);
    const DDPIXELFORMAT& f = mLockedDesc.ddpfPixelFormat;
    return static_cast<uint32_t>((red & f.dwRBitMask) | (green & f.dwGBitMask) | (blue & f.dwBBitMask));
}

// Converts the whole picture into a scratch array before writing, because the key has to be unique
// among the 16-bit values: two different ARGB colours can become the same one once their low bits
// are dropped. Returns false when no value is left for the key.
bool DDImage::FillSurface16(bool& keyUsed, uint32_t& key)
{
    const int width = mWidth;
    const int height = mHeight;
    const size_t count = GetPixelCount();
    std::vector<uint16_t> converted(count);
    uint32_t candidate = 0;
    bool candidateFound = false;
    for (size_t i = 0; i < count; ++i)
    {
        converted[i] = static_cast<uint16_t>(ToSurfacePixel(mBits[i]));
        // The first pixel that is not fully opaque proposes its own converted colour as the key.
        if (!candidateFound && (mBits[i] >> 24) < 255)
        {
            candidate = converted[i];
            candidateFound = true;
        }
    }

    keyUsed = mHasTrans;
    key = candidate;
    if (mHasTrans && mKeyFromCorner)
    {
        // With a corner key the pixels stay as converted, so every pixel that shows the top-left
        // colour becomes transparent, opaque ones included.
        key = converted[0];
    }
    else if (mHasTrans)
    {
        // The candidate is taken unless an opaque pixel already shows it.
        for (size_t i = 0; i < count; ++i)
        {
            if ((mBits[i] >> 24) == 255 && converted[i] == candidate)
            {
                // The usage map is built only after a clash. If transparent black and opaque black
                // both convert to 0, and visible pixels use 0 and 1, the key becomes 2.
                std::vector<uint8_t> used(65536 / 8, 0);
                for (size_t j = 0; j < count; ++j)
                {
                    if ((mBits[j] >> 24) > 0)
                    {
                        MarkUsed(used, converted[j]);
                    }
                }
                if (!LowestFreeValue(used, 65536, key))
                {
                    return false;
                }
                // The key is settled, so the search for clashes ends here.
                break;
            }
        }
        // All non-opaque pixels must show the one key value, whatever colour they carried, or the
        // blit would draw them.
        for (size_t i = 0; i < count; ++i)
        {
            if ((mBits[i] >> 24) < 255)
            {
                converted[i] = static_cast<uint16_t>(key);
            }
        }
    }

    for (int y = 0; y < height; ++y)
    {
        // Copied row by row because the surface's pitch may be wider than the picture.
        std::memcpy(GetLockedRow16(y), &converted[size_t(y) * size_t(width)],
                    size_t(width) * sizeof(uint16_t));
    }
    return true;
}

// Chooses the key as the 16-bit version does, but compares the low 24 bits of the ARGB pixels and
// needs no scratch copy of the picture.
bool DDImage::FillSurface32(bool& keyUsed, uint32_t& key)
{
    const int width = mWidth;
    const int height = mHeight;
    const size_t count = GetPixelCount();

    keyUsed = mHasTrans;
    key = 0;
    if (mHasTrans && mKeyFromCorner)
    {
        key = ToSurfacePixel(mBits[0]);
    }
    else if (mHasTrans)
    {
        uint32_t candidate = 0;
        for (size_t i = 0; i < count; ++i)
        {
            if ((mBits[i] >> 24) < 255)
            {
                candidate = mBits[i] & 0xFFFFFFu;
                break;
            }
        }
        key = candidate;
        for (size_t i = 0; i < count; ++i)
        {
            if ((mBits[i] >> 24) == 255 && (mBits[i] & 0xFFFFFFu) == candidate)
            {
                const uint32_t values = 1u << 24;
                // One bit for each of 16,777,216 colours takes 2 MB, so the map is allocated only
                // when an opaque pixel already has the candidate colour.
                std::vector<uint8_t> used(values / 8, 0);
                for (size_t j = 0; j < count; ++j)
                {
                    if ((mBits[j] >> 24) > 0)
                    {
                        MarkUsed(used, mBits[j] & 0xFFFFFFu);
                    }
                }
                if (!LowestFreeValue(used, values, key))
                {
                    return false;
                }
                break;
            }
        }
    }

    // A corner key leaves the transparent pixels with their own colours; otherwise they are
    // overwritten with the key as the rows are written.
    const bool keyTransparent = mHasTrans && !mKeyFromCorner;
    for (int y = 0; y < height; ++y)
    {
        uint32_t* const row = GetLockedRow32(y);
        const uint32_t* const source = mBits + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
        {
            row[x] = (keyTransparent && (source[x] >> 24) < 255) ? key : ToSurfacePixel(source[x]);
        }
    }
    return true;
}

bool DDImage::GenerateSurface()
{
    if (mSurface != nullptr)
    {
        // An existing surface counts as success and is not refilled from memory.
        return true;
    }
    if (mDDInterface == nullptr)
    {
        return false;
    }
    ScanAlpha();
    // A colour key can only show a pixel or hide it, so partial alpha cannot be kept in a surface.
    if (mHasAlpha)
    {
        return false;
    }
    // Set before the steps that can fail, so ApplyLoadOptions and DiscardBits will try again later
    // even if this attempt gives no surface.
    mWantSurface = true;
    // The fill code reads the first pixel for a corner key, so an empty picture must stop here.
    if (GetPixelCount() == 0)
    {
        return false;
    }
    // Whatever form the picture is in, the surface is filled from pixels; a
    // picture kept only as native pixels or textures would otherwise give a
    // blank surface.
    MemoryImage::GetBits();

    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(mWidth);
    desc.dwHeight = static_cast<DWORD>(mHeight);
    desc.ddsCaps.dwCaps = mWantVideoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;

    // Held until return, covering creation, fill and key.
    CritSectLock lock(mDDInterface->mCritSect);
    IDirectDrawSurface* surface = nullptr;
    if (FAILED(mDDInterface->CreateSurface(&desc, &surface, nullptr)) || surface == nullptr)
    {
        return false;
    }
    // Must be set before LockSurface, which asks GetSurface for the surface; a null member there
    // would start generating again.
    mSurface = surface;
    mSurfaceAdopted = false;
    if (!LockSurface())
    {
        FreeSurface();
        return false;
    }

    bool filled = false;
    bool keyUsed = false;
    uint32_t key = 0;
    // The fill writes the full picture width and height, so a smaller surface is refused instead
    // of being written past its end.
    if (mLockedDesc.lpSurface != nullptr && static_cast<int>(mLockedDesc.dwWidth) >= mWidth &&
        static_cast<int>(mLockedDesc.dwHeight) >= mHeight)
    {
        const DWORD bitCount = mLockedDesc.ddpfPixelFormat.dwRGBBitCount;
        if (bitCount == 16)
        {
            filled = FillSurface16(keyUsed, key);
        }
        else if (bitCount == 32)
        {
            filled = FillSurface32(keyUsed, key);
        }
    }
    // Low and high value are equal, so exactly one colour is transparent. If the key cannot be
    // set, the surface counts as not filled, since its transparent pixels would be drawn.
    if (filled && keyUsed)
    {
        DDCOLORKEY colorKey;
        colorKey.dwColorSpaceLowValue = key;
        colorKey.dwColorSpaceHighValue = key;
        filled = SUCCEEDED(mSurface->SetColorKey(DDCKEY_SRCBLT, &colorKey));
    }
    UnlockSurface();
    if (!filled)
    {
        // A surface that does not hold the picture must not stand for it.
        FreeSurface();
        return false;
    }
    return true;
}

void DDImage::FreeSurface()
{
    if (mSurface == nullptr)
    {
        return;
    }
    // However deeply LockSurface was nested, DirectDraw was locked once, so one Unlock is enough.
    // With the count at zero, an UnlockSurface call still to come returns false and touches
    // nothing.
    if (mLockCount > 0)
    {
        mSurface->Unlock(nullptr);
        mLockCount = 0;
        std::memset(&mLockedDesc, 0, sizeof(mLockedDesc));
    }
    mSurface->Release();
    mSurface = nullptr;
    mSurfaceAdopted = false;
}

void DDImage::ReleaseSurface()
{
    if (mSurface == nullptr || mSurfaceAdopted)
    {
        return;
    }
    // Palette, pixels or textures can each rebuild the picture; only when all are missing is the
    // surface read back before it goes.
    if (mColorTable == nullptr && mBits == nullptr && (mApp == nullptr || !mApp->TexturesHoldPicture(this)))
    {
        // The surface is the only copy; one that cannot be read stays.
        if (GetBits() == nullptr)
        {
            return;
        }
    }
    FreeSurface();
}

// The result of GenerateSurface can be ignored, because its failure paths leave mSurface null.
IDirectDrawSurface* DDImage::GetSurface()
{
    if (mSurface == nullptr)
    {
        GenerateSurface();
    }
    return mSurface;
}

void DDImage::DropMemoryCopies()
{
    // Without a surface these copies are the picture.
    if (mSurface == nullptr)
    {
        return;
    }
    FreeBits();
    FreeArray(mNativeAlphaData);
    FreeArray(mRLAdditiveData);
    FreeArray(mRLAlphaData);
    FreeColorTable();
}

void DDImage::SetSurface(IDirectDrawSurface* surface)
{
    // The old surface is released before the new one gains its reference, so the caller must hold
    // its own reference to the surface it passes. Passing null just drops the current surface.
    FreeSurface();
    mNoSoftwareAccess = false;
    if (surface == nullptr)
    {
        return;
    }
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
    if (FAILED(surface->GetSurfaceDesc(&desc)))
    {
        // A surface of unknown size cannot be drawn into safely.
        return;
    }
    surface->AddRef();
    mSurface = surface;
    mSurfaceAdopted = true;
    // Pixels of an earlier picture would be read, and written back, as this
    // surface's picture.
    FreeBits();
    FreeArray(mNativeAlphaData);
    FreeArray(mRLAdditiveData);
    FreeArray(mRLAlphaData);
    FreeColorTable();
    // The image takes the surface's size, so row arithmetic on pixels read back later matches it.
    mWidth = static_cast<int>(desc.dwWidth);
    mHeight = static_cast<int>(desc.dwHeight);
}

// ---- Locking and reading back ----

bool DDImage::LockSurface()
{
    // The screen that Direct3D draws to is refused before the count changes, and UnlockSurface
    // makes the same test.
    if (IsDrawnBy3D())
    {
        return false;
    }
    if (mLockCount == 0)
    {
        // Generating the surface locks and unlocks it on its own.
        IDirectDrawSurface* const surface = GetSurface();
        if (surface == nullptr)
        {
            return false;
        }
        // DirectDraw requires dwSize to be set before Lock. After a failure the description is
        // cleared again, so no half-filled pointer remains.
        std::memset(&mLockedDesc, 0, sizeof(mLockedDesc));
        mLockedDesc.dwSize = sizeof(mLockedDesc);
        if (FAILED(surface->Lock(nullptr, &mLockedDesc, DDLOCK_WAIT, nullptr)))
        {
            std::memset(&mLockedDesc, 0, sizeof(mLockedDesc));
            return false;
        }
    }
    ++mLockCount;
    return true;
}

bool DDImage::UnlockSurface()
{
    // An unlock without a matching lock is refused, so the count cannot go below zero. From a
    // count of 2, the first call only lowers it to 1 and the second really unlocks.
    if (IsDrawnBy3D() || mLockCount <= 0)
    {
        return false;
    }
    --mLockCount;
    if (mLockCount == 0 && mSurface != nullptr)
    {
        mSurface->Unlock(nullptr);
    }
    return true;
}

// Gives the pixels already in memory, else the base class's version when there is no surface, else
// a new array read from the surface. The surface is kept, so both copies exist afterwards.
uint32_t* DDImage::GetBits()
{
    ImageServicesLock lock(mApp);
    if (mBits != nullptr)
    {
        return mBits;
    }
    if (mSurface == nullptr)
    {
        return MemoryImage::GetBits();
    }
    if (mNoSoftwareAccess || !LockSurface())
    {
        return nullptr;
    }

    const size_t count = GetPixelCount();
    // One element more than the picture holds kSentinel just past the last pixel. The rest starts
    // as transparent black, which remains wherever the surface is smaller than the image.
    uint32_t* const bits = new uint32_t[count + 1];
    std::memset(bits, 0, count * sizeof(uint32_t));
    bits[count] = kSentinel;

    // Pixels showing the source colour key are transparent where drawn, so
    // they come back transparent.
    bool keyed = false;
    uint32_t key = 0;
    DDSURFACEDESC keyDesc;
    std::memset(&keyDesc, 0, sizeof(keyDesc));
    keyDesc.dwSize = sizeof(keyDesc);
    if (SUCCEEDED(mSurface->GetSurfaceDesc(&keyDesc)) && (keyDesc.dwFlags & DDSD_CKSRCBLT) != 0)
    {
        keyed = true;
        key = keyDesc.ddckCKSrcBlt.dwColorSpaceLowValue;
    }

    const DDInterface* const d = mDDInterface;
    const DWORD bitCount = mLockedDesc.ddpfPixelFormat.dwRGBBitCount;
    const DDPIXELFORMAT& f = mLockedDesc.ddpfPixelFormat;
    // Only colour bits count when a pixel is compared with the key, so unused bits of a 32-bit
    // pixel cannot hide a match.
    const uint32_t colorMask = f.dwRBitMask | f.dwGBitMask | f.dwBBitMask;
    const int width =
        mWidth < static_cast<int>(mLockedDesc.dwWidth) ? mWidth : static_cast<int>(mLockedDesc.dwWidth);
    const int height =
        mHeight < static_cast<int>(mLockedDesc.dwHeight) ? mHeight : static_cast<int>(mLockedDesc.dwHeight);
    if (mLockedDesc.lpSurface != nullptr && (bitCount == 16 || bitCount == 32))
    {
        for (int y = 0; y < height; ++y)
        {
            // Rows in memory are mWidth apart even when the surface is narrower and fewer pixels
            // are read.
            uint32_t* const out = bits + size_t(y) * size_t(mWidth);
            const uint16_t* const row16 = GetLockedRow16(y);
            const uint32_t* const row32 = GetLockedRow32(y);
            for (int x = 0; x < width; ++x)
            {
                const uint64_t p = bitCount == 16 ? row16[x] : row32[x];
                // Reverses ToSurfacePixel, leaving the lost low bits zero. In 5-6-5, 0xFC08 gives
                // red 31 << 3 = 0xF8, green 0x80 and blue 0x40, so an original 0xFFFF8040 comes
                // back as 0xFFF88040.
                const uint64_t red = ShiftLeft(ShiftRight(p, d->mRedShift), 8 - d->mRedBitCount) & 0xFF;
                const uint64_t green = ShiftLeft(ShiftRight(p, d->mGreenShift), 8 - d->mGreenBitCount) & 0xFF;
                const uint64_t blue = ShiftLeft(ShiftRight(p, d->mBlueShift), 8 - d->mBlueBitCount) & 0xFF;
                const bool transparent = keyed && ((static_cast<uint32_t>(p) ^ key) & colorMask) == 0;
                out[x] = (transparent ? 0u : 0xFF000000u) |
                         static_cast<uint32_t>((red << 16) | (green << 8) | blue);
            }
        }
    }
    mBits = bits;
    UnlockSurface();
    return mBits;
}

void DDImage::WritePixelsToSurface()
{
    const DWORD bitCount = mLockedDesc.ddpfPixelFormat.dwRGBBitCount;
    if (mLockedDesc.lpSurface == nullptr || (bitCount != 16 && bitCount != 32))
    {
        return;
    }
    // The palette form is used only when there are no ARGB pixels; with neither, the surface is
    // left untouched.
    const bool palette = mBits == nullptr && mColorTable != nullptr && mColorIndices != nullptr;
    if (mBits == nullptr && !palette)
    {
        return;
    }
    // Limited to what image and surface share, so neither is overrun if their sizes differ.
    const int width =
        mWidth < static_cast<int>(mLockedDesc.dwWidth) ? mWidth : static_cast<int>(mLockedDesc.dwWidth);
    const int height =
        mHeight < static_cast<int>(mLockedDesc.dwHeight) ? mHeight : static_cast<int>(mLockedDesc.dwHeight);
    for (int y = 0; y < height; ++y)
    {
        const size_t start = size_t(y) * size_t(mWidth);
        for (int x = 0; x < width; ++x)
        {
            const uint32_t argb =
                palette ? mColorTable[mColorIndices[start + size_t(x)]] : mBits[start + size_t(x)];
            const uint32_t native = ToSurfacePixel(argb);
            if (bitCount == 16)
            {
                GetLockedRow16(y)[x] = static_cast<uint16_t>(native);
            }
            else
            {
                GetLockedRow32(y)[x] = native;
            }
        }
    }
}

// ---- Picture forms ----

void DDImage::MarkBitsChanged()
{
    ImageServicesLock lock(mApp);
    MemoryImage::MarkBitsChanged();
    if (mSurface == nullptr)
    {
        return;
    }
    // A generated surface now shows the old picture. It is dropped without reading back, which
    // would bring the old pixels in, and GetSurface makes a new one when needed.
    if (!mSurfaceAdopted)
    {
        FreeSurface();
        return;
    }
    // The screen and the cursor areas are never given up: what was drawn in
    // memory goes into the surface, which stays the only copy.
    if ((mBits == nullptr && mColorTable == nullptr) || mNoSoftwareAccess || !LockSurface())
    {
        return;
    }
    WritePixelsToSurface();
    UnlockSurface();
    DropMemoryCopies();
}

void DDImage::ScanAlpha()
{
    ImageServicesLock lock(mApp);
    // The flags stay those the surface and its key were made from; GenerateSurface scans only
    // while there is no surface.
    if (mSurface != nullptr)
    {
        return;
    }
    MemoryImage::ScanAlpha();
}

void DDImage::DropAllCaches()
{
    ImageServicesLock lock(mApp);
    if (mSurfaceAdopted)
    {
        return;
    }
    MemoryImage::DropAllCaches();
    // Comes after the base class has dropped its caches, so ReleaseSurface judges by the forms
    // that are really left.
    ReleaseSurface();
}

void DDImage::DropNativeCaches()
{
    ImageServicesLock lock(mApp);
    if (mSurfaceAdopted)
    {
        return;
    }
    MemoryImage::DropNativeCaches();
    ReleaseSurface();
}

void DDImage::CreateBlank(int width, int height)
{
    ImageServicesLock lock(mApp);
    // Negative sizes become 0, giving an empty picture.
    const int newWidth = width > 0 ? width : 0;
    const int newHeight = height > 0 ? height : 0;
    FreeBits();
    // The old picture's palette and textures would be read at the new size.
    FreeColorTable();
    if (mImageTextures != nullptr)
    {
        Drop3DData();
    }
    // A surface of the same size is kept, and an adopted one is let go when the size changes.
    if (mSurface != nullptr && (newWidth != mWidth || newHeight != mHeight))
    {
        FreeSurface();
    }
    mWidth = newWidth;
    mHeight = newHeight;
    // The base version is called by name, because this class's override would free the generated
    // surface just kept.
    MemoryImage::MarkBitsChanged();
}

bool DDImage::DiscardBits()
{
    ImageServicesLock lock(mApp);
    if (mSurfaceAdopted)
    {
        return false;
    }
    mDiscardRequested = true;
    ScanAlpha();
    if (mApp != nullptr && mApp->Is3DAccelerated())
    {
        if (mSurface != nullptr)
        {
            // The pixels are fetched before the surface goes, whatever other form exists, and the
            // base class then decides what to discard.
            GetBits();
            ReleaseSurface();
        }
        return MemoryImage::DiscardBits();
    }
    // Without 3D acceleration the surface takes over as the picture, so pixels and palette are
    // freed only once it exists. If it cannot be made, the base class handles the request.
    if (mWantSurface && GenerateSurface())
    {
        FreeBits();
        FreeColorTable();
        return false;
    }
    return MemoryImage::DiscardBits();
}

bool DDImage::ApplyLoadOptions()
{
    ImageServicesLock lock(mApp);
    MemoryImage::ApplyLoadOptions();
    if (mWantSurface)
    {
        // The result tells whether a surface now exists; what the base class returned is not used.
        return GenerateSurface();
    }
    return false;
}

bool DDImage::Palletize()
{
    ImageServicesLock lock(mApp);
    // The adopted surface is the picture and has no palette form.
    if (mSurfaceAdopted)
    {
        return false;
    }
    if (!MemoryImage::Palletize())
    {
        return false;
    }
    // Released only after the conversion succeeded, so a failed one leaves the surface as it was.
    ReleaseSurface();
    return true;
}

void DDImage::SetWantVideoMemory(bool wantVideoMemory)
{
    ImageServicesLock lock(mApp);
    if (wantVideoMemory == mWantVideoMemory)
    {
        return;
    }
    mWantVideoMemory = wantVideoMemory;
    // The pixels must be in memory before the surface goes, since the next GenerateSurface refills
    // from them in the newly chosen kind of memory. An adopted surface survives ReleaseSurface.
    GetBits();
    ReleaseSurface();
}

void DDImage::SetColorKeyFromCorner()
{
    // Succeeds at once when a surface exists; the key is then read again from its present top-left
    // pixel, which drawing may have changed since the surface was filled.
    if (!GenerateSurface())
    {
        return;
    }
    if (mNoSoftwareAccess || !mHasTrans || !mKeyFromCorner)
    {
        return;
    }
    // The depth is the surface's own, so the key is read at its width.
    if (!LockSurface())
    {
        return;
    }
    const DWORD bitCount = mLockedDesc.ddpfPixelFormat.dwRGBBitCount;
    if (mLockedDesc.lpSurface != nullptr && (bitCount == 16 || bitCount == 32))
    {
        DDCOLORKEY key;
        key.dwColorSpaceLowValue = bitCount == 16 ? GetLockedRow16(0)[0] : GetLockedRow32(0)[0];
        key.dwColorSpaceHighValue = key.dwColorSpaceLowValue;
        mSurface->SetColorKey(DDCKEY_SRCBLT, &key);
    }
    UnlockSurface();
}

// ---- Routing helpers ----

bool DDImage::IsDisplay3D() const
{
    return mDDInterface != nullptr && mDDInterface->mIs3D;
}

bool DDImage::IsDrawnBy3D() const
{
    // The screen is recognised by its surface being the very one the display draws to.
    return IsDisplay3D() && mSurface != nullptr && mSurface == mDDInterface->mDrawSurface;
}

bool DDImage::IsDrawnBy3D(Image* image)
{
    // A null image or one of another type fails the cast and gives false.
    const DDImage* const surfaceImage = dynamic_cast<DDImage*>(image);
    return surfaceImage != nullptr && surfaceImage->IsDrawnBy3D();
}

bool DDImage::IsCursorArea() const
{
    return mDDInterface != nullptr &&
           (this == mDDInterface->mOldCursorAreaImage || this == mDDInterface->mNewCursorAreaImage);
}

bool DDImage::BeginSurfaceDraw()
{
    // The access flag is tested first, so a forbidden image does not get a surface generated for
    // nothing.
    if (mNoSoftwareAccess || GetSurface() == nullptr || !LockSurface())
    {
        return false;
    }
    const DWORD bitCount = mLockedDesc.ddpfPixelFormat.dwRGBBitCount;
    if (mLockedDesc.lpSurface == nullptr || (bitCount != 16 && bitCount != 32))
    {
        // The lock is undone here because a false result tells the caller not to unlock.
        UnlockSurface();
        return false;
    }
    return true;
}

bool DDImage::BltFromSurface(DDImage* source, const RECT& destRect, const RECT& srcRect)
{
    if (source == nullptr)
    {
        return false;
    }
    // Either call may generate a missing surface from the picture in memory.
    IDirectDrawSurface* const from = source->GetSurface();
    IDirectDrawSurface* const to = GetSurface();
    if (from == nullptr || to == nullptr)
    {
        return false;
    }
    const bool wasLocked = mLockCount > 0;
    if (wasLocked)
    {
        // DirectDraw will not blit to a locked surface. mLockCount is left alone, so the callers'
        // nested unlocks still balance once the lock is taken again.
        to->Unlock(nullptr);
    }
    DDBLTFX effects;
    std::memset(&effects, 0, sizeof(effects));
    effects.dwSize = sizeof(effects);
    RECT dest = destRect;
    RECT src = srcRect;
    // The source's colour key applies only when its picture has transparency.
    const DWORD flags = DDBLT_WAIT | (source->mHasTrans ? DDBLT_KEYSRC : 0);
    const HRESULT result = to->Blt(&dest, from, &src, flags, &effects);
    if (wasLocked)
    {
        // The surface memory may lie elsewhere after the new lock, so row pointers obtained before
        // this call must be fetched again.
        std::memset(&mLockedDesc, 0, sizeof(mLockedDesc));
        mLockedDesc.dwSize = sizeof(mLockedDesc);
        if (FAILED(to->Lock(nullptr, &mLockedDesc, DDLOCK_WAIT, nullptr)))
        {
            // The caller's unlock must not reach a surface it no longer holds.
            std::memset(&mLockedDesc, 0, sizeof(mLockedDesc));
            mLockCount = 0;
        }
    }
    // Reports the copy alone: even on true, a lock held before may be gone if it could not be
    // taken again.
    return SUCCEEDED(result);
}

} // namespace Tern
