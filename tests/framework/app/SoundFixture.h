#pragma once
// The sound library's DirectSoundCreate replaced by one making devices on a
// mixer the test drives, and a fresh working folder to load sounds from.

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/DirectSoundEntryPoints.h"
#include "platform/audio/DirectSoundObject.h"
#include "tests/support/TempDir.h"

class SoundFixture : public ::testing::Test
{
protected:
    SoundFixture() : mFolder(TempDir::Enter::Yes), mEntry(CreateOnTestMixer) { sMixer = &mMixer; }
    ~SoundFixture() override { sMixer = nullptr; }

    std::vector<int16_t> Render(int frames)
    {
        std::vector<int16_t> out(size_t(frames) * 2);
        mMixer.Mix(out.data(), frames);
        return out;
    }

    TempDir mFolder;
    Platform::AudioMixer mMixer;
    Platform::ScopedDirectSoundCreate mEntry;

private:
    static HRESULT CreateOnTestMixer(GUID*, IDirectSound** directSound, IUnknown*)
    {
        return Platform::CreateDirectSoundOn(*sMixer, directSound);
    }

    static inline Platform::AudioMixer* sMixer = nullptr;
};
