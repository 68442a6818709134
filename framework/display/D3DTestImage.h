#pragma once
// A plain 32-bit picture for the 3D start-up test: the scenes it draws and
// the render target it reads back. Pixels are 0xAARRGGBB, rows without gaps.

#include <cstdint>
#include <memory>

#include "platform/d3d/D3D.h"

namespace Tern
{

class D3DTestImage
{
public:
    std::unique_ptr<uint32_t[]> mBits;
    int32_t mWidth;
    int32_t mHeight;

    D3DTestImage();
    D3DTestImage(int32_t width, int32_t height);
    virtual ~D3DTestImage();

    // Stays empty unless both sides are above 0. The pixels are not cleared.
    void Create(int32_t width, int32_t height);
    void FreeImage();

    // No clipping: callers stay inside the image.
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color);
    // Even columns black, odd columns white.
    void MakeVerticalStripes();

    // Uploads the w x h piece at (x, y) into the texture's top-left corner;
    // when the piece runs past the image the texture is cleared first.
    // Throws D3DTester::TestException when a call fails.
    void CopyToTexture8888(IDirectDrawSurface7* texture, int32_t x, int32_t y, int32_t w, int32_t h);
    void CopyToTexture4444(IDirectDrawSurface7* texture, int32_t x, int32_t y, int32_t w, int32_t h);
    // Uploads the piece and draws it as one quad with its top-left at (x, y).
    void DrawPiece(IDirect3DDevice7* device, IDirectDrawSurface7* texture, float x, float y, int32_t srcX,
                   int32_t srcY, int32_t w, int32_t h, uint32_t color);
    // The whole image in 64 x 64 pieces.
    void Draw(IDirect3DDevice7* device, IDirectDrawSurface7* texture, int32_t x, int32_t y, uint32_t color);

    // badCount = pixels of the top-left w x h farther than the tolerance from
    // expected; true when all of them equal the top-left pixel.
    bool CheckUniformColor(uint32_t expected, int32_t& badCount, int32_t w, int32_t h) const;
    // Pixels of the area off their stripe: black in the area's even columns,
    // white in its odd ones.
    int32_t CountStripeErrors(int32_t w, int32_t h, int32_t x, int32_t y) const;

private:
    D3DTestImage(const D3DTestImage&) = delete;
    D3DTestImage& operator=(const D3DTestImage&) = delete;
};

// Squared distance of the red, green and blue bytes; alpha is ignored.
int32_t ColorDistanceSq(uint32_t a, uint32_t b);

} // namespace Tern
