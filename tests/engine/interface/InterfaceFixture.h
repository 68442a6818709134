#pragma once
// The interface tests share gInterface: each starts it with the four styles
// cut from one skin picture, the test font in slots 0 and 1, texts, and click
// and hover pools on a "test" sound device, and leaves nothing behind. Frames
// are driven through gInterface.Refresh after PressKeys.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/audio/znAudio.h"
#include "engine/audio/znSoundPool.h"
#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/interface/znMessageListener.h"
#include "engine/resource/znResource.h"
#include "platform/audio/Adr.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/internal/KeyboardState.h"
#include "tests/engine/dev/FakeMouse.h"
#include "tests/engine/dev/PressKeys.h"
#include "tests/engine/font/FontFixture.h"
#include "tests/engine/layer/LayerFixture.h"
#include "tests/support/WavBytes.h"

// Every code it is sent, in order; answers mAnswer.
class RecordingMessageListener : public znMessageListener
{
public:
    bool OnMessage(const char* name, int value) override
    {
        mCodes.push_back(name);
        mValues.push_back(value);
        return mAnswer;
    }

    std::vector<std::string> mCodes;
    std::vector<int> mValues;
    bool mAnswer = true;
};

class InterfaceFixture : public LayerFixture, public FontFixture
{
protected:
    // The skin's styles: sizes the tests' geometry depends on.
    static constexpr int BUTTON_HEIGHT = 38;
    static constexpr int FRAME_TOP_TEXT_OFFSET = 40;
    static constexpr int FRAME_TITLE_OFFSET = 20;
    static constexpr int FRAME_TEXT_MARGIN = 20;

    void SetUp() override
    {
        LayerFixture::SetUp();
        g2DPopC.Init();
        WriteWholeFile("font.fnt",
                       Fnt("-1 -1", "4", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-"));
        WritePicture(9);
        WriteTgaFile("skin.tga", 64, 64, std::vector<uint32_t>(64 * 64, OPAQUE));
        WriteWholeFile("images.rsc", "FONT font.tga\nBRIK skin.tga\nINTR skin.tga\n");
        WriteWholeFile("texts.rsc", "MBOK OK\nMBCA Cancel\nMBYE Yes\nMBNO No\nGOGO Go on\n");
        RegisterPictures();
        gResource.LoadTextList("texts.rsc");
        for (int slot = 0; slot < 2; ++slot)
        {
            ASSERT_TRUE(g2DPopC.mFonts[slot].Load("font.fnt", 0));
        }
        StartSounds();
        znImage* const skin = gResource.GetImage(znMakeId('B', 'R', 'I', 'K'));
        gInterface.AddFrameStyle(skin, 0, 0, 30, 30, FRAME_TITLE_OFFSET, FRAME_TEXT_MARGIN,
                                 FRAME_TOP_TEXT_OFFSET);
        gInterface.AddButtonStyle(skin, 0, 0, 34, BUTTON_HEIGHT, 34, 0, -1, -1);
        gInterface.AddEditStyle(skin, 0, 0, 30, 38, 30, 0, 10, 38);
        gInterface.AddCheckBoxStyle(skin, 0, 0, 30, 38, 30, 0);
        gInterface.Init();
        Platform::ClearKeyState();
        ReleaseKeys();
        gDev.SetMouseSource(&mMouse);
    }

    void TearDown() override
    {
        gInterface.Term();
        for (znFont& font : g2DPopC.mFonts)
        {
            font.Unload();
        }
        gResource.ReleaseSounds();
        gResource.ReleaseTexts();
        gAudio.Term();
        ReleaseKeys();
        Platform::ClearKeyState();
        LayerFixture::TearDown();
    }

    void StartSounds()
    {
        gAudio.Term();
        gAudio.mDevice = AdrOpenDevice("test", nullptr);
        gAudio.mDevice->ref();
        ASSERT_TRUE(gAudio.Init());
        WriteWholeFile("beep.wav", WavBytes::Wav16(1, 44100, std::vector<int16_t>(1000, 500)));
        WriteWholeFile("sounds.rsc", "MNCL 4 beep.wav\nMNOV 4 beep.wav\n");
        gResource.LoadSoundList("sounds.rsc");
    }

    // How many of a pool's sounds are playing: the device never renders, so
    // every play since the start.
    static int Playing(const char* id)
    {
        znSoundPool* const pool = gResource.GetSoundPool(znIdFromText(id));
        int playing = 0;
        for (int i = 0; pool != nullptr && i < pool->mCount; ++i)
        {
            playing += pool->mSounds[i] != nullptr && pool->mSounds[i]->IsPlaying() ? 1 : 0;
        }
        return playing;
    }
    static int ClickSounds() { return Playing("MNCL"); }
    static int HoverSounds() { return Playing("MNOV"); }

    static void ReleaseKeys()
    {
        for (znKeyState& key : gDev.mKeys)
        {
            key = znKeyState{true, false, false, false};
        }
    }

    // One interface frame with the mouse at (x, y); the keys given are
    // pressed in it.
    void Frame(float dt, int x, int y, std::vector<int> pressed = {})
    {
        mMouse.mX = x;
        mMouse.mY = y;
        PressKeys(pressed);
        gInterface.Refresh(dt);
        ReleaseKeys();
    }
    void Click(int x, int y) { Frame(0.01f, x, y, {VK_LBUTTON}); }

    FakeMouse mMouse;
    RecordingMessageListener mListener;
};
