#include "tools/gen_fonts/FontStyle.h"

// Slot order of the engine's fonts. Sizes are for an 800 x 600 screen: the
// interface font for titles and buttons, the small one for rows 20-25
// pixels apart, the counter font for two-digit numbers 28 pixels apart, and
// the combo font large, as it is drawn scaled up to three times.
const FontStyle FontStyle::ALL[COUNT] = {
    // name, id, em, bold, top, bottom, edge colour, edge, shadow colour, shadow
    {"fontnrml", "FNRM", 17, true, 0xFFFFFFFF, 0xFFFFD27A, 0xFF3A1E08, 1, 0xA0000000, 1},
    {"fontsmll", "FSML", 14, false, 0xFFFFF8E8, 0xFFE8D8B0, 0xFF000000, 0, 0xC0000000, 1},
    {"fontnumbers", "FNUM", 16, true, 0xFFFFFFFF, 0xFFFFE040, 0xFF1C1C48, 1, 0xA0000000, 1},
    {"fontcombos", "FCMB", 30, true, 0xFFFFF070, 0xFFFF5020, 0xFF4A0A00, 2, 0x90000000, 2},
};
