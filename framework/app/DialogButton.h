#pragma once

#include "framework/app/ButtonWidget.h"

namespace Tern
{

// A dialog's push button: with a component image it draws that image as a
// nine-slice box under a centred label, otherwise a plain button.
class DialogButton : public ButtonWidget
{
public:
    Image* mComponentImage; // not owned, may be null
    // How far the label (and without cells the box) moves while pressed.
    int mTranslateX;
    int mTranslateY;
    int mTextOffsetX;
    int mTextOffsetY;

    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

private:
    void DrawComponentBox(Graphics* g, bool pressed);
    void DrawComponentLabel(Graphics* g);
};

} // namespace Tern
