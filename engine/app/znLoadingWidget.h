#pragma once
// The loading screen: white, a progress bar in the middle cut from the
// loading picture (an empty bar in rows 0-49, a full one in rows 50-99, 180
// wide) and the picture's 128 x 128 part from row 128 in the lower left
// corner. Repainted every update while it is shown.

#include <cstddef>

#include "engine/resource/znImage.h"
#include "framework/app/Widget.h"

namespace Tern
{
class DDInterface;
}

class znLoadingWidget : public Tern::Widget
{
public:
    static constexpr int BAR_WIDTH = 180;
    static constexpr int BAR_HEIGHT = 50;
    static constexpr int PICTURE_TOP = 128;
    static constexpr int PICTURE_SIZE = 128;

    void Update() override;
    void Draw(Tern::Graphics* g) override;

    // Decodes TGA bytes into the holder, an image of the display (null for
    // none); false (and no picture) when they are not a picture we read.
    bool LoadPicture(Tern::DDInterface* display, const void* bytes, size_t size);

    // The resource tables' share of loading done, in [0, 1]; 0 while nothing
    // is counted.
    static double Progress();

    znImage mImage;
};
