#pragma once
// Rounded panels laid under what a screen prints or places, so its text and
// buttons read over a busy picture: a light rim around a tinted body.

#include <cstdint>

class PictureCanvas;

struct PanelSpot
{
    int x, y, width, height;
    uint32_t color;
};

class TextPanel
{
public:
    static void Draw(PictureCanvas& canvas, const PanelSpot& panel);
};
