#pragma once
// The help page as the play screen shows it: three sample blocks, the
// clock on its demonstration track and the counters' demonstration numbers.

#include "tools/contentview/PageView.h"

class TutorialView : public PageView
{
public:
    void Refresh(float dt) override { mTime += dt; }
    void Draw(znLayer& layer) override;

private:
    float mTime = 0.0f;
};
