/*
 * Turns list text into a table key: "ABCD" gives 0x41424344.
 */
#include "engine/resource/znResourceId.h"

znResourceId znIdFromText(const char* text)
{
    return znMakeId(text[0], text[1], text[2], text[3]);
}
