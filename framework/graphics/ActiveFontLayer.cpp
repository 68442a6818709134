/*
 * Keeps one layer's glyph image and rectangles, deleting the image only when this object owns it.
 * Copying shares the layer and an unowned image but duplicates an owned one through
 * CopyOwnedImage.
 */
#include "framework/graphics/ActiveFontLayer.h"

#include "framework/app/TernAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontLayer.h"
#include "framework/graphics/MemoryImage.h"

namespace Tern
{

ActiveFontLayer::ActiveFontLayer() : mBaseFontLayer(nullptr), mScaledImage(nullptr), mOwnsImage(false) {}

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer), mScaledImage(other.mScaledImage), mOwnsImage(other.mOwnsImage)
{
    for (int i = 0; i < 256; ++i)
    {
        mScaledCharImageRects[i] = other.mScaledCharImageRects[i];
    }
    if (mOwnsImage && mScaledImage != nullptr)
    {
        // The initializer copied the pointer; without a duplicate here, both destructors would
        // delete the same image.
        mScaledImage = CopyOwnedImage(mScaledImage);
    }
}

ActiveFontLayer::~ActiveFontLayer()
{
    if (mOwnsImage)
    {
        delete mScaledImage;
    }
}

// Through the application when the font has one, else with the services of
// the image itself.
Image* ActiveFontLayer::CopyOwnedImage(Image* image) const
{
    TernAppBase* const app = mBaseFontLayer != nullptr ? mBaseFontLayer->mFontData->mApp : nullptr;
    if (app != nullptr)
    {
        return app->CopyImage(image);
    }
    // The cast is unchecked, so the image must be a MemoryImage here.
    return new MemoryImage(*static_cast<MemoryImage*>(image));
}

} // namespace Tern
