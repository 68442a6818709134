#pragma once
// Prints as one readable line each: font (N normal, S small), layout (L, C
// centred, F fixed), place, scale when not 1, and the text.

#include <cstdio>
#include <string>
#include <vector>

#include "game/TextPrint.h"

inline std::string Describe(const TextPrint& print)
{
    const char* const layouts = "LCF";
    char head[64];
    snprintf(head, sizeof(head), "%c%c %d,%d ", print.mFont == TextPrint::FONT_NORMAL ? 'N' : 'S',
             layouts[print.mLayout], print.mX, print.mY);
    std::string line = head;
    if (print.mScale != 1.0f)
    {
        snprintf(head, sizeof(head), "x%.1f ", print.mScale);
        line += head;
    }
    return line + print.mText;
}

inline std::vector<std::string> Describe(const TextPrint* prints, int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
    {
        lines.push_back(Describe(prints[i]));
    }
    return lines;
}
