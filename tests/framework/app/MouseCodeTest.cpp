/*
 * Checks how one signed number carries both a mouse button and a click count. The table splits
 * codes into their parts and converts them back, and the second test goes the other way, from a
 * button to its single click.
 */
#include "framework/app/MouseCode.h"

#include <gtest/gtest.h>

#include "framework/app/WidgetManager.h"

namespace
{

using Tern::MouseCode;
using Tern::WidgetManager;

TEST(MouseCodeTest, EveryCodeSplitsIntoButtonClickCountMaskBitAndId)
{
    struct Case
    {
        int32_t code;
        MouseCode::Button button;
        int32_t clickCount;
        int32_t bit;
        int32_t id;
    };
    // Apart from the middle button's code, the sign chooses the button and the magnitude is the
    // click count: 4 is four left clicks, -3 is three right ones, and 0 counts as left with no
    // click. The magnitude of INT32_MIN does not fit in 32 bits, so its count stops at INT32_MAX.
    const Case cases[] = {
        {MouseCode::LEFT, MouseCode::BUTTON_LEFT, 1, WidgetManager::BUTTON_LEFT, 1},
        {MouseCode::LEFT_DOUBLE, MouseCode::BUTTON_LEFT, 2, WidgetManager::BUTTON_LEFT, 1},
        {MouseCode::RIGHT, MouseCode::BUTTON_RIGHT, 1, WidgetManager::BUTTON_RIGHT, -1},
        {MouseCode::RIGHT_DOUBLE, MouseCode::BUTTON_RIGHT, 2, WidgetManager::BUTTON_RIGHT, -1},
        {MouseCode::MIDDLE, MouseCode::BUTTON_MIDDLE, 1, WidgetManager::BUTTON_MIDDLE, 2},
        // Codes the window never sends still split the same way.
        {MouseCode::NONE, MouseCode::BUTTON_LEFT, 0, WidgetManager::BUTTON_LEFT, 1},
        {4, MouseCode::BUTTON_LEFT, 4, WidgetManager::BUTTON_LEFT, 1},
        {-3, MouseCode::BUTTON_RIGHT, 3, WidgetManager::BUTTON_RIGHT, -1},
        {INT32_MIN, MouseCode::BUTTON_RIGHT, INT32_MAX, WidgetManager::BUTTON_RIGHT, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        const MouseCode code(c.code);
        EXPECT_EQ(code.GetButton(), c.button);
        EXPECT_EQ(code.GetClickCount(), c.clickCount);
        EXPECT_EQ(code.GetButtonBit(), c.bit);
        EXPECT_EQ(code.GetButtonId(), c.id);
        // The code converts back to the very number it was made from, even for INT32_MIN, whose
        // count was limited.
        EXPECT_EQ(static_cast<int32_t>(code), c.code);
    }
}

TEST(MouseCodeTest, AButtonsSingleClickComesBackAsThatButton)
{
    // Walks the buttons by number, so a button added before NUM_BUTTONS is covered without a
    // change here.
    for (int button = 0; button < MouseCode::NUM_BUTTONS; ++button)
    {
        SCOPED_TRACE(button);
        const MouseCode click = MouseCode::Click(static_cast<MouseCode::Button>(button));
        EXPECT_EQ(click.GetButton(), button);
        EXPECT_EQ(click.GetClickCount(), 1);
    }
}

} // namespace
