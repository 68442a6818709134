#pragma once
// The demo player's marker list: the markers still ahead of the current
// update, each with the time from it to the demo's end. Choosing one (a
// double click, or Return on the selected line) makes its update count the
// jump target.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/DemoDialog.h"

namespace Tern
{

class DemoMarkerList : public DemoDialog
{
public:
    DemoMarkerList(const std::vector<std::pair<std::string, int32_t>>& markers, int32_t currentUpdate,
                   int32_t endUpdate, int32_t frameTimeMs);

    const std::vector<std::string>& GetLines() const { return mLines; }
    // The chosen marker's update count; -1 until one is chosen.
    int32_t GetTarget() const { return mTarget; }
    void Choose(int index);
    int GetLineAt(int x, int y) const;

    int GetPreferredHeight() const override;
    void HandleMessage(const MSG& msg) override;
    void Draw(Graphics* g, Font* font) override;

    static std::string FormatLine(const std::string& name, int32_t update, int32_t endUpdate,
                                  int32_t frameTimeMs);

private:
    void HandleKey(int key);
    int ListTop() const { return mRect.mY + kTitleHeight + 4; }

    std::vector<std::string> mLines;
    std::vector<int32_t> mUpdates;
    int mSelected;
    int32_t mTarget;
};

} // namespace Tern
