/*
 * Cuts a wrapping square into four pieces around a moving point and pushes those that have an
 * area; the position depends on the clock alone, so no state is kept between frames.
 */
#include "game/BackgroundScroll.h"

#include <cmath>

#include "engine/interface/znInterface.h"
#include "engine/layer/znLayer.h"
#include "engine/resource/znColors.h"
#include "engine/sys/znSys.h"

void BackgroundScroll::PiecesAt(float t, Piece (&pieces)[4])
{
    const int across = static_cast<int>(30.0f * t) % SIZE;
    // Adding 256 keeps the value positive for the remainder: the sum runs from 240 to 272, so down
    // lies in 240 to 255 or 0 to 16.
    const int down = static_cast<int>(16.0f * std::sin(t * 0.7853982f) + 256.0f) % SIZE;
    const int x = SOURCE_X;
    const int y = SOURCE_Y;
    pieces[0] = {x + across, y + down, SIZE - across, SIZE - down, 0, 0};
    pieces[1] = {x + across, y, SIZE - across, down, 0, SIZE - down};
    pieces[2] = {x, y + down, across, SIZE - down, SIZE - across, 0};
    pieces[3] = {x, y, across, down, SIZE - across, SIZE - down};
}

void BackgroundScroll::OnDraw(znLayer& layer)
{
    znImage* const image = gInterface.mBackground;
    if (image == nullptr)
    {
        return;
    }
    Piece pieces[4];
    PiecesAt(gSys.GetTime(), pieces);
    for (const Piece& piece : pieces)
    {
        // At t = 0 both offsets are 0 and the first piece alone has an area: the whole square.
        if (piece.width > 0 && piece.height > 0)
        {
            layer.Push(image, piece.srcX, piece.srcY, piece.width, piece.height, piece.x, piece.y, 1.0f,
                       ZN_WHITE);
        }
    }
}
