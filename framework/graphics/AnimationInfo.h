#pragma once

#include <vector>

namespace Tern
{

// Frame timing that travels with an image. It is carried, copied and freed;
// nothing in the drawing code reads it.
class AnimationInfo
{
public:
    int mKind;
    int mFrameDelay;
    int mFrameCount;
    int mStartDelay;
    std::vector<int> mFrameDelays;
    int mEndDelay;
    std::vector<int> mFrameMap;
    int mTotalTime;

    AnimationInfo();

    void Clear();
};

} // namespace Tern
