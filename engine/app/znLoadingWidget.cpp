/*
 * Paints the loading screen from the resource counters and a picture decoded from TGA bytes.
 * LoadPicture fills mImage, Progress turns the counters into a fraction, and Draw splits the bar
 * at that fraction. Update marks the widget dirty each time, so counts moved on by the loading
 * thread become visible.
 */
#include "engine/app/znLoadingWidget.h"

#include <memory>

#include "engine/sys/znScreenSize.h"
#include "engine/resource/znResource.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryByteSource.h"
#include "framework/graphics/TgaDecoder.h"

void znLoadingWidget::Update()
{
    Tern::Widget::Update();
    MarkDirty();
}

double znLoadingWidget::Progress()
{
    // Written by the loading thread while this reads them.
    const int total = gResource.mTotal.load();
    const int loaded = gResource.mLoaded.load();
    // Keeps the division below away from zero and the result from going negative.
    if (total <= 0 || loaded <= 0)
    {
        return 0.0;
    }
    // The two counters are read one after the other and may belong to different moments; the cap
    // keeps the full part within the bar.
    return loaded >= total ? 1.0 : double(loaded) / double(total);
}

void znLoadingWidget::Draw(Tern::Graphics* g)
{
    g->SetColor(Tern::Color(255, 255, 255));
    g->FillRect(0, 0, gScreenWidth, gScreenHeight);
    Tern::DDImage* const picture = mImage.mSurface;
    if (picture == nullptr)
    {
        // Without a picture the screen is plain white.
        return;
    }
    // The rest is what the full part leaves: two truncations could leave a
    // pixel between them.
    const int full = int(Progress() * BAR_WIDTH);
    // With 1 of 7 loaded, 180 / 7 truncates to 25 and the rest is 155, which again makes 180.
    const int rest = BAR_WIDTH - full;
    // Centred: on an 800 x 600 screen the bar starts at (310, 275).
    const int x = int((gScreenWidth - BAR_WIDTH) * 0.5);
    const int y = int((gScreenHeight - BAR_HEIGHT) * 0.5);
    if (full > 0)
    {
        g->DrawImagePart(picture, x, y, Tern::Rect(0, BAR_HEIGHT, full, BAR_HEIGHT));
    }
    if (rest > 0)
    {
        // The source column equals the offset on screen, so the empty part continues exactly where
        // the full part stopped.
        g->DrawImagePart(picture, x + full, y, Tern::Rect(full, 0, rest, BAR_HEIGHT));
    }
    g->DrawImagePart(picture, 0, gScreenHeight - PICTURE_SIZE,
                     Tern::Rect(0, PICTURE_TOP, PICTURE_SIZE, PICTURE_SIZE));
}

bool znLoadingWidget::LoadPicture(Tern::DDInterface* display, const void* bytes, size_t size)
{
    // Cleared before decoding, so a failed load does not leave the previous picture's sizes
    // behind.
    mImage.Release();
    mImage.mWidth = 0;
    mImage.mHeight = 0;
    Tern::MemoryByteSource source(bytes, size);
    const std::unique_ptr<ImageLib::Image> decoded(ImageLib::DecodeTGA(source));
    if (decoded == nullptr || decoded->mWidth <= 0 || decoded->mHeight <= 0)
    {
        return false;
    }
    Tern::DDImage* const surface = new Tern::DDImage(display);
    surface->SetBits(decoded->mBits, decoded->mWidth, decoded->mHeight);
    mImage.mSurface = surface;
    mImage.mWidth = decoded->mWidth;
    mImage.mHeight = decoded->mHeight;
    return true;
}
