#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/graphics/BasicImageServices.h"
#include "framework/graphics/MemoryImage.h"

namespace Tern
{

// Image services standing in for the application and its display, in one
// of the three display formats, recording what the images ask of it.
class FakeImageServices : public BasicImageServices
{
public:
    enum Format
    {
        Format565,
        Format555,
        Format888,
    };

    explicit FakeImageServices(Format format = Format888)
        : BasicImageServices(format == Format888 ? 32 : 16,
                             format == Format565 ? 0xF800u : (format == Format555 ? 0x7C00u : 0xFF0000u),
                             format == Format565 ? 0x07E0u : (format == Format555 ? 0x03E0u : 0xFF00u),
                             format == Format888 ? 0xFFu : 0x1Fu)
    {
    }

    bool mIs3D = false;
    int mAddCount = 0;
    int mRemoveCount = 0;
    std::vector<MemoryImage*> mTexturesRemoved;
    // Writes the "texture contents" back; null means there are none.
    std::function<bool(MemoryImage*)> mCopyTextures;

    void AddMemoryImage(MemoryImage* image) override
    {
        ++mAddCount;
        BasicImageServices::AddMemoryImage(image);
    }
    void RemoveMemoryImage(MemoryImage* image) override
    {
        ++mRemoveCount;
        BasicImageServices::RemoveMemoryImage(image);
    }
    void RemoveImageTextures(MemoryImage* image) override { mTexturesRemoved.push_back(image); }
    bool Is3DAccelerated() override { return mIs3D; }
    bool CopyTexturesToBits(MemoryImage* image) override
    {
        return mCopyTextures ? mCopyTextures(image) : false;
    }
    // Whether "the textures" hold the picture: any record does unless told.
    bool mTexturesHoldPicture = true;
    bool TexturesHoldPicture(const MemoryImage* image) override
    {
        return image->mImageTextures != nullptr && mTexturesHoldPicture;
    }
};

} // namespace Tern
