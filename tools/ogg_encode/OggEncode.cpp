// Encodes a 16-bit PCM WAV file to Ogg Vorbis, the same bytes on every run:
// the stream serial is fixed. Also writes a sine tone as a WAV file, so
// tests and content can make their input without a second tool.
//   ogg_encode IN.wav OUT.ogg [QUALITY]            quality -0.1..1, default 0.4
//   ogg_encode --tone HZ FRAMES RATE CHANNELS OUT.wav

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

#include "tools/wav/WavHeader.h"

namespace
{

// "Krv0": a fixed serial keeps the bytes the same from build to build.
const int kStreamSerial = 0x4B727630;
// A frame is one sample for each channel. Drain flushes a page after each chunk, so this number
// also decides where pages end: changing it changes the output bytes.
const int kChunkFrames = 1024;

// The samples of the channels alternate: with two channels, frame 3 is samples 6 and 7.
struct Pcm
{
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;
};

// Reads the low byte first; the caller makes sure that at + count lies within bytes. The bytes
// 0x10 0x27 give 0x2710, which is 10000. Without the uint8_t cast a byte from 0x80 up could be
// sign-extended and overwrite the bits above it.
uint32_t Le(const std::string& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
    {
        value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    }
    return value;
}

// The reverse of Le: 0xC000 in two bytes is appended as 0x00 0xC0.
void PutLe(std::string& out, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
    {
        out += char(value >> (8 * i) & 0xFF);
    }
}

bool ReadFile(const char* path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad, only a real read error does.
    return !in.bad();
}

bool WriteFile(const char* path, const std::string& bytes)
{
    FILE* const file = fopen(path, "wb");
    if (file == nullptr)
    {
        return false;
    }
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed after a short write too. Its result counts
    // because buffered bytes may reach the disk only now.
    return fclose(file) == 0 && written;
}

// The format chunk must come before the data chunk.
bool ParseWav(const std::string& bytes, Pcm& pcm)
{
    // The length field at offset 4 is not looked at; the real size of bytes decides how far the
    // chunks go.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    {
        return false;
    }
    bool haveFormat = false;
    for (size_t at = 12; bytes.size() - at >= 8;)
    {
        // A size field that claims more than the file holds is cut to what is there, so a
        // shortened recording still gives its samples.
        const size_t size = std::min<size_t>(Le(bytes, at + 4, 4), bytes.size() - at - 8);
        const std::string id = bytes.substr(at, 4);
        if (id == "fmt " && size >= 16)
        {
            pcm.channels = int(Le(bytes, at + 10, 2));
            pcm.rate = int(Le(bytes, at + 12, 4));
            // Only format tag 1, plain PCM, with 16 bits is taken. A rate too large for an int
            // turns negative in the usual conversion and fails the last test.
            haveFormat = Le(bytes, at + 8, 2) == 1 && Le(bytes, at + 22, 2) == 16 && pcm.channels >= 1 &&
                         pcm.channels <= 2 && pcm.rate > 0;
        }
        if (id == "data")
        {
            // An odd byte at the end is left out. Without a format chunk before it nothing is
            // read, and the file is refused below.
            for (size_t i = 0; haveFormat && i + 1 < size; i += 2)
            {
                pcm.samples.push_back(int16_t(Le(bytes, at + 8 + i, 2)));
            }
            return haveFormat;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

// Without flush libogg hands out only the pages it considers due; with it, whatever is waiting is
// forced out. The bytes are copied at once because a page points into the stream's own memory.
void AppendPages(ogg_stream_state& stream, std::string& out, bool flush)
{
    ogg_page page;
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0)
    {
        out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    }
}

// The encoder owns every libvorbis state for one file.
class Encoder
{
public:
    // The settings in mInfo must be made before the analysis state that is built from them. If
    // they are refused, mState, mBlock and mStream stay uninitialised, which is why mReady guards
    // them here and in the destructor.
    Encoder(const Pcm& pcm, float quality) : mChannels(pcm.channels)
    {
        vorbis_info_init(&mInfo);
        mReady = vorbis_encode_init_vbr(&mInfo, pcm.channels, pcm.rate, quality) == 0;
        vorbis_comment_init(&mComment);
        if (mReady)
        {
            vorbis_analysis_init(&mState, &mInfo);
            vorbis_block_init(&mState, &mBlock);
            ogg_stream_init(&mStream, kStreamSerial);
        }
    }

    ~Encoder()
    {
        if (mReady)
        {
            // Torn down in reverse order: the block and the analysis state refer to mInfo, so it
            // has to be cleared last.
            ogg_stream_clear(&mStream);
            vorbis_block_clear(&mBlock);
            vorbis_dsp_clear(&mState);
        }
        vorbis_comment_clear(&mComment);
        vorbis_info_clear(&mInfo);
    }

    // Must be true before WriteHeaders or WriteChunk is called.
    bool Ready() const { return mReady; }

    // To be called once, before the first WriteChunk: a decoder needs these three packets, in this
    // order, ahead of the sound.
    void WriteHeaders(std::string& out)
    {
        ogg_packet header;
        ogg_packet comments;
        ogg_packet codebooks;
        vorbis_analysis_headerout(&mState, &mComment, &header, &comments, &codebooks);
        ogg_stream_packetin(&mStream, &header);
        ogg_stream_packetin(&mStream, &comments);
        ogg_stream_packetin(&mStream, &codebooks);
        // Flushed so that the sound begins on a fresh page, as Ogg Vorbis requires.
        AppendPages(mStream, out, true);
    }

    // An empty chunk ends the stream.
    void WriteChunk(const int16_t* samples, int frames, std::string& out)
    {
        if (frames > 0)
        {
            // libvorbis takes one array per channel, so the alternating samples are taken apart
            // here and scaled to -1 up to just below 1.
            float** const buffer = vorbis_analysis_buffer(&mState, frames);
            for (int i = 0; i < frames; ++i)
            {
                for (int c = 0; c < mChannels; ++c)
                {
                    buffer[c][i] = float(samples[i * mChannels + c]) / 32768.0f;
                }
            }
        }
        // A count of 0 tells libvorbis that the input is over, so it may be passed only once, as
        // the last call.
        vorbis_analysis_wrote(&mState, frames);
        Drain(out);
    }

private:
    void Drain(std::string& out)
    {
        // One chunk may complete several blocks or none, as libvorbis collects samples until a
        // block is full. Each block goes through the bitrate manager, which then hands out the
        // finished packets.
        while (vorbis_analysis_blockout(&mState, &mBlock) == 1)
        {
            vorbis_analysis(&mBlock, nullptr);
            vorbis_bitrate_addblock(&mBlock);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&mState, &packet) == 1)
            {
                ogg_stream_packetin(&mStream, &packet);
                AppendPages(mStream, out, false);
            }
        }
        // Nothing is left waiting in mStream between chunks, so after the closing call out holds
        // the whole stream.
        AppendPages(mStream, out, true);
    }

    int mChannels;
    bool mReady = false;
    // mState keeps a pointer to mInfo, and mBlock one to mState, so an Encoder has to stay where
    // it was built.
    vorbis_info mInfo;
    vorbis_comment mComment;
    vorbis_dsp_state mState;
    vorbis_block mBlock;
    ogg_stream_state mStream;
};

int Encode(const char* in, const char* out, float quality)
{
    std::string wav;
    Pcm pcm;
    if (!ReadFile(in, wav) || !ParseWav(wav, pcm))
    {
        fprintf(stderr, "ogg_encode: %s is not a 16-bit PCM WAV file of one or two channels\n", in);
        return 1;
    }
    Encoder encoder(pcm, quality);
    if (!encoder.Ready())
    {
        fprintf(stderr, "ogg_encode: cannot encode %d channels at %d Hz, quality %g\n", pcm.channels,
                pcm.rate, double(quality));
        return 1;
    }
    std::string ogg;
    encoder.WriteHeaders(ogg);
    // ParseWav has made sure of one or two channels, so this never divides by zero. An incomplete
    // last frame is dropped: 5 samples in stereo are 2 frames.
    const int frames = int(pcm.samples.size()) / pcm.channels;
    // 2500 frames go in as 1024, 1024 and 452. No chunk here is empty, so the stream cannot end
    // early.
    for (int at = 0; at < frames; at += kChunkFrames)
    {
        encoder.WriteChunk(pcm.samples.data() + at * pcm.channels, std::min(kChunkFrames, frames - at), ogg);
    }
    encoder.WriteChunk(nullptr, 0, ogg);
    // The file is opened only now, so input that cannot be encoded leaves an existing output file
    // as it was.
    if (!WriteFile(out, ogg))
    {
        fprintf(stderr, "ogg_encode: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

// A sine at half the full scale, on every channel.
int WriteTone(double hz, int frames, int rate, int channels, const char* out)
{
    if (hz <= 0 || frames < 0 || rate <= 0 || channels < 1 || channels > 2)
    {
        fprintf(stderr, "ogg_encode: a tone needs HZ > 0, FRAMES >= 0, RATE > 0, 1 or 2 CHANNELS\n");
        return 2;
    }
    std::string data;
    for (int i = 0; i < frames; ++i)
    {
        // The product is a double before it is divided, so no fraction is lost. At 1000 Hz and a
        // rate of 8000, frame 2 is a quarter turn and gives 16384.
        const double sample = 16384.0 * std::sin(2.0 * M_PI * hz * i / rate);
        for (int c = 0; c < channels; ++c)
        {
            // Goes through int16_t to uint16_t so that negative samples keep their two-byte
            // pattern: -16384 becomes 0xC000.
            PutLe(data, uint16_t(int16_t(std::lround(sample))), 2);
        }
    }
    // Made after the samples because the header states their size in bytes.
    const std::string wav = WavHeader(rate, channels, 16, uint32_t(data.size()));
    if (!WriteFile(out, wav + data))
    {
        fprintf(stderr, "ogg_encode: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

void Usage(const char* program)
{
    fprintf(stderr, "usage: %s IN.wav OUT.ogg [QUALITY]\n       %s --tone HZ FRAMES RATE CHANNELS OUT.wav\n",
            program, program);
}

} // namespace

// Exit status 0 on success, 1 when the work failed, 2 for a wrong command line or tone values out
// of range.
int main(int argc, char** argv)
{
    if (argc == 7 && strcmp(argv[1], "--tone") == 0)
    {
        return WriteTone(atof(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), argv[6]);
    }
    if (argc == 3 || argc == 4)
    {
        return Encode(argv[1], argv[2], argc == 4 ? float(atof(argv[3])) : 0.4f);
    }
    Usage(argv[0]);
    return 2;
}
