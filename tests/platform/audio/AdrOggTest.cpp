// Ogg Vorbis through Tremor, against a tone the build wrote as WAV and encoded.

#include <cmath>
#include <gtest/gtest.h>

#include "tests/platform/audio/AdrFixture.h"
#include "tests/platform/audio/UnseekableOgg.h"
#include "tests/support/TempDir.h"

namespace
{

// As the build made them: 441 Hz, mono, 44,100 Hz.
const int kToneFrames = 30011;
const double kToneHz = 441.0;

std::string Fixture(const char* name)
{
    return ReadWholeFile(std::string(KRV_AUDIO_FIXTURES) + "/" + name);
}

// From the first rising zero crossing to the last, interpolated between samples.
double MeasuredHz(const std::vector<int16_t>& samples, int rate)
{
    // A real crossing is never negative, so -1 marks that none was found yet.
    double first = -1.0;
    double last = -1.0;
    // Starts at -1 because n crossings enclose n - 1 periods.
    int periods = -1;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        if (samples[i - 1] < 0 && samples[i] >= 0)
        {
            // Where the line between the two samples meets zero: from -30 to 10 it is 30/40 of a
            // step past the earlier one. The divisor is above zero, since the earlier sample is
            // negative and the later one is not.
            last = double(i - 1) + double(-samples[i - 1]) / double(samples[i] - samples[i - 1]);
            first = first < 0 ? last : first;
            ++periods;
        }
    }
    // For example, 300 periods over 30,000 samples at 44,100 Hz are 441 Hz. Fewer than two
    // crossings give 0.
    return periods > 0 ? periods * rate / (last - first) : 0.0;
}

using AdrOggTest = AdrFixture;

TEST_F(AdrOggTest, TheToneDecodesToExactlyItsLengthAndPitch)
{
    adr::SampleSource* const source = OpenSource(Fixture("tone.ogg"));
    ASSERT_NE(source, nullptr);
    int channels = 0;
    int rate = 0;
    source->getFormat(channels, rate);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 44100);
    const std::vector<int16_t> samples = DecodeAll(*source);
    EXPECT_EQ(samples.size(), size_t(kToneFrames));
    // Vorbis is lossy, so the pitch is measured within one percent instead of comparing samples
    // with the WAV.
    EXPECT_NEAR(MeasuredHz(samples, rate), kToneHz, kToneHz * 0.01);
    source->reset();
    EXPECT_EQ(DecodeAll(*source), samples) << "reset decodes the same again";
    source->unref();
}

TEST_F(AdrOggTest, StreamedAndWholeDecodesMatchAlsoWhenRepeating)
{
    for (const char* name : {"tone.wav", "tone.ogg"})
    {
        const std::string bytes = Fixture(name);
        adr::OutputStream* const whole = Open(bytes, false);
        adr::OutputStream* const streamed = Open(bytes, true);
        ASSERT_NE(whole, nullptr) << name;
        ASSERT_NE(streamed, nullptr) << name;
        whole->setRepeat(true);
        whole->play();
        // Two and a half plays, 75,027 frames, so the jump back to the start is crossed twice.
        const std::vector<int16_t> expected = Render(kToneFrames * 5 / 2);
        whole->stop();
        streamed->setRepeat(true);
        streamed->play();
        EXPECT_EQ(Render(kToneFrames * 5 / 2), expected) << name;
        streamed->stop();
    }
}

TEST_F(AdrOggTest, MalformedFilesGiveNullOrWhatDecodes)
{
    const std::string ogg = Fixture("tone.ogg");
    // Keeps the cuts and offsets below inside the file.
    ASSERT_GT(ogg.size(), 4000u);
    std::string scrambled = ogg;
    for (size_t i = ogg.size() / 2; i < ogg.size() / 2 + 200; ++i)
    {
        // XOR with a nonzero value changes each of the 200 bytes, whatever it held.
        scrambled[i] = char(scrambled[i] ^ 0x5A);
    }
    std::string hole = ogg;
    hole.erase(ogg.size() / 3, 500);
    const std::string cases[] = {
        "OggS",
        "OggS" + std::string(60, '\0'),
        ogg.substr(0, 60),
        ogg.substr(0, ogg.size() / 2),
        ogg.substr(0, ogg.size() - 150),
        scrambled,
        hole,
        UnseekableOgg(),
    };
    for (const std::string& bytes : cases)
    {
        adr::SampleSource* const source = OpenSource(bytes);
        if (source != nullptr)
        {
            const std::vector<int16_t> first = DecodeAll(*source);
            // The tone is mono, so samples count frames. Damage may lose frames but must not add
            // any.
            EXPECT_LE(first.size(), size_t(kToneFrames)) << bytes.size() << " bytes";
            source->reset();
            EXPECT_EQ(DecodeAll(*source), first) << "a repeat sounds like the first play; " << bytes.size();
            source->unref();
        }
        adr::OutputStream* const stream = Open(bytes, true);
        if (stream != nullptr)
        {
            stream->play();
            // Longer than the undamaged tone, so whatever part decodes must have run out and ended
            // the stream.
            Render(kToneFrames + 100);
            EXPECT_FALSE(stream->isPlaying());
        }
    }
}

TEST(AdrOggFormatTest, AnEmptyFileAskedForByFormatIsNoSound)
{
    adr::File* const file = AdrCreateMemoryFile(nullptr, 0);
    file->ref();
    for (const adr::FileFormat format : {adr::FF_OGG, adr::FF_WAV, adr::FF_AUTODETECT})
    {
        // The format named by the caller makes no difference: without bytes there is no source,
        // and the same file serves all three attempts.
        EXPECT_EQ(AdrOpenSampleSourceFromFile(file, format), nullptr) << format;
    }
    file->unref();
}

} // namespace
