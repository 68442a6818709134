#include "tools/gen_art/AwardPicture.h"

#include "tools/art/PictureCanvas.h"

bool AwardPicture::Draw(PictureCanvas& canvas, std::string*)
{
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), 0xFF404040);
    return true;
}
