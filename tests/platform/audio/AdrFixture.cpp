/*
 * Gives audio tests a device they pull frames from by hand, and turns byte strings into sources
 * and streams. Objects are reference counted: the code takes a reference on each one it opens and
 * gives it back when done, the streams before the device at teardown. OpenSource and DecodeAll
 * need no device, so tests without the fixture can use them too.
 */
#include "tests/platform/audio/AdrFixture.h"

void AdrFixture::SetUp()
{
    mDevice = AdrOpenDevice("test", nullptr);
    ASSERT_NE(mDevice, nullptr);
    mDevice->ref();
}

void AdrFixture::TearDown()
{
    for (adr::OutputStream* const stream : mStreams)
    {
        stream->unref();
    }
    // TearDown also runs when the assertion in SetUp failed, with no device to release.
    if (mDevice != nullptr)
    {
        mDevice->unref();
    }
}

adr::OutputStream* AdrFixture::Open(const std::string& bytes, bool streaming)
{
    adr::SampleSource* const source = OpenSource(bytes);
    if (source == nullptr)
    {
        return nullptr;
    }
    adr::OutputStream* const stream = AdrOpenSound(mDevice, source, streaming);
    // Drops the reference from OpenSource whether or not the stream opened; a stream holds its
    // own.
    source->unref();
    if (stream != nullptr)
    {
        stream->ref();
        mStreams.push_back(stream);
    }
    return stream;
}

std::vector<int16_t> AdrFixture::Render(int frames)
{
    std::vector<int16_t> out(size_t(frames) * 2);
    mDevice->Render(out.data(), frames);
    return out;
}

std::vector<int16_t> AdrFixture::RenderLeft(int frames)
{
    const std::vector<int16_t> both = Render(frames);
    std::vector<int16_t> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        left[size_t(i)] = both[size_t(i) * 2];
    }
    return left;
}

adr::SampleSource* OpenSource(const std::string& bytes)
{
    adr::File* const file = AdrCreateMemoryFile(bytes.data(), int(bytes.size()));
    if (file == nullptr)
    {
        return nullptr;
    }
    file->ref();
    adr::SampleSource* const source = AdrOpenSampleSourceFromFile(file, adr::FF_AUTODETECT);
    if (source != nullptr)
    {
        source->ref();
    }
    file->unref();
    return source;
}

std::vector<int16_t> DecodeAll(adr::SampleSource& source)
{
    int channels = 0;
    int rate = 0;
    source.getFormat(channels, rate);
    std::vector<int16_t> all;
    int16_t chunk[1000 * 2];
    int got = 0;
    // read counts frames, not samples, so 600 stereo frames append 1,200 values.
    while ((got = source.read(1000, chunk)) > 0)
    {
        all.insert(all.end(), chunk, chunk + got * channels);
    }
    return all;
}
