#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/app/Widget.h"
#include "framework/graphics/Graphics.h"

namespace Tern
{

// A widget that writes every callback it gets into a shared log as
// "<name> <event> <arguments>", and can run a test's code from inside its
// update or draw. The base behaviour still runs where it does something
// (focus flags, Tab moves, the button mapping of MouseDown and MouseUp).
class LoggingWidget : public Widget
{
public:
    std::string mName;
    std::vector<std::string>* mLog;
    bool mWantsFocus;
    bool mLogMoves; // MouseMove and MouseDrag lines; off keeps hover logs short
    int mUpdates;
    int mDraws;
    std::function<void()> mOnUpdate;
    std::function<void()> mOnDraw;

    LoggingWidget(const std::string& name, std::vector<std::string>* log, int x = 0, int y = 0, int width = 0,
                  int height = 0)
        : mName(name), mLog(log), mWantsFocus(false), mLogMoves(true), mUpdates(0), mDraws(0)
    {
        mX = x;
        mY = y;
        mWidth = width;
        mHeight = height;
    }

    void Log(const std::string& line)
    {
        if (mLog != nullptr)
        {
            mLog->push_back(mName + " " + line);
        }
    }
    static std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    void Update() override
    {
        Widget::Update();
        ++mUpdates;
        Log("Update");
        if (mOnUpdate)
        {
            mOnUpdate();
        }
    }
    void Draw(Graphics* g) override
    {
        ++mDraws;
        Log("Draw " + At(int(g->mTransX), int(g->mTransY)));
        if (mOnDraw)
        {
            mOnDraw();
        }
    }
    void DrawOverlay(Graphics* g) override { Log("Overlay " + At(int(g->mTransX), int(g->mTransY))); }
    void OrderChanged() override { Log("OrderChanged"); }
    bool WantsFocus() override { return mWantsFocus; }
    void GotFocus() override
    {
        Widget::GotFocus();
        Log("GotFocus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Log("LostFocus");
    }
    void ShowFinger(bool on) override { Log(on ? "Finger on" : "Finger off"); }
    void KeyChar(char c) override { Log("KeyChar " + std::to_string(int(c))); }
    void KeyDown(int keyCode) override
    {
        Log("KeyDown " + std::to_string(keyCode));
        Widget::KeyDown(keyCode);
    }
    void KeyUp(int keyCode) override { Log("KeyUp " + std::to_string(keyCode)); }
    void MouseEnter() override { Log("Enter"); }
    void MouseLeave() override { Log("Leave"); }
    void MouseMove(int x, int y) override
    {
        if (mLogMoves)
        {
            Log("Move " + At(x, y));
        }
    }
    void MouseDownButton(int x, int y, int button, int clickCount) override
    {
        Log("Down " + At(x, y) + " b" + std::to_string(button) + " c" + std::to_string(clickCount));
    }
    void MouseUpButton(int x, int y, int button, int clickCount) override
    {
        Log("Up " + At(x, y) + " b" + std::to_string(button) + " c" + std::to_string(clickCount));
    }
    void MouseDrag(int x, int y) override
    {
        if (mLogMoves)
        {
            Log("Drag " + At(x, y));
        }
    }
    void MouseWheel(int delta) override { Log("Wheel " + std::to_string(delta)); }
};

} // namespace Tern
