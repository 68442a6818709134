#pragma once
// The four fonts, each with every printable character it should hold, in
// lines that fit the screen.

#include <string>
#include <vector>

#include "tools/contentview/PageView.h"

class znFont;

class FontsView : public PageView
{
public:
    static constexpr int MARGIN = 10;
    static constexpr int LINE_WIDTH = 780;

    void Draw(znLayer& layer) override;

    // The characters 33-126 cut into lines no wider than the width.
    static std::vector<std::string> Lines(znFont& font, int width);
};
