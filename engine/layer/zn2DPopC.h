#pragma once
// All engine and game drawing: the live layers, the screen fade, the game's
// cursor and the debug-text overlay.

#include "engine/font/znFont.h"
#include "engine/kernel/znFadeControl.h"
#include "engine/layer/zn2D.h"
#include "engine/layer/znDebugTextWidget.h"
#include "engine/layer/znLayer.h"
#include "engine/layer/znLayerWidget.h"

class znFadeListener;
class znImage;

namespace Tern
{
class Graphics;
}

class zn2DPopC : public zn2D, public znFadeControl
{
public:
    static constexpr int FADE_IN = 0;
    static constexpr int FADE_OUT = 1;
    static constexpr int FADED_OUT = 2;
    static constexpr int FADED_IN = 3;
    // The game loads them at start; interface texts use them.
    static constexpr int FONT_COUNT = 4;

    zn2DPopC();
    ~zn2DPopC() override;

    bool Init() override;
    bool Term() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    const char* GetName() override { return "zn2DPopC"; }
    void DrawCursor() override;
    bool Is3DAccelerated() override;

    void StartFadeIn(float duration, znFadeListener* listener, int param);
    void StartFadeOut(float duration, znFadeListener* listener, int param);
    // znFadeControl
    int GetFadeState() override { return mFadeState; }
    void StartFadeOut(float seconds) override { StartFadeOut(seconds, nullptr, 0); }

    bool IsWindowed();
    void SetWindowed(bool windowed);

    // Paints every live layer, deepest first, and empties them.
    void RenderLayers(Tern::Graphics* g);

    // znLayer::Create and Destroy keep the live list with these; equal
    // depths stay in the order they were linked.
    void LinkLayer(znLayer* layer);
    void UnlinkLayer(znLayer* layer);
    znLayer* GetFirstLayer() const { return mFirstLayer; }

    // The game sets these directly; null = no custom cursor.
    znImage* mCursorImage = nullptr;
    int mCursorSrcX = 0;
    int mCursorSrcY = 0;
    int mCursorSrcWidth = 0;
    int mCursorSrcHeight = 0;

    znFont mFonts[FONT_COUNT];

    znLayer mFontFront;
    znLayer mFontBack;
    znLayer mFade;
    znLayer mCursor;

    float mFadeElapsed = 0.0f;
    float mFadeDuration = 0.0f;
    int mFadeState = FADED_IN;
    znFadeListener* mFadeListener = nullptr;
    int mFadeParam = 0;

    znLayerWidget mLayerWidget;
    znDebugTextWidget mDebugTextWidget;

    int mLastMouseX = -1;
    int mLastMouseY = -1;
    bool mMouseOutside = false;
    bool mSystemCursorShown = true;
    // What the last render painted, for the debug text.
    int mLastCommandCount = 0;

private:
    void DestroyOwnLayers();
    void StartFade(int state, float duration, znFadeListener* listener, int param);
    void DrawFade();
    void PushFadeRect(float alpha);
    void ShowSystemCursor(bool show);

    znLayer* mFirstLayer = nullptr;
};

extern zn2DPopC g2DPopC;
