#include "tools/gen_art/EndPicture.h"

#include "tools/art/PictureCanvas.h"

bool EndPicture::Draw(PictureCanvas& canvas, std::string*)
{
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), 0xFF404040);
    return true;
}
