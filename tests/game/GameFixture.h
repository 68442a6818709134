#pragma once
// A game application without a window, in a folder of its own with its own
// registry store, and music played on the audio module's "test" device from
// short WAV files named as the game's tracks; the screens and texts are the
// authored ones.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

#include "engine/audio/znAudio.h"
#include "engine/kernel/znModuleManager.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znSys.h"
#include "game/Game.h"
#include "game/MngTutorial.h"
#include "platform/audio/Adr.h"
#include "tests/support/ContentDir.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBytes.h"

class GameFixture : public ::testing::Test
{
protected:
    GameFixture() : mWorkDir(TempDir::Enter::Yes), mStoreEnv("KESTROVA_REGISTRY", mStoreDir.Str().c_str()) {}

    void SetUp() override
    {
        gSys.Init();
        g2DPopC.mFadeState = zn2DPopC::FADED_IN;
        mGame = std::make_unique<Game>();
    }

    void TearDown() override
    {
        mGame.reset();
        gResource.ReleaseTexts();
        gAudio.Term();
        g2DPopC.mFadeState = zn2DPopC::FADED_IN;
    }

    // A device that plays nothing, and both tracks as loose files.
    void StartAudio()
    {
        gAudio.Term();
        gAudio.mDevice = AdrOpenDevice("test", nullptr);
        gAudio.mDevice->ref();
        ASSERT_TRUE(gAudio.Init());
        WriteTrack("data/menu.ogg");
        WriteTrack("data/music.ogg");
    }

    // The authored screens and texts, as the game finds them.
    static void UseContent()
    {
        std::filesystem::create_directories("data");
        std::filesystem::copy(TestSupport::ContentDir() + "/itf", "data/itf",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(TestSupport::ContentDir() + "/texts_en.rsc", "data/texts_en.rsc");
        ASSERT_TRUE(gResource.LoadTextList("data\\texts_en.rsc"));
    }

    // The content and the levels, and the tips started, for the play
    // screen; the tips end with gTutorial->Term().
    void UsePlayContent()
    {
        UseContent();
        std::filesystem::copy_file(TestSupport::ContentDir() + "/level.def", "data/level.def");
        ASSERT_TRUE(mGame->GetLevels().Load());
        ASSERT_TRUE(gTutorial->Init());
    }

    // save.dat as the next start reads it.
    static std::unique_ptr<ProfileStore> Saved()
    {
        std::ifstream file("save.dat", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto store = std::make_unique<ProfileStore>();
        if (bytes.size() == size_t(ProfileStore::SIZE))
        {
            znModuleManager::ScrambleSave(reinterpret_cast<const uint8_t*>(bytes.data()), store->GetBlock(),
                                          ProfileStore::SIZE);
        }
        return store;
    }

    static void WriteTrack(const std::string& path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const std::string bytes = WavBytes::Wav16(1, 22050, std::vector<int16_t>(2000, 300));
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }

    static int FilesInUse()
    {
        int used = 0;
        for (const znSoundFile& file : gAudio.mFiles)
        {
            used += file.mFile != nullptr ? 1 : 0;
        }
        return used;
    }

    // What the stream plays at, muted or not; -1 without music.
    float HeardVolume() const
    {
        const znSound* const sound = mGame->GetMusic().GetSound();
        return sound != nullptr ? sound->mStream->getVolume() : -1.0f;
    }

    // One frame of the parts that time a fade: the layers' fade, then the
    // game's step.
    void Frame(float dt)
    {
        g2DPopC.Refresh(dt);
        mGame->Step(dt);
    }

    TempDir mWorkDir;
    TempDir mStoreDir;
    ScopedEnv mStoreEnv;
    std::unique_ptr<Game> mGame;
};
