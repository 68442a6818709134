/*
 * Shows the box with its type's own buttons first, then looks up each named one and gives it the
 * owner's code and, where there is one, a text of the game's.
 */
#include "game/CodedBox.h"

#include "game/GameText.h"

void CodedBox::Show(znMessageBox& box, int type, znResourceId titleId, const char* text,
                    const CodedBoxButton (&buttons)[3], znMessageListener* listener)
{
    box.Show(TextOf(titleId), text, type, listener, 0, -1, -1);
    for (const CodedBoxButton& rename : buttons)
    {
        znButton* const button = rename.name != nullptr ? box.FindButton(rename.name) : nullptr;
        // A null name, as in an empty row {}, ends up here too.
        if (button == nullptr)
        {
            continue;
        }
        button->SetName(rename.code);
        if (rename.textId != 0)
        {
            button->SetText(GameText(rename.textId));
        }
    }
}

const char* CodedBox::TextOf(znResourceId id)
{
    return id != 0 ? GameText(id) : "";
}
