// The sounds and music as the build makes them: the same bytes on every run,
// the formats the game's readers take, nothing clipped, no click at either end.

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/WavHeader.h"
#include "tests/support/TempDir.h"
#include "tests/tools/ToolRun.h"

namespace
{

const char* const kSounds[] = {
    "sfx/menuclick.wav", "sfx/menutick.wav", "sfx/match.wav",     "sfx/nomove.wav",
    "sfx/winlevel.wav",  "sfx/fwstart.wav",  "sfx/fwexplode.wav",
};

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

TEST(GenAudioTest, RefusesWhatItCannotDo)
{
    TempDir dir;
    WriteWholeFile(dir.File("file"), "a file, not a folder");
    const std::string cases[] = {
        "",
        ShellQuoted(dir.Str()),
        ShellQuoted(dir.File("file")) + " " + ShellQuoted(OGG_ENCODE_PROGRAM),
    };
    for (const std::string& arguments : cases)
    {
        EXPECT_FALSE(RunTool(ShellQuoted(GEN_AUDIO_PROGRAM) + " " + arguments + " 2>/dev/null")) << arguments;
    }
}

} // namespace
