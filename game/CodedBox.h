#pragma once
// A message box built in code from the game's texts, whose buttons send
// codes of their owner's instead of their type's names. The owner keeps a
// table of looks, each naming the box member it fills.

#include "engine/interface/znMessageBox.h"
#include "engine/resource/znResourceId.h"

class znMessageListener;

struct CodedBoxButton
{
    // The type's own name: "ok", "yes", "1"...
    const char* name;
    const char* code;
    // 0 keeps the type's own text.
    znResourceId textId;
};

template <class Owner> struct CodedBoxLook
{
    znMessageBox Owner::*box;
    int type;
    // 0 = empty.
    znResourceId titleId;
    znResourceId textId;
    CodedBoxButton buttons[3];
};

class CodedBox
{
public:
    // A null text is the look's own; the owner hears the buttons.
    template <class Owner> static void Show(Owner& owner, const CodedBoxLook<Owner>& look, const char* text)
    {
        Show(owner.*look.box, look.type, look.titleId, text != nullptr ? text : TextOf(look.textId),
             look.buttons, &owner);
    }

private:
    static void Show(znMessageBox& box, int type, znResourceId titleId, const char* text,
                     const CodedBoxButton (&buttons)[3], znMessageListener* listener);
    static const char* TextOf(znResourceId id);
};
