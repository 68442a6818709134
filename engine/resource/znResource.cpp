/*
 * Fills the image, sound and text tables from list files, finds entries by id and releases them.
 * Images and sounds go through LoadSteps, which hands each used line to a loader for that kind and
 * counts it in mLoaded; texts are copied into one block per list, and their entries point into it.
 * A list fills its table from slot 0, so a second one overwrites the first slots and leaves the
 * rest. Lookups scan in slot order, so the earliest of two equal ids answers.
 */
#include "engine/resource/znResource.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/audio/znAudio.h"
#include "engine/audio/znSoundPool.h"
#include "engine/resource/znListReader.h"
#include "platform/win32/DebugOutput.h"

znResource gResource;

namespace
{

// The field up to its first white space, cut to fit the buffer.
void CopyWord(const char* field, char* word, size_t size)
{
    size_t length = 0;
    while (field[length] != 0 && !isspace(static_cast<unsigned char>(field[length])) && length + 1 < size)
    {
        word[length] = field[length];
        ++length;
    }
    word[length] = 0;
}

// The decimal count at the start of the field; a negative one is 0, and no
// pool holds more sounds than the audio module has.
int PoolSize(const char* field)
{
    if (field[0] == '-')
    {
        return 0;
    }
    int count = 0;
    for (const char* digit = field[0] == '+' ? field + 1 : field; isdigit(static_cast<unsigned char>(*digit));
         ++digit)
    {
        count = count * 10 + (*digit - '0');
        // Tested after each digit, so a long number returns before count can overflow. A field
        // without digits gives 0.
        if (count >= znAudio::SOUND_COUNT)
        {
            return znAudio::SOUND_COUNT;
        }
    }
    return count;
}

void LogIgnoredLines(const char* fileName, int ignored, int capacity, const char* what)
{
    if (ignored == 0)
    {
        return;
    }
    char message[400];
    snprintf(message, sizeof(message), "znResource: %.255s: lines ignored: %d (the table holds %d %s)\n",
             fileName, ignored, capacity, what);
    OutputDebugStringA(message);
}

} // namespace

znResource::~znResource()
{
    ReleaseSounds();
    ReleaseTexts();
}

bool znResource::LoadImageList(const char* fileName)
{
    return LoadSteps(fileName, IMAGE_COUNT, "images", &znResource::LoadImage);
}

bool znResource::LoadSoundList(const char* fileName)
{
    return LoadSteps(fileName, SOUND_COUNT, "sound entries", &znResource::LoadSound);
}

// Images and sounds fill their table from the first slot, one loading step
// per used line.
bool znResource::LoadSteps(const char* fileName, int capacity, const char* what, LineLoader loadLine)
{
    if (fileName == nullptr)
    {
        return false;
    }
    znListReader list(fileName);
    int slot = 0;
    int ignored = 0;
    while (list.NextLine())
    {
        if (slot == capacity)
        {
            ++ignored;
            continue;
        }
        (this->*loadLine)(slot, list);
        ++slot;
        // Raised once the line is handled, even when its picture or sound file could not be
        // loaded.
        ++mLoaded;
    }
    LogIgnoredLines(fileName, ignored, capacity, what);
    return true;
}

// id, blank, file name.
void znResource::LoadImage(int slot, const znListReader& list)
{
    char name[znListReader::LINE_LIMIT];
    CopyWord(list.FieldAt(znListReader::FIELD_START), name, sizeof(name));
    mImages[slot].id = znIdFromText(list.GetLine());
    // The result is not looked at: the entry keeps its id, and GetImage finds it, even when the
    // picture failed.
    mImages[slot].image.Load(name, 0);
}

// id, blank, pool count, blank, file name.
void znResource::LoadSound(int slot, const znListReader& list)
{
    SoundEntry& entry = mSounds[slot];
    const char* const count = list.FieldAt(znListReader::FIELD_START);
    const char* name = count;
    // Steps over the count and then exactly one separator: in "SND1 4 a.wav" count points at the 4
    // and name ends up at "a.wav". A second blank there would make the file name empty.
    while (*name != 0 && !isspace(static_cast<unsigned char>(*name)))
    {
        ++name;
    }
    if (*name != 0)
    {
        ++name;
    }
    char fileName[znListReader::LINE_LIMIT];
    CopyWord(name, fileName, sizeof(fileName));

    entry.id = znIdFromText(list.GetLine());
    // The slot's old pool goes first. Without a file or with a count of 0 the pool stays null, and
    // GetSoundPool then answers as for an unknown id.
    delete entry.pool;
    entry.pool = nullptr;
    znSoundFile* const file = gAudio.LoadFile(fileName);
    const int poolSize = PoolSize(count);
    if (file != nullptr && poolSize > 0)
    {
        entry.pool = new znSoundPool();
        entry.pool->Create(file, poolSize);
    }
}

bool znResource::LoadTextList(const char* fileName)
{
    if (fileName == nullptr)
    {
        return false;
    }
    znListReader list(fileName);
    if (!list.IsOpen())
    {
        // A list that does not open leaves the current texts and their block as they are.
        return true;
    }
    // Each line drops its id and separator and gains a NUL, so "ABCD hello" needs 6 bytes and the
    // file's size covers the texts.
    const size_t blockSize = size_t(list.GetSize()) + 100;
    RetireTextBlock();
    mTextBlock = new char[blockSize];
    size_t used = 0;
    int slot = 0;
    int ignored = 0;
    while (list.NextLine())
    {
        const char* const text = list.FieldAt(znListReader::FIELD_START);
        const size_t size = strlen(text) + 1;
        // used stays within blockSize, so the subtraction cannot wrap.
        if (slot == TEXT_COUNT || size > blockSize - used)
        {
            ++ignored;
            continue;
        }
        memcpy(mTextBlock + used, text, size);
        mTexts[slot].id = znIdFromText(list.GetLine());
        mTexts[slot].text = mTextBlock + used;
        used += size;
        ++slot;
    }
    LogIgnoredLines(fileName, ignored, TEXT_COUNT, "texts");
    return true;
}

znImage* znResource::GetImage(znResourceId id)
{
    for (ImageEntry& entry : mImages)
    {
        // Unused slots hold id 0, so a request for 0 must not match them.
        if (id != 0 && entry.id == id)
        {
            return &entry.image;
        }
    }
    return nullptr;
}

znSoundPool* znResource::GetSoundPool(znResourceId id)
{
    for (SoundEntry& entry : mSounds)
    {
        if (id != 0 && entry.id == id)
        {
            return entry.pool;
        }
    }
    return nullptr;
}

const char* znResource::GetText(znResourceId id)
{
    for (TextEntry& entry : mTexts)
    {
        if (id != 0 && entry.id == id)
        {
            return entry.text;
        }
    }
    return nullptr;
}

znResourceId znResource::FindTextId(const char* text) const
{
    for (const TextEntry& entry : mTexts)
    {
        // Compares pointers, not characters, so a copy of a text gives 0. The id test keeps a null
        // text from matching unused entries.
        if (entry.id != 0 && entry.text == text)
        {
            return entry.id;
        }
    }
    return 0;
}

void znResource::ReleaseImages()
{
    for (ImageEntry& entry : mImages)
    {
        if (entry.id != 0)
        {
            entry.id = 0;
            entry.image.Release();
        }
    }
}

void znResource::ReleaseSounds()
{
    for (SoundEntry& entry : mSounds)
    {
        // No pool is missed here: a used line starts with a character other than NUL, so its id is
        // not 0.
        if (entry.id != 0)
        {
            entry.id = 0;
            delete entry.pool;
            entry.pool = nullptr;
        }
    }
}

void znResource::ReleaseTexts()
{
    for (TextEntry& entry : mTexts)
    {
        entry = TextEntry();
    }
    // Puts the current block among the retired ones, so the loop below frees them all. Pointers
    // from GetText are invalid after that.
    RetireTextBlock();
    for (char* block : mRetiredTextBlocks)
    {
        delete[] block;
    }
    mRetiredTextBlocks.clear();
}

// Entries a second list does not overwrite still point into the first
// list's block, so it lives until the texts are released.
void znResource::RetireTextBlock()
{
    if (mTextBlock != nullptr)
    {
        mRetiredTextBlocks.push_back(mTextBlock);
        mTextBlock = nullptr;
    }
}
