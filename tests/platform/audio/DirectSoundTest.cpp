// DirectSound buffers on a mixer the test drives: volume and pan in
// hundredths of a decibel, frequency changes while playing, duplicates
// sharing their samples, the master gain, and the library's entry table.

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/DirectSoundBufferObject.h"
#include "platform/audio/DirectSoundEntryPoints.h"
#include "platform/audio/DirectSoundObject.h"
#include "platform/win32/Library.h"

namespace
{

// Nonzero, so Heard can count frames, and low enough that the sums in these tests are not clipped.
const int16_t kLevel = 16000;

class DirectSoundTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(Platform::CreateDirectSoundOn(mMixer, &mDevice), DS_OK); }
    // The buffers go before the device that made them; the mixer is a member and outlives both.
    void TearDown() override
    {
        for (IDirectSoundBuffer* const buffer : mBuffers)
        {
            buffer->Release();
        }
        mDevice->Release();
    }

    // A mono 16-bit buffer of frames samples at level, or 8-bit bytes.
    IDirectSoundBuffer* Make(int frames, int bits = 16, int rate = 44100,
                             const std::vector<uint8_t>& bytes = {})
    {
        // The byte rate and block alignment stay 0, so a buffer has to be created from the
        // channels, rate and bits alone.
        WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, DWORD(rate), 0, 0, WORD(bits), 0};
        // With 8 bits the size comes from the bytes and frames is ignored; with 16 bits a mono
        // frame takes two bytes.
        const DWORD size = bits == 8 ? DWORD(bytes.size()) : DWORD(frames * 2);
        DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME, size, 0, &format};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(mDevice->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        void* data = nullptr;
        DWORD got = 0;
        // Locks the whole buffer from its start, so the range cannot wrap and no second part is
        // asked for.
        EXPECT_EQ(buffer->Lock(0, size, &data, &got, nullptr, nullptr, 0), DS_OK);
        EXPECT_EQ(got, size);
        for (int i = 0; bits == 16 && i < frames; ++i)
        {
            static_cast<int16_t*>(data)[i] = kLevel;
        }
        if (bits == 8)
        {
            memcpy(data, bytes.data(), bytes.size());
        }
        buffer->Unlock(data, got, nullptr, 0);
        mBuffers.push_back(buffer);
        return buffer;
    }

    std::vector<int16_t> Render(int frames)
    {
        std::vector<int16_t> out(size_t(frames) * 2);
        mMixer.Mix(out.data(), frames);
        return out;
    }

    // Frames with sound on the left.
    int Heard(int frames)
    {
        const std::vector<int16_t> out = Render(frames);
        int heard = 0;
        for (int i = 0; i < frames; ++i)
        {
            // Only the left sample counts, so a frame panned fully to the right would not be heard
            // here.
            heard += out[size_t(i) * 2] != 0 ? 1 : 0;
        }
        return heard;
    }

    Platform::AudioMixer mMixer;
    IDirectSound* mDevice = nullptr;
    std::vector<IDirectSoundBuffer*> mBuffers;
};

TEST_F(DirectSoundTest, VolumeAndPanAreHundredthsOfADecibelOnEachSide)
{
    struct Case
    {
        LONG volume;
        LONG pan;
        double left;
        double right;
    };
    // A side's gain is 10 to the power of hundredths / 2000, so -2000 gives 0.1. Pan only lowers
    // the side it moves away from: a positive one lowers the left, a negative one the right. Both
    // add up, as in the last row: the left gets -2000 - 4000 = -6000, which is 0.001, and the
    // right keeps 0.1.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},      {-2000, 0, 0.1, 0.1}, {-600, 0, 0.5012, 0.5012}, {DSBVOLUME_MIN, 0, 0, 0},
        {0, -10000, 1.0, 0.0}, {0, 10000, 0.0, 1.0}, {0, -2000, 1.0, 0.1},      {-2000, 4000, 0.001, 0.1},
    };
    IDirectSoundBuffer* const buffer = Make(64);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.pan);
        ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
        buffer->SetCurrentPosition(0);
        ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        const std::vector<int16_t> out = Render(4);
        // Values 4 and 5 are the left and right of the third frame.
        EXPECT_NEAR(out[4], kLevel * c.left, 2.0);
        EXPECT_NEAR(out[5], kLevel * c.right, 2.0);
        buffer->Stop();
    }
    // 0 is full volume, so nothing above it is accepted: the buffer can be made quieter but not
    // louder.
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(-10001), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, PlaysOnceOrLoopsAndStopsWhereItIs)
{
    IDirectSoundBuffer* const buffer = Make(100);
    DWORD status = 0;
    buffer->Play(0, 0, 0);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    // The count stays at the buffer's 100 frames although 300 are rendered.
    EXPECT_EQ(Heard(300), 100);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u) << "a sound played once ends by itself";

    buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Heard(300), 300);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    buffer->Stop();
    EXPECT_EQ(Heard(10), 0);
    // Positions are in bytes, and byte 5 falls in the middle of a 16-bit sample.
    EXPECT_EQ(buffer->SetCurrentPosition(5), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, FrequencyChangesWhilePlayingWithinItsRange)
{
    IDirectSoundBuffer* const buffer = Make(4410, 16, 22050);
    DWORD frequency = 0;
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 22050u);
    buffer->Play(0, 0, 0);
    // Uses 2,205 of the 4,410 frames.
    EXPECT_EQ(Heard(4410), 4410) << "half the output rate: half a frame each";
    ASSERT_EQ(buffer->SetFrequency(88200), DS_OK);
    // The remaining 2,205 frames pass two at a time: 1,102.5 outputs, so the last is the 1,103rd.
    EXPECT_EQ(Heard(2000), 1103) << "the other half at twice the output rate";
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 88200u);
    // Rates from 100 to 100,000 are accepted, besides 0.
    EXPECT_EQ(buffer->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(100001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(0), DS_OK);
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 22050u) << "0 is the samples' own rate";
}

TEST_F(DirectSoundTest, DuplicatesShareSamplesButPlayOnTheirOwn)
{
    IDirectSoundBuffer* const original = Make(50);
    IDirectSoundBuffer* duplicate = nullptr;
    ASSERT_EQ(mDevice->DuplicateSoundBuffer(original, &duplicate), DS_OK);
    mBuffers.push_back(duplicate);
    void* data = nullptr;
    DWORD size = 0;
    original->Lock(0, 2, &data, &size, nullptr, nullptr, 0);
    // Written through the original after the duplicate was made, so a duplicate with its own copy
    // would still play the old level.
    static_cast<int16_t*>(data)[0] = 1234;
    original->Unlock(data, size, nullptr, 0);

    duplicate->SetPan(DSBPAN_LEFT);
    duplicate->Play(0, 0, 0);
    std::vector<int16_t> out = Render(2);
    EXPECT_EQ(out[0], 1234) << "the duplicate plays the original's bytes";
    EXPECT_EQ(out[1], 0);
    original->Play(0, 0, 0);
    out = Render(1);
    // The original starts at its first frame, 1234, while the duplicate has reached its third,
    // which holds kLevel. The duplicate is panned left, so the right side has the original alone.
    EXPECT_EQ(out[0], 1234 + kLevel) << "both play";
    EXPECT_EQ(out[1], 1234) << "the original's own pan is its own";
}

TEST_F(DirectSoundTest, EightBitSamplesAreUnsignedAndTheMasterVolumeScalesAll)
{
    // The expected samples are (byte - 128) * 256, so 0xC0 gives 64 * 256. The frame count is not
    // used for 8 bits.
    IDirectSoundBuffer* const buffer = Make(0, 8, 44100, {0x80, 0xC0, 0x00, 0xFF});
    buffer->Play(0, 0, 0);
    std::vector<int16_t> out = Render(4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 64 * 256);
    EXPECT_EQ(out[4], -128 * 256);
    EXPECT_EQ(out[6], 127 * 256);

    ASSERT_EQ(mDevice->SetMasterVolume(0.5), DS_OK);
    double volume = 0;
    mDevice->GetMasterVolume(&volume);
    EXPECT_DOUBLE_EQ(volume, 0.5);
    buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, 0);
    out = Render(2);
    // The second frame again, at half the gain: 64 * 256 becomes 32 * 256.
    EXPECT_EQ(out[2], 32 * 256);
}

TEST_F(DirectSoundTest, FormatsThatCannotPlayAreRefused)
{
    // Each row has one thing wrong: the format tag, the channel count, the sample size or the
    // rate.
    const WAVEFORMATEX formats[] = {
        {2, 1, 44100, 0, 0, 16, 0},
        {WAVE_FORMAT_PCM, 3, 44100, 0, 0, 16, 0},
        {WAVE_FORMAT_PCM, 1, 44100, 0, 0, 12, 0},
        {WAVE_FORMAT_PCM, 1, 0, 0, 0, 16, 0},
    };
    // Copied, because the description takes a pointer to a format it may change and the table is
    // const.
    for (WAVEFORMATEX format : formats)
    {
        DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), DSBCAPS_STATIC, 64, 0, &format};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(mDevice->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_BADFORMAT);
        EXPECT_EQ(buffer, nullptr);
    }
}

TEST(DirectSoundLibrary, DirectSoundCreateFollowsTheEntryTable)
{
    const HMODULE dsound = LoadLibraryA("dsound.dll");
    EXPECT_EQ(GetProcAddress(dsound, "DirectSoundCreate"), reinterpret_cast<FARPROC>(DirectSoundCreate));
    EXPECT_EQ(GetProcAddress(dsound, "DirectSoundCreate8"), nullptr);
    {
        // Replaces the entry with null for this block only. The lookup after the block shows that
        // leaving it brings an entry back, and that lookups follow the table as it is at the time.
        Platform::ScopedDirectSoundCreate none(nullptr);
        EXPECT_EQ(GetProcAddress(dsound, "DirectSoundCreate"), nullptr);
    }
    EXPECT_NE(GetProcAddress(dsound, "DirectSoundCreate"), nullptr);
}

} // namespace
