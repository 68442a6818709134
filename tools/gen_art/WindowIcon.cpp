/*
 * Centres the emblem, sized one pixel under half the canvas width, and always succeeds.
 */
#include "tools/gen_art/WindowIcon.h"

#include "tools/art/PictureCanvas.h"
#include "tools/gen_art/Emblem.h"

bool WindowIcon::Draw(PictureCanvas& canvas, std::string*)
{
    Emblem::Draw(canvas, canvas.Width() * 0.5, canvas.Height() * 0.5, canvas.Width() * 0.5 - 1);
    return true;
}
