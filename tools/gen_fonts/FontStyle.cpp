#include "tools/gen_fonts/FontStyle.h"

// Slot order of the engine's fonts. Sizes are for an 800 x 600 screen: the
// interface font for titles and buttons, the small one for rows 20-25
// pixels apart, the counter font for two-digit numbers 28 pixels apart, and
// the combo font large, as it is drawn scaled up to three times.
const FontStyle FontStyle::ALL[COUNT] = {
    // name, id, em, bold, top, bottom, edge colour, edge, shadow colour, shadow
    {"fontnrml", "FNRM", 20, true, 0xFFFFFFFF, 0xFFFFD27A, 0xFF3A1E08, 1, 0xA0000000, 1},
};
