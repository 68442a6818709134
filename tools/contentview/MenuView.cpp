#include "tools/contentview/MenuView.h"

#include "engine/layer/zn2DPopC.h"

namespace
{

const char* const kTickerLines[] = {
    "Total Score: 48215",
    "Real Play Time: 2 hr 05 min",
    "Levels Completed: 37",
    "3-Block Matches: 1432",
};

} // namespace

void MenuView::Draw(znLayer& layer)
{
    (void)layer;
    znFont& font = g2DPopC.mFonts[1];
    int y = 500;
    for (const char* line : kTickerLines)
    {
        font.Printf(230, y, "%s", line);
        y += 22;
    }
    font.Printf(614, 40, "Welcome %s!", "Alexandrine Oaks");
}
