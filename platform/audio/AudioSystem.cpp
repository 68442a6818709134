/*
 * Starts SDL's audio subsystem unless it is already up.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

namespace Platform
{

bool EnsureAudio()
{
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0)
    {
        return true;
    }
    // Set before the init, so SDL installs no SIGINT or SIGTERM handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

} // namespace Platform
