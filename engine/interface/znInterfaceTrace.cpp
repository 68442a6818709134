/*
 * Writes one trace line for a set of buttons and turns a text back into its four-character id.
 * Buttons leaves at once when tracing is off, so no string is built for nothing.
 */
#include "engine/interface/znInterfaceTrace.h"

#include <string>

#include "engine/interface/znButton.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znTrace.h"

void znInterfaceTrace::Buttons(const char* what, const znButton* buttons, int count)
{
    if (!znTrace::IsOn())
    {
        return;
    }
    std::string line = what;
    for (int i = 0; i < count; ++i)
    {
        const znButton& button = buttons[i];
        if (button.mHidden)
        {
            continue;
        }
        char field[64];
        snprintf(field, sizeof(field), " button %s %d %d %d %d", button.mName[0] != '\0' ? button.mName : "-",
                 button.mX, button.mY, button.mWidth, button.mHeight);
        line += field;
    }
    znTrace::Line("%s", line.c_str());
}

void znInterfaceTrace::TextId(const char* text, char (&id)[ID_SIZE])
{
    const znResourceId found = text != nullptr ? gResource.FindTextId(text) : 0;
    if (found == 0)
    {
        snprintf(id, sizeof(id), "-");
        return;
    }
    // The id holds its characters from the high byte down: 0x4D425945 gives M, B, Y, E, then the
    // terminator.
    for (int i = 0; i < 4; ++i)
    {
        id[i] = char((found >> (24 - 8 * i)) & 0xFF);
    }
    id[4] = '\0';
}
