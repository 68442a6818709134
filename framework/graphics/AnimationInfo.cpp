/*
 * Starts the timing numbers at zero; Clear empties the two lists and keeps the numbers.
 */
#include "framework/graphics/AnimationInfo.h"

namespace Tern
{

AnimationInfo::AnimationInfo()
    : mKind(0), mFrameDelay(0), mFrameCount(0), mStartDelay(0), mEndDelay(0), mTotalTime(0)
{
}

void AnimationInfo::Clear()
{
    mFrameDelays.clear();
    mFrameMap.clear();
}

} // namespace Tern
