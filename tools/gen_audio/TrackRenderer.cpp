/*
 * Notes are mixed into one of two loop buffers, dry or echoed, according to their role. The echoed
 * buffer is then repeated into the dry one and added to it directly, so the dry buffer ends up
 * holding the full mix. The role number indexes both the style's sounds and the instruments, which
 * are built in that same order.
 */
#include "tools/gen_audio/TrackRenderer.h"

#include <cmath>

#include "tools/gen_audio/LoopBuffer.h"

TrackRenderer::TrackRenderer(const MusicStyle& style) : mStyle(style), mDrums(kSampleRate)
{
    for (const RoleSound& role : style.roles)
    {
        mInstruments.emplace_back(role.shape, kSampleRate);
    }
}

int64_t TrackRenderer::Frames() const
{
    return std::llround(mStyle.Seconds() * kSampleRate);
}

std::vector<float> TrackRenderer::Render(const std::vector<Note>& notes) const
{
    LoopBuffer dry(Frames());
    LoopBuffer echoed(Frames());
    for (const Note& note : notes)
    {
        const RoleSound& role = mStyle.roles[int(note.role)];
        const int64_t start = std::llround(note.start * kSampleRate);
        (role.echoed ? echoed : dry).Mix(Sound(note), start, role.level * note.level, role.pan);
    }
    // Beats become frames: 0.75 beats of 0.5 seconds are 16537.5, rounded to 16538.
    const int64_t delay = std::llround(mStyle.echoBeats * mStyle.BeatSeconds() * kSampleRate);
    echoed.EchoInto(dry, delay, mStyle.echoFeedback, 4);
    echoed.AddInto(dry);
    return dry.Samples();
}

std::vector<float> TrackRenderer::Sound(const Note& note) const
{
    switch (note.role)
    {
    case Role::Kick:
        return mDrums.Kick();
    case Role::Hat:
        return mDrums.Hat();
    default:
        break;
    }
    // Note 69 is 440 Hz and twelve steps double it, so 81 gives 880.
    const double hz = 440.0 * std::pow(2.0, (note.midi - 69) / 12.0);
    return mInstruments[size_t(note.role)].Render(hz, note.length);
}
