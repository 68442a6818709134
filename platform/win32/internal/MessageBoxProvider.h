#pragma once
// Who shows a message box, and the buttons a box type has. Tests install a
// scripted provider over the driver table's choice.

#include "platform/win32/MessageBox.h"

namespace Platform
{

class MessageBoxProvider
{
public:
    virtual ~MessageBoxProvider() = default;
    // text and caption are never null here.
    virtual int Show(HWND owner, const char* text, const char* caption, UINT type) = 0;
    // Returns the index of the chosen button; count is 1 to 4.
    virtual int ShowNamed(HWND owner, const char* text, const char* caption, const char* const* buttons,
                          int count) = 0;
};

// Installs the provider every later MessageBoxA uses; null goes back to the
// one chosen from the environment (KESTROVA_MESSAGEBOX=sdl|stderr, otherwise
// SDL when there is a display, stderr when there is not).
void SetMessageBoxProvider(MessageBoxProvider* provider);

struct MessageBoxButton
{
    int id;
    const char* text;
};

// The buttons a box type shows, left to right, with the one Return picks and
// the one Escape picks (-1: Escape does nothing).
struct MessageBoxLayout
{
    MessageBoxButton buttons[3];
    int count;
    int defaultIndex;
    int escapeIndex;
};

MessageBoxLayout GetMessageBoxLayout(UINT type);

// The answer a box of this type gives when nobody is there to choose.
int GetMessageBoxDefaultAnswer(UINT type);

} // namespace Platform
