#pragma once

#include <cstdint>
#include <string>

#include "framework/app/ButtonListener.h"
#include "framework/app/Widget.h"

namespace Tern
{

class DialogButton;
class DialogListener;
class Font;
class Graphics;
class Image;

// The shell's message box: a framed box with a header, word-wrapped lines
// and a footer, up to two buttons laid over it as top-level widgets, and a
// drag by the mouse. It hears its own buttons and tells the application.
class Dialog : public Widget, public ButtonListener
{
public:
    enum
    {
        BUTTONS_NONE = 0,
        BUTTONS_YES_NO = 1,
        BUTTONS_OK_CANCEL = 2,
        BUTTONS_FOOTER = 3
    };
    enum
    {
        ID_YES = 1000,
        ID_NO = 1001,
        ID_OK = 1000,
        ID_CANCEL = 1001,
        ID_FOOTER = 1000
    };
    static constexpr int32_t kNoResult = INT32_MAX;

    struct Insets
    {
        int mLeft;
        int mTop;
        int mRight;
        int mBottom;
    };

    DialogListener* mDialogListener; // the application; null without one
    Image* mComponentImage;          // not owned, may be null
    DialogButton* mYesButton;        // owned, may be null
    DialogButton* mNoButton;         // owned, may be null
    std::string mDialogHeader;
    std::string mDialogFooter;
    std::string mDialogLines;
    int mButtonMode;
    Font* mHeaderFont; // owned, made when first needed
    Font* mLinesFont;  // owned, made when first needed
    int mTextAlign;
    int mLineSpacingOffset;
    int mButtonHeight;
    Insets mBackgroundInsets; // where the frame goes inside the widget
    Insets mContentInsets;    // where text and buttons go inside the frame
    int mSpaceAfterHeader;
    bool mDragging;
    int mDragMouseX; // the grab point, dialog coordinates
    int mDragMouseY;
    int mId;
    bool mIsModal;
    int mResult;
    int mButtonHorzSpacing;
    int mButtonSidePadding;

    Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool modal, const std::string& header,
           const std::string& lines, const std::string& footer, int buttonMode);
    ~Dialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void OrderChanged() override;
    void SetColor(int index, const Color& color) override;
    void Resize(int x, int y, int width, int height) override;
    void MouseDown(int x, int y, int count) override;
    void MouseUpAt(int x, int y) override;
    void MouseDrag(int x, int y) override;

    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    virtual int GetPreferredHeight(int width);
    virtual bool IsModal();
    // Runs the application's loop until the dialog has a result or leaves
    // the manager; then, with closeAfter, the application closes it by id.
    virtual int WaitForResult(bool closeAfter);

    void OnButtonPressed(int id) override;
    void OnButtonClicked(int id) override;

    void EnsureFonts();

    // The colour table every new dialog starts from. A dialog made without
    // a button image turns its label rows black for every later dialog.
    static void ResetSharedColors();

private:
    void LayOutButtons();
    // The frame without a component image: outline, fill and shadow.
    void DrawPlainFrame(Graphics* g);
    int BodyWidth() const;
    int LinesSpacing() const;
};

} // namespace Tern
