/*
 * Draws a string in two passes. RenderString walks the characters and the active layers, works out
 * where each glyph lands, its colour and its bucket, and queues a command taken from the shared
 * pool; DrawBuckets then plays the buckets from the lowest order to the highest. All layers of one
 * character start at the same pen position, and the pen then moves by the largest advance among
 * them. The bucket lists are global and hold the previous string's pointers until cleared, so
 * clearing, queueing and drawing all happen under one hold of gRenderLock.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/base/CritSect.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontLayer.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/IntClamp.h"

namespace Tern
{

namespace
{

const int kPoolSize = 4096;
const int kBucketCount = 256;
// Shifts signed draw orders into array indices: order -128 lands in bucket 0, order 0 in bucket
// 128 and order 127 in bucket 255.
const int kBucketBias = 128;

struct RenderCommand
{
    Image* image;
    int x;
    int y;
    Rect source;
    int drawMode; // FontLayer::kGraphicsDrawMode keeps the Graphics' mode
    Color color;
    RenderCommand* next;
};

// One pool for every image font: rendering allocates nothing after the
// first string, and the lock keeps two threads' strings apart. Made on first
// use, so a program's start does not fill it.
RenderCommand* Pool()
{
    static std::vector<RenderCommand> pool(kPoolSize);
    return pool.data();
}
RenderCommand* gBucketHeads[kBucketCount];
RenderCommand* gBucketTails[kBucketCount];
CritSect gRenderLock;

// Where one glyph of one layer lands and how far it moves the pen.
struct GlyphPlacement
{
    // Kept in 64 bits so that a far pen position plus large offsets does not overflow;
    // RenderString clamps to int when it fills the command.
    int64_t x;
    int64_t y;
    int64_t advance;
};

// A next of 0, at the end of the text or for a character mapped to 0, leaves out both kerning and
// spacing.
GlyphPlacement PlaceGlyph(const FontLayer& layer, const CharData& glyph, uint8_t next, double k, int64_t penX,
                          int y)
{
    const int kerning = next != 0 ? glyph.mKerningOffsets[next] : 0;
    GlyphPlacement place;
    if (k != 1.0)
    {
        place.x = TruncateToInt(k * (double(glyph.mOffsetX) + layer.mOffsetX)) + penX;
        place.y =
            y -
            int64_t(TruncateToInt(k * (double(layer.mAscent) - (double(glyph.mOffsetY) + layer.mOffsetY))));
        // Spacing and width are truncated separately, so the sum can be smaller than scaling them
        // together: with k 0.5, width 9, kerning -1 and spacing 2, the extra is 0 and the advance
        // 4, not 5.
        const int extra = next != 0 ? TruncateToInt(k * (double(kerning) + layer.mSpacing)) : 0;
        place.advance = int64_t(TruncateToInt(k * glyph.mWidth)) + extra;
        return place;
    }
    place.x = penX + layer.mOffsetX + glyph.mOffsetX;
    place.y = int64_t(y) - layer.mAscent + glyph.mOffsetY + layer.mOffsetY;
    place.advance = int64_t(glyph.mWidth) + (next != 0 ? int64_t(layer.mSpacing) + kerning : 0);
    return place;
}

// A multiplier of 255 keeps the channel as it is. With mult 128, channel 200 and add 200, the
// product gives 100 and the sum 300 is held at 255.
int LayerChannel(int mult, int channel, int add)
{
    const int64_t value = int64_t(mult) * channel / 255 + add;
    return value >= 255 ? 255 : ClampToInt(value);
}

Color LayerColor(const FontLayer& layer, const Color& color)
{
    const Color& m = layer.mColorMult;
    const Color& a = layer.mColorAdd;
    return Color(LayerChannel(m.mRed, color.mRed, a.mRed), LayerChannel(m.mGreen, color.mGreen, a.mGreen),
                 LayerChannel(m.mBlue, color.mBlue, a.mBlue), LayerChannel(m.mAlpha, color.mAlpha, a.mAlpha));
}

// Sums outside the range share the end buckets instead of indexing past the arrays: base order 100
// plus glyph order 50 gives 278, held at 255.
int BucketOf(const FontLayer& layer, const CharData& glyph)
{
    const int64_t bucket = int64_t(layer.mBaseOrder) + glyph.mOrder + kBucketBias;
    return int(std::clamp<int64_t>(bucket, 0, kBucketCount - 1));
}

// Appends at the tail, so commands of equal order are drawn in the order they were queued: by
// character, then by layer.
void Enqueue(RenderCommand* command, int bucket)
{
    command->next = nullptr;
    if (gBucketTails[bucket] != nullptr)
    {
        gBucketTails[bucket]->next = command;
    }
    else
    {
        gBucketHeads[bucket] = command;
    }
    gBucketTails[bucket] = command;
}

void DrawBuckets(Graphics* g)
{
    for (RenderCommand* head : gBucketHeads)
    {
        for (RenderCommand* command = head; command != nullptr; command = command->next)
        {
            // Read and put back around each command, so one layer's own mode does not leak into a
            // following command that keeps the Graphics' mode.
            const DrawMode mode = g->GetDrawMode();
            if (command->drawMode != FontLayer::kGraphicsDrawMode)
            {
                g->SetDrawMode(DrawMode(command->drawMode));
            }
            g->SetColor(command->color);
            if (command->image != nullptr)
            {
                g->DrawImagePart(command->image, command->x, command->y, command->source);
            }
            g->SetDrawMode(mode);
        }
    }
}

} // namespace

void ImageFont::RenderString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                             const Rect&, std::list<Rect>* glyphRects, int* width)
{
    CritSectLock lock(gRenderLock);
    std::fill(std::begin(gBucketHeads), std::end(gBucketHeads), nullptr);
    std::fill(std::begin(gBucketTails), std::end(gBucketTails), nullptr);
    if (glyphRects != nullptr)
    {
        glyphRects->clear();
    }
    if (!mFontData->mInitialized)
    {
        if (width != nullptr)
        {
            *width = 0;
        }
        return;
    }
    EnsureActiveLayers();
    const bool colorize = g->GetColorizeImages();
    g->SetColorizeImages(true);
    int64_t penX = x;
    RenderCommand* const pool = Pool();
    int used = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The cast matters: where char is signed, bytes above 127 would give a negative index.
        const uint8_t c = mFontData->mCharMap[uint8_t(text[i])];
        const uint8_t next = i + 1 < text.size() ? mFontData->mCharMap[uint8_t(text[i + 1])] : 0;
        int64_t nextPenX = penX;
        for (const ActiveFontLayer& active : mActiveLayerList)
        {
            // With the pool used up, further glyphs are neither drawn nor measured, and the pen
            // stays put. Two active layers reach this after 2048 characters.
            if (used == kPoolSize)
            {
                break;
            }
            const FontLayer& layer = *active.mBaseFontLayer;
            const CharData& glyph = layer.mCharData[c];
            // A font at size 24 with scale 1 draws a layer made for size 12 at factor 2; a layer
            // without a point size follows the scale alone.
            const double k =
                layer.mPointSize != 0 ? mScale * (double(mPointSize) / layer.mPointSize) : mScale;
            const GlyphPlacement place = PlaceGlyph(layer, glyph, next, k, penX, y);
            const Rect& source = active.mScaledCharImageRects[c];
            RenderCommand* const command = &pool[used++];
            *command = {active.mScaledImage,
                        ClampToInt(place.x),
                        ClampToInt(place.y),
                        source,
                        layer.mDrawMode,
                        LayerColor(layer, color),
                        nullptr};
            Enqueue(command, BucketOf(layer, glyph));
            if (glyphRects != nullptr)
            {
                glyphRects->push_back(Rect(command->x, command->y, source.mWidth, source.mHeight));
            }
            // Starting from penX, the maximum never moves the pen backwards, even when kerning
            // makes an advance negative.
            nextPenX = std::max(nextPenX, penX + place.advance);
        }
        penX = nextPenX;
    }
    if (width != nullptr)
    {
        *width = ClampToInt(penX - x);
    }
    const Color previous = g->GetColor();
    DrawBuckets(g);
    g->SetColor(previous);
    g->SetColorizeImages(colorize);
}

} // namespace Tern
