/*
 * Fills a font either from a descriptor, run as commands through ParseFile, or from one image and
 * a widths file, and refuses to load again once mInitialized is set. Layers live in a list, with a
 * map from name to layer for look-ups, and images loaded by path are cached and owned. The object
 * is shared through AddRef and Release, and the last Release deletes it, so it must be created
 * with new.
 */
#include "framework/graphics/FontData.h"

#include <cctype>
#include <cstdlib>

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/app/TernAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/ListDataElement.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SingleDataElement.h"

namespace Tern
{

namespace
{

const int kSpace = 32;

// Reads the widths file's numbers and characters as formatted input does:
// blanks skipped, a number as long as its digits go.
class WidthsReader
{
public:
    explicit WidthsReader(const std::string& text) : mText(text), mPos(0) {}

    bool ReadInt(int& value)
    {
        SkipBlanks();
        const char* const start = mText.c_str() + mPos;
        char* end = nullptr;
        // Stops at the first byte that is not a digit, so "12a" gives 12 and leaves the a to
        // ReadChar.
        const long long read = std::strtoll(start, &end, 10);
        if (end == start)
        {
            return false;
        }
        mPos += size_t(end - start);
        // Out-of-range numbers are clamped: 3000000000 becomes 2147483647.
        value = read > INT32_MAX ? INT32_MAX : (read < INT32_MIN ? INT32_MIN : int(read));
        return true;
    }

    bool ReadChar(uint8_t& c)
    {
        // A space can never be read as the character, so its width has to come separately, at the
        // start of the text.
        SkipBlanks();
        if (mPos >= mText.size())
        {
            return false;
        }
        c = uint8_t(mText[mPos++]);
        return true;
    }

private:
    const std::string& mText;
    size_t mPos;

    void SkipBlanks()
    {
        while (mPos < mText.size() && std::isspace(static_cast<unsigned char>(mText[mPos])))
        {
            ++mPos;
        }
    }
};

} // namespace

FontData::FontData()
    : mInitialized(false), mRefCount(0), mApp(nullptr), mImageServices(nullptr), mDefaultPointSize(0)
{
    for (int i = 0; i < 256; ++i)
    {
        mCharMap[i] = uint8_t(i);
    }
}

FontData::~FontData()
{
    for (auto& entry : mImageMap)
    {
        // An image given to LoadFromImage is not entered in this map, so it is left alone.
        delete entry.second;
    }
}

void FontData::AddRef()
{
    // The count starts at 0, so a new holder must call this before any Release.
    ++mRefCount;
}

void FontData::Release()
{
    if (--mRefCount <= 0)
    {
        delete this;
    }
}

bool FontData::Error(const std::string& text)
{
    // Without an application the error is dropped, as for a font made by LoadFromImage, which does
    // not set mApp.
    if (mApp == nullptr)
    {
        return false;
    }
    std::string message = mFontErrorHeader + text;
    if (!mCurrentLine.empty())
    {
        message += " on Line " + FormatString("%d:\r\n\r\n", mCurrentLineNum) + mCurrentLine;
    }
    mApp->ShowFatalError(message);
    return false;
}

bool FontData::LoadDescriptor(TernAppBase* app, const std::string& path)
{
    if (mInitialized)
    {
        return false;
    }
    mApp = app;
    mImageServices = app;
    mCurrentLine.clear();
    mFontErrorHeader = "Font Descriptor Error in " + path + "\r\n";
    mSourceFile = path;
    mInitialized = ParseFile(path);
    return true;
}

bool FontData::LoadFromImage(Image* image, const std::string& widthsPath)
{
    if (mInitialized)
    {
        return false;
    }
    FontLayer* const layer = AddLayer("", nullptr);
    if (layer == nullptr)
    {
        return false;
    }
    MemoryImage* const memoryImage = dynamic_cast<MemoryImage*>(image);
    mImageServices = memoryImage != nullptr ? memoryImage->GetServices() : nullptr;
    // The image must be set before ReadWidthsFile, which takes the glyph height from it.
    layer->mImage = image;
    // A starting value: the widths file's second number replaces it, while the height stays that
    // of the image.
    layer->mAscent = image != nullptr ? image->mHeight : 0;
    layer->mHeight = layer->mAscent;
    if (!ReadWidthsFile(layer, widthsPath))
    {
        return false;
    }
    MapMissingLetterCases(layer);
    mSourceFile = widthsPath;
    mInitialized = true;
    return true;
}

bool FontData::ReadWidthsFile(FontLayer* layer, const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text))
    {
        return false;
    }
    WidthsReader reader(text);
    const int imageHeight = layer->mImage != nullptr ? layer->mImage->mHeight : 0;
    // A number that does not read ends the input, as a failed stream would.
    if (!reader.ReadInt(layer->mCharData[kSpace].mWidth) || !reader.ReadInt(layer->mAscent))
    {
        return true;
    }
    int64_t x = 0;
    uint8_t c = 0;
    int width = 0;
    while (reader.ReadChar(c) && reader.ReadInt(width))
    {
        // The text "5 12 A7 B6" gives a space 5 wide, ascent 12, A at x 0 and B at x 7. A repeated
        // character overwrites its glyph but still moves x on.
        CharData& glyph = layer->mCharData[c];
        glyph.mImageRect = Rect(int(x), 0, width, imageHeight);
        glyph.mWidth = width;
        x += width;
    }
    return true;
}

void FontData::MapMissingLetterCases(const FontLayer* layer)
{
    for (int upper = 'A'; upper <= 'Z'; ++upper)
    {
        const int lower = upper - 'A' + 'a';
        // Width 0 counts as no glyph: with a 7 wide and A at 0, A maps to a. Letters with both
        // cases or neither keep their entries.
        if (layer->mCharData[upper].mWidth == 0 && layer->mCharData[lower].mWidth != 0)
        {
            mCharMap[upper] = uint8_t(lower);
        }
        else if (layer->mCharData[lower].mWidth == 0 && layer->mCharData[upper].mWidth != 0)
        {
            mCharMap[lower] = uint8_t(upper);
        }
    }
}

bool FontData::FindLayer(const DataElement* element, FontLayer*& layer)
{
    if (element->mIsList)
    {
        return false;
    }
    // Names are looked up in upper case but AddLayer stores them as given, so it must get them
    // upper-cased.
    const std::string name = StringToUpper(static_cast<const SingleDataElement*>(element)->mString);
    const auto found = mFontLayerMap.find(name);
    if (found == mFontLayerMap.end())
    {
        return Error("Undefined Layer");
    }
    layer = found->second;
    return true;
}

// Appends the layer even under a taken name; the name keeps its first layer.
FontLayer* FontData::AddLayer(const std::string& name, const FontLayer* copyOf)
{
    mFontLayerList.push_back(copyOf != nullptr ? *copyOf : FontLayer(this));
    FontLayer* const layer = &mFontLayerList.back();
    if (!mFontLayerMap.insert(std::make_pair(name, layer)).second)
    {
        Error("Layer Already Exists");
        return nullptr;
    }
    return layer;
}

Image* FontData::LoadLayerImage(const std::string& path)
{
    const auto found = mImageMap.find(path);
    if (found != mImageMap.end())
    {
        return found->second;
    }
    MemoryImage* image = nullptr;
    if (mApp != nullptr)
    {
        image = mApp->LoadDDImage(path);
    }
    else if (ImageLib::Image* const loaded = ImageLib::LoadImageByName(path, true))
    {
        image = new MemoryImage(nullptr);
        image->SetBits(loaded->mBits, loaded->mWidth, loaded->mHeight);
        delete loaded;
    }
    if (image == nullptr)
    {
        return nullptr;
    }
    // Done once, before caching; later calls with the same path return this same image, still
    // owned by the map. A failed load is not cached, so it is tried again.
    image->Palletize();
    mImageMap[path] = image;
    return image;
}

} // namespace Tern
