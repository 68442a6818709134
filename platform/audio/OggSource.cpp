/*
 * Decodes an Ogg Vorbis file held in memory into 16-bit frames. Tremor pulls its input through the
 * three callbacks below, which work on the source's cursor, so several sources can read one file
 * independently. Start opens the decoder and records the format that read then holds every link
 * to. Once decoding has ended, read returns no more frames until reset opens the stream again.
 */
#include "platform/audio/OggSource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tremor/ivorbisfile.h>

#include "platform/audio/AdrFile.h"
#include "platform/audio/WavHeader.h"

namespace Platform
{

namespace
{

size_t ReadBytes(void* into, size_t size, size_t count, void* cursor)
{
    OggSource::Cursor& at = *static_cast<OggSource::Cursor*>(cursor);
    // Whole items only, as with fread: with 10 bytes left, a request for 5 items of 4 bytes copies
    // 2 items and moves on by 8.
    const size_t items = size == 0 ? 0 : std::min(count, (at.file.size() - at.position) / size);
    if (items == 0)
    {
        return 0;
    }
    memcpy(into, at.file.data() + at.position, items * size);
    at.position += items * size;
    return items;
}

int Seek(void* cursor, ogg_int64_t offset, int whence)
{
    OggSource::Cursor& at = *static_cast<OggSource::Cursor*>(cursor);
    const ogg_int64_t size = ogg_int64_t(at.file.size());
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(at.position) : size;
    // Testing the offset against both ends avoids adding first, which could overflow. At position
    // 40 of 100, SEEK_CUR accepts -40 to 60; a refused seek leaves the position unchanged.
    if (offset < -base || offset > size - base)
    {
        return -1;
    }
    at.position = size_t(base + offset);
    return 0;
}

long Tell(void* cursor)
{
    return long(static_cast<OggSource::Cursor*>(cursor)->position);
}

} // namespace

bool OggSource::Matches(const uint8_t* data, size_t size)
{
    return size >= 4 && memcmp(data, "OggS", 4) == 0;
}

OggSource* OggSource::Open(adr::File& file)
{
    OggSource* const source = new OggSource(file);
    if (!source->Start())
    {
        delete source;
        return nullptr;
    }
    return source;
}

OggSource::OggSource(adr::File& file)
    : mFile(file), mCursor{file, 0}, mVorbis(std::make_unique<OggVorbis_File>())
{
    // Keeps the bytes alive while the cursor refers to them.
    mFile.ref();
}

OggSource::~OggSource()
{
    if (mOpen)
    {
        ov_clear(mVorbis.get());
    }
    mFile.unref();
}

// Tremor gives up its own state when opening fails.
bool OggSource::Start()
{
    // There is no close callback, since the file is released by the destructor. Tremor keeps the
    // cursor's address, so it must stay in place while the stream is open.
    const ov_callbacks callbacks = {ReadBytes, Seek, nullptr, Tell};
    mOpen = ov_open_callbacks(&mCursor, mVorbis.get(), nullptr, 0, callbacks) == 0;
    if (!mOpen)
    {
        return false;
    }
    const vorbis_info* const info = ov_info(mVorbis.get(), -1);
    if (info == nullptr)
    {
        return false;
    }
    mChannels = info->channels;
    mRate = int(info->rate);
    // When the format is refused here mOpen stays true, so the destructor still clears the
    // decoder.
    return mChannels >= 1 && mChannels <= 2 && mRate > 0 && mRate <= WavHeader::kMaxRate;
}

void OggSource::getFormat(int& channelCount, int& sampleRate) const
{
    channelCount = mChannels;
    sampleRate = mRate;
}

int OggSource::read(int frameCount, int16_t* buffer)
{
    const int frameBytes = mChannels * int(sizeof(int16_t));
    int done = 0;
    while (done < frameCount && !mEnded)
    {
        int link = 0;
        char* const into = reinterpret_cast<char*>(buffer + done * mChannels);
        const long got = ov_read(mVorbis.get(), into, (frameCount - done) * frameBytes, &link);
        // A gap in the pages: decoding goes on behind it.
        if (got == OV_HOLE)
        {
            continue;
        }
        // Zero is the end of the stream and other negative results are errors. A block from a link
        // with another format is dropped uncounted, as the caller would read it with the wrong
        // channels or rate.
        if (got <= 0 || !KeepsFormat(link))
        {
            mEnded = true;
            break;
        }
        done += int(got / frameBytes);
    }
    return done;
}

// Opened again rather than seeking: a seek in a file with broken granule
// positions lands elsewhere, and a repeat must sound like the first play.
void OggSource::reset()
{
    if (mOpen)
    {
        ov_clear(mVorbis.get());
    }
    mCursor.position = 0;
    // If reopening fails, the source counts as ended and read returns 0.
    mEnded = !Start();
}

bool OggSource::KeepsFormat(int link)
{
    const vorbis_info* const info = ov_info(mVorbis.get(), link);
    return info != nullptr && info->channels == mChannels && info->rate == mRate;
}

} // namespace Platform
