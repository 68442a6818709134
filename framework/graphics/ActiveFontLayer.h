#pragma once

#include "framework/graphics/Rect.h"

namespace Tern
{

class FontLayer;
class Image;

// A font layer as one image font uses it: the layer's own glyph image, or
// one scaled to the font's size that this object owns.
class ActiveFontLayer
{
public:
    FontLayer* mBaseFontLayer; // not owned
    Image* mScaledImage;
    bool mOwnsImage;
    Rect mScaledCharImageRects[256];

    ActiveFontLayer();
    // An owned image is copied, never shared.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();

private:
    Image* CopyOwnedImage(Image* image) const;
};

} // namespace Tern
