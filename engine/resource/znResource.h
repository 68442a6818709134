#pragma once
// The game's images, sound pools and texts in three fixed tables keyed by
// four-character ids, filled from list files while loading.

#include <atomic>
#include <vector>

#include "engine/kernel/znModule.h"
#include "engine/resource/znResourceId.h"
#include "engine/resource/znResourceImage.h"

class znListReader;
class znSoundPool;

class znResource : public znModule
{
public:
    static constexpr int IMAGE_COUNT = 32;
    static constexpr int SOUND_COUNT = 16;
    static constexpr int TEXT_COUNT = 256;

    ~znResource() override;

    const char* GetName() override { return "znResource"; }

    // False only for a null name; a missing file loads nothing.
    bool LoadImageList(const char* fileName);
    bool LoadSoundList(const char* fileName);
    bool LoadTextList(const char* fileName);

    znImage* GetImage(znResourceId id);
    znSoundPool* GetSoundPool(znResourceId id);
    const char* GetText(znResourceId id);
    // The id whose text this is (the very pointer GetText gave), or 0.
    znResourceId FindTextId(const char* text) const;

    void ReleaseImages();
    void ReleaseSounds();
    void ReleaseTexts();

    struct ImageEntry
    {
        znResourceId id = 0;
        znResourceImage image;
    };
    struct SoundEntry
    {
        znResourceId id = 0;
        // Owned; null while the entry has no pool.
        znSoundPool* pool = nullptr;
    };
    struct TextEntry
    {
        znResourceId id = 0;
        // Into mTextBlock.
        const char* text = nullptr;
    };

    // Loading steps: written by the loading thread, read by the loading screen.
    std::atomic<int> mTotal{0};
    std::atomic<int> mLoaded{0};
    ImageEntry mImages[IMAGE_COUNT];
    SoundEntry mSounds[SOUND_COUNT];
    char* mTextBlock = nullptr;
    TextEntry mTexts[TEXT_COUNT];

private:
    typedef void (znResource::*LineLoader)(int slot, const znListReader& list);

    bool LoadSteps(const char* fileName, int capacity, const char* what, LineLoader loadLine);
    void LoadImage(int slot, const znListReader& list);
    // The line's pool replaces any earlier one of the slot.
    void LoadSound(int slot, const znListReader& list);
    void RetireTextBlock();

    // Blocks of earlier text lists, still pointed into by the entries a
    // later list did not overwrite.
    std::vector<char*> mRetiredTextBlocks;
};

extern znResource gResource;
