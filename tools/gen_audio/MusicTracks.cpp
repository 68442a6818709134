#include "tools/gen_audio/MusicTracks.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "tools/gen_audio/Composer.h"
#include "tools/gen_audio/EncoderRun.h"
#include "tools/gen_audio/TrackRenderer.h"
#include "tools/gen_audio/WavWriter.h"

namespace
{

const double kPeak = 0.8;
// Drums play samples of their own: only level and place count.
const Instrument::Shape kNoShape = {{0, 0, 0, 0, 0}, 0.01, 0.01, 0.0, 0.01};
const RoleSound kSilent = {kNoShape, 0.0f, 0.0f, false};

// Roles in order: pad, bass, arpeggio, melody, kick, hat. A shape is the
// levels of harmonics 1-5, attack, decay, sustain level, release.

// 16 bars at 64 beats a minute: 60 s in F, slow plucks under a soft flute.
const MusicStyle kMenu = {
    .file = "menu.ogg",
    .seed = 0x3E17,
    .beatsPerMinute = 64.0,
    .tonic = 53,
    .form = "AB",
    .bassPatterns = {"R---", "R-F-", "R--O"},
    .arpeggioPatterns = {"01234321", "0.2.4.2.", "01243421"},
    .drumPatterns = {},
    .melodySteps = 4,
    .melodyRest = 0.35,
    .echoBeats = 0.75,
    .echoFeedback = 0.35f,
    .roles =
        {
            {{{1, 0.25f, 0.1f, 0.04f, 0.02f}, 0.6, 1.0, 0.8, 1.2}, 0.22f, 0.0f, false},
            {{{1, 0.35f, 0.12f, 0.05f, 0}, 0.01, 0.6, 0.5, 0.15}, 0.45f, 0.0f, false},
            {{{1, 0.3f, 0.12f, 0.08f, 0.04f}, 0.004, 0.5, 0.0, 0.2}, 0.18f, -0.3f, true},
            {{{1, 0.12f, 0.05f, 0.02f, 0}, 0.08, 0.5, 0.75, 0.3}, 0.22f, 0.2f, true},
            kSilent,
            kSilent,
        },
};

// 48 bars at 128 beats a minute: 90 s in G with a light beat; the C phrase
// drops the kick for a breath.
const MusicStyle kPlay = {
    .file = "music.ogg",
    .seed = 0x91A7,
    .beatsPerMinute = 128.0,
    .tonic = 55,
    .form = "AABACB",
    .bassPatterns = {"R.RO.RF.", "R-.RR-F.", "R.R.O.F-", "R-RFO-R."},
    .arpeggioPatterns = {"02142031", "0124.421", "0.240.42", "01243420"},
    .drumPatterns = {"Kh.hKh.h", "K..hK..h", ".h.h.h.h"},
    .melodySteps = 8,
    .melodyRest = 0.3,
    .echoBeats = 0.75,
    .echoFeedback = 0.3f,
    .roles =
        {
            {{{1, 0.3f, 0.12f, 0.05f, 0.02f}, 0.25, 0.8, 0.7, 0.6}, 0.16f, 0.0f, false},
            {{{1, 0.5f, 0.25f, 0.1f, 0.05f}, 0.005, 0.15, 0.4, 0.05}, 0.5f, 0.0f, false},
            {{{1, 0.45f, 0.25f, 0.12f, 0.06f}, 0.003, 0.15, 0.0, 0.08}, 0.16f, -0.35f, true},
            {{{1, 0.3f, 0.15f, 0.06f, 0.03f}, 0.02, 0.3, 0.6, 0.12}, 0.2f, 0.25f, true},
            {kNoShape, 0.5f, 0.0f, false},
            {kNoShape, 0.07f, 0.3f, false},
        },
};

const MusicStyle* const kTracks[] = {&kMenu, &kPlay};

// The track as a WAV file beside its Ogg file, for the encoder.
bool WriteTrackWav(const MusicStyle& style, const std::string& wavPath)
{
    const std::vector<Note> notes = Composer(style).Compose();
    const std::vector<int16_t> pcm = WavWriter::ToPcm(TrackRenderer(style).Render(notes), kPeak);
    return WavWriter::Write(wavPath, WavWriter::Bytes(TrackRenderer::kSampleRate, 2, pcm));
}

} // namespace

// Each track is encoded while the next one renders.
bool MusicTracks::WriteAll(const std::string& dataFolder, const std::string& encoderProgram)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(encoderProgram, error))
    {
        fprintf(stderr, "gen_audio: no encoder program at %s\n", encoderProgram.c_str());
        return false;
    }
    std::vector<std::unique_ptr<EncoderRun>> runs;
    bool written = true;
    for (const MusicStyle* style : kTracks)
    {
        const std::string oggPath = (std::filesystem::path(dataFolder) / style->file).string();
        written = written && WriteTrackWav(*style, oggPath + ".wav");
        if (written)
        {
            runs.push_back(std::make_unique<EncoderRun>(encoderProgram, oggPath + ".wav", oggPath));
        }
    }
    bool encoded = written;
    for (const std::unique_ptr<EncoderRun>& run : runs)
    {
        encoded = run->Finish() && encoded;
    }
    return encoded;
}
