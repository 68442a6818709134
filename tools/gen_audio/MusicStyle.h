#pragma once
// What a piece of music is made of: its tempo, key and form, the patterns
// its voices play and the sound of each voice. Bars are of four beats; every
// letter of the form is a phrase of eight bars, the same letter the same
// music.

#include <cstdint>
#include <vector>

#include "tools/gen_audio/Instrument.h"

// What a voice does in the piece; also where its sound sits in the style.
enum class Role
{
    Pad,
    Bass,
    Arpeggio,
    Melody,
    Kick,
    Hat,
    Count
};

struct RoleSound
{
    Instrument::Shape shape; // unused by the drums
    float level;
    float pan;
    bool echoed;
};

struct MusicStyle
{
    static constexpr int kBarsPerPhrase = 8;

    const char* file;
    uint32_t seed;
    double beatsPerMinute;
    int tonic; // MIDI note of the key's root, major
    const char* form;
    // One symbol per step of a bar. Bass: R root, F fifth, O octave, '-'
    // holds, '.' rests. Arpeggio: 0-5 a chord tone from the bottom, '.'
    // rests. Drums: K kick, h hat, x both, '.' nothing; one per phrase letter.
    std::vector<const char*> bassPatterns;
    std::vector<const char*> arpeggioPatterns;
    std::vector<const char*> drumPatterns;
    int melodySteps;   // per bar
    double melodyRest; // chance a step is silent
    double echoBeats;
    float echoFeedback;
    RoleSound roles[int(Role::Count)];

    int Bars() const;
    double BeatSeconds() const { return 60.0 / beatsPerMinute; }
    double BarSeconds() const { return 4.0 * BeatSeconds(); }
    double Seconds() const { return Bars() * BarSeconds(); }
};

struct Note
{
    Role role;
    double start; // seconds from the loop's start
    double length;
    int midi;
    float level;
};
