#pragma once
// Plays a composed piece into a loop: every voice with its own sound, level
// and place; the echoed voices through a ping-pong echo that also wraps.

#include <vector>

#include "tools/gen_audio/DrumKit.h"
#include "tools/gen_audio/Instrument.h"
#include "tools/gen_audio/MusicStyle.h"

class TrackRenderer
{
public:
    static constexpr int kSampleRate = 44100;

    explicit TrackRenderer(const MusicStyle& style);

    int64_t Frames() const;
    // The whole loop, left and right interleaved.
    std::vector<float> Render(const std::vector<Note>& notes) const;

private:
    std::vector<float> Sound(const Note& note) const;

    const MusicStyle& mStyle;
    std::vector<Instrument> mInstruments; // one per role
    DrumKit mDrums;
};
