// The sounds and music as the build makes them: the same bytes on every run,
// the formats the game's readers take, nothing clipped, no click at either end
// of a sound nor where a music loop starts over.

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/WavHeader.h"
#include "tests/platform/audio/AdrFixture.h"
#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"

namespace
{

const char* const kSounds[] = {
    "sfx/menuclick.wav", "sfx/menutick.wav", "sfx/match.wav",     "sfx/nomove.wav",
    "sfx/winlevel.wav",  "sfx/fwstart.wav",  "sfx/fwexplode.wav",
};

struct Track
{
    const char* file;
    int64_t frames; // as rendered
};

const Track kTracks[] = {{"menu.ogg", 60 * 44100}, {"music.ogg", 90 * 44100}};

bool Generate(const std::string& folder)
{
    return RunTool(ShellQuoted(GEN_AUDIO_PROGRAM) + " " + ShellQuoted(folder) + " " +
                   ShellQuoted(OGG_ENCODE_PROGRAM));
}

// One run shared by the tests that only read its output.
struct Generated
{
    TempDir dir;
    bool made = Generate(dir.Str());
};

const Generated& Output()
{
    static const Generated generated;
    return generated;
}

std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file())
        {
            files[std::filesystem::relative(entry.path(), folder).string()] = ReadWholeFile(entry.path());
        }
    }
    return files;
}

struct Sound
{
    Platform::WavHeader header;
    std::vector<int16_t> samples;
};

bool ReadSound(const std::string& bytes, Sound& sound)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!Platform::WavHeader::Parse(data, bytes.size(), sound.header) || sound.header.bits != 16)
    {
        return false;
    }
    sound.samples.resize(size_t(sound.header.frames * sound.header.channels));
    memcpy(sound.samples.data(), data + sound.header.dataOffset, sound.samples.size() * 2);
    return true;
}

struct Decoded
{
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;
};

// Through the engine's own audio, as the game plays the music.
bool DecodeMusic(const std::string& bytes, Decoded& decoded)
{
    adr::SampleSource* const source = OpenSource(bytes);
    if (source == nullptr)
    {
        return false;
    }
    source->getFormat(decoded.channels, decoded.rate);
    decoded.samples = DecodeAll(*source);
    source->unref();
    return true;
}

// The largest step from frame to frame in [from, to), interleaved stereo.
int LargestStep(const std::vector<int16_t>& samples, size_t channel, size_t from, size_t to)
{
    int largest = 0;
    for (size_t frame = from + 1; frame < to; ++frame)
    {
        largest =
            std::max(largest, std::abs(samples[frame * 2 + channel] - samples[frame * 2 - 2 + channel]));
    }
    return largest;
}

// The strength of one frequency in the samples (Goertzel).
double Strength(const std::vector<int16_t>& samples, int rate, double hz)
{
    const double coefficient = 2.0 * std::cos(2.0 * M_PI * hz / rate);
    double previous = 0.0;
    double older = 0.0;
    for (const int16_t sample : samples)
    {
        const double next = sample + coefficient * previous - older;
        older = previous;
        previous = next;
    }
    return previous * previous + older * older - coefficient * previous * older;
}

TEST(GenAudioTest, TwoRunsGiveTheSameBytes)
{
    ASSERT_TRUE(Output().made);
    TempDir again;
    ASSERT_TRUE(Generate(again.Str()));
    const auto first = FolderBytes(Output().dir.Path());
    for (const char* name : kSounds)
    {
        EXPECT_EQ(first.count(name), 1u) << name;
    }
    for (const Track& track : kTracks)
    {
        EXPECT_EQ(first.count(track.file), 1u) << track.file;
    }
    EXPECT_EQ(first.size(), std::size(kSounds) + std::size(kTracks)) << "nothing left behind";
    EXPECT_EQ(first, FolderBytes(again.Path()));
}

// A sample at full scale is a clipped one; a sample far from zero at either
// end is a click whenever the sound starts or is cut.
TEST(GenAudioTest, EverySoundIsShortMonoUnclippedAndStartsAndEndsInSilence)
{
    ASSERT_TRUE(Output().made);
    for (const char* name : kSounds)
    {
        SCOPED_TRACE(name);
        Sound sound;
        ASSERT_TRUE(ReadSound(ReadWholeFile(Output().dir.Path() / name), sound));
        EXPECT_EQ(sound.header.channels, 1);
        EXPECT_EQ(sound.header.rate, 22050);
        EXPECT_GE(sound.header.frames, 22050 / 50);
        EXPECT_LE(sound.header.frames, 22050 * 2);
        int loudest = 0;
        for (const int16_t sample : sound.samples)
        {
            loudest = std::max(loudest, std::abs(int(sample)));
        }
        EXPECT_LT(loudest, 32767);
        EXPECT_GT(loudest, 32767 / 4) << "audible";
        EXPECT_LE(std::abs(sound.samples.front()), 64);
        EXPECT_LE(std::abs(sound.samples.back()), 64);
    }
}

// The combo steps pitch the bell along a scale from C5: it must ring at C5,
// above every other semitone of its range.
TEST(GenAudioTest, TheBellRingsAtC5)
{
    ASSERT_TRUE(Output().made);
    Sound bell;
    ASSERT_TRUE(ReadSound(ReadWholeFile(Output().dir.Path() / "sfx/match.wav"), bell));
    const double c5 = Strength(bell.samples, bell.header.rate, 523.25);
    for (int semitone = -24; semitone <= 36; ++semitone)
    {
        if (semitone != 0)
        {
            const double hz = 523.25 * std::pow(2.0, semitone / 12.0);
            EXPECT_LT(Strength(bell.samples, bell.header.rate, hz), c5) << hz;
        }
    }
}

// A loop rendered without its tail wrapped onto its start jumps where it
// starts over: from the notes still sounding at its end to the silence
// before its first attacks.
TEST(GenAudioTest, EachLoopDecodesToItsLengthInStereoAndStartsOverWithoutAJump)
{
    ASSERT_TRUE(Output().made);
    const size_t near = 2048;
    for (const Track& track : kTracks)
    {
        SCOPED_TRACE(track.file);
        Decoded music;
        ASSERT_TRUE(DecodeMusic(ReadWholeFile(Output().dir.Path() / track.file), music));
        EXPECT_EQ(music.channels, 2);
        EXPECT_EQ(music.rate, 44100);
        ASSERT_EQ(int64_t(music.samples.size()), track.frames * 2);
        const size_t frames = size_t(track.frames);
        for (size_t channel = 0; channel < 2; ++channel)
        {
            const int around = std::max(LargestStep(music.samples, channel, 0, near),
                                        LargestStep(music.samples, channel, frames - near, frames));
            const int seam = std::abs(music.samples[channel] - music.samples[(frames - 1) * 2 + channel]);
            EXPECT_LE(seam, around * 3 / 2) << "channel " << channel;
        }
    }
}

TEST(GenAudioTest, RefusesWhatItCannotDo)
{
    TempDir dir;
    WriteWholeFile(dir.File("file"), "a file, not a folder");
    const std::string cases[] = {
        "",
        ShellQuoted(dir.Str()),
        ShellQuoted(dir.File("file")) + " " + ShellQuoted(OGG_ENCODE_PROGRAM),
        ShellQuoted(dir.File("data")) + " " + ShellQuoted(dir.File("no encoder")),
    };
    for (const std::string& arguments : cases)
    {
        EXPECT_FALSE(RunTool(ShellQuoted(GEN_AUDIO_PROGRAM) + " " + arguments + " 2>/dev/null")) << arguments;
    }
}

} // namespace
