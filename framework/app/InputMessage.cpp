/*
 * Sorts window messages into key and mouse messages and finds a button message's code and
 * direction in a constant table. The pointer handed out leads into that table, so it stays valid
 * and is not to be freed.
 */
#include "framework/app/InputMessage.h"

#include "framework/app/MouseCode.h"

namespace Tern
{

namespace
{

// A middle double click is sent as a plain middle press.
constexpr ButtonMessage kButtonMessages[] = {
    {WM_LBUTTONDOWN, MouseCode::LEFT, true},   {WM_LBUTTONDBLCLK, MouseCode::LEFT_DOUBLE, true},
    {WM_RBUTTONDOWN, MouseCode::RIGHT, true},  {WM_RBUTTONDBLCLK, MouseCode::RIGHT_DOUBLE, true},
    {WM_MBUTTONDOWN, MouseCode::MIDDLE, true}, {WM_MBUTTONDBLCLK, MouseCode::MIDDLE, true},
    {WM_LBUTTONUP, MouseCode::LEFT, false},    {WM_RBUTTONUP, MouseCode::RIGHT, false},
    {WM_MBUTTONUP, MouseCode::MIDDLE, false},
};

} // namespace

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

bool IsMouseMessage(UINT message)
{
    // Relies on the mouse messages being numbered in a row; the wheel message comes after this
    // range.
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

const ButtonMessage* FindButtonMessage(UINT message)
{
    for (const ButtonMessage& entry : kButtonMessages)
    {
        if (entry.message == message)
        {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace Tern
