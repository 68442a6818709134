#include "engine/layer/znLayerWidget.h"

#include "engine/layer/zn2DPopC.h"

znLayerWidget::znLayerWidget(zn2DPopC* owner) : mOwner(owner)
{
    // Lies over the whole screen: clicks belong to what is under it.
    mMouseVisible = false;
}

void znLayerWidget::UpdateF(float fraction)
{
    (void)fraction;
    MarkDirty();
}

void znLayerWidget::Draw(Tern::Graphics* g)
{
    mOwner->RenderLayers(g);
}
