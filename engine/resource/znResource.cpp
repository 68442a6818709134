#include "engine/resource/znResource.h"

#include <cctype>
#include <cstdio>
#include <cstring>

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

void LogIgnoredLines(const char* fileName, int ignored, int capacity, const char* what)
{
    if (ignored == 0)
    {
        return;
    }
    char message[400];
    snprintf(message, sizeof(message), "znResource: %.255s: %d lines ignored: the table holds %d %s\n",
             fileName, ignored, capacity, what);
    OutputDebugStringA(message);
}

} // namespace

znResource::~znResource()
{
    ReleaseTexts();
}

bool znResource::LoadImageList(const char* fileName)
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
        if (slot == IMAGE_COUNT)
        {
            ++ignored;
            continue;
        }
        char name[znListReader::LINE_LIMIT];
        CopyWord(list.FieldAt(znListReader::FIELD_START), name, sizeof(name));
        mImages[slot].id = znIdFromText(list.GetLine());
        mImages[slot].image.Load(name, 0);
        ++slot;
        ++mLoaded;
    }
    LogIgnoredLines(fileName, ignored, IMAGE_COUNT, "images");
    return true;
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
        return true;
    }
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

void znResource::ReleaseTexts()
{
    for (TextEntry& entry : mTexts)
    {
        entry = TextEntry();
    }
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
