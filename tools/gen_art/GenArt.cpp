// Draws the game's pictures:
//   gen_art <data folder> <embed folder>
// The data folder gets data/gfx/*.tga as the image list names them; the
// embed folder gets the loading picture and the window icon, which the build
// compiles into the program. Every picture is drawn by code (emoji icons
// and lettering come from the installed faces), so every run writes the
// same bytes.

#include <cstdio>
#include <string>

#include "tools/art/ArtFile.h"
#include "tools/art/PictureCanvas.h"
#include "tools/gen_art/AwardPicture.h"
#include "tools/gen_art/BrikSheet.h"
#include "tools/gen_art/EndPicture.h"
#include "tools/gen_art/GamePicture.h"
#include "tools/gen_art/LoadingPicture.h"
#include "tools/gen_art/MapPicture.h"
#include "tools/gen_art/MenuPicture.h"
#include "tools/gen_art/TutorialPicture.h"
#include "tools/gen_art/WindowIcon.h"

namespace
{

enum Folder
{
    DATA,
    EMBED
};

struct PictureJob
{
    Folder folder;
    const char* name;
    int width;
    int height;
    bool (*draw)(PictureCanvas& canvas, std::string* error);
};

const PictureJob kPictures[] = {
    {DATA, "gfx/brik.tga", 512, 512, BrikSheet::Draw},
    {DATA, "gfx/menu.tga", 800, 600, MenuPicture::Draw},
    {DATA, "gfx/tuto.tga", 800, 600, TutorialPicture::Draw},
    {DATA, "gfx/awrd.tga", 800, 700, AwardPicture::Draw},
    {DATA, "gfx/game.tga", 800, 676, GamePicture::Draw},
    {DATA, "gfx/maps.tga", 800, 900, MapPicture::Draw},
    {DATA, "gfx/ends.tga", 800, 600, EndPicture::Draw},
    {EMBED, "loading.tga", 256, 256, LoadingPicture::Draw},
    {EMBED, "icon.tga", 64, 64, WindowIcon::Draw},
};

bool MakePicture(const PictureJob& job, const std::string& dataFolder, const std::string& embedFolder)
{
    PictureCanvas canvas(job.width, job.height, 0);
    std::string error;
    if (!job.draw(canvas, &error))
    {
        std::fprintf(stderr, "gen_art: %s: %s\n", job.name, error.c_str());
        return false;
    }
    const std::string folder = job.folder == DATA ? dataFolder : embedFolder;
    return ArtFile::WritePicture("gen_art", folder + "/" + job.name, canvas);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: gen_art <data folder> <embed folder>\n");
        return 2;
    }
    for (const PictureJob& job : kPictures)
    {
        if (!MakePicture(job, argv[1], argv[2]))
        {
            return 1;
        }
    }
    return 0;
}
