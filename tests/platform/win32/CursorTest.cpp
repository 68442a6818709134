/*
 * Covers three sides of the cursor calls: turning Windows' AND and XOR planes into SDL's data and
 * mask, the life of cursor handles, and the mouse position shared between threads. System cursors
 * are shared handles that refuse destruction, while made ones die once and are refused from then
 * on. The current cursor and the show count are global state, so the handle test puts both back in
 * order before it ends.
 */
#include "platform/win32/Cursor.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/win32/Window.h"
#include "platform/win32/internal/CursorBridge.h"

namespace
{

TEST(Cursor, WindowsPlanesBecomeSdlDataAndMask)
{
    struct Case
    {
        const char* name;
        BYTE andBit;
        BYTE xorBit;
        BYTE data;
        BYTE mask;
    };
    // The mask is the AND bit inverted, and the data bit is set where AND and XOR are equal.
    // White, for example, has AND 0 and XOR 1, which gives data 0 and mask 1.
    const Case cases[] = {
        {"screen shows through", 1, 0, 0, 0},
        {"black", 0, 0, 1, 1},
        {"white", 0, 1, 0, 1},
        {"inverted screen", 1, 1, 1, 0},
    };
    for (const Case& c : cases)
    {
        // One pixel in the top bit, its neighbours the other way round.
        const BYTE andPlane = BYTE(c.andBit ? 0x80 : 0x7F);
        const BYTE xorPlane = BYTE(c.xorBit ? 0x80 : 0x00);
        BYTE data = 0;
        BYTE mask = 0;
        Platform::ConvertCursorPlanes(&andPlane, &xorPlane, 1, &data, &mask);
        // Only the top bit is compared; the other seven are neighbours that must not leak into it.
        EXPECT_EQ((data >> 7) & 1, c.data) << c.name;
        EXPECT_EQ((mask >> 7) & 1, c.mask) << c.name;
    }
}

TEST(Cursor, SystemAndMadeCursorsAreHandlesThatCanBeShownAndHidden)
{
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR beam = LoadCursorA(nullptr, IDC_IBEAM);
    const HCURSOR no = LoadCursorA(nullptr, IDC_NO);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(beam, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_NE(arrow, beam);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_FALSE(DestroyCursor(arrow)); // shared, never destroyed

    // A row of 32 pixels takes 4 bytes, so 32 rows take 128. AND bits of one with XOR bits of zero
    // make a wholly transparent cursor.
    BYTE andPlane[32 * 4];
    BYTE xorPlane[32 * 4];
    for (int i = 0; i < 32 * 4; ++i)
    {
        andPlane[i] = 0xFF;
        xorPlane[i] = 0x00;
    }
    const HCURSOR made = CreateCursor(nullptr, 11, 4, 32, 32, andPlane, xorPlane);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 30, 32, andPlane, xorPlane), nullptr); // width not whole bytes
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 32, 32, nullptr, xorPlane), nullptr);

    SetCursor(made);
    // SetCursor returns the cursor it replaces, which is how the test sees that the made one was
    // in use.
    EXPECT_EQ(SetCursor(beam), made);
    EXPECT_EQ(GetCursor(), beam);
    SetCursor(made);
    // Destroying the cursor in use falls back to the arrow.
    EXPECT_TRUE(DestroyCursor(made));
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_FALSE(DestroyCursor(made));
    EXPECT_EQ(SetCursor(made), arrow); // a dead handle is refused
    EXPECT_EQ(GetCursor(), arrow);

    // The count is compared with its value after the first hide, not with a fixed number, so
    // earlier calls don't matter. Two hides and two shows leave it where it began.
    const int start = ShowCursor(FALSE);
    EXPECT_EQ(ShowCursor(FALSE), start - 1);
    EXPECT_EQ(ShowCursor(TRUE), start);
    EXPECT_EQ(ShowCursor(TRUE), start + 1);
    // Null is a valid choice that means no cursor, unlike a dead handle. The arrow is set again
    // for the tests that follow.
    SetCursor(nullptr);
    EXPECT_EQ(GetCursor(), nullptr);
    SetCursor(arrow);
}

TEST(Cursor, PositionReadFromAnotherThreadIsNeverTorn)
{
    // The cursor thread polls while the pump writes: x and y always belong
    // to the same move.
    Platform::NoteMousePosition(0, 0);
    bool torn = false;
    std::thread reader(
        [&torn]
        {
            for (int i = 0; i < 20000; ++i)
            {
                POINT point = {};
                GetCursorPos(&point);
                // The writer stores pairs such as 5 and -5, so a y that is not -x mixes two moves.
                // The starting position 0, 0 fits the rule too.
                if (point.y != -point.x)
                {
                    torn = true;
                }
            }
        });
    for (int i = 0; i < 20000; ++i)
    {
        Platform::NoteMousePosition(i, -i);
    }
    // torn is a plain bool written by the reader, so it may be read only after the join.
    reader.join();
    EXPECT_FALSE(torn);
}

} // namespace
