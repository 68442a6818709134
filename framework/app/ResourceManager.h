#pragma once
// The framework's store of named images, sounds and fonts, grouped and loaded
// a group at a time. Nothing reads resource description files into it:
// records come in through AddImageRecord, AddSoundRecord and AddFontRecord.
// Lookups of what is not loaded throw ResourceManagerException.

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "framework/graphics/AnimationInfo.h"

namespace ImageLib
{
class Image;
}

namespace Tern
{

class DDImage;
class Font;
class TernAppBase;

class ResourceManagerException : public std::exception
{
public:
    explicit ResourceManagerException(const std::string& what) : mWhat(what) {}
    const char* what() const noexcept override { return mWhat.c_str(); }

private:
    std::string mWhat;
};

class ResourceManager
{
public:
    struct BaseRes
    {
        std::string mId;
        std::string mPath;
        std::string mGroup;
        bool mLoaded = false;
        virtual ~BaseRes() {}
    };

    struct ImageRes : BaseRes
    {
        DDImage* mImage = nullptr; // owned once loaded
        std::string mAlphaImage;
        std::string mAlphaGridImage;
        int mRows = 1;
        int mCols = 1;
        uint32_t mFlags = 0; // kept with the record; the images take none
        AnimationInfo mAnimInfo;
        ~ImageRes() override;
    };

    struct SoundRes : BaseRes
    {
        int mSoundId = -1;
        double mVolume = -1.0; // below 0: the sound keeps its own
        int mPan = 0;
    };

    struct FontRes : BaseRes
    {
        Font* mFont = nullptr;         // owned once loaded
        DDImage* mFontImage = nullptr; // owned: the image a font is drawn from
        std::string mImagePath;
        std::string mTags;
        ~FontRes() override;
    };

    typedef std::map<std::string, BaseRes*> ResMap;

    explicit ResourceManager(TernAppBase* app);

    virtual bool LoadImageRecord(ImageRes* res);
    virtual bool LoadFontRecord(FontRes* res);
    virtual ~ResourceManager();
    virtual void BeginGroup(const std::string& group);
    virtual bool LoadGroup(const std::string& group);
    virtual DDImage* GetImageOrThrow(const std::string& id);
    virtual int GetSoundOrThrow(const std::string& id);
    virtual Font* GetFontOrThrow(const std::string& id);

    std::string GetErrorText() const { return mError; }
    bool HasFailed() const { return mHasFailed; }
    Font* FindFont(const std::string& id);
    // True while something of the group was still to load.
    bool LoadNextResource();

    // The records' way in; the manager owns them. False when the id is taken.
    bool AddImageRecord(ImageRes* res);
    bool AddSoundRecord(SoundRes* res);
    bool AddFontRecord(FontRes* res);

    // Where the records came from: error texts name the line (when above 0)
    // and the file (when named).
    int mSourceLine = 0;
    std::string mSourceFile;
    // A lookup of a record not loaded answers null instead of throwing.
    bool mAllowMissingProgramResources = false;

protected:
    bool LoadSoundRecord(SoundRes* res);
    // Only the first error counts; false.
    bool RecordError(const std::string& text);
    // Takes the image's alpha from the low byte of another's pixels, over
    // the whole image or in every cell of its grid.
    bool ApplyAlpha(ImageLib::Image* image, ImageRes* res);
    bool ApplyGridAlpha(ImageLib::Image* image, ImageRes* res);
    BaseRes* NextToLoad(ResMap& map, ResMap::iterator& cursor);

    TernAppBase* mApp;
    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    ResMap::iterator mCurImageIter;
    ResMap::iterator mCurSoundIter;
    ResMap::iterator mCurFontIter;
    std::string mCurGroup;
    std::string mError;
    bool mHasFailed = false;
    int mNextSoundId = 0;
};

} // namespace Tern
