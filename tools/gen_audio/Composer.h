#pragma once
// Writes a piece of music in a style: chords, bass, arpeggio, melody and
// drums, from the style's seed. The last chord of every phrase leads back
// to the first of the next, and of the piece to its start: the piece loops.

#include <vector>

#include "tools/gen_audio/MusicStyle.h"
#include "tools/gen_audio/Noise.h"

class Composer
{
public:
    explicit Composer(const MusicStyle& style) : mStyle(style), mDice(style.seed) {}

    std::vector<Note> Compose();

private:
    struct MelodyNote
    {
        int step; // from the phrase's start
        int steps;
        int degree; // scale step above the tonic
    };

    struct Phrase
    {
        const int* chords; // one per bar, scale degree of the root
        const char* bass;
        const char* arpeggio;
        const char* drums;
        std::vector<MelodyNote> melody;
    };

    Phrase MakePhrase(char letter);
    std::vector<MelodyNote> MakeMelody(const int* chords);
    void EchoOpening(std::vector<MelodyNote>& melody, const int* chords) const;
    void AddBar(const Phrase& phrase, int bar, double start);
    void AddPad(int chord, double start);
    void AddBass(const char* pattern, int chord, double start);
    void AddArpeggio(const char* pattern, int chord, double start);
    void AddDrums(const char* pattern, double start);
    void AddMelody(const Phrase& phrase, double start);
    void Add(Role role, double start, double length, int midi, float level);

    int Pitch(int degree) const;
    static int NearestChordTone(int degree, int chord);

    const MusicStyle& mStyle;
    Noise mDice;
    std::vector<Note> mNotes;
};
