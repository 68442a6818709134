#pragma once
// While one exists, the engine's fonts print into the back font layer: the
// play screen's panel texts (labels, score, counters) stay under the dialogs
// and boxes the interface draws over them.

#include "engine/layer/zn2DPopC.h"

class PanelFonts
{
public:
    PanelFonts()
    {
        for (int i = 0; i < zn2DPopC::FONT_COUNT; i++)
        {
            mFront[i] = g2DPopC.mFonts[i].mFront;
            g2DPopC.mFonts[i].mFront = false;
        }
    }
    ~PanelFonts()
    {
        for (int i = 0; i < zn2DPopC::FONT_COUNT; i++)
        {
            g2DPopC.mFonts[i].mFront = mFront[i];
        }
    }
    PanelFonts(const PanelFonts&) = delete;
    PanelFonts& operator=(const PanelFonts&) = delete;

private:
    bool mFront[zn2DPopC::FONT_COUNT];
};
