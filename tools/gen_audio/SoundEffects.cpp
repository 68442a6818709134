/*
 * Synthesises a fixed table of short mono sounds and writes each one as a WAV file. A sound is
 * built in a buffer from decaying sines, gliding tones or filtered noise, and passes through
 * ShapeEdges last, so that layers added earlier get clean ends too. WriteAll then hands it to the
 * WAV writer with the peak from its table row. Noise and filters are local to each call with fixed
 * seeds, so no sound depends on which others were rendered before it.
 */
#include "tools/gen_audio/SoundEffects.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/gen_audio/Noise.h"
#include "tools/gen_audio/SweptFilter.h"
#include "tools/gen_audio/WavWriter.h"

namespace
{

const double kRate = SoundEffects::kSampleRate;

// One row of the table that WriteAll walks; a new sound needs only a row and its render function.
struct Effect
{
    const char* file;
    std::vector<float> (*render)();
    // Share of full scale: hover ticks stay well under the clicks.
    double peak;
};

const Effect kEffects[] = {
    {"menuclick.wav", SoundEffects::Click, 0.7},  {"menutick.wav", SoundEffects::Tick, 0.4},
    {"match.wav", SoundEffects::Bell, 0.85},      {"nomove.wav", SoundEffects::Thud, 0.85},
    {"winlevel.wav", SoundEffects::Fanfare, 0.8}, {"fwstart.wav", SoundEffects::Whoosh, 0.7},
    {"fwexplode.wav", SoundEffects::Burst, 0.85},
};

// A sine struck at full level that dies away.
struct Partial
{
    double hz;
    double level;
    // Time constant: after this long the level is down to 1/e, about 37%.
    double decaySeconds;
};

// In both tables the higher partial dies twice as fast, so the sound loses its brightness first.
const Partial kClickPartials[] = {{1500.0, 1.0, 0.008}, {2900.0, 0.5, 0.004}};
const Partial kTickPartials[] = {{2400.0, 1.0, 0.006}, {4800.0, 0.3, 0.003}};
// Near-harmonic partials of a struck bar on C5: a clear pitch that stays
// pleasant when the player's combos shift it anywhere from 0.6 to 2 times.
const Partial kBellPartials[] = {
    {523.25, 1.0, 0.45},   {525.08, 0.35, 0.5},  {1046.5, 0.3, 0.22},
    {1569.75, 0.12, 0.14}, {2093.0, 0.18, 0.07},
};

// Times are in seconds; the length includes the release.
struct FanfareNote
{
    double start;
    double length;
    int midi;
    double level;
};

// G4 C5 E5, then G5 held over a C major chord.
const FanfareNote kFanfareNotes[] = {
    {0.00, 0.16, 67, 0.8},  {0.14, 0.16, 72, 0.85}, {0.28, 0.16, 76, 0.9},  {0.42, 1.25, 79, 1.0},
    {0.42, 1.25, 72, 0.45}, {0.42, 1.25, 76, 0.4},  {0.42, 1.25, 64, 0.35},
};

std::vector<float> Silence(double seconds)
{
    return std::vector<float>(size_t(std::lround(seconds * kRate)), 0.0f);
}

double Seconds(size_t i)
{
    return double(i) / kRate;
}

// For a steady pitch only. If hz changed with t the phase would jump, so the gliding sounds sum
// their own.
double Sine(double hz, double t)
{
    return std::sin(2.0 * M_PI * hz * t);
}

// Equal temperament around note 69 at 440 Hz: note 72 gives 440 * 2^(3/12), about 523.25 Hz.
double MidiHz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Count is deduced from the table. Each sine starts at phase zero, so the sum starts at 0 even
// though the levels start full.
template <size_t Count> std::vector<float> Struck(double seconds, const Partial (&partials)[Count])
{
    std::vector<float> out = Silence(seconds);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = Seconds(i);
        double value = 0.0;
        for (const Partial& partial : partials)
        {
            value += partial.level * Sine(partial.hz, t) * std::exp(-t / partial.decaySeconds);
        }
        out[i] = float(value);
    }
    return out;
}

// A brass-like note: harmonics falling off, a swell, a slow vibrato when held.
void AddBrassNote(std::vector<float>& out, const FanfareNote& note)
{
    const size_t first = size_t(std::lround(note.start * kRate));
    const size_t count = size_t(std::lround(note.length * kRate));
    double phase = 0.0;
    // Samples are added, not assigned, because notes overlap: the first two share 0.14 to 0.16 s.
    // A note running past the buffer is cut off.
    for (size_t i = 0; i < count && first + i < out.size(); ++i)
    {
        const double t = Seconds(i);
        // The vibrato is 5 Hz and 0.4% deep, about 7 cents. It starts at a zero of its sine, so
        // the pitch doesn't jump, and the 0.16 s notes end before it.
        const double vibrato = t > 0.3 ? 0.004 * std::sin(2.0 * M_PI * 5.0 * (t - 0.3)) : 0.0;
        phase += 2.0 * M_PI * MidiHz(note.midi) * (1.0 + vibrato) / kRate;
        const double swell = std::min(1.0, t / 0.02) * (0.75 + 0.25 * std::exp(-t / 0.12));
        // Stays at 1 until the last 50 ms, then falls to 0 at the note's end.
        const double release = std::min(1.0, (note.length - t) / 0.05);
        double value = 0.0;
        for (int harmonic = 1; harmonic <= 6; ++harmonic)
        {
            // Harmonic 2 comes in at about 0.41 of the first. The sixth harmonic of the highest
            // note, 79, is near 4.7 kHz, well below half the sample rate, so none folds back.
            value += std::sin(phase * harmonic) / std::pow(harmonic, 1.3);
        }
        out[first + i] += float(value * swell * release * note.level);
    }
}

} // namespace

bool SoundEffects::WriteAll(const std::string& dataFolder)
{
    const std::filesystem::path folder = std::filesystem::path(dataFolder) / "sfx";
    std::error_code error;
    // A folder that already exists is no error, so the tool can be run again.
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        fprintf(stderr, "gen_audio: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    for (const Effect& effect : kEffects)
    {
        const std::vector<int16_t> pcm = WavWriter::ToPcm(effect.render(), effect.peak);
        // The first failed write ends the run; files written before it stay.
        if (!WavWriter::Write((folder / effect.file).string(), WavWriter::Bytes(kSampleRate, 1, pcm)))
        {
            return false;
        }
    }
    return true;
}

void SoundEffects::ShapeEdges(std::vector<float>& samples, double attackSeconds, double fadeSeconds)
{
    const double attack = attackSeconds * kRate;
    const double fade = fadeSeconds * kRate;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // Zero at the last sample, so the sound ends on exact silence, as the rise makes it start.
        const double fromEnd = double(samples.size() - 1 - i);
        const double rise = std::min(1.0, double(i) / attack);
        // Half a cosine: 0.5 midway through the fade and flat at both ends, so it joins the sound
        // without a corner.
        const double fall = fromEnd < fade ? 0.5 - 0.5 * std::cos(M_PI * fromEnd / fade) : 1.0;
        samples[i] = float(samples[i] * rise * fall);
    }
}

// A wooden tock: a short pitched body over a crack of noise.
std::vector<float> SoundEffects::Click()
{
    std::vector<float> out = Struck(0.06, kClickPartials);
    Noise noise(0xC11C);
    SweptFilter crack(kSampleRate, 1.5);
    crack.SetCorner(3200.0);
    for (size_t i = 0; i < out.size(); ++i)
    {
        // With a 3 ms decay the noise is nearly gone after 15 ms, leaving the slower partials to
        // carry the pitch.
        out[i] += float(0.6 * crack.Process(noise.Sample()).band * std::exp(-Seconds(i) / 0.003));
    }
    ShapeEdges(out, 0.0005, 0.015);
    return out;
}

// A light, high blip for the pointer passing over a button.
std::vector<float> SoundEffects::Tick()
{
    std::vector<float> out = Struck(0.035, kTickPartials);
    ShapeEdges(out, 0.0003, 0.01);
    return out;
}

// The two lowest partials lie 1.83 Hz apart, so they beat slowly, about once in 0.55 s, while the
// bell rings.
std::vector<float> SoundEffects::Bell()
{
    std::vector<float> out = Struck(1.0, kBellPartials);
    ShapeEdges(out, 0.002, 0.1);
    return out;
}

// A dull bonk falling in pitch: the move is refused.
std::vector<float> SoundEffects::Thud()
{
    std::vector<float> out = Silence(0.3);
    Noise noise(0x7D0D);
    SweptFilter muffle(kSampleRate, 0.7);
    muffle.SetCorner(400.0);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = Seconds(i);
        // The pitch falls from 160 Hz through about 97 Hz at 40 ms towards 60 Hz.
        phase += 2.0 * M_PI * (60.0 + 100.0 * std::exp(-t / 0.04)) / kRate;
        const double body = std::sin(phase) * std::exp(-t / 0.09);
        out[i] = float(body + 0.5 * muffle.Process(noise.Sample()).low * std::exp(-t / 0.02));
    }
    ShapeEdges(out, 0.001, 0.04);
    return out;
}

std::vector<float> SoundEffects::Fanfare()
{
    // Leaves room for the held chord, which ends at 0.42 + 1.25 = 1.67 s.
    std::vector<float> out = Silence(1.7);
    for (const FanfareNote& note : kFanfareNotes)
    {
        AddBrassNote(out, note);
    }
    ShapeEdges(out, 0.001, 0.2);
    return out;
}

// Noise through a band rising from 300 Hz to 3.6 kHz, with a faint whistle.
std::vector<float> SoundEffects::Whoosh()
{
    std::vector<float> out = Silence(1.1);
    Noise noise(0xF057);
    SweptFilter band(kSampleRate, 2.5);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = Seconds(i);
        // Rises by equal ratios in equal times: halfway, at 0.55 s, it is about 1039 Hz, not the
        // 1950 Hz of a straight line.
        const double hz = 300.0 * std::pow(12.0, t / 1.1);
        band.SetCorner(hz);
        phase += 2.0 * M_PI * hz * 0.8 / kRate;
        const double swell = std::min(1.0, t / 0.15);
        out[i] = float(swell * (band.Process(noise.Sample()).band + 0.05 * std::sin(phase)));
    }
    ShapeEdges(out, 0.002, 0.5);
    return out;
}

// A boom that darkens as it fades, then scattered crackles.
std::vector<float> SoundEffects::Burst()
{
    std::vector<float> out = Silence(1.6);
    Noise noise(0xB005);
    SweptFilter boom(kSampleRate, 0.8);
    SweptFilter spark(kSampleRate, 0.7);
    spark.SetCorner(2500.0);
    size_t crackleLeft = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = Seconds(i);
        // The corner sinks from 3000 Hz towards 200 Hz, which takes the highs out of the boom as
        // it fades.
        boom.SetCorner(200.0 + 2800.0 * std::exp(-t / 0.12));
        const double body = boom.Process(noise.Sample()).low * std::exp(-t / 0.25) * 2.0;
        const double thump = Sine(55.0, t) * std::exp(-t / 0.2);
        // The dice are rolled only after 0.15 s and between crackles. They share one noise source
        // with the boom and the crackles, so reordering these tests changes the rest of the sound.
        // The chance starts at 0.004 a sample and thins out with time.
        if (crackleLeft == 0 && t > 0.15 && noise.Unit() < 0.004 * std::exp(-(t - 0.15) / 0.6))
        {
            // 66 samples at 22,050 Hz.
            crackleLeft = size_t(0.003 * kRate);
        }
        const double crackle = crackleLeft > 0 ? spark.Process(noise.Sample()).high * 0.5 : 0.0;
        // The count is unsigned, so it must not step below zero.
        crackleLeft -= crackleLeft > 0 ? 1 : 0;
        out[i] = float(body + thump + crackle);
    }
    ShapeEdges(out, 0.001, 0.3);
    return out;
}
