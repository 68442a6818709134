/*
 * Decodes each music file to its end, counts the frames, then holds that count against the
 * stream's own length and the planned seconds. DecodedFrames supplies both the count and the
 * sample rate, so the later comparisons depend on it succeeding.
 */
#include "tools/content_check/MusicCheck.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/znAudio.h"
#include "platform/audio/Adr.h"
#include "tools/content_check/DataText.h"
#include "tools/content_check/FaultLog.h"
#include "tools/content_check/OggLength.h"

namespace
{

constexpr int FRAMES_PER_READ = 8192;
constexpr int MAX_CHANNELS = 2;

} // namespace

void MusicCheck::Run()
{
    for (const GameTables::Music& music : GameTables::MUSIC)
    {
        CheckMusic(music);
    }
}

void MusicCheck::CheckMusic(const GameTables::Music& music)
{
    int sampleRate = 0;
    const int64_t decoded = DecodedFrames(music.file, sampleRate);
    // Past this point the source has opened, so sampleRate holds the file's own rate.
    if (!mFaults.Expect(decoded > 0, music.file, 0, "the engine's audio does not decode it"))
    {
        return;
    }
    int64_t told = 0;
    mFaults.Expect(
        OggLength::LastGranule(DataText(music.file).Text(), told) && told == decoded, music.file, 0,
        "decodes to " + std::to_string(decoded) + " frames, the stream says " + std::to_string(told));
    const int64_t rendered = int64_t(music.seconds) * sampleRate;
    // One second either way is allowed: 60 s at 44100 Hz accepts 2646000 frames give or take
    // 44100.
    mFaults.Expect(std::llabs(decoded - rendered) <= sampleRate, music.file, 0,
                   "lasts " + std::to_string(decoded) + " frames at " + std::to_string(sampleRate) +
                       " Hz, not the " + std::to_string(music.seconds) + " s it was rendered to");
}

int64_t MusicCheck::DecodedFrames(const char* name, int& sampleRate)
{
    znSoundFile* const file = gAudio.LoadFile(name);
    if (file == nullptr)
    {
        return -1;
    }
    adr::SampleSource* const source = AdrOpenSampleSourceFromFile(file->mFile, adr::FF_AUTODETECT);
    int64_t frames = -1;
    if (source != nullptr)
    {
        // Held until the unref below; the file is released after that because the source was
        // opened on its handle.
        source->ref();
        int channels = 0;
        source->getFormat(channels, sampleRate);
        std::vector<int16_t> buffer(size_t(FRAMES_PER_READ) * MAX_CHANNELS);
        frames = 0;
        // The last read of 0 adds nothing and ends the loop. More than two channels would overrun
        // the buffer, so such a file is not read and its 0 frames fail in CheckMusic.
        for (int read = 1; read > 0 && channels <= MAX_CHANNELS; frames += read)
        {
            read = source->read(FRAMES_PER_READ, buffer.data());
        }
        source->unref();
    }
    gAudio.ReleaseFile(file);
    return frames;
}
