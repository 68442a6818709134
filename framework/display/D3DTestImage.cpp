/*
 * Builds test pictures in memory, draws them through a texture and measures how far pixels are
 * from what was expected. Drawing cuts the picture into 64 x 64 pieces; each is uploaded into the
 * one texture passed in, as 8888 or 4444 texels by gTest8888Textures, and drawn as a quad before
 * the next piece overwrites it. The checking methods compare colours by squared distance, so the
 * rounding of a shallow target is forgiven. Failing device calls leave as exceptions, while the
 * pixel loops rely on callers staying inside an allocated image.
 */
#include "framework/display/D3DTestImage.h"

#include <algorithm>
#include <cstring>

#include "framework/display/D3DTester.h"

namespace Tern
{

namespace
{

const int32_t kPieceSize = 64;
// Belongs to kPieceSize: a full piece of 64 texels ends at texture coordinate 64 / 64 = 1.0.
// Changing one without the other would sample the wrong part of the texture.
const float kTexelStep = 1.0f / 64.0f;
const float kPixelCentre = 0.5f;
// Compared with the sum of three squares. All channels off by 16 give 3 * 256 = 768 and still
// pass; a single channel may be off by 27 (729) but not by 28 (784).
const int32_t kColorTolerance = 768;

uint32_t To8888(uint32_t pixel)
{
    return pixel;
}

// Keeps the upper four bits of each channel and drops the rest without rounding: 0x80FF4020
// becomes 0x8F42.
uint16_t To4444(uint32_t pixel)
{
    return uint16_t(((pixel >> 16) & 0xF000) | ((pixel >> 12) & 0x0F00) | ((pixel >> 8) & 0x00F0) |
                    ((pixel >> 4) & 0x000F));
}

// Locks the texture, copies the piece in the texel type Convert returns and
// unlocks it.
template <typename Texel, Texel (*Convert)(uint32_t)>
void CopyPiece(const D3DTestImage& image, IDirectDrawSurface7* texture, int32_t x, int32_t y, int32_t w,
               int32_t h)
{
    DDSURFACEDESC2 desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = DDSURFACEDESC2_DESIGN_SIZE;
    D3DTester::ThrowDXError(texture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr),
                            "Lock Texture");

    // Only the part inside the image is copied: for a 100-pixel-wide image, the piece at x = 64
    // has 36 columns instead of 64.
    const int32_t columns = std::min(w, image.mWidth - x);
    const int32_t rows = std::min(h, image.mHeight - y);
    uint8_t* const texels = static_cast<uint8_t*>(desc.lpSurface);
    // The texture still holds the piece drawn before. Without the clearing, its texels would show
    // beside a piece that does not fill the texture.
    if (columns < w || rows < h)
    {
        memset(texels, 0, size_t(desc.dwHeight) * size_t(desc.lPitch));
    }
    for (int32_t row = 0; row < rows; ++row)
    {
        const uint32_t* const from = image.mBits.get() + size_t(y + row) * size_t(image.mWidth) + size_t(x);
        // The pitch counts bytes and may exceed the width of a row, so each row start is found in
        // bytes first and only then viewed as texels.
        Texel* const to = reinterpret_cast<Texel*>(texels + size_t(row) * size_t(desc.lPitch));
        for (int32_t column = 0; column < columns; ++column)
        {
            to[column] = Convert(from[column]);
        }
    }

    D3DTester::ThrowDXError(texture->Unlock(nullptr), "Texture Unlock");
}

} // namespace

int32_t ColorDistanceSq(uint32_t a, uint32_t b)
{
    int32_t sum = 0;
    for (const int shift : {16, 8, 0})
    {
        const int32_t difference = int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF);
        sum += difference * difference;
    }
    return sum;
}

D3DTestImage::D3DTestImage() : mWidth(0), mHeight(0) {}

D3DTestImage::D3DTestImage(int32_t width, int32_t height) : mWidth(0), mHeight(0)
{
    Create(width, height);
}

D3DTestImage::~D3DTestImage() {}

void D3DTestImage::Create(int32_t width, int32_t height)
{
    // The old picture goes first, so a refused size leaves the image empty and not with its former
    // content.
    FreeImage();
    if (width > 0 && height > 0)
    {
        mBits.reset(new uint32_t[size_t(width) * size_t(height)]);
        mWidth = width;
        mHeight = height;
    }
}

void D3DTestImage::FreeImage()
{
    mBits.reset();
    mWidth = 0;
    mHeight = 0;
}

void D3DTestImage::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color)
{
    for (int32_t row = y; row < y + h; ++row)
    {
        uint32_t* const line = mBits.get() + size_t(row) * size_t(mWidth);
        std::fill(line + x, line + x + w, color);
    }
}

void D3DTestImage::MakeVerticalStripes()
{
    for (int32_t row = 0; row < mHeight; ++row)
    {
        uint32_t* const line = mBits.get() + size_t(row) * size_t(mWidth);
        for (int32_t column = 0; column < mWidth; ++column)
        {
            line[column] = (column & 1) != 0 ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
}

void D3DTestImage::CopyToTexture8888(IDirectDrawSurface7* texture, int32_t x, int32_t y, int32_t w, int32_t h)
{
    CopyPiece<uint32_t, To8888>(*this, texture, x, y, w, h);
}

void D3DTestImage::CopyToTexture4444(IDirectDrawSurface7* texture, int32_t x, int32_t y, int32_t w, int32_t h)
{
    CopyPiece<uint16_t, To4444>(*this, texture, x, y, w, h);
}

void D3DTestImage::DrawPiece(IDirect3DDevice7* device, IDirectDrawSurface7* texture, float x, float y,
                             int32_t srcX, int32_t srcY, int32_t w, int32_t h, uint32_t color)
{
    if (gTest8888Textures)
    {
        CopyToTexture8888(texture, srcX, srcY, w, h);
    }
    else
    {
        CopyToTexture4444(texture, srcX, srcY, w, h);
    }

    // Half a pixel back, so that the quad's edges fall between pixel centres and each texel lands
    // on one pixel.
    const float x0 = x - kPixelCentre;
    const float y0 = y - kPixelCentre;
    const float right = float(w) * kTexelStep;
    const float bottom = float(h) * kTexelStep;
    D3DTLVERTEX vertices[4] = {
        {x0, y0, 0.0f, 1.0f, color, 0, 0.0f, 0.0f},
        {x0, y0 + float(h), 0.0f, 1.0f, color, 0, 0.0f, bottom},
        {x0 + float(w), y0, 0.0f, 1.0f, color, 0, right, 0.0f},
        {x0 + float(w), y0 + float(h), 0.0f, 1.0f, color, 0, right, bottom},
    };
    D3DTester::ThrowDXError(device->SetTexture(0, texture), "SetTexture theTexture");
    D3DTester::ThrowDXError(
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, vertices, 4, D3DDP_WAIT),
        "DrawPrimitive");
    // Empties the stage again, so the device holds no reference to the texture and later
    // untextured draws are not affected by it.
    D3DTester::ThrowDXError(device->SetTexture(0, nullptr), "SetTexture NULL");
}

void D3DTestImage::Draw(IDirect3DDevice7* device, IDirectDrawSurface7* texture, int32_t x, int32_t y,
                        uint32_t color)
{
    for (int32_t row = 0; row < mHeight; row += kPieceSize)
    {
        for (int32_t column = 0; column < mWidth; column += kPieceSize)
        {
            // Pieces at the right and bottom edges are drawn at full size too: an image 100 wide
            // gives quads at 0 and 64, reaching to 128, with cleared texels past column 99.
            DrawPiece(device, texture, float(x + column), float(y + row), column, row, kPieceSize, kPieceSize,
                      color);
        }
    }
}

// Gives two independent answers: the return value asks for exact equality, alpha included, and
// badCount allows the tolerance. An area can be uniform and still be wrong in every pixel. The
// image must not be empty, since its first pixel is read before the loops.
bool D3DTestImage::CheckUniformColor(uint32_t expected, int32_t& badCount, int32_t w, int32_t h) const
{
    badCount = 0;
    bool uniform = true;
    const uint32_t first = mBits[0];
    for (int32_t row = 0; row < h; ++row)
    {
        const uint32_t* const line = mBits.get() + size_t(row) * size_t(mWidth);
        for (int32_t column = 0; column < w; ++column)
        {
            if (ColorDistanceSq(line[column], expected) > kColorTolerance)
            {
                ++badCount;
            }
            uniform = uniform && line[column] == first;
        }
    }
    return uniform;
}

int32_t D3DTestImage::CountStripeErrors(int32_t w, int32_t h, int32_t x, int32_t y) const
{
    int32_t errors = 0;
    for (int32_t row = y; row < y + h; ++row)
    {
        const uint32_t* const line = mBits.get() + size_t(row) * size_t(mWidth);
        for (int32_t j = 0; j < w; ++j)
        {
            // The stripe is chosen by the column within the area, so an area starting at x = 5
            // expects black in image column 5. The missing alpha does no harm, as the distance
            // ignores it.
            const uint32_t stripe = (j & 1) != 0 ? 0xFFFFFFu : 0x000000u;
            if (ColorDistanceSq(line[x + j], stripe) > kColorTolerance)
            {
                ++errors;
            }
        }
    }
    return errors;
}

} // namespace Tern
