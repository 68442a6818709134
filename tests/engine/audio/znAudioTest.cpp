// The engine's sound module on a "test" device: slots, pools, one-shots and
// files read through znFile.

#include "engine/audio/znAudio.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "engine/audio/znSoundPool.h"
#include "engine/file/znFile.h"
#include "platform/audio/Adr.h"
#include "tests/engine/file/PackFixture.h"
#include "tests/support/WavBytes.h"

namespace
{

// The beep's length is also the unit of time here: rendering this many frames plays a sound at
// normal pitch exactly to its end.
const int kBeepFrames = 1000;

class znAudioTest : public PackFixture
{
protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        // gAudio is shared by the process, so whatever an earlier test left is shut down first.
        // The test device has to be in place before Init, which otherwise looks for a default one.
        gAudio.Term();
        gAudio.mDevice = AdrOpenDevice("test", nullptr);
        gAudio.mDevice->ref();
        ASSERT_TRUE(gAudio.Init());
        ASSERT_TRUE(gAudio.mEnabled);
        WriteBytes("beep.wav", WavBytes::Wav16(1, 44100, std::vector<int16_t>(kBeepFrames, 500)));
    }

    void TearDown() override
    {
        gAudio.Term();
        // Later tests in this process read loose files again.
        gFile.OpenPack(WritePack("empty.pak", {}).c_str());
        PackFixture::TearDown();
    }

    znSoundFile* LoadBeep() { return gAudio.LoadFile(PathOf("beep.wav").c_str()); }

    void Render(int frames)
    {
        // Each frame is a left and a right 16-bit sample, hence twice the frame count. The output
        // is thrown away; rendering serves to move playback forward.
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        gAudio.mDevice->Render(out.data(), frames);
    }

    int UsedSoundSlots() const
    {
        int used = 0;
        for (const znSound& sound : gAudio.mSounds)
        {
            // A slot counts as used exactly while it holds a stream.
            used += sound.mStream != nullptr ? 1 : 0;
        }
        return used;
    }
};

TEST_F(znAudioTest, APoolOfThreeRefusesAFourthPlayUntilOneEnds)
{
    znSoundFile* const file = LoadBeep();
    ASSERT_NE(file, nullptr);
    znSoundPool pool;
    ASSERT_TRUE(pool.Create(file, 3));
    znSound* const first = pool.Play();
    znSound* const second = pool.Play();
    znSound* const third = pool.Play();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(pool.Play(), nullptr) << "all three busy";
    // All three started together, so one beep's length ends them all. The pool then hands out its
    // first idle sound, which is the first one again.
    Render(kBeepFrames);
    EXPECT_EQ(pool.Play(), first);
}

TEST_F(znAudioTest, PlayAtSetsPitchAndVolumeOrKeepsTheSoundsOwnVolume)
{
    znSoundFile* const file = LoadBeep();
    ASSERT_NE(file, nullptr);
    znSoundPool pool;
    ASSERT_TRUE(pool.Create(file, 2));
    // Set before playing, because PlayAt without a volume has to leave this value alone while
    // still changing the pitch.
    pool.mSounds[1]->SetVolume(0.25f);

    // PlayAt takes the first idle sound in pool order, so the first call gets index 0 and the
    // second, with 0 still busy, gets index 1.
    znSound* const first = pool.PlayAt(0.6f, 0.8f);
    ASSERT_EQ(first, pool.mSounds[0]);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_FLOAT_EQ(first->mStream->getPitchShift(), 0.6f);
    EXPECT_FLOAT_EQ(first->mStream->getVolume(), 0.8f);

    znSound* const second = pool.PlayAt(1.5f);
    ASSERT_EQ(second, pool.mSounds[1]);
    EXPECT_FLOAT_EQ(second->mStream->getPitchShift(), 1.5f);
    EXPECT_FLOAT_EQ(second->mStream->getVolume(), 0.25f) << "its own volume kept";
    EXPECT_EQ(pool.PlayAt(1.0f, 1.0f), nullptr) << "both busy";
}

TEST_F(znAudioTest, AOneShotFreesItsSlotAtTheFirstRefreshAfterItsEndAPooledOneStays)
{
    znSoundFile* const file = LoadBeep();
    ASSERT_NE(file, nullptr);
    znSoundPool pool;
    pool.Create(file, 1);
    ASSERT_NE(pool.Play(), nullptr);
    // Played straight from the file, the sound belongs to no pool and nobody releases it by hand;
    // Refresh has to give its slot back.
    znSound* const oneShot = file->Play(false, 0.5f);
    ASSERT_NE(oneShot, nullptr);
    EXPECT_EQ(oneShot->mVolume, 0.5f);
    EXPECT_EQ(UsedSoundSlots(), 2);

    // After 999 of 1000 frames the sound still has one to go, so Refresh must not free it. The
    // single frame that follows ends it, and the next Refresh clears the stream. The pooled sound
    // has ended as well but keeps its slot for another play.
    Render(kBeepFrames - 1);
    gAudio.Refresh(0.01f);
    EXPECT_NE(oneShot->mStream, nullptr) << "still playing";
    Render(1);
    gAudio.Refresh(0.01f);
    EXPECT_EQ(oneShot->mStream, nullptr);
    EXPECT_EQ(UsedSoundSlots(), 1) << "the pooled sound keeps its slot";
    EXPECT_NE(pool.mSounds[0]->mStream, nullptr);
}

TEST_F(znAudioTest, SixteenFilesThenNullUntilOneIsReleased)
{
    znSoundFile* files[znAudio::FILE_COUNT] = {};
    for (znSoundFile*& file : files)
    {
        file = LoadBeep();
        ASSERT_NE(file, nullptr);
    }
    // With all the slots taken a load gives null and does not push out an older file.
    EXPECT_EQ(LoadBeep(), nullptr);
    gAudio.ReleaseFile(files[5]);
    // Releasing a slot twice, or releasing null, must do nothing. The next load then lands in slot
    // 5, the one free place.
    gAudio.ReleaseFile(files[5]);
    gAudio.ReleaseFile(nullptr);
    EXPECT_EQ(LoadBeep(), files[5]);
}

TEST_F(znAudioTest, SixtyFourSoundsThenNullAndReleasingStopsAndFreesTheSlot)
{
    znSoundFile* const file = LoadBeep();
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < znAudio::SOUND_COUNT; ++i)
    {
        // The flag alternates to show that sounds of both kinds draw on the same 64 slots.
        ASSERT_NE(gAudio.CreateSound(file, i % 2 == 0), nullptr) << i;
    }
    EXPECT_EQ(gAudio.CreateSound(file, false), nullptr);
    znSound* const sound = &gAudio.mSounds[10];
    gAudio.ReleaseSound(sound);
    // As with files, a second release and a null one are ignored, and the freed slot is the one
    // handed out next.
    gAudio.ReleaseSound(sound);
    gAudio.ReleaseSound(nullptr);
    EXPECT_EQ(sound->mStream, nullptr);
    EXPECT_EQ(gAudio.CreateSound(file, false), sound);
}

// Releasing the file first leaves the sound playing: the sound holds what it
// needs. The sanitizer's leak check at exit finds anything left behind.
TEST_F(znAudioTest, LoadPlayReleaseLeavesNothing)
{
    znSoundFile* const file = LoadBeep();
    ASSERT_NE(file, nullptr);
    znSound* const music = gAudio.CreateSound(file, true);
    ASSERT_NE(music, nullptr);
    music->SetVolume(0.5f);
    music->SetRepeat(true);
    music->Play();
    gAudio.ReleaseFile(file);
    // Three times the beep's length would have ended a sound that does not repeat, so still
    // playing proves both the repeat and that the released file is not needed.
    Render(kBeepFrames * 3);
    EXPECT_TRUE(music->IsPlaying());
    gAudio.ReleaseSound(music);
    EXPECT_EQ(UsedSoundSlots(), 0);
    EXPECT_EQ(file->mFile, nullptr);
}

TEST_F(znAudioTest, MuteKeepsTheVolumeForUnmute)
{
    znSoundFile* const file = LoadBeep();
    znSound* const sound = gAudio.CreateSound(file, false);
    ASSERT_NE(sound, nullptr);
    // Unmute restores the remembered volume. A sound that was never given one must come back at
    // full volume, not silent.
    sound->Unmute();
    EXPECT_EQ(sound->mStream->getVolume(), 1.0f) << "never given a volume";
    sound->SetVolume(0.25f);
    // Mute changes the stream alone and leaves mVolume as it was; that is where Unmute finds 0.25
    // again.
    sound->Mute();
    EXPECT_EQ(sound->mStream->getVolume(), 0.0f);
    EXPECT_EQ(sound->mVolume, 0.25f);
    sound->Unmute();
    EXPECT_EQ(sound->mStream->getVolume(), 0.25f);
}

TEST_F(znAudioTest, FilesThatCannotBeReadWholeOrDecodedGiveNull)
{
    WriteBytes("empty.wav", "");
    WriteBytes("text.wav", "not a sound");
    EXPECT_EQ(gAudio.LoadFile(PathOf("empty.wav").c_str()), nullptr);
    EXPECT_EQ(gAudio.LoadFile(PathOf("text.wav").c_str()), nullptr);
    EXPECT_EQ(gAudio.LoadFile(PathOf("missing.wav").c_str()), nullptr);

    // The pack is cut after its directory was read: the entry's size is
    // known, its bytes are not all there.
    const std::string wav = WavBytes::Wav16(1, 44100, std::vector<int16_t>(2000, 7));
    const std::string pack = WritePack("krv.pak", {{"data\\cut.wav", wav}});
    ASSERT_TRUE(gFile.OpenPack(pack.c_str()));
    // The wave holds 2000 samples of two bytes, 4000 in all, and is the pack's last data. Dropping
    // 1000 bytes from the end therefore cuts into the samples and leaves the directory whole.
    std::filesystem::resize_file(pack, std::filesystem::file_size(pack) - 1000);
    EXPECT_EQ(gAudio.LoadFile("data\\cut.wav"), nullptr);
    // A failed load must not keep its file slot, or repeated failures would use up all sixteen.
    for (const znSoundFile& file : gAudio.mFiles)
    {
        EXPECT_EQ(file.mFile, nullptr);
    }
}

// SDL's audio is not started in these tests, so there is no default device.
TEST(znAudioNoDeviceTest, EverySoundIsSkipped)
{
    // Drops the device an earlier test may have left, so that Init really finds none.
    gAudio.Term();
    ASSERT_TRUE(gAudio.Init()) << "no device is no failure";
    ASSERT_EQ(gAudio.mDevice, nullptr);
    EXPECT_FALSE(gAudio.mEnabled);
    const std::string wav = WavBytes::Wav16(1, 44100, {1, 2, 3});
    // The file is put together by hand with its own reference, so the refusals below come from the
    // missing device and not from a missing file.
    znSoundFile file;
    file.mFile = AdrCreateMemoryFile(wav.data(), int(wav.size()));
    file.mFile->ref();
    EXPECT_EQ(gAudio.CreateSound(&file, false), nullptr);
    EXPECT_EQ(file.Play(false, 1.0f), nullptr);
    znSoundPool pool;
    // Create reports success without a device, so callers need no special case; it is Play that
    // gives null.
    EXPECT_TRUE(pool.Create(&file, 2));
    EXPECT_EQ(pool.Play(), nullptr);
    gAudio.ReleaseFile(&file);
    gAudio.Term();
}

} // namespace
