// The application's state as the loading thread and the main thread share
// it: the live-image set, the image rebuilds, and the wait for the loading
// thread before the teardown.

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/app/StartupFixture.h"
#include "tests/support/FakeClock.h"

namespace
{

using Tern::HookWidget;
using Tern::StartupApp;
using Tern::StartupTest;

TEST(TernAppBaseThreadTest, LiveImagesAreTrackedAcrossThreads)
{
    Tern::TernAppBase app;
    std::unique_ptr<Tern::MemoryImage> kept(new Tern::MemoryImage(&app));
    EXPECT_EQ(app.mMemoryImages.count(kept.get()), 1u);
    EXPECT_FALSE(app.CopyTexturesToBits(kept.get()));

    // Images are made and dropped on the loading thread as well.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&app]()
            {
                for (int i = 0; i < 200; ++i)
                {
                    Tern::MemoryImage image(&app);
                    image.CreateBlank(2, 2);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(app.mMemoryImages.size(), 1u);

    Tern::MemoryImage* const raw = kept.get();
    kept.reset();
    EXPECT_EQ(app.mMemoryImages.count(raw), 0u);
    EXPECT_TRUE(app.mMemoryImages.empty());
}

// The loaders build pictures as a loading thread does: a blank image, its
// pixels made and drawn into, the change announced, the image resized.
TEST(TernAppBaseThreadTest, RebuildingWhileTheLoadingThreadMakesImagesIsSafe)
{
    Tern::TernAppBase app;
    std::atomic<bool> stop(false);
    std::vector<std::thread> loaders;
    for (int t = 0; t < 3; ++t)
    {
        loaders.emplace_back(
            [&app, &stop]()
            {
                while (!stop)
                {
                    Tern::MemoryImage image(&app);
                    image.CreateBlank(2, 2);
                    uint32_t* const bits = image.GetBits();
                    ASSERT_NE(bits, nullptr);
                    bits[3] = 0xFF102030u;
                    image.MarkBitsChanged();
                    image.CreateBlank(3, 1);
                    EXPECT_NE(image.GetBits(), nullptr);
                }
            });
    }
    for (int i = 0; i < 300; ++i)
    {
        app.RebuildAllImages();
        app.DropAllImageCaches();
        app.DropAllImageData();
    }
    stop = true;
    for (std::thread& loader : loaders)
    {
        loader.join();
    }
    EXPECT_TRUE(app.mMemoryImages.empty());
}

// Surface images join the set in the memory image's constructor and leave it
// in its destructor: the walks must not meet one whose own parts are still
// being made or already gone.
TEST_F(StartupTest, SurfaceImagesMadeAndDroppedOnTheLoadingThreadAreSafeFromTheRebuilds)
{
    Platform::ScopedFakeClock clock;
    StartupApp app("KestrovaStartupSurfaceLoaderTest");
    app.Init();
    ASSERT_NE(app.mDDInterface, nullptr);
    const size_t imagesBefore = app.mMemoryImages.size();
    std::atomic<bool> stop(false);
    std::thread loader(
        [&app, &stop]()
        {
            while (!stop)
            {
                std::unique_ptr<Tern::DDImage> copy(app.CopyImageRect(nullptr, Tern::Rect(0, 0, 2, 2)));
                std::unique_ptr<Tern::DDImage> again(new Tern::DDImage(*copy));
            }
        });
    for (int i = 0; i < 20000; ++i)
    {
        app.RebuildAllImages();
        app.DropAllImageCaches();
        app.DropAllImageData();
    }
    stop = true;
    loader.join();
    EXPECT_EQ(app.mMemoryImages.size(), imagesBefore);
}

// A run that ends by an exception leaves the loading thread behind; it must
// be done with the widget manager before the destructor deletes it (ASan
// sees a late reader; a thread left joinable ends the process).
TEST_F(StartupTest, AnEarlyExitStillWaitsForTheLoadingThreadBeforeTearingDown)
{
    // Reached through statics and the base: the subclass's own members are gone by
    // the time the base's destructor waits.
    static std::atomic<bool> entered;
    static std::atomic<bool> release;
    static std::atomic<int> seenWidth;
    class SlowLoaderApp : public StartupApp
    {
    public:
        SlowLoaderApp() : StartupApp("KestrovaStartupLoaderTest") {}

        void LoadingThreadProc() override
        {
            Tern::TernAppBase* const base = this;
            entered = true;
            while (!release)
            {
                std::this_thread::yield();
            }
            seenWidth = base->mWidgetManager->mScreenWidth;
        }
    };

    Platform::ScopedFakeClock clock;
    entered = false;
    release = false;
    seenWidth = -1;
    std::thread releaser;
    bool caught = false;
    {
        SlowLoaderApp app;
        app.Init();
        HookWidget widget;
        widget.mOnUpdate = []() { throw std::runtime_error("early exit"); };
        app.mWidgetManager->AddWidget(&widget);
        try
        {
            app.Start();
        }
        catch (const std::runtime_error&)
        {
            caught = true;
        }
        app.mWidgetManager->RemoveWidget(&widget);
        EXPECT_FALSE(app.mLoadingThreadCompleted);
        while (!entered)
        {
            std::this_thread::yield();
        }
        releaser = std::thread(
            []()
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                release = true;
            });
    }
    releaser.join();
    EXPECT_TRUE(caught);
    EXPECT_EQ(seenWidth, 640);
}

} // namespace
