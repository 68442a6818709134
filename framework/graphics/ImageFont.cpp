/*
 * Measures and draws text from glyph images arranged in layers. The font data is shared and
 * reference counted, while point size, scale and tags belong to each font and decide which layers
 * are active and how large they are. Changing one of those settings only marks the active list
 * stale; measuring a character rebuilds it first if needed. A rebuild picks the matching layers,
 * borrows or scales their images and recomputes the font's metrics. A character is as wide as its
 * widest active layer makes it.
 */
#include "framework/graphics/ImageFont.h"

#include <algorithm>
#include <cstdint>

#include "framework/app/StringUtils.h"
#include "framework/graphics/DescParser.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontLayer.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/IntClamp.h"
#include "framework/graphics/MemoryImage.h"

namespace Tern
{

namespace
{

// Past this a scaled glyph image is not made: a descriptor's sizes must not
// be able to ask for gigabytes.
const int64_t kMaxScaledPixels = int64_t(1) << 22;

// The comparison is exact, so callers must pass upperTag already in upper case.
bool HasUpperTag(const std::vector<std::string>& tags, const std::string& upperTag)
{
    return std::find(tags.begin(), tags.end(), upperTag) != tags.end();
}

bool SourceInside(const Rect& rect, const Image* image)
{
    // The sums are done in 64 bits so that a large offset plus a large size cannot wrap round and
    // seem to fit.
    return rect.mX >= 0 && rect.mY >= 0 && int64_t(rect.mX) + rect.mWidth <= image->mWidth &&
           int64_t(rect.mY) + rect.mHeight <= image->mHeight;
}

void WhitenColours(MemoryImage* image)
{
    uint32_t* const bits = image->GetBits();
    if (bits == nullptr)
    {
        return;
    }
    const size_t count = image->GetPixelCount();
    for (size_t i = 0; i < count; ++i)
    {
        // Only the low 24 bits are set and the top byte is kept: 0x80123456 becomes 0x80FFFFFF.
        bits[i] |= 0x00FFFFFFu;
    }
    image->MarkBitsChanged();
}

} // namespace

ImageFont::ImageFont(TernAppBase* app, const std::string& descriptorPath) : mFontData(new FontData())
{
    mFontData->AddRef();
    mFontData->LoadDescriptor(app, descriptorPath);
    Init();
}

ImageFont::ImageFont(Image* image, const std::string& widthsPath) : mFontData(new FontData())
{
    mFontData->AddRef();
    mFontData->LoadFromImage(image, widthsPath);
    Init();
}

void ImageFont::Init()
{
    // The default size comes from the font data, so loading has to happen before this.
    mPointSize = mFontData->mDefaultPointSize;
    mScale = 1.0;
    mForceScaledImagesWhite = false;
    BuildActiveLayers();
    mActiveListValid = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize), mTagVector(other.mTagVector),
      mActiveListValid(other.mActiveListValid), mScale(other.mScale),
      mForceScaledImagesWhite(other.mForceScaledImagesWhite)
{
    // Copies share one FontData; this reference is matched by the Release in the destructor.
    mFontData->AddRef();
    // A stale list is not worth copying: the new font starts without layers and, as the flag was
    // copied too, builds its own on first use.
    if (mActiveListValid)
    {
        for (const ActiveFontLayer& active : other.mActiveLayerList)
        {
            mActiveLayerList.push_back(active);
        }
    }
}

ImageFont::~ImageFont()
{
    // The active layers point into the font data, so they go before the reference that keeps it
    // alive.
    mActiveLayerList.clear();
    mFontData->Release();
}

Font* ImageFont::Duplicate() const
{
    return new ImageFont(*this);
}

void ImageFont::SetPointSize(int pointSize)
{
    mPointSize = pointSize;
    // The rebuild waits until the layers are needed, so several changes in a row cost one rebuild.
    mActiveListValid = false;
}

int ImageFont::GetPointSize()
{
    return mPointSize;
}

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    mActiveListValid = false;
}

int ImageFont::GetDefaultPointSize()
{
    return mFontData->mDefaultPointSize;
}

bool ImageFont::AddTag(const std::string& tag)
{
    if (HasTag(tag))
    {
        return false;
    }
    // Tags are stored in upper case, which makes adding, removing and looking up ignore case.
    mTagVector.push_back(StringToUpper(tag));
    mActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    const auto found = std::find(mTagVector.begin(), mTagVector.end(), StringToUpper(tag));
    if (found == mTagVector.end())
    {
        return false;
    }
    mTagVector.erase(found);
    mActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag)
{
    return HasUpperTag(mTagVector, StringToUpper(tag));
}

std::string ImageFont::GetDefine(const std::string& name)
{
    const DataElement* const value = mFontData->FindDefine(name);
    // An unknown name gives an empty string.
    return value != nullptr ? DescParser::ElementToText(value) : std::string();
}

void ImageFont::EnsureActiveLayers()
{
    if (!mActiveListValid)
    {
        BuildActiveLayers();
        mActiveListValid = true;
    }
}

bool ImageFont::LayerApplies(const FontLayer& layer) const
{
    // Both bounds are inclusive, and kNoBound lifts the upper one.
    if (layer.mMinPointSize > mPointSize ||
        (layer.mMaxPointSize != FontLayer::kNoBound && mPointSize > layer.mMaxPointSize))
    {
        return false;
    }
    // The font must carry every required tag, and a single excluded one rules the layer out.
    for (const std::string& tag : layer.mRequiredTags)
    {
        if (!HasUpperTag(mTagVector, tag))
        {
            return false;
        }
    }
    for (const std::string& tag : mTagVector)
    {
        if (HasUpperTag(layer.mExcludedTags, tag))
        {
            return false;
        }
    }
    return true;
}

double ImageFont::LayerScale(const FontLayer& layer) const
{
    // At point size 18 and scale 2, a layer made for size 12 gets 36 / 12 = 3. A layer with size 0
    // has no size to compare with and follows mScale alone.
    return layer.mPointSize != 0 ? (mPointSize * mScale) / layer.mPointSize : mScale;
}

void ImageFont::BuildActiveLayers()
{
    if (!mFontData->mInitialized)
    {
        return;
    }
    mActiveLayerList.clear();
    mAscent = 0;
    mAscentPadding = 0;
    mHeight = 0;
    mLineSpacingOffset = 0;
    bool first = true;
    for (FontLayer& layer : mFontData->mFontLayerList)
    {
        if (!LayerApplies(layer))
        {
            continue;
        }
        mActiveLayerList.emplace_back();
        ActiveFontLayer& active = mActiveLayerList.back();
        // This pointer goes into the font data's own list, hence the reference loop variable; a
        // copy of the layer would leave it dangling.
        active.mBaseFontLayer = &layer;
        const bool scaled = mScale != 1.0 || (layer.mPointSize != 0 && layer.mPointSize != mPointSize);
        const double factor = scaled ? LayerScale(layer) : 1.0;
        if (scaled)
        {
            ScaleLayerImage(active, factor);
        }
        else
        {
            // At its natural size the layer's own image and rectangles are used directly, without
            // a new bitmap.
            active.mScaledImage = layer.mImage;
            for (int c = 0; c < 256; ++c)
            {
                active.mScaledCharImageRects[c] = layer.mCharData[c].mImageRect;
            }
        }
        AddLayerMetrics(layer, factor, first);
        first = false;
    }
}

// The glyphs side by side in one row, each stretched to its scaled size.
void ImageFont::ScaleLayerImage(ActiveFontLayer& active, double factor)
{
    const FontLayer& layer = *active.mBaseFontLayer;
    int64_t x = 0;
    int tallest = 0;
    for (int c = 0; c < 256; ++c)
    {
        const Rect& source = layer.mCharData[c].mImageRect;
        const int width = std::max(0, TruncateToInt(source.mWidth * factor));
        const int height = std::max(0, TruncateToInt(source.mHeight * factor));
        // The running position is 64-bit and capped only when stored. With a factor of 1.5, glyphs
        // 7 and 10 wide become 10 and 15, placed at x = 0 and x = 10.
        active.mScaledCharImageRects[c] = Rect(int(std::min<int64_t>(x, INT32_MAX)), 0, width, height);
        x += width;
        tallest = std::max(tallest, height);
    }
    // The rectangles are already filled in at this point, but no image is made. A strip of 65536
    // by 64 pixels is exactly at the limit and still allowed.
    if (x * tallest > kMaxScaledPixels)
    {
        return;
    }
    MemoryImage* const image = new MemoryImage(mFontData->mImageServices);
    image->CreateBlank(int(x), tallest);
    active.mScaledImage = image;
    active.mOwnsImage = true;
    if (layer.mImage != nullptr)
    {
        Graphics g(image);
        for (int c = 0; c < 256; ++c)
        {
            const Rect& source = layer.mCharData[c].mImageRect;
            const Rect& dest = active.mScaledCharImageRects[c];
            // Glyphs that scale to nothing or whose source leaves the layer image are skipped, and
            // their cells stay blank.
            if (dest.mWidth > 0 && dest.mHeight > 0 && SourceInside(source, layer.mImage))
            {
                g.DrawImageStretched(layer.mImage, dest, source);
            }
        }
    }
    // This follows the drawing so that colours produced by stretching are whitened too, and
    // precedes Palletize so that it sees the final colours.
    if (mForceScaledImagesWhite)
    {
        WhitenColours(image);
    }
    image->Palletize();
}

void ImageFont::AddLayerMetrics(const FontLayer& layer, double factor, bool first)
{
    const int ascent = TruncateToInt(layer.mAscent * factor);
    const int height = TruncateToInt(layer.mHeight * factor);
    const int padding = TruncateToInt(layer.mAscentPadding * factor);
    const int lineSpacing = TruncateToInt(layer.mLineSpacingOffset * factor);
    mAscent = std::max(mAscent, ascent);
    mHeight = std::max(mHeight, height);
    // The first layer sets padding and line spacing outright. Otherwise the starting zero would
    // win: paddings 3 and 5 would give 0 instead of 3, and a lone line spacing of -2 would become
    // 0.
    mAscentPadding = first ? padding : std::min(mAscentPadding, padding);
    mLineSpacingOffset = first ? lineSpacing : std::max(mLineSpacingOffset, lineSpacing);
}

int ImageFont::StringWidth(const std::string& text)
{
    int64_t width = 0;
    // Zero means no previous character, so the first one gets no spacing or kerning.
    char previous = 0;
    for (char c : text)
    {
        width += CharWidthKerned(c, previous);
        previous = c;
    }
    return ClampToInt(width);
}

int ImageFont::CharWidth(char c)
{
    return CharWidthKerned(c, 0);
}

int ImageFont::CharWidthKerned(char c, char previous)
{
    EnsureActiveLayers();
    // The cast keeps characters above 127 from becoming negative indexes where char is signed.
    const uint8_t glyph = mFontData->mCharMap[uint8_t(c)];
    const uint8_t before = previous != 0 ? mFontData->mCharMap[uint8_t(previous)] : 0;
    int widest = INT32_MIN;
    for (const ActiveFontLayer& active : mActiveLayerList)
    {
        const FontLayer& layer = *active.mBaseFontLayer;
        const double k = LayerScale(layer);
        // Advance and extra are truncated separately. With k = 1.5, width 5 and spacing 1 without
        // kerning, they give 7 + 1 = 8, not the 9 of a single truncation.
        const int advance = TruncateToInt(k * layer.mCharData[glyph].mWidth);
        const int extra =
            before != 0
                ? TruncateToInt(k * (double(layer.mSpacing) + layer.mCharData[before].mKerningOffsets[glyph]))
                : 0;
        widest = std::max(widest, ClampToInt(int64_t(advance) + extra));
    }
    // Starting from INT32_MIN lets a negative width survive the maximum, so an empty list needs
    // its own answer of 0.
    return mActiveLayerList.empty() ? 0 : widest;
}

void ImageFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                           const Rect& clip)
{
    RenderString(g, x, y, text, color, clip, nullptr, nullptr);
}

} // namespace Tern
