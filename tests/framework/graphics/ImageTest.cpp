/*
 * Pins down how the base image class breaks outlines and spans into FillRect calls, by recording
 * those calls, and which attributes a copy takes over.
 */
#include "framework/graphics/Image.h"

#include <gtest/gtest.h>
#include <vector>

#include "framework/graphics/AnimationInfo.h"

namespace Tern
{
namespace
{

// Records the fills the base class builds its outlines and spans from.
class FillRecorder : public Image
{
public:
    std::vector<Rect> mFills;

    void FillRect(const Rect& rect, const Color&, DrawMode) override { mFills.push_back(rect); }
};

TEST(ImageTest, DrawRectIsFourFillsInOrder)
{
    FillRecorder image;
    image.DrawRect(Rect(10, 20, 5, 3), Color::White, DrawMode::Normal);
    // The outline includes the far edges, so a 5 by 3 rect spans 6 by 4 pixels. The top and bottom
    // rows take the corners, leaving the sides 3 - 1 = 2 rows from y = 21.
    const std::vector<Rect> expected = {Rect(10, 20, 6, 1), Rect(10, 23, 6, 1), Rect(10, 21, 1, 2),
                                        Rect(15, 21, 1, 2)};
    EXPECT_EQ(image.mFills, expected);

    FillRecorder dot;
    dot.DrawRect(Rect(10, 10, 0, 0), Color::White, DrawMode::Normal);
    // With no height the sides come to 0 - 1 = -1 rows and are still passed to FillRect.
    const std::vector<Rect> dotFills = {Rect(10, 10, 1, 1), Rect(10, 10, 1, 1), Rect(10, 11, 1, -1),
                                        Rect(10, 11, 1, -1)};
    EXPECT_EQ(dot.mFills, dotFills);
}

TEST(ImageTest, FillSpansFillsOneRowEachInArrayOrder)
{
    FillRecorder image;
    // Span arguments are row, x and width: Span(4, 1, 3) becomes Rect(1, 4, 3, 1).
    const Span spans[] = {Span(4, 1, 3), Span(2, 7, 1)};
    image.FillSpans(spans, 0, Color::White, DrawMode::Normal);
    EXPECT_TRUE(image.mFills.empty());
    image.FillSpans(spans, 2, Color::White, DrawMode::Normal);
    const std::vector<Rect> expected = {Rect(1, 4, 3, 1), Rect(7, 2, 1, 1)};
    EXPECT_EQ(image.mFills, expected);
}

TEST(ImageTest, CopiesOwnTheirAnimationInfo)
{
    Image source;
    source.mWidth = 8;
    source.mNumRows = 2;
    source.mNumCols = 3;
    source.mAnimInfo = new AnimationInfo();
    source.mAnimInfo->mFrameMap = {0, 2, 1};

    Image* copy = new Image(source);
    EXPECT_EQ(copy->GetWidth(), 8);
    ASSERT_NE(copy->mAnimInfo, nullptr);
    EXPECT_NE(copy->mAnimInfo, source.mAnimInfo);
    // The copy frees its own animation info here; a shared pointer would be left dangling in
    // source.
    delete copy;
    ASSERT_EQ(source.mAnimInfo->mFrameMap.size(), 3u);

    Image target;
    target.mWidth = 1;
    target.mAnimInfo = new AnimationInfo();
    target.CopyAttributes(&source);
    // CopyAttributes leaves the width alone, unlike the copy constructor.
    EXPECT_EQ(target.mWidth, 1);
    EXPECT_EQ(target.mNumRows, 2);
    EXPECT_EQ(target.mNumCols, 3);
    ASSERT_NE(target.mAnimInfo, source.mAnimInfo);
    EXPECT_EQ(target.mAnimInfo->mFrameMap, source.mAnimInfo->mFrameMap);
}

} // namespace
} // namespace Tern
