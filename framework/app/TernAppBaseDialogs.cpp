// The application's dialogs: the factory and the table by id. The
// application owns every dialog in the table; a closed one is deleted
// through the deferred deletion once no update that may still use it runs.

#include "framework/app/Dialog.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"

namespace Tern
{

Dialog* TernAppBase::MakeDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                const std::string& footer, int buttonMode)
{
    return new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
}

Dialog* TernAppBase::OpenDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                const std::string& footer, int buttonMode)
{
    CloseDialogById(id);
    Dialog* const dialog = MakeDialog(id, modal, header, lines, footer, buttonMode);
    AddDialogWithId(id, dialog);
    return dialog;
}

Dialog* TernAppBase::FindDialog(int id)
{
    const std::map<int32_t, Dialog*>::const_iterator it = mDialogMap.find(id);
    return it != mDialogMap.end() ? it->second : nullptr;
}

void TernAppBase::AddDialog(Dialog* dialog)
{
    AddDialogWithId(dialog->mId, dialog);
}

void TernAppBase::AddDialogWithId(int id, Dialog* dialog)
{
    // Closing it would queue the very dialog being added for deletion.
    if (FindDialog(id) == dialog)
    {
        return;
    }
    CloseDialogById(id);
    if (dialog->mWidth == 0)
    {
        const int width = mWidth / 2;
        const int height = dialog->GetPreferredHeight(width);
        dialog->Resize((mWidth - width) / 2, mHeight / 5, width, height);
    }
    mDialogMap[id] = dialog;
    mDialogList.push_back(dialog);
    mWidgetManager->AddWidget(dialog);
    if (dialog->IsModal())
    {
        mWidgetManager->PushBaseModal(dialog);
        OnModalDialogAdded();
    }
}

void TernAppBase::CloseDialog(Dialog* dialog)
{
    CloseDialogById(dialog->mId);
}

bool TernAppBase::CloseDialogById(int id)
{
    const std::map<int32_t, Dialog*>::iterator it = mDialogMap.find(id);
    if (it == mDialogMap.end())
    {
        return false;
    }
    Dialog* const dialog = it->second;
    if (dialog->mResult == -1)
    {
        dialog->mResult = 0;
    }
    mDialogList.remove(dialog);
    mDialogMap.erase(it);
    mWidgetManager->RemoveWidget(dialog);
    if (dialog->IsModal())
    {
        OnModalDialogRemoved();
        mWidgetManager->PopBaseModal(dialog);
    }
    DeferWidgetDelete(dialog);
    return true;
}

int TernAppBase::GetDialogCount()
{
    return static_cast<int>(mDialogMap.size());
}

void TernAppBase::DeleteAllDialogs()
{
    // Their buttons are top-level widgets of the manager: out before it goes.
    while (!mDialogList.empty())
    {
        Dialog* const dialog = mDialogList.front();
        mDialogList.pop_front();
        mWidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    mDialogMap.clear();
}

} // namespace Tern
