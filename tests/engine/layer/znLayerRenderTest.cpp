/*
 * Checks how g2DPopC paints layers of image-less commands, which come out as filled rectangles.
 * Tests create layers, push fills and render them either into a 4x4 white memory image, to read
 * the blended pixels, or into a RecordingImage, to read the drawing calls themselves. Rendering
 * also empties the layers, and several tests rely on that. Layers enter the renderer's list
 * through Create, so none is handed to it explicitly.
 */
#include <gtest/gtest.h>
#include <memory>

#include "engine/layer/zn2DPopC.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/engine/layer/LayerFixture.h"
#include "tests/framework/graphics/FakeImageServices.h"
#include "tests/framework/graphics/ImageTestUtil.h"

namespace
{

class znLayerRenderTest : public LayerFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        Tern::FillImage(mScreen, 4, 4, 0xFFFFFFFF);
    }

    void Render()
    {
        Tern::Graphics g(&mScreen);
        g2DPopC.RenderLayers(&g);
    }

    Tern::FakeImageServices mServices;
    Tern::MemoryImage mScreen{&mServices};
};

TEST_F(znLayerRenderTest, FillsBlendOverOpaqueWhite)
{
    struct Case
    {
        float alpha;
        uint32_t color;
        uint32_t pixel;
    };
    // Alpha 0.5 is stored as 0x7F, as 0.5 * 255 = 127.5 is cut to 127. Blue over white then keeps
    // 128 of 255 in red and green, hence 0x80. A negative alpha counts as 0.
    const Case cases[] = {
        {1.0f, 0xFF00FF00, 0xFF00FF00},
        {0.5f, 0xFF0000FF, 0xFF8080FE},
        // Alpha 0 paints nothing (the packed-int colour would read it as opaque).
        {0.0f, 0xFF000000, 0xFFFFFFFF},
        {-0.5f, 0xFF123456, 0xFFFFFFFF},
    };
    // One slot is enough because Render empties the layer; otherwise the second case's Push would
    // be dropped.
    znLayer layer;
    layer.Create("fills", 1, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.alpha << " " << std::hex << c.color);
        // A blend depends on what lies below it, so the result of the case before must go first.
        Tern::FillImage(mScreen, 4, 4, 0xFFFFFFFF);
        layer.Push(nullptr, 0, 0, 2, 2, 1, 1, c.alpha, c.color);
        Render();
        EXPECT_EQ(Tern::PixelAt(mScreen, 1, 1), c.pixel);
        EXPECT_EQ(Tern::PixelAt(mScreen, 2, 2), c.pixel);
        EXPECT_EQ(Tern::PixelAt(mScreen, 0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(Tern::PixelAt(mScreen, 3, 3), 0xFFFFFFFFu);
    }
}

TEST_F(znLayerRenderTest, DeeperLayersLieBelowAndEqualDepthsPaintInCreationOrder)
{
    znLayer shallow, deep, firstOfTwo, secondOfTwo;
    shallow.Create("shallow", 1, 1);
    deep.Create("deep", 1, 10);
    firstOfTwo.Create("first", 1, 4);
    secondOfTwo.Create("second", 1, 4);

    shallow.Push(nullptr, 0, 0, 1, 1, 0, 0, 1.0f, 0xFF00FF00);
    deep.Push(nullptr, 0, 0, 1, 1, 0, 0, 1.0f, 0xFFFF0000);
    // Pushed in the reverse of creation order: if push order decided, black would end on top
    // instead of blue.
    secondOfTwo.Push(nullptr, 0, 0, 1, 1, 1, 0, 1.0f, 0xFF0000FF);
    firstOfTwo.Push(nullptr, 0, 0, 1, 1, 1, 0, 1.0f, 0xFF000000);
    Render();
    EXPECT_EQ(Tern::PixelAt(mScreen, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(Tern::PixelAt(mScreen, 1, 0), 0xFF0000FFu);
}

TEST_F(znLayerRenderTest, ASecondRenderAddsNothing)
{
    znLayer layer;
    layer.Create("once", 2, 0);
    layer.Push(nullptr, 0, 0, 4, 4, 0, 0, 0.5f, 0xFF0000FF);
    Render();
    EXPECT_EQ(layer.mCount, 0);
    Render();
    // Painted twice, red and green would have dropped to about 0x40.
    EXPECT_EQ(Tern::PixelAt(mScreen, 0, 0), 0xFF8080FEu);
}

TEST_F(znLayerRenderTest, ColourIsSetPerCommandAndPutBack)
{
    znLayer layer;
    layer.Create("colours", 3, 0);
    layer.Push(nullptr, 0, 0, 5, 6, 7, 8, 0.5f, 0xFF0000FF);
    // A rectangle whatever its flags; plain white after a colourised one.
    layer.PushRotated(nullptr, 0, 0, 2, 3, 1, 1, 1.0f, 0xFFFFFFFF, 2.0f, 1.0f);
    layer.PushScaled(nullptr, 0, 0, 2, 3, 1, 1, 1.0f, 0xFF102030, 2.0f, 2.0f);

    Tern::RecordingImage screen(800, 600);
    Tern::Graphics g(&screen);
    g2DPopC.RenderLayers(&g);
    // Position comes from the destination and size from the source part, so the first command
    // gives (7,8,5,6). The last stays 2x3 although its scale factors are 2.
    EXPECT_EQ(screen.mCalls,
              (std::vector<std::string>{"FillRect (7,8,5,6) 7F0000FF 0", "FillRect (1,1,2,3) FFFFFFFF 0",
                                        "FillRect (1,1,2,3) FF102030 0"}));
    // The colour and the colourise flag live in the Graphics, so a tint left behind would reach
    // whatever is drawn with it next.
    EXPECT_EQ(g.GetColor(), Tern::Color::White);
    EXPECT_FALSE(g.GetColorizeImages());
}

TEST_F(znLayerRenderTest, TheLayerWidgetPaintsTheLayersAndRepaintsEveryFrame)
{
    znLayer layer;
    layer.Create("widget", 1, 0);
    layer.Push(nullptr, 0, 0, 1, 1, 3, 3, 1.0f, 0xFF00FF00);
    // Cleared by hand so that the flag seen below can only come from UpdateF.
    g2DPopC.mLayerWidget.mDirty = false;
    g2DPopC.mLayerWidget.UpdateF(1.0f);
    EXPECT_TRUE(g2DPopC.mLayerWidget.mDirty);
    Tern::Graphics g(&mScreen);
    g2DPopC.mLayerWidget.Draw(&g);
    EXPECT_EQ(Tern::PixelAt(mScreen, 3, 3), 0xFF00FF00u);
    EXPECT_EQ(layer.mCount, 0);
}

} // namespace
