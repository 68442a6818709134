// The default device on SDL's audio (the dummy driver in the suite): opened
// only once audio is up, run by SDL's thread, closed with its last user.

#include "platform/audio/SDLAudioOutput.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

#include "platform/audio/Adr.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/WavBytes.h"

namespace
{

// Stands for the program's global sound module: made before the device
// opens, so destroyed after the exit hook ran.
struct LateOwner
{
    adr::OutputStream* stream = nullptr;

    ~LateOwner()
    {
        fprintf(stderr, Platform::SDLAudioOutput::Get().IsOpen() ? "still open\n" : "closed first\n");
        stream->unref();
    }
};

void PlayThenExit()
{
    static LateOwner owner;
    Platform::EnsureAudio();
    adr::AudioDevice* const device = AdrOpenDevice(nullptr, nullptr);
    const std::string wav = WavBytes::Wav16(1, 44100, std::vector<int16_t>(100, 1000));
    adr::File* const file = AdrCreateMemoryFile(wav.data(), int(wav.size()));
    owner.stream = AdrOpenSound(device, AdrOpenSampleSourceFromFile(file, 0), true);
    owner.stream->ref();
    owner.stream->setRepeat(true);
    owner.stream->play();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::exit(0);
}

TEST(SDLAudioOutputTest, NoDeviceBeforeAudioIsUp)
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_EQ(AdrOpenDevice(nullptr, nullptr), nullptr);
    EXPECT_FALSE(Platform::SDLAudioOutput::Get().IsOpen());
}

TEST(SDLAudioOutputTest, SDLsThreadPlaysASoundToItsEnd)
{
    ASSERT_TRUE(Platform::EnsureAudio());
    adr::AudioDevice* const device = AdrOpenDevice("autodetect", nullptr);
    ASSERT_NE(device, nullptr);
    device->ref();
    EXPECT_TRUE(Platform::SDLAudioOutput::Get().IsOpen());

    const std::string wav = WavBytes::Wav16(1, 44100, std::vector<int16_t>(2205, 1000));
    adr::File* const file = AdrCreateMemoryFile(wav.data(), int(wav.size()));
    adr::OutputStream* const stream = AdrOpenSound(device, AdrOpenSampleSourceFromFile(file, 0), false);
    ASSERT_NE(stream, nullptr);
    stream->ref();
    stream->play();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (stream->isPlaying() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(stream->isPlaying()) << "a 50 ms sound ends";
    device->unref();
    EXPECT_TRUE(Platform::SDLAudioOutput::Get().IsOpen()) << "the stream still holds the device";
    stream->unref();
    EXPECT_FALSE(Platform::SDLAudioOutput::Get().IsOpen());
}

TEST(SDLAudioOutputTest, ExitClosesTheDeviceBeforeStaticObjectsGo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayThenExit(), ::testing::ExitedWithCode(0), "closed first");
}

// A child forked while the device plays lets go of it without waiting for the
// parent's audio thread. It leaves by _Exit: a fork of a threaded process may
// hold copies of locks that the exit's leak check would wait for.
TEST(SDLAudioOutputTest, AForkedChildLeavesTheParentsDeviceAlone)
{
    ASSERT_TRUE(Platform::EnsureAudio());
    Platform::SDLAudioOutput& output = Platform::SDLAudioOutput::Get();
    ASSERT_TRUE(output.Acquire());
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            output.Release();
            std::_Exit(output.IsOpen() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(output.IsOpen());
    output.Release();
    EXPECT_FALSE(output.IsOpen());
}

} // namespace
