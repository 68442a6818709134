#pragma once
// The full-screen widget through which the draw layers reach the screen: it
// asks to be repainted every frame and paints whatever the layers hold.

#include "framework/app/Widget.h"

class zn2DPopC;

class znLayerWidget : public Tern::Widget
{
public:
    explicit znLayerWidget(zn2DPopC* owner);

    void UpdateF(float fraction) override;
    void Draw(Tern::Graphics* g) override;

private:
    zn2DPopC* mOwner;
};
