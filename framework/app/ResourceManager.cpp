/*
 * Keeps records of images, sounds and fonts in three maps by id and loads them on demand.
 * BeginGroup picks a group and rewinds one cursor per map; each LoadNextResource call then loads
 * one record, images first, then sounds, then fonts. A loader marks its record loaded only on
 * success, and the lookups see only loaded records. The first failure is kept by RecordError and
 * stops further loading until LoadGroup clears it.
 */
#include "framework/app/ResourceManager.h"

#include <cstdio>
#include <cstring>

#include "framework/app/DSoundManager.h"
#include "framework/app/TernAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/ImageLib.h"

namespace Tern
{

namespace
{

// A font path with this prefix names another font record to duplicate instead of a file.
const char kRefPrefix[] = "!ref:";
const char kTagSeparators[] = ", \r\n\t";

// Text beyond 1023 characters is cut off. A format with a single %s simply ignores the second
// argument.
std::string Format(const char* format, const std::string& first, const std::string& second = "")
{
    char text[1024];
    std::snprintf(text, sizeof(text), format, first.c_str(), second.c_str());
    return text;
}

// The loaded object of a record of the map, or null.
template <typename Res, typename Object>
Object Loaded(ResourceManager::ResMap& map, const std::string& id, Object Res::*member, Object none)
{
    const ResourceManager::ResMap::iterator it = map.find(id);
    if (it == map.end() || !it->second->mLoaded)
    {
        return none;
    }
    // The cast holds because each map is filled only through its own Add function, which takes
    // just that record type.
    return static_cast<Res*>(it->second)->*member;
}

// Ownership passes in even on failure: a record whose id is taken is deleted here, so the caller
// must not touch it after false.
bool AddRecord(ResourceManager::ResMap& map, ResourceManager::BaseRes* res)
{
    if (!map.emplace(res->mId, res).second)
    {
        delete res;
        return false;
    }
    return true;
}

} // namespace

ResourceManager::ImageRes::~ImageRes()
{
    delete mImage;
}

ResourceManager::FontRes::~FontRes()
{
    // The font goes before the image it was built on.
    delete mFont;
    delete mFontImage;
}

ResourceManager::ResourceManager(TernAppBase* app) : mApp(app)
{
    // Gives the cursors valid positions from the start; the empty group name stands for every
    // group.
    BeginGroup("");
}

ResourceManager::~ResourceManager()
{
    for (ResMap* const map : {&mImageMap, &mSoundMap, &mFontMap})
    {
        for (const ResMap::value_type& entry : *map)
        {
            delete entry.second;
        }
        map->clear();
    }
}

bool ResourceManager::AddImageRecord(ImageRes* res)
{
    return AddRecord(mImageMap, res);
}

bool ResourceManager::AddSoundRecord(SoundRes* res)
{
    return AddRecord(mSoundMap, res);
}

bool ResourceManager::AddFontRecord(FontRes* res)
{
    return AddRecord(mFontMap, res);
}

// Call it after adding records: a record that sorts before a cursor, or any added while that
// cursor is at the end, is not reached until the next rewind. An earlier failure is not cleared
// here.
void ResourceManager::BeginGroup(const std::string& group)
{
    mCurGroup = group;
    mCurImageIter = mImageMap.begin();
    mCurSoundIter = mSoundMap.begin();
    mCurFontIter = mFontMap.begin();
}

// A group with nothing left to load counts as success. After a failed record, the next
// LoadNextResource call returns false and ends the loop.
bool ResourceManager::LoadGroup(const std::string& group)
{
    mError.clear();
    mHasFailed = false;
    BeginGroup(group);
    while (LoadNextResource())
    {
    }
    return !mHasFailed;
}

ResourceManager::BaseRes* ResourceManager::NextToLoad(ResMap& map, ResMap::iterator& cursor)
{
    for (; cursor != map.end(); ++cursor)
    {
        BaseRes* const res = cursor->second;
        if (!res->mLoaded && (mCurGroup.empty() || res->mGroup == mCurGroup))
        {
            // Stepped past before loading, so a record that fails is not tried again in the same
            // pass.
            ++cursor;
            return res;
        }
    }
    return nullptr;
}

// True means a record was attempted, not that it loaded; HasFailed tells the difference.
bool ResourceManager::LoadNextResource()
{
    if (mHasFailed)
    {
        return false;
    }
    if (BaseRes* const image = NextToLoad(mImageMap, mCurImageIter))
    {
        LoadImageRecord(static_cast<ImageRes*>(image));
        return true;
    }
    if (BaseRes* const sound = NextToLoad(mSoundMap, mCurSoundIter))
    {
        LoadSoundRecord(static_cast<SoundRes*>(sound));
        return true;
    }
    if (BaseRes* const font = NextToLoad(mFontMap, mCurFontIter))
    {
        LoadFontRecord(static_cast<FontRes*>(font));
        return true;
    }
    return false;
}

bool ResourceManager::LoadImageRecord(ImageRes* res)
{
    ImageLib::Image* const loaded = ImageLib::LoadImageByName(res->mPath, true);
    if (loaded == nullptr)
    {
        return RecordError(Format("Failed to load image: %s", res->mPath));
    }
    // Both steps overwrite the alpha byte, so the grid image wins when a record names both. They
    // work on the decoded pixels, before these are handed to the DDImage.
    if (!ApplyAlpha(loaded, res) || !ApplyGridAlpha(loaded, res))
    {
        delete loaded;
        return false;
    }
    DDImage* const image = new DDImage(mApp != nullptr ? mApp->mDDInterface : nullptr);
    image->SetBits(loaded->mBits, loaded->mWidth, loaded->mHeight);
    delete loaded;
    image->mNumRows = res->mRows;
    image->mNumCols = res->mCols;
    if (res->mAnimInfo.mKind != 0)
    {
        // The image gets its own copy, separate from the record's.
        image->mAnimInfo = new AnimationInfo(res->mAnimInfo);
    }
    res->mImage = image;
    res->mLoaded = true;
    return true;
}

bool ResourceManager::ApplyAlpha(ImageLib::Image* image, ImageRes* res)
{
    if (res->mAlphaImage.empty())
    {
        return true;
    }
    ImageLib::Image* const alpha = ImageLib::LoadImageByName(res->mAlphaImage, false);
    if (alpha == nullptr)
    {
        return RecordError(Format("Failed to load image: %s", res->mAlphaImage));
    }
    // A mismatch skips the loop but still reaches the delete below before the error is recorded.
    const bool fits = alpha->mWidth == image->mWidth && alpha->mHeight == image->mHeight;
    for (int i = 0; fits && i < image->mWidth * image->mHeight; ++i)
    {
        // Colour stays and alpha is replaced: pixel 0xFF102030 with a mask pixel of 0x00000080
        // becomes 0x80102030.
        image->mBits[i] = (image->mBits[i] & 0x00FFFFFF) | (alpha->mBits[i] & 0xFF) << 24;
    }
    delete alpha;
    return fits ||
           RecordError(Format("AlphaImage size mismatch between %s and %s", res->mPath, res->mAlphaImage));
}

// The alpha image covers one cell and is repeated over the grid: a 100x60 image with 2 rows and 4
// columns needs one of 25x30. The division rounds down, so leftover pixels at the right or bottom
// edge start the pattern again.
bool ResourceManager::ApplyGridAlpha(ImageLib::Image* image, ImageRes* res)
{
    if (res->mAlphaGridImage.empty())
    {
        return true;
    }
    ImageLib::Image* const alpha = ImageLib::LoadImageByName(res->mAlphaGridImage, false);
    if (alpha == nullptr)
    {
        return RecordError(Format("Failed to load image: %s", res->mAlphaGridImage));
    }
    // No rows or columns is no grid the alpha image could fit.
    const bool fits = res->mRows > 0 && res->mCols > 0 && alpha->mWidth == image->mWidth / res->mCols &&
                      alpha->mHeight == image->mHeight / res->mRows;
    for (int y = 0; fits && y < image->mHeight; ++y)
    {
        for (int x = 0; x < image->mWidth; ++x)
        {
            // With that 25x30 cell, the pixel at x 30, y 40 takes its alpha from x 5, y 10, which
            // is index 255.
            const uint32_t cell = alpha->mBits[(y % alpha->mHeight) * alpha->mWidth + x % alpha->mWidth];
            uint32_t& pixel = image->mBits[y * image->mWidth + x];
            pixel = (pixel & 0x00FFFFFF) | (cell & 0xFF) << 24;
        }
    }
    delete alpha;
    return fits || RecordError(Format("GridAlphaImage size mismatch between %s and %s", res->mPath,
                                      res->mAlphaGridImage));
}

bool ResourceManager::LoadSoundRecord(SoundRes* res)
{
    DSoundManager* const sounds = mApp != nullptr ? mApp->mSoundManager : nullptr;
    if (sounds == nullptr || !sounds->LoadSound(mNextSoundId, res->mPath))
    {
        return RecordError(Format("Failed to load sound: %s", res->mPath));
    }
    if (res->mVolume >= 0.0)
    {
        sounds->SetBaseVolume(mNextSoundId, res->mVolume);
    }
    if (res->mPan != 0)
    {
        sounds->SetBasePan(mNextSoundId, res->mPan);
    }
    // The id is used up only on success, so a failed load leaves it for the next sound.
    res->mSoundId = mNextSoundId++;
    res->mLoaded = true;
    return true;
}

// A font comes from an image plus a path, from a reference to another font, or from a path alone.
// The reference case returns early and adds no tags of its own.
bool ResourceManager::LoadFontRecord(FontRes* res)
{
    ImageFont* font = nullptr;
    if (!res->mImagePath.empty())
    {
        DDImage* const image = mApp != nullptr ? mApp->LoadDDImage(res->mImagePath) : nullptr;
        if (image == nullptr)
        {
            return RecordError(Format("Failed to load image: %s", res->mImagePath));
        }
        // An earlier attempt may have loaded the image and then failed on the font, leaving the
        // old image in the record.
        delete res->mFontImage;
        res->mFontImage = image;
        font = new ImageFont(image, res->mPath);
    }
    else if (res->mPath.compare(0, strlen(kRefPrefix), kRefPrefix) == 0)
    {
        const std::string refId = res->mPath.substr(strlen(kRefPrefix));
        // Finds loaded fonts only. Fonts load in id order, so the referenced one must sort earlier
        // or have been loaded before.
        Font* const ref = FindFont(refId);
        if (ref == nullptr)
        {
            return RecordError("Ref font not found: " + refId);
        }
        res->mFont = ref->Duplicate();
        res->mLoaded = true;
        return true;
    }
    else
    {
        font = new ImageFont(mApp, res->mPath);
    }
    if (!font->mFontData->mInitialized)
    {
        // Only the font is dropped; the image stays with the record, which owns it.
        delete font;
        return RecordError(Format("Failed to load font: %s", res->mPath));
    }
    // Splits at runs of separators, so empty tags never arise: "Bold, Big" gives "Bold" and "Big".
    // After the last tag, end is npos, which makes substr take the rest and the next search end
    // the loop.
    for (size_t start = res->mTags.find_first_not_of(kTagSeparators); start != std::string::npos;)
    {
        const size_t end = res->mTags.find_first_of(kTagSeparators, start);
        font->AddTag(res->mTags.substr(start, end - start));
        start = res->mTags.find_first_not_of(kTagSeparators, end);
    }
    res->mFont = font;
    res->mLoaded = true;
    return true;
}

DDImage* ResourceManager::GetImageOrThrow(const std::string& id)
{
    DDImage* const image = Loaded(mImageMap, id, &ImageRes::mImage, static_cast<DDImage*>(nullptr));
    if (image == nullptr && !mAllowMissingProgramResources)
    {
        throw ResourceManagerException(Format("Image resource not found: %s", id));
    }
    return image;
}

int ResourceManager::GetSoundOrThrow(const std::string& id)
{
    // -1 marks a sound that is unknown or not loaded, and is returned when missing resources are
    // allowed.
    const int sound = Loaded(mSoundMap, id, &SoundRes::mSoundId, -1);
    if (sound < 0 && !mAllowMissingProgramResources)
    {
        throw ResourceManagerException(Format("Sound resource not found: %s", id));
    }
    return sound;
}

Font* ResourceManager::GetFontOrThrow(const std::string& id)
{
    Font* const font = FindFont(id);
    if (font == nullptr && !mAllowMissingProgramResources)
    {
        throw ResourceManagerException(Format("Font resource not found: %s", id));
    }
    return font;
}

Font* ResourceManager::FindFont(const std::string& id)
{
    return Loaded(mFontMap, id, &FontRes::mFont, static_cast<Font*>(nullptr));
}

bool ResourceManager::RecordError(const std::string& text)
{
    if (mHasFailed)
    {
        return false;
    }
    mError = text;
    if (mSourceLine > 0)
    {
        mError += " on Line " + std::to_string(mSourceLine);
    }
    if (!mSourceFile.empty())
    {
        mError += " in File '" + mSourceFile + "'";
    }
    mHasFailed = true;
    return false;
}

} // namespace Tern
