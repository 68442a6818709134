/*
 * Counts eight bars for each letter of the form: "AABACB" gives 48.
 */
#include "tools/gen_audio/MusicStyle.h"

#include <cstring>

int MusicStyle::Bars() const
{
    return int(strlen(form)) * kBarsPerPhrase;
}
