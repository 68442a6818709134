#include "tools/gen_art/GamePicture.h"

#include "tools/art/PictureCanvas.h"

bool GamePicture::Draw(PictureCanvas& canvas, std::string*)
{
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), 0xFF404040);
    return true;
}
