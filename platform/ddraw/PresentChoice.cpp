#include "platform/ddraw/PresentChoice.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace Platform
{

namespace
{

struct ModeChoice
{
    bool fullScreen;
    PresentChoice choice;
};

// By measurement (see the header): on the CPU the window's own image is the
// cheapest place for a picture, and the GPU texture costs more than it saves.
const ModeChoice kChoices[] = {
    {false, {PresentPath::WindowSurface, false}},
    {true, {PresentPath::WindowSurface, false}},
};

bool IsSet(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

} // namespace

PresentChoice ChoosePresent(bool fullScreen, const char* pathOverride, const char* accelerationOverride)
{
    PresentChoice choice = kChoices[0].choice;
    for (const ModeChoice& mode : kChoices)
    {
        if (mode.fullScreen == fullScreen)
        {
            choice = mode.choice;
        }
    }
    if (IsSet(pathOverride))
    {
        if (strcmp(pathOverride, "surface") == 0)
        {
            choice.path = PresentPath::WindowSurface;
        }
        else if (strcmp(pathOverride, "renderer") == 0)
        {
            choice.path = PresentPath::Renderer;
        }
    }
    if (IsSet(accelerationOverride))
    {
        // As SDL reads its own variable: "0" and "false" turn it off.
        choice.accelerateFramebuffer =
            strcmp(accelerationOverride, "0") != 0 && strcasecmp(accelerationOverride, "false") != 0;
    }
    return choice;
}

PresentChoice ChoosePresentFromEnvironment(bool fullScreen)
{
    return ChoosePresent(fullScreen, getenv("KESTROVA_PRESENT_PATH"),
                         getenv("KESTROVA_FRAMEBUFFER_ACCELERATION"));
}

} // namespace Platform
