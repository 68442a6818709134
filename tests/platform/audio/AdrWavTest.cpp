// WAV files as they come: chunk order, padding, short and malformed files.

#include <gtest/gtest.h>

#include "tests/platform/audio/AdrFixture.h"
#include "tests/support/WavBytes.h"

namespace
{

using WavBytes::Chunk;
using WavBytes::Format;
using WavBytes::Riff;
using WavBytes::Samples16;

// One file and what should come of it. Opening and decoding are kept apart because a file can open
// and still hold no frames.
struct Case
{
    const char* what;
    std::string bytes;
    // Empty with opens false: no source.
    bool opens;
    std::vector<int16_t> frames;
};

TEST(AdrWavTest, ChunkLayoutsAndMalformedFiles)
{
    const std::string data = Chunk("data", Samples16({1, 2, 3}));
    const std::string format = Format(1, 44100, 16);
    // The format must come before the data, with other chunks allowed around it. The "LIST" chunk
    // has three bytes, and RIFF pads odd chunks to an even length, so a reader that ignores the
    // pad byte misses the next header. The data chunk that claims 100 bytes holds two samples and
    // one odd byte, which yields no sample. Empty data opens with no frames, while a file without
    // a data chunk is refused.
    const Case cases[] = {
        {"plain", Riff(format + data), true, {1, 2, 3}},
        {"other chunks first, one of odd size",
         Riff(Chunk("LIST", "abc") + format + Chunk("fact", "1234") + data),
         true,
         {1, 2, 3}},
        {"data past the end plays what is there",
         Riff(format + Chunk("data", Samples16({4, 5}) + "\x06", 100)),
         true,
         {4, 5}},
        {"empty data", Riff(format + Chunk("data", "")), true, {}},
        {"data before the format", Riff(data + format), false, {}},
        {"no format", Riff(data), false, {}},
        {"no data", Riff(format), false, {}},
        {"not PCM", Riff(Format(1, 44100, 16, 3) + data), false, {}},
        {"24 bits", Riff(Format(1, 44100, 24) + data), false, {}},
        {"three channels", Riff(Format(3, 44100, 16) + data), false, {}},
        {"no channels", Riff(Format(0, 44100, 16) + data), false, {}},
        {"rate 0", Riff(Format(1, 0, 16) + data), false, {}},
        {"short format chunk", Riff(Format(1, 44100, 16).substr(0, 20) + data), false, {}},
        {"cut inside a chunk header", Riff(format).substr(0, 30), false, {}},
        {"not WAVE", std::string("RIFF\x10\0\0\0AVI ", 12) + format, false, {}},
        {"Ogg capture pattern only", "OggS", false, {}},
        {"nothing", "", false, {}},
    };
    for (const Case& c : cases)
    {
        adr::SampleSource* const source = OpenSource(c.bytes);
        EXPECT_EQ(source != nullptr, c.opens) << c.what;
        if (source != nullptr)
        {
            EXPECT_EQ(DecodeAll(*source), c.frames) << c.what;
            source->unref();
        }
    }
}

TEST(AdrWavTest, EachSourceReadsAtItsOwnPosition)
{
    adr::File* const file = AdrCreateMemoryFile(nullptr, 0);
    ASSERT_NE(file, nullptr) << "an empty memory file is a file";
    file->ref();
    file->unref();

    const std::string wav = WavBytes::Wav16(1, 44100, {10, 20, 30});
    adr::File* const shared = AdrCreateMemoryFile(wav.data(), int(wav.size()));
    shared->ref();
    adr::SampleSource* const first = AdrOpenSampleSourceFromFile(shared, adr::FF_AUTODETECT);
    // Opened from the same file, once by detection and once by naming the format; both must work.
    adr::SampleSource* const second = AdrOpenSampleSourceFromFile(shared, adr::FF_WAV);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->ref();
    second->ref();
    // The sources are still read after this, so they have to keep the file alive themselves.
    shared->unref();
    int16_t sample = 0;
    EXPECT_EQ(first->read(1, &sample), 1);
    EXPECT_EQ(sample, 10);
    // Reading in turn shows separate positions: a shared one would give 10, 20, 30 instead of 10,
    // 10, 20.
    EXPECT_EQ(second->read(1, &sample), 1);
    EXPECT_EQ(sample, 10);
    EXPECT_EQ(first->read(1, &sample), 1);
    EXPECT_EQ(sample, 20);
    first->reset();
    EXPECT_EQ(DecodeAll(*first), (std::vector<int16_t>{10, 20, 30}));
    first->unref();
    second->unref();
    // A length without bytes, a negative length, a missing file and an unknown device name each
    // give null rather than an object.
    EXPECT_EQ(AdrCreateMemoryFile(nullptr, 4), nullptr);
    EXPECT_EQ(AdrCreateMemoryFile(wav.data(), -1), nullptr);
    EXPECT_EQ(AdrOpenSampleSourceFromFile(nullptr, adr::FF_AUTODETECT), nullptr);
    EXPECT_EQ(AdrOpenDevice("no such device", nullptr), nullptr);
}

} // namespace
