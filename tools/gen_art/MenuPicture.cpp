#include "tools/gen_art/MenuPicture.h"

#include "tools/art/PictureCanvas.h"

bool MenuPicture::Draw(PictureCanvas& canvas, std::string*)
{
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), 0xFF404040);
    return true;
}
