/*
 * Lists the markers later than the current update and lets the user pick one by keyboard or mouse.
 * The constructor filters them once into two parallel lists, the text to show and the update to
 * jump to, so one index serves both. Arrow keys and single clicks move mSelected; Return and a
 * double click go through Choose, which stores the target and ends the dialog.
 */
#include "framework/app/DemoMarkerList.h"

#include <cstdio>

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "platform/win32/Keyboard.h"

namespace Tern
{

DemoMarkerList::DemoMarkerList(const std::vector<std::pair<std::string, int32_t>>& markers,
                               int32_t currentUpdate, int32_t endUpdate, int32_t frameTimeMs)
    : DemoDialog("Marker List"), mSelected(0), mTarget(-1)
{
    for (const std::pair<std::string, int32_t>& marker : markers)
    {
        // A marker at the current update itself is left out. Both lists grow together here, which
        // is what keeps their indexes equal.
        if (marker.second > currentUpdate)
        {
            mLines.push_back(FormatLine(marker.first, marker.second, endUpdate, frameTimeMs));
            mUpdates.push_back(marker.second);
        }
    }
}

std::string DemoMarkerList::FormatLine(const std::string& name, int32_t update, int32_t endUpdate,
                                       int32_t frameTimeMs)
{
    // Widened to 64 bits before multiplying, since updates times milliseconds can pass the 32-bit
    // range. With an end at 10000, a marker at 4000 and 10 ms updates this is 60 seconds, shown as
    // " (00:01:00)".
    const int64_t seconds = (static_cast<int64_t>(endUpdate) - update) * frameTimeMs / 1000;
    char time[64];
    std::snprintf(time, sizeof(time), " (%02d:%02d:%02d)", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return name + time;
}

int DemoMarkerList::GetPreferredHeight() const
{
    // An empty list still gets the height of one line.
    const int lines = mLines.empty() ? 1 : static_cast<int>(mLines.size());
    return kTitleHeight + 12 + lines * kLineHeight;
}

void DemoMarkerList::Choose(int index)
{
    // Takes in the -1 of GetLineAt and Return on an empty list, where mSelected is 0 but no entry
    // exists; the dialog then stays open.
    if (index < 0 || index >= static_cast<int>(mUpdates.size()))
    {
        return;
    }
    mTarget = mUpdates[index];
    Finish(true);
}

int DemoMarkerList::GetLineAt(int x, int y) const
{
    if (x < mRect.mX || x >= mRect.mX + mRect.mWidth || y < ListTop())
    {
        return -1;
    }
    const int index = (y - ListTop()) / kLineHeight;
    return index < static_cast<int>(mLines.size()) ? index : -1;
}

void DemoMarkerList::HandleMessage(const MSG& msg)
{
    // For key messages lParam holds no position; x and y are used only in the mouse branches.
    const int x = GET_X_LPARAM(msg.lParam);
    const int y = GET_Y_LPARAM(msg.lParam);
    if (msg.message == WM_KEYDOWN)
    {
        HandleKey(static_cast<int>(msg.wParam));
    }
    else if (msg.message == WM_LBUTTONDOWN && GetLineAt(x, y) >= 0)
    {
        mSelected = GetLineAt(x, y);
    }
    else if (msg.message == WM_LBUTTONDBLCLK)
    {
        Choose(GetLineAt(x, y));
    }
}

void DemoMarkerList::HandleKey(int key)
{
    const int count = static_cast<int>(mLines.size());
    if (key == VK_ESCAPE)
    {
        Finish(false);
    }
    else if (key == VK_RETURN)
    {
        Choose(mSelected);
    }
    else if (key == VK_UP && mSelected > 0)
    {
        --mSelected;
    }
    else if (key == VK_DOWN && mSelected + 1 < count)
    {
        ++mSelected;
    }
}

void DemoMarkerList::Draw(Graphics* g, Font* font)
{
    DrawFrame(g, font);
    for (int i = 0; i < static_cast<int>(mLines.size()); ++i)
    {
        const int top = ListTop() + i * kLineHeight;
        if (i == mSelected)
        {
            g->SetColor(Color(49, 106, 197));
            g->FillRect(mRect.mX + 4, top, mRect.mWidth - 8, kLineHeight);
        }
        g->SetColor(i == mSelected ? Color(255, 255, 255) : Color(0, 0, 0));
        DrawText(g, font, mLines[i], mRect.mX + 8, top + 1);
    }
}

} // namespace Tern
