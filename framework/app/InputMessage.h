#pragma once
// What the window's input messages mean to the widgets: which are mouse
// messages, and the button code and direction of each button message.

#include <cstdint>

#include "platform/win32/Messages.h"

namespace Tern
{

struct ButtonMessage
{
    UINT message;
    int32_t code;
    bool down;
};

bool IsKeyMessage(UINT message);
bool IsMouseMessage(UINT message);
// Null for anything that is no press or release.
const ButtonMessage* FindButtonMessage(UINT message);

} // namespace Tern
