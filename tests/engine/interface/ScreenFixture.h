#pragma once
// Screens loaded from .dlg text written into the test's folder.

#include <string>

#include "engine/interface/znScreen.h"
#include "tests/engine/interface/InterfaceFixture.h"

class ScreenFixture : public InterfaceFixture
{
protected:
    bool LoadScreen(znScreen& screen, const std::string& dlg, int centreX = -1, int centreY = -1)
    {
        WriteWholeFile("screen.dlg", dlg);
        return screen.Load("screen.dlg", &mListener, 5, centreX, centreY, 0);
    }

    // Loads and shows it in the current screen slot.
    void OpenScreen(znScreen& screen, const std::string& dlg)
    {
        ASSERT_TRUE(LoadScreen(screen, dlg));
        screen.Show(false, false);
        ASSERT_EQ(gInterface.GetScreen(), &screen);
    }

    static std::vector<std::string> TextsOf(const znScreen& screen)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < screen.mTextCount; ++i)
        {
            texts.push_back(screen.mTexts[i].mText);
        }
        return texts;
    }
};
