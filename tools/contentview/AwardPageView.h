#pragma once
// The award page with a profile that has won some awards: the rest under
// their covers, one cover fading away over a newly won award with its
// effect, one award hovered with its text and date.

#include "tools/contentview/PageView.h"

class AwardPageView : public PageView
{
public:
    static constexpr int KINDS = 6;
    static constexpr int GRADES = 3;

    void Start() override;
    void Draw(znLayer& layer) override;

    static int CellX(int kind, int grade) { return (kind % 2 == 1 ? 400 : 0) + 130 * grade; }
    static int CellY(int kind) { return 128 + 140 * (kind / 2); }

private:
    void DrawTexts();
};
