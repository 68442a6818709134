// The sound manager on a DirectSound device whose mixer the test drives:
// volumes and pitches as the device gets them, the 32 channels, loading WAV,
// Ogg Vorbis and AU files and the cached copies of decoded ones.

#include "framework/app/DSoundManager.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

#include "framework/app/DSoundInstance.h"
#include "framework/app/PcmSound.h"
#include "framework/app/SoundFileReader.h"
#include "framework/app/TernAppBase.h"
#include "tests/framework/app/SoundFixture.h"
#include "tests/support/WavBytes.h"

namespace
{

using Tern::DSoundInstance;
using Tern::DSoundManager;

// 8000 Hz, mono, 8-bit signed, the samples 00 7F 80 FF.
std::string AuBytes(uint32_t offset = 24, uint32_t size = 4, uint32_t encoding = 2)
{
    // The magic is followed by five words: data offset, data size, encoding, rate and channel
    // count. That makes 4 + 5 * 4 = 24 bytes, the default offset.
    std::string out(".snd");
    for (const uint32_t word : {offset, size, encoding, 8000u, 1u})
    {
        // AU words are big-endian, so the highest byte goes first: 8000 becomes 00 00 1F 40.
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            out += char((word >> shift) & 0xFF);
        }
    }
    // Fills the gap with zeros when the offset lies beyond the header. The four samples follow
    // whatever size was declared, which lets a test declare a size that does not match.
    out.resize(offset, '\0');
    return out + std::string("\x00\x7F\x80\xFF", 4);
}

uint32_t Le32(const std::string& bytes, size_t at)
{
    // The step through uint8_t matters where char is signed: a byte of 0x80 or more would
    // otherwise spread its sign over the higher bits. The caller sees to it that four bytes are
    // there.
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

class DSoundManagerTest : public SoundFixture
{
protected:
    DSoundManagerTest() : mManager(nullptr, false) {}

    // Returns null when the manager gives no instance, so callers can test for a refused id or a
    // lack of channels. The pan is set before the start so that the first rendered frame already
    // has it.
    DSoundInstance* Play(int id, int pan = 0)
    {
        auto* const instance = static_cast<DSoundInstance*>(mManager.CreateInstance(id));
        if (instance != nullptr)
        {
            instance->SetPan(pan);
            instance->Play(false, true);
        }
        return instance;
    }

    DSoundManager mManager;
};

TEST(DSoundVolume, DecibelsFromVolumes)
{
    // Results are in DirectSound's hundredths of a decibel, with -10000 as silence. The curve is
    // not the plain 20 * log10, which would give -2602 for 0.05 instead of -1956. Very small
    // volumes drop straight to silence, as 0.04 does, and negative ones count as silent.
    const struct
    {
        double volume;
        int decibels;
    } cases[] = {{0.04, -10000}, {0.05, -1956},  {0.5, -605},   {1.0, 0},
                 {0.0, -10000},  {-0.5, -10000}, {-2.0, -10000}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(DSoundManager::VolumeToDecibels(c.volume), c.decibels) << c.volume;
    }
}

TEST_F(DSoundManagerTest, PitchPanAndChannels)
{
    ASSERT_TRUE(mManager.IsInitialised());
    WriteWholeFile("tone.wav", WavBytes::Wav16(1, 44100, std::vector<int16_t>(4000, 8000)));
    ASSERT_TRUE(mManager.LoadSound(7, "tone"));

    // Steps are semitones, twelve to a doubling: 44100 becomes 88200. The other two show the
    // limits: 24 steps would be 176400 and is held at 100000, and -120 would be about 43 and is
    // raised to 100.
    const struct
    {
        double steps;
        DWORD frequency;
    } pitches[] = {{0, 44100}, {12, 88200}, {24, 100000}, {-120, 100}};
    DSoundInstance* const instance = Play(7);
    ASSERT_NE(instance, nullptr);
    for (const auto& c : pitches)
    {
        instance->AdjustPitch(c.steps);
        DWORD frequency = 0;
        instance->GetBuffer()->GetFrequency(&frequency);
        EXPECT_EQ(frequency, c.frequency) << c.steps;
    }
    // Gives the channel back before the panned sound is rendered, so that only that one is heard.
    instance->Release();

    Play(7, -10000);
    // Render returns left and right values in turn, so indexes 2 and 3 are the two sides of the
    // second frame.
    const std::vector<int16_t> out = Render(2);
    EXPECT_EQ(out[2], 8000);
    EXPECT_EQ(out[3], 0) << "pan -10000 silences the right side";

    // The panned sound still holds a channel; without this the loop would run out one short of 32.
    mManager.ReleaseAllChannels();
    // Nothing is rendered between these calls, so no tone gets to its end and frees its channel.
    // One more request is then refused instead of cutting off a playing sound.
    for (int i = 0; i < DSoundManager::kMaxChannels; ++i)
    {
        ASSERT_NE(Play(7), nullptr) << i;
    }
    EXPECT_EQ(mManager.CreateInstance(7), nullptr) << "all 32 channels play";
}

TEST_F(DSoundManagerTest, IdsOutsideZeroTo255AreRefused)
{
    WriteWholeFile("tone.wav", WavBytes::Wav16(1, 44100, {1, 2, 3}));
    for (const int id : {-1, -256, 256})
    {
        EXPECT_FALSE(mManager.LoadSound(id, "tone")) << id;
        EXPECT_EQ(mManager.CreateInstance(id), nullptr) << id;
        // These three return nothing to compare; they are called to show that an id outside the
        // table passes through without a crash.
        mManager.SetBaseVolume(id, 0.5);
        mManager.SetBasePan(id, 100);
        mManager.ReleaseSound(id);
    }
    // Free ids are handed out from the top down, and loading the same name again takes a new one.
    // A file that can't be loaded gives -1.
    EXPECT_EQ(mManager.LoadSoundAnyId("tone"), 255);
    EXPECT_EQ(mManager.LoadSoundAnyId("tone"), 254);
    EXPECT_EQ(mManager.LoadSoundAnyId("missing"), -1);
    EXPECT_EQ(mManager.CreateInstance(0), nullptr) << "no sound loaded";
}

TEST_F(DSoundManagerTest, AnAuFileIsCachedAndTheCacheFollowsItsSource)
{
    WriteWholeFile("snd.au", AuBytes());
    ASSERT_TRUE(mManager.LoadSound(1, "snd"));
    const std::string cached = ReadWholeFile("cached/snd.wav");
    // The sum is 12 for the RIFF header, 24 for the format chunk, 24 for "dep ", 8 for the data
    // header and 4 samples. The RIFF size would normally be 72 - 8 = 64; without the 24 bytes of
    // "dep " it is 40.
    ASSERT_EQ(cached.size(), 72u);
    EXPECT_EQ(cached.substr(0, 4), "RIFF");
    EXPECT_EQ(Le32(cached, 4), 40u) << "the RIFF size leaves out \"dep \"";
    EXPECT_EQ(cached.substr(36, 4), "dep ");
    EXPECT_EQ(Le32(cached, 40), 16u);
    // The source name starts two bytes into the chunk's content and the eight bytes after it, from
    // 52 on, hold the source time.
    EXPECT_EQ(cached.substr(46, 6), "snd.au");
    EXPECT_EQ(cached.substr(60, 4), "data");
    EXPECT_EQ(cached.substr(68), std::string("\x80\xFF\x00\x7F", 4)) << "signed samples become unsigned";

    // The next load reads the cache: its samples are what plays.
    std::string changed = cached;
    // Only the samples change, not the "dep " chunk, so the cache still counts as current. The
    // first sample is then 1, heard as (1 - 128) * 256 = -32512, where the AU file itself would
    // give 0.
    changed.replace(68, 4, "\x01\x02\x03\x04");
    WriteWholeFile("cached/snd.wav", changed);
    ASSERT_TRUE(mManager.LoadSound(1, "snd"));
    Play(1);
    EXPECT_EQ(Render(1)[0], (1 - 128) * 256);

    // A changed source makes the cache stale: decoded and written again.
    const auto time = std::filesystem::last_write_time("snd.au");
    // Only the time moves, not the content, so a fresh decode has to bring back the samples of the
    // first cache file.
    std::filesystem::last_write_time("snd.au", time + std::chrono::seconds(10));
    ASSERT_TRUE(mManager.LoadSound(1, "snd"));
    const std::string rewritten = ReadWholeFile("cached/snd.wav");
    EXPECT_EQ(rewritten.substr(68), cached.substr(68));
    EXPECT_NE(rewritten.substr(52, 8), cached.substr(52, 8)) << "the new source time";
}

TEST_F(DSoundManagerTest, AbsoluteNamesAreNeverCachedAndAShortDataChunkKeepsWhatIsThere)
{
    WriteWholeFile("snd.au", AuBytes());
    const std::string absolute = (std::filesystem::current_path() / "snd").string();
    ASSERT_TRUE(mManager.LoadSound(1, absolute));
    EXPECT_FALSE(std::filesystem::exists("cached"));

    // The chunk claims 100 bytes but holds three. Loading keeps those three instead of refusing
    // the file.
    WriteWholeFile("short.wav", WavBytes::Riff(WavBytes::Format(1, 44100, 8) +
                                               WavBytes::Chunk("data", std::string("\x01\x02\x03", 3), 100)));
    ASSERT_TRUE(mManager.LoadSound(2, "short"));
    Play(2);
    // Four stereo frames for three mono samples: indexes 0 and 4 are the left side of the first
    // and third, and index 6 is already past the end.
    const std::vector<int16_t> out = Render(4);
    EXPECT_EQ(out[0], (1 - 128) * 256);
    EXPECT_EQ(out[4], (3 - 128) * 256);
    EXPECT_EQ(out[6], 0) << "three samples, then the end";
}

TEST_F(DSoundManagerTest, AnOggFileDecodesToItsLengthAndRate)
{
    // Copied into the working folder under a relative name, as absolute names are not cached. The
    // nine-letter name makes the "dep " chunk's length odd: 2 + 9 + 8 = 19.
    std::filesystem::copy_file(std::string(KRV_AUDIO_FIXTURES) + "/tone.ogg", "tone5.ogg");
    ASSERT_TRUE(mManager.LoadSound(3, "tone5"));
    // An odd name: the "dep " chunk has no pad byte.
    const std::string cached = ReadWholeFile("cached/tone5.wav");
    Tern::PcmSound sound;
    // Reading the cache file directly shows that the reader finds the data chunk behind the
    // unpadded one.
    ASSERT_TRUE(Tern::SoundFileReader::ReadWav(reinterpret_cast<const uint8_t*>(cached.data()), cached.size(),
                                               &sound));
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_EQ(sound.bits, 16);
    // 30011 samples of two bytes each.
    EXPECT_EQ(sound.bytes.size(), 30011u * 2);
    EXPECT_EQ(sound.sourcePath, "tone5.ogg");
}

TEST(SoundFileReader, OddFilesAreRefusedOrTakeWhatIsThere)
{
    // The format has to be known before the samples can be taken, so this order is refused.
    const std::string dataFirst =
        WavBytes::Riff(WavBytes::Chunk("data", "\x01\x02") + WavBytes::Format(1, 8000, 8));
    const struct
    {
        const char* name;
        std::string bytes;
        bool au;
        bool loads;
        // Counts bytes of the result, not samples: four mu-law bytes become four 16-bit values,
        // hence 8. A declared size beyond the file is cut to the 4 bytes present, a smaller one is
        // obeyed, and a refused file leaves the sound empty.
        size_t samples;
    } cases[] = {
        {"wav data before fmt", dataFirst, false, false, 0},
        {"au offset past the end", AuBytes(24, 4).substr(0, 24).replace(4, 4, std::string("\0\0\0\x30", 4)),
         true, false, 0},
        {"au size of all ones", AuBytes(24, 0xFFFFFFFF), true, true, 4},
        {"au size past the end", AuBytes(24, 1000), true, true, 4},
        {"au size shorter", AuBytes(24, 2), true, true, 2},
        {"au encoding 3", AuBytes(24, 4, 3), true, false, 0},
        {"au mu-law: 16 bits", AuBytes(24, 4, 1), true, true, 8},
    };
    for (const auto& c : cases)
    {
        Tern::PcmSound sound;
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        const bool loads = c.au ? Tern::SoundFileReader::ReadAu(data, c.bytes.size(), &sound)
                                : Tern::SoundFileReader::ReadWav(data, c.bytes.size(), &sound);
        EXPECT_EQ(loads, c.loads) << c.name;
        EXPECT_EQ(sound.bytes.size(), c.samples) << c.name;
    }
    // Mu-law bytes are stored inverted, with the top bit clear for negative values. So 0x00 and
    // 0x80 are the two extremes, and 0xFF and 0x7F both mean zero.
    EXPECT_EQ(Tern::SoundFileReader::MuLawToLinear(0x00), -32124);
    EXPECT_EQ(Tern::SoundFileReader::MuLawToLinear(0x80), 32124);
    EXPECT_EQ(Tern::SoundFileReader::MuLawToLinear(0xFF), 0);
    EXPECT_EQ(Tern::SoundFileReader::MuLawToLinear(0x7F), 0);
}

} // namespace

namespace
{

using ShellSoundTest = SoundFixture;

TEST_F(ShellSoundTest, MutingAndTheMasterVolumeReachTheMixer)
{
    WriteWholeFile("tone.wav", WavBytes::Wav16(1, 44100, std::vector<int16_t>(4000, 8000)));
    Tern::TernAppBase app;
    app.mSoundManager = new DSoundManager(nullptr, false);
    ASSERT_TRUE(app.mSoundManager->LoadSound(0, "tone"));
    // Full effects volume, so the rendered value equals the file's 8000 and later changes can be
    // read off directly.
    app.SetSfxVolume(1.0);
    app.PlaySound(0);
    EXPECT_EQ(Render(1)[0], 8000);
    // The tone is already playing, so this checks that muting reaches running sounds and not just
    // new ones.
    app.Mute(false);
    EXPECT_EQ(Render(1)[0], 0);
    app.Unmute(false);
    EXPECT_EQ(Render(1)[0], 8000);

    app.SetMasterVolume(0.5);
    EXPECT_DOUBLE_EQ(app.GetMasterVolume(), 0.5);
    EXPECT_EQ(Render(1)[0], 4000);
    // Panned fully right while the first tone goes on at half volume. The left side keeps that
    // tone's 4000 and the right side adds the new one: 4000 + 4000 = 8000.
    app.PlaySoundPanned(0, 10000);
    const std::vector<int16_t> out = Render(1);
    EXPECT_EQ(out[0], 4000) << "the new sound is silent on the left";
    EXPECT_EQ(out[1], 8000);
}

TEST_F(ShellSoundTest, PlaySoundWithoutADeviceDoesNothing)
{
    WriteWholeFile("tone.wav", WavBytes::Wav16(1, 44100, std::vector<int16_t>(4000, 8000)));
    Tern::TernAppBase app;
    // The application has no sound manager yet at this point; the call has to return quietly and
    // the master volume reads 0.
    app.PlaySound(0);
    EXPECT_EQ(app.GetMasterVolume(), 0.0);

    // Makes device creation yield nothing until the end of the test, so it has to stand before the
    // manager is constructed.
    const Platform::ScopedDirectSoundCreate none(nullptr);
    app.mSoundManager = new DSoundManager(nullptr, false);
    EXPECT_FALSE(app.mSoundManager->IsInitialised());
    EXPECT_TRUE(app.mSoundManager->LoadSound(0, "tone")) << "loading succeeds without loading";
    app.PlaySound(0);
    app.PlaySoundPanned(0, 100);
    // Four frames of two sides each, all silent.
    EXPECT_EQ(Render(4), std::vector<int16_t>(8, 0));
}

} // namespace
