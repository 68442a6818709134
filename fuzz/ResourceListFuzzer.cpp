// Image, sound and text lists read through znResource from one file.
// Whatever the lines hold: loaded counts the used image and sound slots,
// every id starts with a character a used line may start with, a pool holds
// 1 to 64 sounds, every text lies inside its block without a line feed, and
// a second load of the same list gives the same tables again.
//
// The lists may name the files of a pack: "data\pic.tga" (2 x 1),
// "data\tall.tga" (1 x 3) and "data\beep.wav".

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/znAudio.h"
#include "engine/audio/znSoundPool.h"
#include "engine/file/znFile.h"
#include "engine/file/znPackWriter.h"
#include "engine/resource/znResource.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/TgaEncoder.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"
#include "tests/support/WavBytes.h"

namespace
{

// Turns one fuzz input into a list file and runs it through the image, sound and text loaders of a
// single znResource. A picture pack is opened once per process, so lines that name its files can
// load real content. The image check must come first because it expects the loaded counter to
// start at zero, and the sound check builds on the total it leaves. The text check returns copies,
// so two loads can be compared by content.
const char kListName[] = "list.rsc";
const char kPackName[] = "pictures.pak";
const size_t kLongestText = 255 - 5;

bool WritePicturePack()
{
    // Both pictures read from this array: the 2 x 1 one takes the first two pixels, the 1 x 3 one
    // all three.
    const uint32_t pixels[] = {0xFF102030, 0x80405060, 0x00708090};
    const std::string beep = WavBytes::Wav16(1, 22050, {0, 1000, -1000, 0});
    const std::vector<znPackSource> sources = {
        {"data\\pic.tga", ImageLib::EncodeTGA(2, 1, pixels, 32, true)},
        {"data\\tall.tga", ImageLib::EncodeTGA(1, 3, pixels, 24, false)},
        {"data\\beep.wav", std::vector<uint8_t>(beep.begin(), beep.end())},
    };
    std::vector<uint8_t> image;
    std::string error;
    // The order matters: the pack is opened by its path, so the built image must be on disk first.
    // Any failure stops the chain and returns false.
    return znPackBuildImage(sources, image, error) &&
           FuzzScratch::Get().WriteFile(kPackName, image.data(), image.size()) &&
           gFile.OpenPack(FuzzScratch::Get().PathOf(kPackName).c_str());
}

bool IsUsableId(znResourceId id)
{
    // The top byte is the id's first character: 0x4252494B gives 0x42, 'B'. It stays unsigned
    // because isspace is undefined for negative values other than EOF.
    const unsigned char first = static_cast<unsigned char>(id >> 24);
    return first != 0 && first != '#' && !isspace(first);
}

// Owns its characters, so a copy stays comparable after another load has replaced the block the
// text came from.
struct TextCopy
{
    znResourceId id;
    std::string text;
    bool operator==(const TextCopy& other) const { return id == other.id && text == other.text; }
};

// The ids of a table, free slots included.
template <class Entry, size_t N> std::vector<znResourceId> IdsOf(const Entry (&entries)[N])
{
    // Slot order is kept, so comparing two results also catches an entry that moved to another
    // slot.
    std::vector<znResourceId> ids;
    for (const Entry& entry : entries)
    {
        ids.push_back(entry.id);
    }
    return ids;
}

void CheckImages(znResource& resource, const std::string& list)
{
    FuzzCheck(resource.LoadImageList(list.c_str()), "an image list loads");
    int used = 0;
    for (const znResource::ImageEntry& entry : resource.mImages)
    {
        if (entry.id == 0)
        {
            FuzzCheck(entry.image.mSurface == nullptr, "a free slot has no picture");
            continue;
        }
        ++used;
        FuzzCheck(IsUsableId(entry.id), "an image id starts as a used line does");
        const Tern::DDImage* const surface = entry.image.mSurface;
        // A null surface is accepted, since a line can name a picture that cannot be loaded; its
        // slot still counts as used.
        FuzzCheck(surface == nullptr || (entry.image.mWidth == surface->mWidth &&
                                         entry.image.mHeight == surface->mHeight && surface->mWidth > 0),
                  "a picture's size is its surface's");
    }
    FuzzCheck(resource.mLoaded == used, "loaded counts the used image slots");

    const std::vector<znResourceId> first = IdsOf(resource.mImages);
    FuzzCheck(resource.LoadImageList(list.c_str()), "an image list loads again");
    FuzzCheck(IdsOf(resource.mImages) == first, "a second load fills the same slots");
    // Nothing is released between the loads, so the counter accumulates: three used slots give 3,
    // then 6.
    FuzzCheck(resource.mLoaded == 2 * used, "a second load counts again");
}

void CheckSounds(znResource& resource, const std::string& list)
{
    // The images have already raised the counter, so only the increase is compared: with 6 before
    // and two used sound slots, 8 is expected.
    const int before = resource.mLoaded;
    FuzzCheck(resource.LoadSoundList(list.c_str()), "a sound list loads");
    int used = 0;
    for (const znResource::SoundEntry& entry : resource.mSounds)
    {
        if (entry.id == 0)
        {
            FuzzCheck(entry.pool == nullptr, "a free slot has no pool");
            continue;
        }
        ++used;
        FuzzCheck(IsUsableId(entry.id), "a sound id starts as a used line does");
        FuzzCheck(entry.pool == nullptr ||
                      (entry.pool->mCount >= 1 && entry.pool->mCount <= znAudio::SOUND_COUNT),
                  "a pool holds 1 to 64 sounds");
    }
    FuzzCheck(resource.mLoaded == before + used, "loaded counts the used sound slots");

    const std::vector<znResourceId> first = IdsOf(resource.mSounds);
    // Unlike the images, sounds are released before the reload. gAudio is global and outlives this
    // input, so both loads end with the same release and Term.
    resource.ReleaseSounds();
    gAudio.Term();
    FuzzCheck(resource.LoadSoundList(list.c_str()), "a sound list loads again");
    FuzzCheck(IdsOf(resource.mSounds) == first, "a second load fills the same slots");
    resource.ReleaseSounds();
    gAudio.Term();
}

std::vector<TextCopy> CheckTexts(znResource& resource, const std::string& list, size_t listSize)
{
    FuzzCheck(resource.LoadTextList(list.c_str()), "a text list loads");
    const char* const block = resource.mTextBlock;
    // For a 20-byte list the valid offsets are 0 to 119. The memchr below may read up to this
    // bound, so the block must really be that large.
    const char* const blockEnd = block + listSize + 100;
    std::vector<TextCopy> texts;
    for (const znResource::TextEntry& entry : resource.mTexts)
    {
        if (entry.id == 0)
        {
            FuzzCheck(entry.text == nullptr, "a free slot has no text");
            continue;
        }
        FuzzCheck(IsUsableId(entry.id), "a text id starts as a used line does");
        FuzzCheck(entry.text >= block && entry.text < blockEnd, "a text starts inside its block");
        // The bounded search comes before the std::string is built, because that constructor reads
        // on until it meets a NUL.
        const void* const end = memchr(entry.text, 0, size_t(blockEnd - entry.text));
        FuzzCheck(end != nullptr, "a text ends inside its block");
        const std::string text(entry.text);
        FuzzCheck(text.size() <= kLongestText, "a text is no longer than a line holds");
        FuzzCheck(text.find('\n') == std::string::npos, "a text holds no line feed");
        texts.push_back({entry.id, text});
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static local is initialised on the first call only; later inputs reuse the open pack and
    // the stored result.
    static const bool packReady = WritePicturePack();
    FuzzCheck(packReady, "the picture pack opens");
    const FuzzScratch& scratch = FuzzScratch::Get();
    FuzzCheck(scratch.WriteFile(kListName, data, size), "the list can be written");
    const std::string list = scratch.PathOf(kListName);

    // The tables are large for a stack.
    const std::unique_ptr<znResource> resource(new znResource());
    CheckImages(*resource, list);
    CheckSounds(*resource, list);
    const std::vector<TextCopy> first = CheckTexts(*resource, list, size);
    FuzzCheck(CheckTexts(*resource, list, size) == first, "a second load gives the same texts");
    // CheckSounds has already released its pools, so only images and texts remain.
    resource->ReleaseImages();
    resource->ReleaseTexts();
    return 0;
}
