/*
 * Keeps the depth-ordered list of live layers, times the screen fade and queues the game's cursor.
 * Refresh advances the fade clock; Draw then only pushes commands into the module's own layers,
 * and nothing is painted until RenderLayers walks the list. Layers link and unlink themselves
 * through Create and Destroy, so the list holds pointers it does not own. Init has to come before
 * Draw, because a layer without storage drops whatever is pushed.
 */
#include "engine/layer/zn2DPopC.h"

#include <cstdio>

#include "engine/dev/znDev.h"
#include "engine/layer/znFadeListener.h"
#include "engine/resource/znColors.h"
#include "engine/sys/znScreenSize.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "platform/win32/Cursor.h"

zn2DPopC g2DPopC;

namespace
{

// The module's own layers: name, capacity, depth. The fade lies over
// everything, the cursor included.
struct OwnLayer
{
    // A pointer to member, so one constant table serves both creation and destruction.
    znLayer zn2DPopC::*layer;
    const char* name;
    int capacity;
    int depth;
};

// A larger depth is painted earlier: Font Back at 150, Font Front at 3, Cursor at -5 and Fade at
// -10 last. Teardown runs through the table backwards.
const OwnLayer OWN_LAYERS[] = {
    {&zn2DPopC::mFontFront, "Font Front", 600, 3},
    {&zn2DPopC::mFontBack, "Font Back", 300, 150},
    {&zn2DPopC::mFade, "Fade", 1, -10},
    {&zn2DPopC::mCursor, "Cursor", 1, -5},
};

} // namespace

zn2DPopC::zn2DPopC() : mLayerWidget(this) {}

// The widgets are left alone: the application may already be gone.
zn2DPopC::~zn2DPopC()
{
    // The layer members' own destructors run only after this body. Destroying them here leaves
    // just other owners' layers for the loop below.
    DestroyOwnLayers();
    // Layers that outlive the module must not reach back into it.
    for (znLayer* layer = mFirstLayer; layer != nullptr;)
    {
        // Read before the links are cleared, or the walk would lose the rest of the list.
        znLayer* next = layer->mNext;
        layer->mPrev = nullptr;
        layer->mNext = nullptr;
        // With the mark off, the layer's later Destroy frees its commands without calling
        // UnlinkLayer.
        layer->mLinked = false;
        layer = next;
    }
    mFirstLayer = nullptr;
}

bool zn2DPopC::Init()
{
    mLayerWidget.Resize(0, 0, gScreenWidth, gScreenHeight);
    mDebugTextWidget.Resize(0, 0, gScreenWidth, gScreenHeight);
    // Without an application the layers are still created and accept commands.
    if (Tern::gAppBase != nullptr && Tern::gAppBase->mWidgetManager != nullptr)
    {
        // Added second, the debug text lies above the layers.
        Tern::gAppBase->mWidgetManager->AddWidget(&mLayerWidget);
        Tern::gAppBase->mWidgetManager->AddWidget(&mDebugTextWidget);
    }
    for (const OwnLayer& own : OWN_LAYERS)
    {
        (this->*own.layer).Create(own.name, own.capacity, own.depth);
    }
    return true;
}

void zn2DPopC::DestroyOwnLayers()
{
    // Destroy returns at once on a layer without storage, so Term followed by the destructor does
    // no harm.
    for (int i = static_cast<int>(sizeof(OWN_LAYERS) / sizeof(OWN_LAYERS[0])) - 1; i >= 0; i--)
    {
        (this->*OWN_LAYERS[i].layer).Destroy();
    }
}

bool zn2DPopC::Term()
{
    DestroyOwnLayers();
    Tern::Widget* const widgets[] = {&mLayerWidget, &mDebugTextWidget};
    for (Tern::Widget* widget : widgets)
    {
        // The parent is null when Init found no widget manager to join.
        if (widget->mParent != nullptr)
        {
            widget->mParent->RemoveWidget(widget);
        }
    }
    mDebugTextWidget.Free();
    return true;
}

bool zn2DPopC::Refresh(float dt)
{
    // Runs on even when no fade is active; StartFade sets it back to 0.
    mFadeElapsed += dt;
    if (mDebugTextWidget.mShow)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "fade %d  commands %d", mFadeState, mLastCommandCount);
        mDebugTextWidget.mText = text;
    }
    return true;
}

bool zn2DPopC::Draw()
{
    // The order of these two calls does not matter: each pushes into its own layer, and depth
    // decides what covers what.
    DrawCursor();
    DrawFade();
    return true;
}

// A null image makes the command a filled rectangle of the source size, here the whole screen. The
// layer holds one command, and DrawFade pushes at most one per call.
void zn2DPopC::PushFadeRect(float alpha)
{
    mFade.Push(nullptr, 0, 0, gScreenWidth, gScreenHeight, 0, 0, alpha, ZN_BLACK);
}

void zn2DPopC::DrawFade()
{
    // The frame that ends a fade-out is black even when the listener starts
    // the fade-in at once: no frame of the screen shows in between.
    bool outEndedNow = false;
    if (mFadeState == FADE_IN || mFadeState == FADE_OUT)
    {
        const bool fadingIn = mFadeState == FADE_IN;
        // A duration of 0 ends here on the first Draw, so the division below never sees a zero
        // divisor.
        if (mFadeElapsed >= mFadeDuration)
        {
            // Set before the listener is called, so that a fade started inside OnFadeDone is not
            // overwritten.
            mFadeState = fadingIn ? FADED_IN : FADED_OUT;
            outEndedNow = !fadingIn;
            if (mFadeListener != nullptr)
            {
                mFadeListener->OnFadeDone(fadingIn, mFadeParam);
            }
        }
        else
        {
            // With 0.5 of 2 seconds elapsed, share is 0.25: a fade-in draws black at alpha 0.75, a
            // fade-out at 0.25.
            const float share = mFadeElapsed / mFadeDuration;
            PushFadeRect(fadingIn ? 1.0f - share : share);
        }
    }
    if (mFadeState == FADED_OUT || outEndedNow)
    {
        PushFadeRect(1.0f);
    }
}

// Replaces any running fade; the earlier listener is dropped without a call.
void zn2DPopC::StartFade(int state, float duration, znFadeListener* listener, int param)
{
    mFadeDuration = duration;
    mFadeElapsed = 0.0f;
    mFadeState = state;
    mFadeListener = listener;
    mFadeParam = param;
}

void zn2DPopC::StartFadeIn(float duration, znFadeListener* listener, int param)
{
    StartFade(FADE_IN, duration, listener, param);
}

void zn2DPopC::StartFadeOut(float duration, znFadeListener* listener, int param)
{
    StartFade(FADE_OUT, duration, listener, param);
}

void zn2DPopC::ShowSystemCursor(bool show)
{
    // Win32's ShowCursor counts its calls up and down, so it is called only on a change; a call
    // every frame would pile up the count.
    if (show != mSystemCursorShown)
    {
        ShowCursor(show ? TRUE : FALSE);
        mSystemCursorShown = show;
    }
}

void zn2DPopC::DrawCursor()
{
    if (mCursorImage == nullptr)
    {
        return;
    }
    gDev.GetMousePos(mLastMouseX, mLastMouseY);
    const bool windowed = IsWindowed();
    if (windowed)
    {
        mMouseOutside = mLastMouseY < 0;
    }
    // The game's cursor needs 3D acceleration and, in a window, a mouse y of 0 or more. In all
    // other cases the system cursor is shown instead.
    const bool drawOwn = (!windowed || !mMouseOutside) && Is3DAccelerated();
    if (drawOwn)
    {
        mCursor.Push(mCursorImage, mCursorSrcX, mCursorSrcY, mCursorSrcWidth, mCursorSrcHeight, mLastMouseX,
                     mLastMouseY, 1.0f, ZN_WHITE);
    }
    ShowSystemCursor(!drawOwn);
}

bool zn2DPopC::IsWindowed()
{
    // Having no application counts as windowed.
    return Tern::gAppBase == nullptr || Tern::gAppBase->mWindowed;
}

void zn2DPopC::SetWindowed(bool windowed)
{
    if (Tern::gAppBase == nullptr)
    {
        return;
    }
    // Flipped first, so the switch below always takes place.
    Tern::gAppBase->mWindowed = !windowed;
    Tern::gAppBase->mFullScreenWanted = !windowed;
    Tern::gAppBase->SetWindowedMode(windowed);
}

bool zn2DPopC::Is3DAccelerated()
{
    return Tern::gAppBase != nullptr && Tern::gAppBase->Is3DAccelerated();
}

// Keeps the list deepest first. Passing equal depths puts a newcomer behind them: linking depth 3
// into 150, 3, -10 gives 150, 3, 3, -10, so it paints over the older 3. The layer must not be
// linked already, which Create ensures by destroying first.
void zn2DPopC::LinkLayer(znLayer* layer)
{
    znLayer* before = nullptr;
    znLayer* after = mFirstLayer;
    while (after != nullptr && after->mDepth >= layer->mDepth)
    {
        before = after;
        after = after->mNext;
    }
    layer->mPrev = before;
    layer->mNext = after;
    layer->mLinked = true;
    if (before != nullptr)
    {
        before->mNext = layer;
    }
    else
    {
        mFirstLayer = layer;
    }
    if (after != nullptr)
    {
        after->mPrev = layer;
    }
}

void zn2DPopC::UnlinkLayer(znLayer* layer)
{
    // The mark tells membership, not the links: the only layer in the list has both links null.
    if (!layer->mLinked)
    {
        return;
    }
    if (layer->mPrev != nullptr)
    {
        layer->mPrev->mNext = layer->mNext;
    }
    else
    {
        mFirstLayer = layer->mNext;
    }
    if (layer->mNext != nullptr)
    {
        layer->mNext->mPrev = layer->mPrev;
    }
    layer->mPrev = nullptr;
    layer->mNext = nullptr;
    layer->mLinked = false;
}
