/*
 * Turns a style into a list of timed notes. Compose first makes one phrase of eight bars for each
 * different letter of the form, then walks the form and writes out each phrase's chords, bass,
 * arpeggio, drums and melody at its place in time. Harmony and tune are worked out in scale
 * degrees, and Pitch turns them into semitones. The random choices come from mDice, so the order
 * of the draws is part of the result: adding or moving one changes the music that follows.
 */
#include "tools/gen_audio/Composer.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace
{

const int kMajorScale[7] = {0, 2, 4, 5, 7, 9, 11};

// Eight bars each, every one ending on the dominant so it leads home.
const int kProgressions[][MusicStyle::kBarsPerPhrase] = {
    {0, 5, 3, 4, 0, 5, 1, 4}, {0, 3, 5, 4, 0, 3, 1, 4}, {5, 3, 0, 4, 5, 3, 0, 4},
    {0, 2, 3, 0, 5, 1, 3, 4}, {3, 0, 1, 4, 3, 0, 5, 4},
};
const int kProgressionCount = int(sizeof(kProgressions) / sizeof(kProgressions[0]));

// Chord tones from the root upwards, over two octaves.
const int kArpeggioDegrees[6] = {0, 2, 4, 7, 9, 11};

// How the melody moves between steps: mostly by step, sometimes by a third.
const int kMelodyMoves[] = {-2, -1, -1, 0, 1, 1, 2};
// Degrees count scale steps from the tonic, 7 to the octave, so the melody's limits lie 9 and 24
// semitones above it.
const int kLowestMelodyDegree = 5;
const int kHighestMelodyDegree = 14;

// Shares of a step a note sounds for: the pluck rings on, the bass is short.
const double kArpeggioHold = 1.5;
const double kBassHold = 0.85;
const double kMelodyHold = 0.95;

// Never negative for a positive divisor: Modulo(-1, 7) is 6.
int Modulo(int value, int divisor)
{
    return ((value % divisor) + divisor) % divisor;
}

} // namespace

// The form needs a letter for each eight bars. Notes are added to mNotes without clearing it, so a
// second call would return the first call's notes as well. They are not in order of time: a
// phrase's melody follows all its bars.
std::vector<Note> Composer::Compose()
{
    std::map<char, Phrase> phrases;
    for (const char* letter = mStyle.form; *letter != '\0'; ++letter)
    {
        // A letter that returns reuses its phrase, so a form such as AABA repeats the same tune.
        if (phrases.count(*letter) == 0)
        {
            phrases[*letter] = MakePhrase(*letter);
        }
    }
    const int phraseCount = mStyle.Bars() / MusicStyle::kBarsPerPhrase;
    for (int p = 0; p < phraseCount; ++p)
    {
        const Phrase& phrase = phrases[mStyle.form[p]];
        const double start = p * MusicStyle::kBarsPerPhrase * mStyle.BarSeconds();
        for (int bar = 0; bar < MusicStyle::kBarsPerPhrase; ++bar)
        {
            AddBar(phrase, bar, start + bar * mStyle.BarSeconds());
        }
        AddMelody(phrase, start);
    }
    return mNotes;
}

Composer::Phrase Composer::MakePhrase(char letter)
{
    Phrase phrase;
    phrase.chords = kProgressions[mDice.Below(kProgressionCount)];
    phrase.bass = mStyle.bassPatterns[size_t(mDice.Below(int(mStyle.bassPatterns.size())))];
    phrase.arpeggio = mStyle.arpeggioPatterns[size_t(mDice.Below(int(mStyle.arpeggioPatterns.size())))];
    // The drums follow the letter, not the dice: with three patterns, D plays the same one as A. A
    // style without patterns has no drums.
    phrase.drums = mStyle.drumPatterns.empty()
                       ? nullptr
                       : mStyle.drumPatterns[size_t(letter - 'A') % mStyle.drumPatterns.size()];
    phrase.melody = MakeMelody(phrase.chords);
    return phrase;
}

// A walk over the scale that lands on a chord tone at every half bar and
// breathes at the end of each four bars.
std::vector<Composer::MelodyNote> Composer::MakeMelody(const int* chords)
{
    const int steps = mStyle.melodySteps;
    std::vector<MelodyNote> melody;
    int degree = NearestChordTone(7 + mDice.Below(5), chords[0]);
    bool sounding = false;
    for (int s = 0; s < MusicStyle::kBarsPerPhrase * steps; ++s)
    {
        const int bar = s / steps;
        const int within = s % steps;
        // With 8 steps to a bar these are steps 0 and 4. They skip the rest and hold tests below,
        // so they start a note each time. The max avoids a remainder by zero when a bar has a
        // single step.
        const bool strong = within % std::max(1, steps / 2) == 0;
        const bool cadence = bar % 4 == 3 && within >= steps / 2;
        // The note struck at the half bar is stretched to the bar's end: with 8 steps it lasts 4.
        if (cadence && within > steps / 2)
        {
            if (sounding)
            {
                melody.back().steps++;
            }
            continue;
        }
        if (!strong && mDice.Unit() < mStyle.melodyRest)
        {
            sounding = false;
            continue;
        }
        if (!strong && sounding && mDice.Unit() < 0.3)
        {
            melody.back().steps++;
            continue;
        }
        degree += kMelodyMoves[mDice.Below(int(sizeof(kMelodyMoves) / sizeof(kMelodyMoves[0])))];
        degree = std::clamp(degree, kLowestMelodyDegree, kHighestMelodyDegree);
        // Snapping comes after the clamp, so it can carry the note one degree past either limit.
        degree = strong ? NearestChordTone(degree, chords[bar]) : degree;
        melody.push_back({s, 1, degree});
        sounding = true;
    }
    EchoOpening(melody, chords);
    return melody;
}

// The second half of a phrase opens as the first did, fitted to its chords.
void Composer::EchoOpening(std::vector<MelodyNote>& melody, const int* chords) const
{
    const int steps = mStyle.melodySteps;
    const int from = 4 * steps;
    const int to = 6 * steps;
    std::vector<MelodyNote> echoed;
    for (const MelodyNote& note : melody)
    {
        // Bars 4 and 5 lose their own notes and receive copies of bars 0 and 1. With 8 steps to a
        // bar, the note at step 5 is repeated at step 37.
        if (note.step < from || note.step >= to)
        {
            echoed.push_back(note);
        }
        if (note.step < 2 * steps)
        {
            const int step = note.step + from;
            const bool strong = step % std::max(1, steps / 2) == 0;
            const int degree = strong ? NearestChordTone(note.degree, chords[step / steps]) : note.degree;
            echoed.push_back({step, std::min(note.steps, to - step), degree});
        }
    }
    // Copies were added next to their originals, ahead of notes that sound earlier.
    std::sort(echoed.begin(), echoed.end(),
              [](const MelodyNote& a, const MelodyNote& b) { return a.step < b.step; });
    melody = echoed;
}

void Composer::AddBar(const Phrase& phrase, int bar, double start)
{
    const int chord = phrase.chords[bar];
    AddPad(chord, start);
    AddBass(phrase.bass, chord, start);
    AddArpeggio(phrase.arpeggio, chord, start);
    if (phrase.drums != nullptr)
    {
        AddDrums(phrase.drums, start);
    }
}

// The triad voiced within an octave from the key's fifth.
void Composer::AddPad(int chord, double start)
{
    for (const int third : {0, 2, 4})
    {
        int midi = Pitch(chord + third);
        // The window from 7 to 18 semitones above the tonic is one octave wide, so each tone has
        // one place in it. For chord 0 the tones 0, 4 and 7 become 12, 16 and 7, which keeps
        // successive chords close together.
        while (midi >= mStyle.tonic + 19)
        {
            midi -= 12;
        }
        while (midi < mStyle.tonic + 7)
        {
            midi += 12;
        }
        Add(Role::Pad, start, mStyle.BarSeconds(), midi, 1.0f);
    }
}

void Composer::AddBass(const char* pattern, int chord, double start)
{
    const int steps = int(strlen(pattern));
    const double step = mStyle.BarSeconds() / steps;
    for (int s = 0; s < steps; ++s)
    {
        const char* const symbol = strchr("RFO", pattern[s]);
        if (symbol == nullptr)
        {
            continue;
        }
        // Each '-' lengthens the note before it. The first note of "R--F" holds 3 of 4 steps and
        // sounds for 3 * 0.85 = 2.55. The loop meets the dashes again and skips them, as they are
        // no symbol.
        int held = 1;
        while (s + held < steps && pattern[s + held] == '-')
        {
            ++held;
        }
        const int offsets[] = {Pitch(chord), Pitch(chord + 4), Pitch(chord) + 12};
        Add(Role::Bass, start + s * step, held * step * kBassHold, offsets[symbol - "RFO"] - 12,
            s == 0 ? 1.0f : 0.85f);
    }
}

void Composer::AddArpeggio(const char* pattern, int chord, double start)
{
    const int steps = int(strlen(pattern));
    const double step = mStyle.BarSeconds() / steps;
    for (int s = 0; s < steps; ++s)
    {
        if (pattern[s] >= '0' && pattern[s] <= '5')
        {
            // The 7 lifts the pluck an octave. On chord 4 the digit 3 gives degree 7 + 4 + 7 = 18,
            // which is 31 semitones above the tonic.
            const int midi = Pitch(7 + chord + kArpeggioDegrees[pattern[s] - '0']);
            Add(Role::Arpeggio, start + s * step, step * kArpeggioHold, midi, s == 0 ? 1.0f : 0.8f);
        }
    }
}

void Composer::AddDrums(const char* pattern, double start)
{
    const int steps = int(strlen(pattern));
    const double step = mStyle.BarSeconds() / steps;
    for (int s = 0; s < steps; ++s)
    {
        const char symbol = pattern[s];
        // An 'x' sounds kick and hat together.
        if (symbol == 'K' || symbol == 'x')
        {
            Add(Role::Kick, start + s * step, step, 0, 1.0f);
        }
        if (symbol == 'h' || symbol == 'x')
        {
            // Each hat draws its own level from 0.7 up to 1, so a repeated phrase does not repeat
            // its hats exactly.
            Add(Role::Hat, start + s * step, step, 0, float(0.7 + 0.3 * mDice.Unit()));
        }
    }
}

void Composer::AddMelody(const Phrase& phrase, double start)
{
    const double step = mStyle.BarSeconds() / mStyle.melodySteps;
    for (const MelodyNote& note : phrase.melody)
    {
        // Steps count from the start of the phrase, not of the bar.
        Add(Role::Melody, start + note.step * step, note.steps * step * kMelodyHold, Pitch(note.degree),
            1.0f);
    }
}

void Composer::Add(Role role, double start, double length, int midi, float level)
{
    mNotes.push_back({role, start, length, midi, level});
}

// Needs a degree of 0 or more, or the remainder would index before the scale. Degree 9 gives 12 +
// 4 = 16 semitones above the tonic.
int Composer::Pitch(int degree) const
{
    return mStyle.tonic + 12 * (degree / 7) + kMajorScale[degree % 7];
}

int Composer::NearestChordTone(int degree, int chord)
{
    // One step is enough: 1, 3 or 5 degrees above the root move down, and 6 moves up to the next
    // root. On chord 0, degree 8 becomes 7 and degree 13 becomes 14.
    for (const int distance : {0, -1, 1})
    {
        const int interval = Modulo(degree + distance - chord, 7);
        if (interval == 0 || interval == 2 || interval == 4)
        {
            return degree + distance;
        }
    }
    return degree;
}
