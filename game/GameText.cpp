/*
 * Turns a null lookup into an empty string, so callers need no null check.
 */
#include "game/GameText.h"

#include "engine/resource/znResource.h"

const char* GameText(znResourceId id)
{
    const char* const text = gResource.GetText(id);
    return text != nullptr ? text : "";
}
