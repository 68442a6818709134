/*
 * Holds a memory image on the 3D device as a grid of texture pieces and maps image positions to a
 * piece and its texture coordinates. Refresh compares the recorded size, flags and change count
 * with the image and calls CreateTextures when something differs or an earlier attempt failed.
 * CreateTextures picks a format, lays the grid out again if needed and uploads every piece.
 * GetTexture only looks pieces up, so it needs a finished layout. All instances share
 * gTextureFormats, and a refused palette removes that format for all of them.
 */
#include "framework/display/ImageTextures.h"

#include "framework/display/D3DInterface.h"
#include "framework/display/TextureSize.h"
#include "framework/display/TextureUpload.h"
#include "framework/graphics/MemoryImage.h"

namespace Tern
{

namespace
{

bool Offers(uint32_t format)
{
    return (gTextureFormats & format) != 0;
}

// A palette of the image's colours with alpha in peFlags; null when the
// device refuses it, which ends palettised textures for the run.
IDirectDrawPalette* CreateImagePalette(const MemoryImage* image, IDirectDraw7* directDraw)
{
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i)
    {
        // All 256 entries are read, so the colour table must have that many. A colour of
        // 0x80FF4020 gives red FF, green 40, blue 20 and alpha 80.
        const uint32_t c = image->mColorTable[i];
        entries[i].peRed = BYTE(c >> 16);
        entries[i].peGreen = BYTE(c >> 8);
        entries[i].peBlue = BYTE(c);
        entries[i].peFlags = BYTE(c >> 24);
    }
    IDirectDrawPalette* palette = nullptr;
    if (FAILED(directDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries, &palette,
                                         nullptr)) ||
        palette == nullptr)
    {
        gTextureFormats &= ~uint32_t(TextureFormat_Palette8);
        return nullptr;
    }
    return palette;
}

// The format the image's pieces take; palette receives a new palette when
// it is Palette8.
uint32_t ChooseFormat(const MemoryImage* image, IDirectDraw7* directDraw, IDirectDrawPalette*& palette)
{
    palette = nullptr;
    // Later choices override earlier ones: opaque images may take R5G6B5, and a palette wins over
    // that. The 16-bit alpha format is considered only if neither was taken.
    uint32_t format = TextureFormat_A8R8G8B8;
    if (!image->mHasAlpha && !image->mHasTrans && Offers(TextureFormat_R5G6B5) &&
        (image->mTextureFlags & TextureFlag_Keep8888) == 0)
    {
        format = TextureFormat_R5G6B5;
    }
    if (image->mColorIndices != nullptr && image->mColorTable != nullptr && Offers(TextureFormat_Palette8))
    {
        palette = CreateImagePalette(image, directDraw);
        if (palette != nullptr)
        {
            format = TextureFormat_Palette8;
        }
    }
    if (format == TextureFormat_A8R8G8B8)
    {
        const bool prefer4444 = (image->mTextureFlags & TextureFlag_Prefer4444) != 0;
        // A4R4G4B4 is used on request when it is offered, and also as the last resort when
        // A8R8G8B8 is not.
        if ((prefer4444 && Offers(TextureFormat_A4R4G4B4)) || !Offers(TextureFormat_A8R8G8B8))
        {
            format = TextureFormat_A4R4G4B4;
        }
    }
    return format;
}

} // namespace

ImageTextures::ImageTextures()
    : mPalette(nullptr), mWidth(0), mHeight(0), mColumns(0), mRows(0), mPieceWidth(64), mPieceHeight(64),
      mChangeCount(0), mTextureMemory(0), mExtentU(0.0f), mExtentV(0.0f), mFormat(TextureFormat_None),
      mImageFlags(0), mComplete(false)
{
}

ImageTextures::~ImageTextures()
{
    ReleaseTextures();
}

void ImageTextures::CreateLayout(const MemoryImage* image)
{
    const int width = image->mWidth > 0 ? image->mWidth : 0;
    const int height = image->mHeight > 0 ? image->mHeight : 0;
    const unsigned flags = image->mTextureFlags;
    mPieceWidth = width;
    mPieceHeight = height;
    // ChooseTextureSize changes both sizes in place. They are divisors below, so they must come
    // back above zero even for an empty image.
    ChooseTextureSize(mPieceWidth, mPieceHeight, false, flags);

    int rightWidth = mPieceWidth;
    int rightHeight = mPieceHeight;
    // The last column only has to hold the remainder: an image 300 wide with pieces of 256 leaves
    // 44, from which the width of the right-hand pieces is chosen.
    if (width % mPieceWidth > 0)
    {
        rightWidth = width % mPieceWidth;
        ChooseTextureSize(rightWidth, rightHeight, true, flags);
    }
    int bottomWidth = mPieceWidth;
    int bottomHeight = mPieceHeight;
    if (height % mPieceHeight > 0)
    {
        bottomHeight = height % mPieceHeight;
        ChooseTextureSize(bottomWidth, bottomHeight, true, flags);
    }
    int cornerWidth = rightWidth;
    int cornerHeight = bottomHeight;
    ChooseTextureSize(cornerWidth, cornerHeight, true, flags);

    // Rounds up, so a partial piece counts: (300 + 255) / 256 = 2 columns.
    mColumns = (width + mPieceWidth - 1) / mPieceWidth;
    mRows = (height + mPieceHeight - 1) / mPieceHeight;
    mPieces.assign(size_t(mRows) * size_t(mColumns), TexturePiece());
    for (TexturePiece& piece : mPieces)
    {
        piece.mWidth = mPieceWidth;
        piece.mHeight = mPieceHeight;
    }
    // An image without width or height has no pieces, and the edge code below would index outside
    // the vector.
    if (mPieces.empty())
    {
        mExtentU = float(width) / float(mPieceWidth);
        mExtentV = float(height) / float(mPieceHeight);
        return;
    }
    for (int row = 0; row < mRows; ++row)
    {
        TexturePiece& piece = mPieces[size_t(row) * size_t(mColumns) + size_t(mColumns - 1)];
        piece.mWidth = rightWidth;
        piece.mHeight = rightHeight;
    }
    for (int column = 0; column < mColumns; ++column)
    {
        TexturePiece& piece = mPieces[size_t(mRows - 1) * size_t(mColumns) + size_t(column)];
        piece.mWidth = bottomWidth;
        piece.mHeight = bottomHeight;
    }
    // The corner belongs to both the last column and the last row, so its own size is written
    // after both loops. In a grid of one piece this is the size that stays.
    mPieces.back().mWidth = cornerWidth;
    mPieces.back().mHeight = cornerHeight;
    // The extent is measured in whole pieces, not in the smaller edge pieces: 300 / 256 is about
    // 1.17.
    mExtentU = float(width) / float(mPieceWidth);
    mExtentV = float(height) / float(mPieceHeight);
}

void ImageTextures::CreateTextures(MemoryImage* image, IDirect3DDevice7* device, IDirectDraw7* directDraw)
{
    image->DropSoftwareCaches();
    image->ScanAlpha();
    IDirectDrawPalette* palette = nullptr;
    const uint32_t format = ChooseFormat(image, directDraw, palette);

    // Existing textures are reused if only the pixels changed. After a failed creation mFormat is
    // TextureFormat_None, which never equals the chosen format and so forces a rebuild.
    const bool rebuild = image->mWidth != mWidth || image->mHeight != mHeight || format != mFormat ||
                         image->mTextureFlags != mImageFlags || mPieces.empty();
    if (rebuild)
    {
        ReleaseTextures();
        mFormat = format;
        mImageFlags = image->mTextureFlags;
        CreateLayout(image);
    }
    // On a rebuild ReleaseTextures has already cleared mPalette, so this drops the palette of an
    // earlier upload whose textures are being kept.
    if (mPalette != nullptr)
    {
        mPalette->Release();
    }
    mPalette = palette;
    if (!rebuild && mPalette != nullptr)
    {
        for (TexturePiece& piece : mPieces)
        {
            if (piece.mTexture != nullptr)
            {
                piece.mTexture->SetPalette(mPalette);
            }
        }
    }

    // Stays false through the early return below, so a half-filled grid never counts as holding
    // the picture.
    mComplete = false;
    const int bytesPerTexel = TextureBytesPerTexel(format);
    // A palette takes 256 entries of 4 bytes.
    mTextureMemory = mPalette != nullptr ? 1024 : 0;
    bool uploaded = true;
    size_t index = 0;
    // Runs row by row, the same order in which GetTexture computes its index. Steps use the full
    // piece size, as only the last column and row can differ.
    for (int y = 0; y < image->mHeight; y += mPieceHeight)
    {
        for (int x = 0; x < image->mWidth && index < mPieces.size(); x += mPieceWidth, ++index)
        {
            TexturePiece& piece = mPieces[index];
            if (rebuild || piece.mTexture == nullptr)
            {
                piece.mTexture = CreateTexture(device, directDraw, piece.mWidth, piece.mHeight, format);
                if (piece.mTexture == nullptr)
                {
                    // Not drawn until a later draw tries again.
                    mFormat = TextureFormat_None;
                    return;
                }
                if (mPalette != nullptr)
                {
                    piece.mTexture->SetPalette(mPalette);
                }
            }
            mTextureMemory += piece.mWidth * piece.mHeight * bytesPerTexel;
            // The upload stands before the && so that one failed piece does not keep the others
            // from being uploaded.
            uploaded =
                UploadImageRect(piece.mTexture, image, x, y, mPieceWidth, mPieceHeight, format) && uploaded;
        }
    }
    mWidth = image->mWidth;
    mHeight = image->mHeight;
    mChangeCount = image->mChangeCount;
    mFormat = format;
    mComplete = uploaded;
}

void ImageTextures::Refresh(MemoryImage* image, IDirect3DDevice7* device, IDirectDraw7* directDraw)
{
    // An upload that failed is tried again too.
    if (mFormat == TextureFormat_None || !mComplete || image->mWidth != mWidth || image->mHeight != mHeight ||
        image->mChangeCount != mChangeCount || image->mTextureFlags != mImageFlags)
    {
        CreateTextures(image, device, directDraw);
    }
}

// Can be called repeatedly. The emptied grid and the cleared mComplete make the next Refresh build
// everything again.
void ImageTextures::ReleaseTextures()
{
    for (TexturePiece& piece : mPieces)
    {
        if (piece.mTexture != nullptr)
        {
            piece.mTexture->Release();
            piece.mTexture = nullptr;
        }
    }
    mPieces.clear();
    mTextureMemory = 0;
    mComplete = false;
    if (mPalette != nullptr)
    {
        mPalette->Release();
        mPalette = nullptr;
    }
}

// Also false for an empty image, which has no pieces.
bool ImageTextures::HoldsPicture(const MemoryImage* image) const
{
    return mFormat != TextureFormat_None && mComplete && !mPieces.empty() && image->mWidth == mWidth &&
           image->mHeight == mHeight && image->mChangeCount == mChangeCount;
}

// Width and height go in as the wanted size and come back cut to the piece, so a larger area takes
// several calls. With pieces of 256 and an edge piece 64 wide, x = 300 and width = 500 give localX
// = 44, width = 20, uLeft = 0.6875 and uRight = 1. The position is not checked and must lie inside
// the grid; the texture is returned without an added reference.
IDirectDrawSurface7* ImageTextures::GetTexture(int x, int y, int& width, int& height, float& uLeft,
                                               float& vTop, float& uRight, float& vBottom) const
{
    const TexturePiece& piece =
        mPieces[size_t(y / mPieceHeight) * size_t(mColumns) + size_t(x / mPieceWidth)];
    const int localX = x % mPieceWidth;
    const int localY = y % mPieceHeight;
    const int right = localX + width < piece.mWidth ? localX + width : piece.mWidth;
    const int bottom = localY + height < piece.mHeight ? localY + height : piece.mHeight;
    width = right - localX;
    height = bottom - localY;
    uLeft = float(localX) / float(piece.mWidth);
    vTop = float(localY) / float(piece.mHeight);
    uRight = float(right) / float(piece.mWidth);
    vBottom = float(bottom) / float(piece.mHeight);
    return piece.mTexture;
}

} // namespace Tern
