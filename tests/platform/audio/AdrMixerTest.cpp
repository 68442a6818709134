// The mixer as a player hears it: sounds opened on a "test" device and
// rendered by hand.

#include <gtest/gtest.h>

#include "tests/platform/audio/AdrFixture.h"
#include "tests/support/WavBytes.h"

namespace
{

using AdrMixerTest = AdrFixture;

// Frame n holds from + n * stepBy, so a rendered value tells which frame it was read from. The
// values must stay within 16 bits.
std::vector<int16_t> Ramp(int frames, int from, int stepBy)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        samples[size_t(i)] = int16_t(from + i * stepBy);
    }
    return samples;
}

TEST_F(AdrMixerTest, MonoAtFullVolumeAndPitchOnePassesUnchangedToBothChannels)
{
    // Includes both ends of the 16-bit range, where a scaling or rounding error would show first.
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321};
    adr::OutputStream* const stream = Open(WavBytes::Wav16(1, 44100, samples), false);
    ASSERT_NE(stream, nullptr);
    stream->play();
    // Two frames more than the sound has, so the render runs past its end and the stream stops by
    // itself.
    const std::vector<int16_t> out = Render(int(samples.size()) + 2);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        EXPECT_EQ(out[2 * i], samples[i]) << "left " << i;
        EXPECT_EQ(out[2 * i + 1], samples[i]) << "right " << i;
    }
    EXPECT_EQ(out[2 * samples.size()], 0) << "silence after the end";
    EXPECT_FALSE(stream->isPlaying());
}

TEST_F(AdrMixerTest, StereoKeepsItsChannelsAndEightBitCentresOn128)
{
    adr::OutputStream* const stereo = Open(WavBytes::Wav16(2, 44100, {100, -200, 300, -400}), false);
    ASSERT_NE(stereo, nullptr);
    stereo->play();
    EXPECT_EQ(Render(2), (std::vector<int16_t>{100, -200, 300, -400}));

    // The length is given because the bytes begin with a zero, which would otherwise end the
    // string at once.
    adr::OutputStream* const bytes = Open(WavBytes::Wav8(1, 44100, std::string("\x00\x80\xFF", 3)), false);
    ASSERT_NE(bytes, nullptr);
    bytes->play();
    // Each byte becomes (byte - 128) * 256 on both sides: 0 gives -32768, 128 gives 0 and 255
    // gives 32512.
    EXPECT_EQ(Render(3), (std::vector<int16_t>{-32768, -32768, 0, 0, 32512, 32512}));
}

TEST_F(AdrMixerTest, TheSumIsClippedTo16Bits)
{
    for (const int16_t level : {int16_t(30000), int16_t(-30000)})
    {
        const std::string wav = WavBytes::Wav16(1, 44100, {level, 100});
        for (int copy = 0; copy < 2; ++copy)
        {
            // Two copies play at once, so the first frame sums to 60000 or -60000 and must be
            // clipped, while the second is 100 + 100. Both end within the two rendered frames and
            // add nothing to the next round.
            Open(wav, false)->play();
        }
        const std::vector<int16_t> out = RenderLeft(2);
        EXPECT_EQ(out[0], level > 0 ? 32767 : -32768);
        EXPECT_EQ(out[1], 200) << "a sum inside the range is not touched";
    }
}

TEST_F(AdrMixerTest, VolumeScalesLinearlyAndIsClamped)
{
    adr::OutputStream* const stream = Open(WavBytes::Wav16(1, 44100, {20000, -20000, 1000}), false);
    ASSERT_NE(stream, nullptr);
    stream->setVolume(0.5f);
    stream->play();
    EXPECT_EQ(RenderLeft(3), (std::vector<int16_t>{10000, -10000, 500}));

    struct Case
    {
        float asked;
        float volume;
        float pitchAsked;
        float pitch;
    };
    // Volume is held to 0 through 1 and pitch to 0.5 through 2. The expected values are exact in
    // binary, so they can be compared without a tolerance.
    const Case cases[] = {{2.0f, 1.0f, 3.0f, 2.0f}, {-1.0f, 0.0f, 0.1f, 0.5f}, {0.25f, 0.25f, 1.5f, 1.5f}};
    for (const Case& c : cases)
    {
        stream->setVolume(c.asked);
        stream->setPitchShift(c.pitchAsked);
        EXPECT_EQ(stream->getVolume(), c.volume);
        EXPECT_EQ(stream->getPitchShift(), c.pitch);
    }
}

TEST_F(AdrMixerTest, PitchTwoReadsEverySecondFrameAndEndsInHalfTheTime)
{
    adr::OutputStream* const stream = Open(WavBytes::Wav16(1, 44100, Ramp(44100, -22050, 1)), false);
    ASSERT_NE(stream, nullptr);
    stream->setPitchShift(2.0f);
    stream->play();
    // Stops one output short of the end. Output k reads frame 2k, whose value is -22050 + 2k; the
    // last one, k = 22049, gives 22048 and is rendered separately below.
    const std::vector<int16_t> out = RenderLeft(22049);
    for (int k = 0; k < 22049; k += 1000)
    {
        EXPECT_EQ(out[size_t(k)], -22050 + 2 * k) << "output " << k;
    }
    EXPECT_TRUE(stream->isPlaying());
    EXPECT_EQ(RenderLeft(1)[0], 22048);
    EXPECT_FALSE(stream->isPlaying()) << "44,100 frames end after 22,050 outputs";
}

// The award's low note: below 1 the sound is read slower, and lasts longer.
TEST_F(AdrMixerTest, PitchBelowOneReadsBetweenFramesAndEndsLater)
{
    adr::OutputStream* const stream = Open(WavBytes::Wav16(1, 44100, Ramp(600, 0, 10)), false);
    ASSERT_NE(stream, nullptr);
    stream->setPitchShift(0.6f);
    EXPECT_EQ(stream->getPitchShift(), 0.6f);
    stream->play();
    const std::vector<int16_t> out = RenderLeft(990);
    for (int k = 0; k < 990; k += 90)
    {
        // Output k lies at frame 0.6k of a ramp that climbs 10 a frame, hence 6k: output 90 is at
        // frame 54, value 540. The tolerance allows for 0.6 not being exact in binary.
        EXPECT_NEAR(out[size_t(k)], 6 * k, 2) << "output " << k;
    }
    EXPECT_TRUE(stream->isPlaying()) << "600 frames last 1,000 outputs";
    // 990 + 20 outputs pass the end at 1,000.
    RenderLeft(20);
    EXPECT_FALSE(stream->isPlaying());
}

TEST_F(AdrMixerTest, HalfTheOutputRateInterpolatesBetweenFrames)
{
    adr::OutputStream* const stream = Open(WavBytes::Wav16(1, 22050, Ramp(50, 0, 2)), false);
    ASSERT_NE(stream, nullptr);
    stream->play();
    const std::vector<int16_t> out = RenderLeft(99);
    // Each output moves half a frame up a ramp of step 2, so output k has the value k. Output 97
    // is the last that lies between two frames: halfway from 96 to 98.
    for (int k = 0; k < 98; ++k)
    {
        EXPECT_EQ(out[size_t(k)], k) << "output " << k;
    }
}

TEST_F(AdrMixerTest, RepeatingRestartsAtTheEndAndStopRewinds)
{
    for (const bool streaming : {false, true})
    {
        adr::OutputStream* const stream = Open(WavBytes::Wav16(1, 44100, Ramp(100, 1, 1)), streaming);
        ASSERT_NE(stream, nullptr);
        stream->setRepeat(true);
        stream->play();
        const std::vector<int16_t> out = RenderLeft(250);
        EXPECT_EQ(out[99], 100) << "streaming " << streaming;
        EXPECT_EQ(out[100], 1) << "streaming " << streaming;
        // Output 249 is frame 49 of the third pass, and the ramp starts at 1, so its value is 50.
        EXPECT_EQ(out[249], 50) << "streaming " << streaming;

        stream->stop();
        EXPECT_FALSE(stream->isPlaying());
        stream->setRepeat(false);
        stream->play();
        EXPECT_EQ(RenderLeft(1)[0], 1) << "stop rewinds; streaming " << streaming;
        RenderLeft(200);
        EXPECT_FALSE(stream->isPlaying());
        // Played again without a stop: reaching the end must have rewound the sound by itself.
        stream->play();
        EXPECT_EQ(RenderLeft(1)[0], 1) << "the end rewinds; streaming " << streaming;
        stream->stop();
    }
}

TEST_F(AdrMixerTest, StreamedAndWholeDecodesMatch)
{
    // Longer than the streaming window, stereo, at another rate and pitch.
    std::vector<int16_t> samples(20000);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // Neighbouring samples differ widely, so being off by even one frame changes the output.
        // The unsigned wrap below 32768 comes out as the negative value after the cast.
        samples[i] = int16_t((i * 7919) % 65536 - 32768);
    }
    const std::string wav = WavBytes::Wav16(2, 32000, samples);
    adr::OutputStream* const whole = Open(wav, false);
    adr::OutputStream* const streamed = Open(wav, true);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(streamed, nullptr);
    whole->setPitchShift(1.3f);
    whole->play();
    // The 10,000 stereo frames advance about 0.943 frames an output and end near output 10,600, so
    // the end and the silence after it are compared too.
    const std::vector<int16_t> expected = Render(20000);
    // Must stop before the streamed copy plays, or the mixer would add the two together.
    whole->stop();
    streamed->setPitchShift(1.3f);
    streamed->play();
    EXPECT_EQ(Render(20000), expected);
}

TEST_F(AdrMixerTest, AStreamKeepsItsSourceAndDeviceAlive)
{
    adr::SampleSource* const source = OpenSource(WavBytes::Wav16(1, 44100, {7, 8, 9}));
    ASSERT_NE(source, nullptr);
    adr::OutputStream* const stream = AdrOpenSound(mDevice, source, true);
    ASSERT_NE(stream, nullptr);
    stream->ref();
    // Drops the test's only reference to the source; the render below works only if the stream
    // holds one of its own.
    source->unref();
    mDevice->ref();
    mDevice->unref();
    stream->play();
    EXPECT_EQ(RenderLeft(3), (std::vector<int16_t>{7, 8, 9}));
    // Opened without Open, so the fixture does not know this stream and the test must release it.
    stream->unref();
}

} // namespace
