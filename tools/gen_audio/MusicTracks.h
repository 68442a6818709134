#pragma once
// The game's two music loops: a calm one for the menus and a livelier one
// for play, composed, rendered and encoded to Ogg Vorbis.

#include <string>

class MusicTracks
{
public:
    // Writes <data>/menu.ogg and <data>/music.ogg; false, with a message,
    // on failure.
    static bool WriteAll(const std::string& dataFolder, const std::string& encoderProgram);
};
