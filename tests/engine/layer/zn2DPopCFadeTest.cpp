/*
 * Steps the fade of the shared g2DPopC frame by frame and checks the colour it lays over the
 * screen, its state and the calls to its listener. Frame does the same work as the running program
 * in a fixed order: advance the time, queue the drawing, read the fade's command, then render to
 * empty the layers. A listener that can start a new fade from inside its callback covers the case
 * where one fade follows another without a gap.
 */
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "engine/layer/zn2DPopC.h"
#include "engine/layer/znFadeListener.h"
#include "tests/engine/layer/LayerFixture.h"

namespace
{

class RecordingFadeListener : public znFadeListener
{
public:
    void OnFadeDone(bool fadedIn, int param) override
    {
        mCalls.emplace_back(fadedIn, param);
        if (!fadedIn && mFadeInWhenOut)
        {
            // Starts the next fade while the module is still finishing the last one. The raised
            // parameter would tell the two reports apart.
            g2DPopC.StartFadeIn(0.5f, this, param + 1);
        }
    }

    std::vector<std::pair<bool, int>> mCalls;
    bool mFadeInWhenOut = false;
};

class zn2DPopCFadeTest : public LayerFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        g2DPopC.Init();
    }

    // One frame, flushed: what the fade layer held (0 for nothing).
    static uint32_t Frame(float dt)
    {
        g2DPopC.Refresh(dt);
        g2DPopC.Draw();
        // Must be read before rendering, which empties the layer.
        const uint32_t color = g2DPopC.mFade.mCount > 0 ? g2DPopC.mFade.mCommands[0].mColor : 0;
        RenderRecorded();
        return color;
    }

    RecordingFadeListener mListener;
};

TEST_F(zn2DPopCFadeTest, FadesOutToBlackAndBackIn)
{
    g2DPopC.StartFadeOut(0.3f, &mListener, 7);
    // The alpha is elapsed over total time: 0.25 / 0.3 * 255 = 212.5, cut to 212 or 0xD4.
    EXPECT_EQ(Frame(0.25f), 0xD4000000u);
    EXPECT_EQ(g2DPopC.mFadeState, zn2DPopC::FADE_OUT);
    EXPECT_TRUE(mListener.mCalls.empty());

    // The frame that ends the fade-out already covers the screen.
    EXPECT_EQ(Frame(0.25f), 0xFF000000u);
    EXPECT_EQ(g2DPopC.mFadeState, zn2DPopC::FADED_OUT);
    EXPECT_EQ(mListener.mCalls, (std::vector<std::pair<bool, int>>{{false, 7}}));
    for (int frame = 0; frame < 3; frame++)
    {
        EXPECT_EQ(Frame(0.25f), 0xFF000000u);
    }
    // The screen stays covered for as long as the fade is out, but the end is reported once, not
    // per frame.
    EXPECT_EQ(mListener.mCalls.size(), 1u);

    g2DPopC.StartFadeIn(0.5f, &mListener, 9);
    // Half of the time is left: 0.5 * 255 = 127.5, cut to 127 or 0x7F.
    EXPECT_EQ(Frame(0.25f), 0x7F000000u);
    EXPECT_EQ(g2DPopC.mFadeState, zn2DPopC::FADE_IN);
    EXPECT_EQ(Frame(0.25f), 0u);
    EXPECT_EQ(g2DPopC.mFadeState, zn2DPopC::FADED_IN);
    EXPECT_EQ(mListener.mCalls, (std::vector<std::pair<bool, int>>{{false, 7}, {true, 9}}));
    EXPECT_EQ(Frame(0.25f), 0u);
}

// Uses the narrower znFadeControl interface. A fade-out started there replaces the running fade-in
// together with its listener, which then hears of neither. A step of exactly the fade's length is
// enough to end it.
TEST_F(zn2DPopCFadeTest, TheKernelFadesOutWithoutAListener)
{
    znFadeControl& fade = g2DPopC;
    EXPECT_EQ(fade.GetFadeState(), zn2DPopC::FADED_IN);
    g2DPopC.StartFadeIn(1.0f, &mListener, 1);
    fade.StartFadeOut(0.3f);
    EXPECT_EQ(fade.GetFadeState(), zn2DPopC::FADE_OUT);
    Frame(0.3f);
    EXPECT_EQ(fade.GetFadeState(), znFadeControl::FADE_STATE_OUT);
    EXPECT_TRUE(mListener.mCalls.empty());
}

// With no duration and no elapsed time the ratio would be 0 / 0, so such a fade has to count as
// finished. The listener is still called, once for each direction.
TEST_F(zn2DPopCFadeTest, AFadeOfNoTimeEndsAtTheNextDraw)
{
    g2DPopC.StartFadeOut(0.0f, &mListener, 3);
    EXPECT_EQ(Frame(0.0f), 0xFF000000u);
    EXPECT_EQ(g2DPopC.mFadeState, zn2DPopC::FADED_OUT);
    g2DPopC.StartFadeIn(0.0f, &mListener, 4);
    EXPECT_EQ(Frame(0.0f), 0u);
    EXPECT_EQ(mListener.mCalls, (std::vector<std::pair<bool, int>>{{false, 3}, {true, 4}}));
}

TEST_F(zn2DPopCFadeTest, AListenerThatFadesInAtOnceLeavesNoFrameUncovered)
{
    mListener.mFadeInWhenOut = true;
    g2DPopC.StartFadeOut(0.3f, &mListener, 5);
    EXPECT_EQ(Frame(0.3f), 0xFF000000u);
    // The state has already moved on although this frame was drawn fully black. The fade-in counts
    // from the next frame, hence half black after 0.25 of its 0.5 seconds; its own end isn't
    // reached, so just one call is listed.
    EXPECT_EQ(g2DPopC.mFadeState, zn2DPopC::FADE_IN);
    EXPECT_EQ(Frame(0.25f), 0x7F000000u);
    EXPECT_EQ(mListener.mCalls, (std::vector<std::pair<bool, int>>{{false, 5}}));
}

} // namespace
