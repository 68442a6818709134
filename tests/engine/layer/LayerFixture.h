#pragma once
// The draw-layer tests share the one g2DPopC: each starts from no live layer
// and leaves none, with the fade idle and no cursor, mouse or application.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/dev/znDev.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/sys/znScreenSize.h"
#include "framework/graphics/Graphics.h"
#include "tests/framework/graphics/RecordingImage.h"

class LayerFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(g2DPopC.GetFirstLayer(), nullptr) << "a test left a live layer"; }

    void TearDown() override
    {
        g2DPopC.Term();
        g2DPopC.mFadeState = zn2DPopC::FADED_IN;
        g2DPopC.mFadeListener = nullptr;
        g2DPopC.mCursorImage = nullptr;
        gDev.SetMouseSource(nullptr);
    }

    // The live layers' names, in painting order.
    static std::vector<std::string> LiveLayerNames()
    {
        std::vector<std::string> names;
        for (znLayer* layer = g2DPopC.GetFirstLayer(); layer != nullptr; layer = layer->mNext)
        {
            names.push_back(layer->mName);
        }
        return names;
    }

    // Source x, y, width, height and place x, y of each queued command.
    static std::vector<std::vector<int>> Queued(const znLayer& layer)
    {
        std::vector<std::vector<int>> queued;
        for (int i = 0; i < layer.mCount; i++)
        {
            const znDrawCommand& c = layer.mCommands[i];
            queued.push_back({c.mSrcX, c.mSrcY, c.mSrcWidth, c.mSrcHeight, c.mX, c.mY});
        }
        return queued;
    }

    // Renders every layer into a recording image; returns its drawing calls.
    static std::vector<std::string> RenderRecorded()
    {
        Tern::RecordingImage screen(gScreenWidth, gScreenHeight);
        Tern::Graphics g(&screen);
        g2DPopC.RenderLayers(&g);
        return screen.mCalls;
    }
};
