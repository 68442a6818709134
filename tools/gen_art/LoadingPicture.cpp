#include "tools/gen_art/LoadingPicture.h"

#include "tools/art/PictureCanvas.h"

bool LoadingPicture::Draw(PictureCanvas& canvas, std::string*)
{
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), 0xFF404040);
    return true;
}
