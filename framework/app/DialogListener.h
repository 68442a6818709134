#pragma once

namespace Tern
{

// What a dialog reports of its own buttons: the dialog's id and the button's.
class DialogListener
{
public:
    virtual void OnDialogButtonPressed(int dialogId, int buttonId) = 0;
    virtual void OnDialogButtonClicked(int dialogId, int buttonId) = 0;

protected:
    virtual ~DialogListener() {}
};

} // namespace Tern
