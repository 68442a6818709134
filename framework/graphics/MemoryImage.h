#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/graphics/Image.h"

namespace Tern
{

class ImageServices;
class ImageTextures;
class NativeDisplay;

// An image whose picture lives in memory, as 32-bit 0xAARRGGBB pixels (rows
// from the top, no padding, then one sentinel word) or as a 256-entry colour
// table with one index byte per pixel. Derived forms for the blitters
// (premultiplied native pixels, alpha-scaled pixels, two run-length tables)
// are built on demand and dropped by every change. Every image registers with the
// services it was made with, so the application can drop or rebuild all
// image data at once.
class MemoryImage : public Image
{
public:
    static constexpr uint32_t kSentinel = 0x4BEEFADE;

    uint32_t* mBits;               // width * height + 1 words, or null
    int mChangeCount;              // raised by every MarkBitsChanged
    ImageTextures* mImageTextures; // owned by the display services
    uint32_t mTextureFlags;        // kept for the display services
    uint32_t* mColorTable;         // 256 words, or null
    uint8_t* mColorIndices;        // width * height bytes, or null
    bool mForcedMode;              // the alpha flags were set by hand
    bool mHasTrans;                // some pixel has alpha 0
    bool mHasAlpha;                // some pixel has alpha 1..254
    bool mIsVolatile;
    bool mDiscardRequested;
    bool mPalletizeRequested;
    uint32_t* mNativeAlphaData; // width * height words (256 in palette form)
    uint8_t* mRLAlphaData;      // width * height bytes
    uint8_t* mRLAdditiveData;   // width * height bytes
    uint32_t* mAlphaScaledData; // width * height words: colour x alpha / 256
    bool mScanNeeded;           // the picture changed since the last scan
    ImageServices* mApp;        // not owned; may be null

    explicit MemoryImage(ImageServices* app);
    MemoryImage(const MemoryImage& other);
    ~MemoryImage() override;

    ImageServices* GetServices() const { return mApp; }
    size_t GetPixelCount() const;

    // Drawing into the pixels.
    void FillRect(const Rect& rect, const Color& color, DrawMode mode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                  DrawMode mode) override;
    void Blit(Image* source, int x, int y, const Rect& srcRect, const Color& color, DrawMode mode) override;
    void BlitF(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
               DrawMode mode) override;
    void BlitRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                     const Color& color, DrawMode mode, double angle, float centerX, float centerY) override;
    void BlitStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                       const Color& color, DrawMode mode, bool fastStretch) override;
    void BlitWithMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                        const Color& color, DrawMode mode, const Rect& srcRect, bool blend) override;
    void BlitTriangles(Image* texture, const TexturedVertex* vertices, int triangleCount, const Rect& clip,
                       const Color& color, DrawMode mode, float offsetX, float offsetY, bool blend) override;

    virtual uint32_t* GetNativeAlpha(const NativeDisplay* display);
    virtual uint8_t* GetRLAlpha();
    virtual uint8_t* GetRLAdditive(const NativeDisplay* display);
    // Each pixel's colour channels times its alpha / 256, alpha 0: what a
    // white additive blit adds; then, for each row, the first column of its
    // non-zero terms and the column after its last (0, 0 for none). Null for
    // a palettised picture.
    const uint32_t* GetAlphaScaled();
    // Whether every pixel is opaque, by a scan rather than by forced flags.
    bool IsScannedOpaque();
    virtual bool DiscardBits();
    virtual void DropSoftwareCaches();
    virtual void Drop3DData();
    virtual void DropAllCaches();
    virtual bool ApplyLoadOptions();
    virtual void MarkBitsChanged();
    virtual void ScanAlpha();
    virtual void DropNativeCaches();
    virtual void ClearBits();
    virtual void SetBits(const uint32_t* bits, int width, int height);
    virtual void CreateBlank(int width, int height);
    virtual uint32_t* GetBits();
    virtual void SetForcedAlphaFlags(bool hasTrans, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    virtual bool Palletize();

    // Pieces of the drawing, shared with the surface images.
    void DrawLineNormal(double startX, double startY, double endX, double endY, const Color& color);
    void DrawLineAdditive(double startX, double startY, double endX, double endY, const Color& color);
    void BlitNormal(Image* source, int x, int y, const Rect& srcRect, const Color& color);
    void BlitAdditive(Image* source, int x, int y, const Rect& srcRect, const Color& color);
    // Cuts a stretched draw to the clip and to this image: the visible
    // destination rectangle and the source area it shows, in source pixels.
    bool StretchClip(const Rect& destRect, const Rect& srcRect, const Rect& clip, Rect& visible, double& srcX,
                     double& srcY, double& srcWidth, double& srcHeight) const;
    void BlitStretchedFast(MemoryImage* source, const Rect& visible, double srcX, double srcY,
                           double srcWidth, double srcHeight, const Color& color, DrawMode mode);
    void BlitStretchedSmooth(MemoryImage* source, const Rect& visible, double srcX, double srcY,
                             double srcWidth, double srcHeight, const Color& color, DrawMode mode);
    // The box covered by a rotated source rectangle, cut to the clip and to
    // this image; false when nothing is left.
    bool RotatedBounds(float x, float y, const Rect& srcRect, const Rect& clip, double angle, float centerX,
                       float centerY, double& left, double& top, double& width, double& height) const;
    // The format code the rasteriser writes this image's pixels in.
    int GetRasterPixelFormat() const;

    // The clip must lie inside the destination pixels.
    static void BlitMatrixHelper(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                                 const Color& color, DrawMode mode, const Rect& srcRect, void* destBits,
                                 int destPitch, int pixelFormat, bool blend);
    static void BlitTrianglesHelper(Image* texture, const TexturedVertex* vertices, int triangleCount,
                                    const Rect& clip, const Color& color, DrawMode mode, void* destBits,
                                    int destPitch, int pixelFormat, float offsetX, float offsetY, bool blend);

protected:
    void InitFields();
    const uint8_t* GetSaturationTable() const;
    Rect GetBounds() const { return Rect(0, 0, mWidth, mHeight); }
    void FreeColorTable();
    void FreeBits();
};

} // namespace Tern
