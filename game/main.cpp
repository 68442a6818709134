// The program: the game.

#include "engine/app/znEntry.h"
#include "game/EmbeddedPictures.h"
#include "game/Game.h"
#include "game/GameLoader.h"
#include "platform/win32/Resource.h"
#include "platform/win32/StartupTrace.h"

int main(int argc, char** argv)
{
    Platform::StartupMark("main begins");
    znEntry entry(argc, argv);
    static const Platform::ResourceEntry kResources[] = {
        {"IDR_TGA", GameLoader::LOADING_PICTURE_ID, kLoadingPicture, kLoadingPictureSize},
        // The window's icon shares the id; a 32-bit TGA like the loading picture.
        {"ICON", GameLoader::ICON_ID, kWindowIcon, kWindowIconSize},
    };
    Platform::RegisterResources(kResources, sizeof(kResources) / sizeof(kResources[0]));
    Game game;
    return entry.Run(game);
}
