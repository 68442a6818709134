// Writes the game's sounds and music into the data folder:
//   gen_audio <data folder> <ogg_encode program>
// sfx/*.wav are synthesised here; the two music loops are composed and
// rendered here, then handed as PCM to the encoder, run as its own process.
// Everything is seeded: the same bytes on every run.

#include <cstdio>

#include "tools/gen_audio/MusicTracks.h"
#include "tools/gen_audio/SoundEffects.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: %s <data folder> <ogg_encode program>\n", argv[0]);
        return 2;
    }
    return SoundEffects::WriteAll(argv[1]) && MusicTracks::WriteAll(argv[1], argv[2]) ? 0 : 1;
}
