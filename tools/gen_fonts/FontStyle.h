#pragma once
// How one of the game's fonts looks: its face, size and baked-in colours.

#include <cstdint>

struct FontStyle
{
    // File name without extension, in data/fnt.
    const char* name;
    // The picture's id in the image list.
    const char* imageId;
    // Pixels per em.
    int emHeight;
    bool bold;
    // The fill runs from the top colour at the ascent to the bottom colour
    // at the descent.
    uint32_t topColor;
    uint32_t bottomColor;
    // Outline around the fill; 0 pixels for none.
    uint32_t edgeColor;
    int edge;
    // Drop shadow of the outlined glyph, down and right; 0 for none.
    uint32_t shadowColor;
    int shadow;

    // Extra rows and columns the outline and shadow take around the glyph.
    int Margin() const { return 2 * edge + shadow; }

    static constexpr int COUNT = 4;
    static const FontStyle ALL[COUNT];
};
