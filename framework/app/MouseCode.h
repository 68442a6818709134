#pragma once
// A mouse button event as the window hands it to the widgets: one signed
// number that carries both the button and the click count. Left clicks count
// up from 1, right clicks down from -1, and the middle button is always 3.
// It converts to and from int both ways, so widget callbacks keep their int
// parameter and read it through this type.

#include <cstdint>

namespace Tern
{

class MouseCode
{
public:
    // The codes the window sends.
    enum : int32_t
    {
        NONE = 0,
        LEFT = 1,
        LEFT_DOUBLE = 2,
        RIGHT = -1,
        RIGHT_DOUBLE = -2,
        MIDDLE = 3
    };

    // The button numbers of Widget::MouseDownButton; also the bit a button
    // holds in the widget manager's masks (1 << button).
    enum Button : int32_t
    {
        BUTTON_LEFT = 0,
        BUTTON_RIGHT = 1,
        BUTTON_MIDDLE = 2,
        NUM_BUTTONS = 3
    };

    constexpr MouseCode(int32_t code) : mCode(code) {}
    constexpr operator int32_t() const { return mCode; }

    // The single click of a button: what a release reports.
    static constexpr MouseCode Click(Button button)
    {
        constexpr int32_t kClicks[NUM_BUTTONS] = {LEFT, RIGHT, MIDDLE};
        return MouseCode(kClicks[button]);
    }

    constexpr Button GetButton() const
    {
        if (mCode == MIDDLE)
        {
            return BUTTON_MIDDLE;
        }
        return mCode < 0 ? BUTTON_RIGHT : BUTTON_LEFT;
    }

    // 2 for a double click. The middle button only ever clicks once.
    constexpr int32_t GetClickCount() const
    {
        if (mCode == MIDDLE)
        {
            return 1;
        }
        if (mCode < 0)
        {
            return mCode == INT32_MIN ? INT32_MAX : -mCode;
        }
        return mCode;
    }

    constexpr int32_t GetButtonBit() const { return 1 << GetButton(); }

    // The widget manager's "last down button": 1 left, -1 right, 2 middle.
    constexpr int32_t GetButtonId() const
    {
        constexpr int32_t kIds[NUM_BUTTONS] = {1, -1, 2};
        return kIds[GetButton()];
    }

private:
    int32_t mCode;
};

} // namespace Tern
