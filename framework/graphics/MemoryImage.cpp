/*
 * Holds one picture in interchangeable forms and converts between them on demand: 32-bit pixels, a
 * palette with indices, premultiplied native pixels, or textures kept by the services. GetBits
 * leads back to pixels from the other forms, while GetNativeAlpha, GetRLAlpha, GetRLAdditive and
 * GetAlphaScaled build caches that last until the picture changes or they are dropped. Code that
 * writes through the pointer from GetBits must call MarkBitsChanged afterwards, or the caches and
 * alpha flags go stale. DiscardBits, DropSoftwareCaches and DropNativeCaches make sure another
 * form holds the picture before they free one.
 */
#include "framework/graphics/MemoryImage.h"

#include <cstring>

#include "framework/graphics/AlphaRuns.h"
#include "framework/graphics/ImageServices.h"
#include "framework/graphics/ImageServicesLock.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/NativeForm.h"
#include "framework/graphics/Quantize8Bit.h"

namespace Tern
{

namespace
{

// Undoes NativeChannel as far as the lost bits allow: an 8-bit value.
uint32_t ArgbChannel(uint32_t native, uint32_t w, uint32_t mask, int bits, int shift)
{
    // Dividing by w (alpha + 1, so never zero) reverses the premultiplication. With mask 0xFF0000,
    // 8 bits and shift 16, a stored red of 0x40 under alpha 127 gives 0x40 * 256 / 128 = 0x80. The
    // 64-bit product leaves room for masks that reach the top byte.
    const uint64_t spread = (uint64_t(mask & native) * 256) / w;
    return static_cast<uint32_t>(ShiftRightSigned((uint64_t(mask) & spread) * 256, bits + shift)) & 0xFF;
}

template <typename T> T* CopyArray(const T* source, size_t count)
{
    // A count of zero still yields a non-null array, so an empty image's copy has the same forms
    // present as its source.
    T* copy = new T[count];
    if (count != 0)
    {
        std::memcpy(copy, source, count * sizeof(T));
    }
    return copy;
}

template <typename T> void FreeArray(T*& array)
{
    delete[] array;
    // Null means "not built" throughout the class, so a freed form is rebuilt on the next request
    // and freeing twice does no harm.
    array = nullptr;
}

// Fills an image's run-length table: within a row, each byte tells how many
// pixels of its class follow, itself included, capped at 255.
template <typename ClassOf> void BuildRunLengths(uint8_t* table, int width, int height, ClassOf classOf)
{
    for (int y = 0; y < height; ++y)
    {
        const size_t rowStart = size_t(y) * size_t(width);
        // Runs stop at the row's end, so a blitter can restart on any row: classes 0 0 0 1 are
        // stored as 3 2 1 1. The lambda turns a column into an index into the whole image.
        RunLengthRowScalar(table + rowStart, width, [&](int x) { return classOf(rowStart + size_t(x)); });
    }
}

} // namespace

MemoryImage::MemoryImage(ImageServices* app)
{
    // Has to come before InitFields, which registers the image with these services.
    mApp = app;
    InitFields();
}

// Copies the picture and most of its caches. Textures are not shared, as the display services own
// them, and the alpha-scaled form is left to be built on demand.
MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other), mBits(nullptr), mChangeCount(other.mChangeCount), mImageTextures(nullptr),
      mTextureFlags(other.mTextureFlags), mColorTable(nullptr), mColorIndices(nullptr),
      mForcedMode(other.mForcedMode), mHasTrans(other.mHasTrans), mHasAlpha(other.mHasAlpha),
      mIsVolatile(other.mIsVolatile), mDiscardRequested(other.mDiscardRequested),
      mPalletizeRequested(other.mPalletizeRequested), mNativeAlphaData(nullptr), mRLAlphaData(nullptr),
      mRLAdditiveData(nullptr), mAlphaScaledData(nullptr), mScanNeeded(other.mScanNeeded), mApp(other.mApp)
{
    ImageServicesLock lock(other.mApp);
    // A source that keeps its picture only in a derived form is given pixels
    // for the copy, and loses them again afterwards.
    MemoryImage& source = const_cast<MemoryImage&>(other);
    const bool madeSourceBits = source.mBits == nullptr && source.mColorTable == nullptr;
    if (madeSourceBits)
    {
        source.GetBits();
    }
    const size_t count = GetPixelCount();
    if (source.mBits != nullptr)
    {
        mBits = CopyArray(source.mBits, count + 1);
        mBits[count] = kSentinel;
    }
    if (source.mColorTable != nullptr)
    {
        mColorTable = CopyArray(source.mColorTable, 256);
    }
    if (source.mColorIndices != nullptr)
    {
        mColorIndices = CopyArray(source.mColorIndices, count);
    }
    if (source.mNativeAlphaData != nullptr)
    {
        // The native form has one word per palette entry if there is a palette, otherwise one per
        // pixel; the length must follow the same test as in GetNativeAlpha.
        mNativeAlphaData = CopyArray(source.mNativeAlphaData, source.mColorTable != nullptr ? 256 : count);
    }
    if (source.mRLAlphaData != nullptr)
    {
        mRLAlphaData = CopyArray(source.mRLAlphaData, count);
    }
    if (source.mRLAdditiveData != nullptr)
    {
        mRLAdditiveData = CopyArray(source.mRLAdditiveData, count);
    }
    if (madeSourceBits)
    {
        source.FreeBits();
    }
    if (mApp != nullptr)
    {
        mApp->AddMemoryImage(this);
    }
}

MemoryImage::~MemoryImage()
{
    if (mApp != nullptr)
    {
        // Unregistering comes first, while the arrays are still intact.
        mApp->RemoveMemoryImage(this);
    }
    FreeArray(mBits);
    FreeArray(mNativeAlphaData);
    FreeArray(mRLAlphaData);
    FreeArray(mRLAdditiveData);
    FreeArray(mAlphaScaledData);
    FreeArray(mColorIndices);
    FreeArray(mColorTable);
}

void MemoryImage::InitFields()
{
    mBits = nullptr;
    mChangeCount = 0;
    mImageTextures = nullptr;
    mTextureFlags = 0;
    mColorTable = nullptr;
    mColorIndices = nullptr;
    mForcedMode = false;
    mHasTrans = false;
    mHasAlpha = false;
    mIsVolatile = false;
    mDiscardRequested = false;
    mPalletizeRequested = false;
    mNativeAlphaData = nullptr;
    mRLAlphaData = nullptr;
    mRLAdditiveData = nullptr;
    mAlphaScaledData = nullptr;
    mScanNeeded = false;
    if (mApp != nullptr)
    {
        mApp->AddMemoryImage(this);
    }
}

size_t MemoryImage::GetPixelCount() const
{
    // Widened before multiplying, so large dimensions do not overflow int; a zero or negative side
    // gives an empty picture.
    return (mWidth > 0 && mHeight > 0) ? size_t(mWidth) * size_t(mHeight) : 0;
}

const uint8_t* MemoryImage::GetSaturationTable() const
{
    return mApp != nullptr ? mApp->GetSaturationTable() : ImageServices::DefaultSaturationTable();
}

// Leaves mNativeAlphaData alone. A caller that drops the palette must free the 256-word form as
// well, or later code would read it as one word per pixel.
void MemoryImage::FreeColorTable()
{
    FreeArray(mColorIndices);
    FreeArray(mColorTable);
}

void MemoryImage::FreeBits()
{
    FreeArray(mBits);
    // Made from these bits; bits made again may differ.
    FreeArray(mAlphaScaledData);
}

// Looks for the picture in order of fidelity: existing pixels, palette, native form, textures, and
// failing those a clear picture. The palette case is a one-way conversion that frees the palette,
// so methods that want to keep it test for it before calling this.
uint32_t* MemoryImage::GetBits()
{
    ImageServicesLock lock(mApp);
    if (mBits != nullptr)
    {
        return mBits;
    }
    const size_t count = GetPixelCount();
    mBits = new uint32_t[count + 1];
    // Only the first count words are written below, so the sentinel stays in place on every path.
    mBits[count] = kSentinel;

    if (mColorTable != nullptr && mColorIndices != nullptr)
    {
        for (size_t i = 0; i < count; ++i)
        {
            mBits[i] = mColorTable[mColorIndices[i]];
        }
        FreeColorTable();
        // The 256-word form belonged to the palette.
        FreeArray(mNativeAlphaData);
        return mBits;
    }

    const NativeDisplay* display = mApp != nullptr ? mApp->GetNativeDisplay() : nullptr;
    if (mNativeAlphaData != nullptr && display != nullptr)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const uint32_t v = mNativeAlphaData[i];
            // Adding one keeps the divisor between 1 and 256, so alpha 0 is no special case and
            // alpha 255 divides by exactly 256.
            const uint32_t w = (v >> 24) + 1;
            const uint32_t red =
                ArgbChannel(v, w, display->mRedMask, display->mRedBitCount, display->mRedShift);
            const uint32_t green =
                ArgbChannel(v, w, display->mGreenMask, display->mGreenBitCount, display->mGreenShift);
            const uint32_t blue =
                ArgbChannel(v, w, display->mBlueMask, display->mBlueBitCount, display->mBlueShift);
            // Alpha comes back exactly, since the native word keeps it in the top byte; colours
            // have lost the bits the display format or the premultiplication dropped.
            mBits[i] = ((v >> 24) << 24) | (red << 16) | (green << 8) | blue;
        }
        return mBits;
    }

    // The array is already allocated here, so the texture copy has somewhere to write. If there
    // are no services or textures, or the copy fails, every pixel becomes transparent black.
    if (mApp == nullptr || !mApp->TexturesHoldPicture(this) || !mApp->CopyTexturesToBits(this))
    {
        std::memset(mBits, 0, count * sizeof(uint32_t));
    }
    return mBits;
}

void MemoryImage::ScanAlpha()
{
    ImageServicesLock lock(mApp);
    // Flags set by hand win over what the pixels say, and an unchanged picture is not scanned
    // twice.
    if (!mScanNeeded || mForcedMode)
    {
        return;
    }
    if (mBits != nullptr || mColorTable != nullptr)
    {
        AlphaFound found;
        if (mBits != nullptr)
        {
            ScanAlphaPixels(mBits, GetPixelCount(), found);
        }
        else
        {
            // Covers all 256 entries, whether or not a pixel uses them.
            ScanAlphaPixels(mColorTable, 256, found);
        }
        mHasTrans = found.trans;
        mHasAlpha = found.partial;
    }
    else
    {
        // With neither pixels nor a palette the picture is taken as blank, matching the zeros
        // GetBits falls back to.
        mHasTrans = true;
        mHasAlpha = false;
    }
    mScanNeeded = false;
}

// A cached form is returned whatever display is passed, so after a change of display format
// DropNativeCaches must have run before this is called.
uint32_t* MemoryImage::GetNativeAlpha(const NativeDisplay* display)
{
    ImageServicesLock lock(mApp);
    if (mNativeAlphaData != nullptr)
    {
        return mNativeAlphaData;
    }
    if (display == nullptr)
    {
        return nullptr;
    }
    // Scanned now because DiscardBits may free the pixels right after this, leaving nothing to
    // scan.
    ScanAlpha();

    const uint32_t* source;
    size_t count;
    if (mColorTable != nullptr)
    {
        // In palette form only the table is converted; readers go through mColorIndices to reach a
        // pixel's native word.
        source = mColorTable;
        count = 256;
    }
    else
    {
        source = GetBits();
        count = GetPixelCount();
    }
    if (source == nullptr)
    {
        return nullptr;
    }
    uint32_t* native = new uint32_t[count];
    const NativePlace places[3] = {{display->mRedMask, display->mRedBitCount, display->mRedShift},
                                   {display->mGreenMask, display->mGreenBitCount, display->mGreenShift},
                                   {display->mBlueMask, display->mBlueBitCount, display->mBlueShift}};
    NativeRow(native, source, count, places);
    mNativeAlphaData = native;
    return mNativeAlphaData;
}

uint8_t* MemoryImage::GetRLAlpha()
{
    ImageServicesLock lock(mApp);
    ScanAlpha();
    if (mRLAlphaData != nullptr)
    {
        return mRLAlphaData;
    }
    const bool palettised = mColorTable != nullptr && mColorIndices != nullptr;
    // The native form serves as well as the pixels, because both keep alpha in the top byte, and
    // using it avoids rebuilding discarded bits.
    const uint32_t* const pixels =
        palettised ? nullptr : (mNativeAlphaData != nullptr ? mNativeAlphaData : GetBits());
    if (!palettised && pixels == nullptr)
    {
        return nullptr;
    }
    uint8_t* table = new uint8_t[GetPixelCount()];
    if (palettised)
    {
        const uint32_t* colors = mColorTable;
        const uint8_t* indices = mColorIndices;
        BuildRunLengths(table, mWidth, mHeight, [=](size_t i) { return AlphaClass(colors[indices[i]]); });
    }
    else
    {
        for (int y = 0; y < mHeight; ++y)
        {
            const size_t rowStart = size_t(y) * size_t(mWidth);
            // The table's end goes along with each row, since the row start and width do not tell
            // how many bytes lie beyond the row.
            AlphaRunRow(table + rowStart, pixels + rowStart, mWidth, table + GetPixelCount());
        }
    }
    mRLAlphaData = table;
    return mRLAlphaData;
}

// Splits each row into pixels that add something and pixels that add nothing. The test is on the
// native colour, so a pixel that premultiplication or a coarse format reduced to zero counts as
// empty; the top byte is masked off.
uint8_t* MemoryImage::GetRLAdditive(const NativeDisplay* display)
{
    ImageServicesLock lock(mApp);
    if (mRLAdditiveData != nullptr)
    {
        return mRLAdditiveData;
    }
    const uint32_t* native = GetNativeAlpha(display);
    if (native == nullptr)
    {
        return nullptr;
    }
    uint8_t* table = new uint8_t[GetPixelCount()];
    if (mColorTable != nullptr && mColorIndices != nullptr)
    {
        const uint8_t* indices = mColorIndices;
        BuildRunLengths(table, mWidth, mHeight,
                        [=](size_t i) { return (native[indices[i]] & 0xFFFFFFu) == 0 ? 0 : 1; });
    }
    else
    {
        BuildRunLengths(table, mWidth, mHeight,
                        [=](size_t i) { return (native[i] & 0xFFFFFFu) == 0 ? 0 : 1; });
    }
    mRLAdditiveData = table;
    return mRLAdditiveData;
}

const uint32_t* MemoryImage::GetAlphaScaled()
{
    ImageServicesLock lock(mApp);
    if (mAlphaScaledData != nullptr)
    {
        return mAlphaScaledData;
    }
    if (mColorTable != nullptr && mColorIndices != nullptr)
    {
        // Refused before GetBits is reached, since that call would dissolve the palette.
        return nullptr;
    }
    const uint32_t* const pixels = GetBits();
    if (pixels == nullptr)
    {
        return nullptr;
    }
    const size_t count = GetPixelCount();
    const size_t width = size_t(mWidth > 0 ? mWidth : 0);
    // The spans follow the pixels, two words a row. A 4 x 2 image takes 8 + 4 words, and row 1 has
    // its span in words 10 and 11; a row holding 0 0 5 0 gets begin 2 and end 3.
    uint32_t* const scaled = new uint32_t[count + 2 * size_t(mHeight > 0 ? mHeight : 0)];
    uint32_t* const spans = scaled + count;
    for (int y = 0; y < mHeight; ++y)
    {
        uint32_t* const row = scaled + size_t(y) * width;
        AlphaScaledRow(row, pixels + size_t(y) * width, width);
        const RowSpan span = NonZeroSpan(row, int(width));
        spans[2 * y] = uint32_t(span.begin);
        spans[2 * y + 1] = uint32_t(span.end);
    }
    mAlphaScaledData = scaled;
    return mAlphaScaledData;
}

bool MemoryImage::IsScannedOpaque()
{
    ImageServicesLock lock(mApp);
    ScanAlpha();
    // Forced flags give false even if they claim an opaque picture, because no scan has confirmed
    // them.
    return !mForcedMode && !mScanNeeded && !mHasTrans && !mHasAlpha;
}

bool MemoryImage::DiscardBits()
{
    ImageServicesLock lock(mApp);
    mDiscardRequested = true;
    if (mApp != nullptr && mApp->Is3DAccelerated())
    {
        // Without textures that hold the picture the memory copy is the only one, so it stays.
        if (mApp->TexturesHoldPicture(this))
        {
            const bool hadPalette = mColorTable != nullptr;
            FreeBits();
            FreeColorTable();
            if (hadPalette)
            {
                // The 256-word native form is useless without the indices.
                FreeArray(mNativeAlphaData);
            }
        }
        return false;
    }
    if (mBits == nullptr && mColorIndices == nullptr)
    {
        return false;
    }
    // Without a display there is nothing to keep the picture in.
    const NativeDisplay* display = mApp != nullptr ? mApp->GetNativeDisplay() : nullptr;
    if (display == nullptr)
    {
        return false;
    }
    // Must run before FreeBits, as it reads those pixels. Without a palette, the native form is
    // then the remaining copy in memory, and a later GetBits returns colours with reduced
    // precision.
    GetNativeAlpha(display);
    FreeBits();
    // A non-null display implies non-null mApp, so the call needs no check of its own.
    if (mColorTable != nullptr && mApp->TexturesHoldPicture(this))
    {
        // The 256-word native form is useless without the indices, so the
        // textures become the only copy.
        FreeColorTable();
        FreeArray(mNativeAlphaData);
    }
    return false;
}

void MemoryImage::DropSoftwareCaches()
{
    ImageServicesLock lock(mApp);
    if (mBits == nullptr && mColorIndices == nullptr)
    {
        // The native form or the textures may be the only copy, so pixels are recovered before the
        // caches go.
        GetBits();
    }
    FreeArray(mNativeAlphaData);
    FreeArray(mRLAdditiveData);
    FreeArray(mRLAlphaData);
    FreeArray(mAlphaScaledData);
}

void MemoryImage::Drop3DData()
{
    if (mApp != nullptr)
    {
        mApp->RemoveImageTextures(this);
    }
}

void MemoryImage::DropAllCaches()
{
    ImageServicesLock lock(mApp);
    // Software caches go first: GetBits may have to read the picture back from the textures that
    // the next call removes.
    DropSoftwareCaches();
    Drop3DData();
}

bool MemoryImage::ApplyLoadOptions()
{
    ImageServicesLock lock(mApp);
    if (mPalletizeRequested)
    {
        // Palletizing comes before discarding because it needs full pixels; if it fails, the
        // discard still goes ahead with the unpalettised picture.
        Palletize();
    }
    if (mDiscardRequested)
    {
        return DiscardBits();
    }
    return false;
}

// Drops everything derived from the picture, so the current pixels or palette must already be in
// place: a picture held only in the native form would be lost here.
void MemoryImage::MarkBitsChanged()
{
    ImageServicesLock lock(mApp);
    // Counted as unsigned so that passing the largest int wraps instead of overflowing; the values
    // therefore tell a change, not an order.
    mChangeCount = static_cast<int>(static_cast<uint32_t>(mChangeCount) + 1u);
    mScanNeeded = true;
    FreeArray(mNativeAlphaData);
    FreeArray(mRLAlphaData);
    FreeArray(mRLAdditiveData);
    FreeArray(mAlphaScaledData);
}

// Frees just the two forms that depend on the display's pixel layout. GetBits decodes with the
// services' current masks, so this has to run while they still describe the stored native form.
void MemoryImage::DropNativeCaches()
{
    ImageServicesLock lock(mApp);
    if (mBits == nullptr && mColorIndices == nullptr)
    {
        GetBits();
    }
    FreeArray(mNativeAlphaData);
    FreeArray(mRLAdditiveData);
}

void MemoryImage::ClearBits()
{
    ImageServicesLock lock(mApp);
    // Also turns a palettised picture into plain pixels, which can then be cleared directly.
    uint32_t* const bits = GetBits();
    if (bits == nullptr)
    {
        return;
    }
    const size_t count = GetPixelCount();
    std::memset(bits, 0, count * sizeof(uint32_t));
    // Blits read the flags without a scan: they must not keep claiming an
    // opaque picture.
    if (!mForcedMode)
    {
        // An empty picture has no transparent pixel, so its flag stays false.
        mHasTrans = count != 0;
        mHasAlpha = false;
    }
    MarkBitsChanged();
}

void MemoryImage::SetBits(const uint32_t* bits, int width, int height)
{
    ImageServicesLock lock(mApp);
    const int newWidth = width > 0 ? width : 0;
    const int newHeight = height > 0 ? height : 0;
    const size_t count = size_t(newWidth) * size_t(newHeight);
    // Copied before anything is freed: the caller may hand in these very pixels.
    uint32_t* copy = new uint32_t[count + 1];
    if (bits != nullptr)
    {
        std::memcpy(copy, bits, count * sizeof(uint32_t));
    }
    else
    {
        std::memset(copy, 0, count * sizeof(uint32_t));
    }
    copy[count] = kSentinel;
    FreeColorTable();
    FreeBits();
    mWidth = newWidth;
    mHeight = newHeight;
    mBits = copy;
    // Marking comes before the scan, which returns early unless mScanNeeded is set. It also frees
    // the native form of the old picture, whose length may no longer fit.
    MarkBitsChanged();
    ScanAlpha();
}

// Allocates no pixels: with every old form dropped, the first GetBits finds nothing to convert and
// supplies zeros. Negative sizes become zero.
void MemoryImage::CreateBlank(int width, int height)
{
    ImageServicesLock lock(mApp);
    FreeBits();
    FreeColorTable();
    // Textures of the old picture must not be read back into the new one.
    if (mImageTextures != nullptr)
    {
        Drop3DData();
    }
    mWidth = width > 0 ? width : 0;
    mHeight = height > 0 ? height : 0;
    mHasTrans = true;
    mHasAlpha = true;
    MarkBitsChanged();
}

void MemoryImage::SetForcedAlphaFlags(bool hasTrans, bool hasAlpha)
{
    // From now on ScanAlpha and ClearBits leave the flags alone, whatever the pixels hold.
    mForcedMode = true;
    mHasTrans = hasTrans;
    mHasAlpha = hasAlpha;
}

void MemoryImage::SetVolatile(bool isVolatile)
{
    mIsVolatile = isVolatile;
}

bool MemoryImage::Palletize()
{
    ImageServicesLock lock(mApp);
    // Scanned while the pixels are still there; afterwards a scan would read the colour table,
    // including entries no pixel uses.
    ScanAlpha();
    if (mColorTable != nullptr)
    {
        return true;
    }
    // Reached only without a palette, so this cannot undo an earlier conversion.
    GetBits();
    if (mBits == nullptr)
    {
        return false;
    }
    uint8_t* indices = new uint8_t[GetPixelCount()];
    uint32_t* table = new uint32_t[256];
    if (!Quantize8Bit(mBits, mWidth, mHeight, indices, table))
    {
        delete[] indices;
        delete[] table;
        // Cleared so that ApplyLoadOptions does not try the same conversion again; the pixels stay
        // as they were.
        mPalletizeRequested = false;
        return false;
    }
    mColorIndices = indices;
    mColorTable = table;
    FreeBits();
    // This form had one word per pixel, while palette readers expect 256 words looked up by index.
    FreeArray(mNativeAlphaData);
    mPalletizeRequested = true;
    return true;
}

} // namespace Tern
