#pragma once
// A small modal box of the demo player, drawn straight onto the screen image
// and fed the live input while it is open. It ends accepted or cancelled.

#include <string>

#include "framework/graphics/Rect.h"
#include "platform/win32/Messages.h"

namespace Tern
{

class Font;
class Graphics;

class DemoDialog
{
public:
    explicit DemoDialog(const char* title) : mTitle(title), mDone(false), mAccepted(false) {}
    virtual ~DemoDialog() {}

    // Centres the box on the screen.
    void Place(int screenWidth, int screenHeight);
    virtual int GetPreferredHeight() const = 0;
    virtual void HandleMessage(const MSG& msg) = 0;
    virtual void Draw(Graphics* g, Font* font) = 0;

    bool IsDone() const { return mDone; }
    bool IsAccepted() const { return mAccepted; }
    void Finish(bool accepted)
    {
        mDone = true;
        mAccepted = accepted;
    }
    const Rect& GetRect() const { return mRect; }

    static constexpr int kWidth = 320;
    static constexpr int kTitleHeight = 22;
    static constexpr int kLineHeight = 18;

protected:
    // The frame, the title bar and the background; returns the top of the
    // area below the title.
    int DrawFrame(Graphics* g, Font* font);
    static void DrawText(Graphics* g, Font* font, const std::string& text, int x, int top);

    const char* mTitle;
    Rect mRect;
    bool mDone;
    bool mAccepted;
};

} // namespace Tern
