/*
 * Checks what a layer stores and how layers are linked, mostly without looking at pixels. Push and
 * its variants fill the next free slot and return it, or return null when the layer is full;
 * Create links a layer into the renderer's depth-sorted list and Destroy takes it out. The tests
 * read the command fields directly, and use the fixture's LiveLayerNames for the list and
 * RenderRecorded for the drawing calls. The last test covers a layer that is destroyed after the
 * renderer.
 */
#include "engine/layer/znLayer.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

#include "tests/engine/layer/LayerFixture.h"

namespace
{

using znLayerTest = LayerFixture;

TEST_F(znLayerTest, PushColorisesUnlessFullAlphaAndWhite)
{
    struct Case
    {
        float alpha;
        uint32_t color;
        bool colorized;
        uint32_t stored;
    };
    // A product of alpha and 255 is cut, not rounded: 0.5 gives 127, 0x7F. The third case shows
    // that the choice to colourise looks at the colour passed in, since the stored value there is
    // plain white. NaN ends up as alpha 0, like a negative value.
    const Case cases[] = {
        {1.0f, 0xFFFFFFFF, false, 0xFFFFFFFF},
        {0.5f, 0xFFFFFFFF, true, 0x7FFFFFFF},
        // The colour's own alpha byte is replaced.
        {1.0f, 0x80FFFFFF, true, 0xFFFFFFFF},
        // Clamped to 1 first, so it is plain rather than wrapping to 0x32.
        {1.2f, 0xFFFFFFFF, false, 0xFFFFFFFF},
        {-0.5f, 0xFF123456, true, 0x00123456},
        {std::numeric_limits<float>::quiet_NaN(), 0xFF123456, true, 0x00123456},
        {1.0f, 0xFF000000, true, 0xFF000000},
    };
    znLayer layer;
    layer.Create("push", 1, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.alpha << " " << std::hex << c.color);
        // The layer has one slot, so without this the second Push would return null.
        layer.Clear();
        znDrawCommand* command = layer.Push(nullptr, 1, 2, 3, 4, 5, 6, c.alpha, c.color);
        ASSERT_EQ(command, &layer.mCommands[0]);
        EXPECT_EQ(command->mColorize, c.colorized);
        EXPECT_EQ(command->mColor, c.stored);
        EXPECT_EQ(command->mImage, nullptr);
        EXPECT_EQ(command->mSrcX, 1);
        EXPECT_EQ(command->mSrcY, 2);
        EXPECT_EQ(command->mSrcWidth, 3);
        EXPECT_EQ(command->mSrcHeight, 4);
        EXPECT_EQ(command->mX, 5);
        EXPECT_EQ(command->mY, 6);
    }
}

// This and the two helpers below share one signature, so the table in the next test can hold them
// as function pointers. Their numbers differ from one another so that a leftover value can be told
// apart.
znDrawCommand* PushRotated(znLayer& layer)
{
    return layer.PushRotated(nullptr, 0, 0, 1, 1, 0, 0, 1.0f, 0xFFFFFFFF, 2.0f, 0.5f);
}

znDrawCommand* PushScaled(znLayer& layer)
{
    return layer.PushScaled(nullptr, 0, 0, 1, 1, 0, 0, 1.0f, 0xFFFFFFFF, 3.0f, 4.0f);
}

znDrawCommand* PushStretched(znLayer& layer)
{
    return layer.PushStretched(nullptr, 0, 0, 1, 1, 0, 0, 30, 40, 1.0f, 0xFFFFFFFF);
}

TEST_F(znLayerTest, VariantsSetTheirFlagAndExtrasOnAFreshCommand)
{
    struct Case
    {
        znDrawCommand* (*push)(znLayer&);
        bool rotate;
        bool scale;
        bool stretch;
        float extra1;
        float extra2;
        int destWidth;
        int destHeight;
    };
    // Each reuses the one slot: nothing of the command before stays.
    const Case cases[] = {
        {PushStretched, false, false, true, 0.0f, 0.0f, 30, 40},
        {PushRotated, true, false, false, 2.0f, 0.5f, 0, 0},
        {PushScaled, false, true, false, 3.0f, 4.0f, 0, 0},
        {PushStretched, false, false, true, 0.0f, 0.0f, 30, 40},
    };
    // The capacity of 1 forces the reuse. A rotated command after a stretched one must show a
    // destination size of 0x0 instead of 30x40, and the last stretched one must have lost the 3
    // and 4 of the scaled one.
    znLayer layer;
    layer.Create("variants", 1, 0);
    for (const Case& c : cases)
    {
        layer.Clear();
        const znDrawCommand* command = c.push(layer);
        ASSERT_EQ(command, &layer.mCommands[0]);
        EXPECT_EQ(command->mRotate, c.rotate);
        EXPECT_EQ(command->mScale, c.scale);
        EXPECT_EQ(command->mStretch, c.stretch);
        EXPECT_EQ(command->mExtra1, c.extra1);
        EXPECT_EQ(command->mExtra2, c.extra2);
        EXPECT_EQ(command->mDestWidth, c.destWidth);
        EXPECT_EQ(command->mDestHeight, c.destHeight);
        // A full layer drops every kind.
        EXPECT_EQ(c.push(layer), nullptr);
    }
}

TEST_F(znLayerTest, FontFrontDropsThe601stPushUntilTheFrameIsRendered)
{
    // Init is what sets mFontFront up; the test expects 600 slots from it.
    g2DPopC.Init();
    for (int i = 0; i < 600; i++)
    {
        // The index goes in as x, which makes the commands tell themselves apart: the last one
        // painted must be x 599, and the dropped one would have been x 600.
        ASSERT_NE(g2DPopC.mFontFront.Push(nullptr, 0, 0, 1, 1, i, 0, 1.0f, 0xFF00FF00), nullptr) << i;
    }
    EXPECT_EQ(g2DPopC.mFontFront.Push(nullptr, 0, 0, 1, 1, 600, 0, 1.0f, 0xFF00FF00), nullptr);
    EXPECT_EQ(g2DPopC.mFontFront.mCount, 600);

    const std::vector<std::string> calls = RenderRecorded();
    // Fatal on purpose, because back() on an empty vector is undefined.
    ASSERT_EQ(calls.size(), 600u);
    EXPECT_EQ(calls.back(), "FillRect (599,0,1,1) FF00FF00 0");
    EXPECT_EQ(g2DPopC.mFontFront.mCount, 0);
    EXPECT_NE(g2DPopC.mFontFront.Push(nullptr, 0, 0, 1, 1, 0, 0, 1.0f, 0xFF00FF00), nullptr);
}

TEST_F(znLayerTest, LiveListIsDeepestFirstAndEqualDepthsInCreationOrder)
{
    znLayer a, b, c, d, e;
    a.Create("a", 1, 5);
    b.Create("b", 1, 1);
    c.Create("c", 1, 5);
    d.Create("d", 1, 9);
    e.Create("e", 1, 1);
    // Depths 9, 5, 5, 1, 1: a was created before c and b before e, so each pair keeps that order.
    EXPECT_EQ(LiveLayerNames(), (std::vector<std::string>{"d", "a", "c", "b", "e"}));

    // Takes one out of the middle, then the head, and the links around both must close.
    c.Destroy();
    d.Destroy();
    EXPECT_EQ(LiveLayerNames(), (std::vector<std::string>{"a", "b", "e"}));
    a.Destroy();
    b.Destroy();
    e.Destroy();
    EXPECT_EQ(LiveLayerNames(), std::vector<std::string>{});
}

TEST_F(znLayerTest, CreateDestroyAndTheDestructorKeepTheListWhole)
{
    znLayer kept;
    kept.Create("kept", 4, 2);
    {
        znLayer scoped;
        scoped.Create("scoped", 4, 3);
        scoped.Destroy();
        scoped.Destroy(); // idempotent
        // A destroyed layer can be created again. Its depth is now 1 instead of 3, so it moves
        // from before kept to behind it.
        scoped.Create("scoped", 4, 1);
        EXPECT_EQ(LiveLayerNames(), (std::vector<std::string>{"kept", "scoped"}));
    } // the destructor unlinks it
    EXPECT_EQ(LiveLayerNames(), std::vector<std::string>{"kept"});

    // A live layer is destroyed first: linked once, at its new depth, empty.
    kept.Push(nullptr, 0, 0, 1, 1, 0, 0, 1.0f, 0xFFFFFFFF);
    znLayer deeper;
    deeper.Create("deeper", 1, 5);
    // Depth 9 puts it before deeper, and the old name must be gone from the list. The command
    // pushed above is lost, and the capacity falls from 4 to 2.
    kept.Create("again", 2, 9);
    EXPECT_EQ(LiveLayerNames(), (std::vector<std::string>{"again", "deeper"}));
    EXPECT_EQ(kept.mCount, 0);
    EXPECT_EQ(kept.mCapacity, 2);

    kept.Destroy();
    EXPECT_EQ(kept.mCapacity, 0);
    EXPECT_EQ(kept.mCommands, nullptr);
    // Push on a destroyed layer has to return null by its capacity of 0, as there is no array to
    // write to.
    EXPECT_EQ(kept.Push(nullptr, 0, 0, 1, 1, 0, 0, 1.0f, 0xFFFFFFFF), nullptr);
    deeper.Destroy();
}

TEST_F(znLayerTest, LayersOfNoCapacityTakeNothingAndPaintNothing)
{
    znLayer none, negative;
    none.Create("none", 0, 1);
    negative.Create("negative", -3, 2);
    // A negative capacity is taken as 0. Both layers are still linked, so the render below walks
    // over them.
    EXPECT_EQ(negative.mCapacity, 0);
    EXPECT_EQ(none.Push(nullptr, 0, 0, 1, 1, 0, 0, 1.0f, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(negative.Push(nullptr, 0, 0, 1, 1, 0, 0, 1.0f, 0xFFFFFFFF), nullptr);
    EXPECT_TRUE(RenderRecorded().empty());
    none.Destroy();
    negative.Destroy();
}

} // namespace

// At exit a static layer may be destroyed after the renderer: the renderer
// lets its layers go, and the layer must not call the dead renderer (a
// sanitizer build reports the call and stops).
TEST(znLayerExitTest, ALayerOutlivingTheRendererDoesNotCallIt)
{
    // The statement runs in a child process, so ending g2DPopC's life there leaves it intact for
    // the other tests. std::_Exit skips static destructors, which would otherwise destroy the
    // renderer a second time. The exit code carries the result: 0 if Destroy still released the
    // commands.
    EXPECT_EXIT(
        {
            static znLayer outliving;
            outliving.Create("outliving", 2, 0);
            g2DPopC.~zn2DPopC();
            outliving.Destroy();
            std::_Exit(outliving.mCommands == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
