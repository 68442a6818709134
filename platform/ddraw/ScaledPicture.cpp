#include "platform/ddraw/ScaledPicture.h"

#include <cmath>
#include <cstring>

namespace Platform
{

namespace
{

// 16.16 steps from the middle of the first pixel, as SDL's scaling blit.
uint32_t Step(int from, int to)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(from) << 16) / static_cast<uint64_t>(to));
}

} // namespace

ScaledPlacement PlaceScaled(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight)
{
    // SDL's arithmetic, float for float, so the edges round as they did.
    const float wantAspect = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
    const float realAspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    float scale;
    int viewX = 0;
    int viewY = 0;
    int viewWidth = windowWidth;
    int viewHeight = windowHeight;
    if (std::fabs(wantAspect - realAspect) < 0.0001)
    {
        scale = static_cast<float>(windowWidth) / static_cast<float>(pictureWidth);
    }
    else if (wantAspect > realAspect)
    {
        scale = static_cast<float>(windowWidth) / static_cast<float>(pictureWidth);
        viewHeight = static_cast<int>(std::floor(static_cast<float>(pictureHeight) * scale));
        viewY = (windowHeight - viewHeight) / 2;
    }
    else
    {
        scale = static_cast<float>(windowHeight) / static_cast<float>(pictureHeight);
        viewWidth = static_cast<int>(std::floor(static_cast<float>(pictureWidth) * scale));
        viewX = (windowWidth - viewWidth) / 2;
    }
    // The picture fills the viewport, which the renderer measures in
    // logical units (a float from a double), then goes back to pixels in
    // float: the last pixel of an edge comes and goes with this rounding.
    const float logicalWidth =
        static_cast<float>(static_cast<double>(viewWidth) / static_cast<double>(scale));
    const float logicalHeight =
        static_cast<float>(static_cast<double>(viewHeight) / static_cast<double>(scale));
    ScaledPlacement place;
    place.x = viewX;
    place.y = viewY;
    place.width = static_cast<int>(logicalWidth * scale);
    place.height = static_cast<int>(logicalHeight * scale);
    return place;
}

int ScaledSourceRow(int pictureHeight, const ScaledPlacement& place, int row)
{
    const uint32_t step = Step(pictureHeight, place.height);
    return static_cast<int>((step / 2 + static_cast<uint32_t>(row) * step) >> 16);
}

void DrawScaledRows(const uint8_t* picture, int picturePitch, int pictureWidth, int pictureHeight,
                    uint8_t* window, int windowPitch, const ScaledPlacement& place, int firstRow, int endRow)
{
    const uint32_t stepX = Step(pictureWidth, place.width);
    for (int row = firstRow; row < endRow; ++row)
    {
        const uint32_t* const in = reinterpret_cast<const uint32_t*>(
            picture + static_cast<size_t>(ScaledSourceRow(pictureHeight, place, row)) *
                          static_cast<size_t>(picturePitch));
        uint32_t* const out = reinterpret_cast<uint32_t*>(window + static_cast<size_t>(place.y + row) *
                                                                       static_cast<size_t>(windowPitch)) +
                              place.x;
        uint32_t position = stepX / 2;
        for (int x = 0; x < place.width; ++x)
        {
            // The renderer's copy leaves the unused top byte clear.
            out[x] = in[position >> 16] & 0x00FFFFFFu;
            position += stepX;
        }
    }
}

} // namespace Platform
