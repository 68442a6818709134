#pragma once
// What every page draws with: cells of a picture that may be missing,
// outlines, texts of the text list.

#include <cstdint>
#include <string>

#include "engine/resource/znResourceId.h"

class znImage;
class znLayer;

class PageDrawing
{
public:
    static constexpr uint32_t WHITE = 0xFFFFFFFF;

    // A missing picture draws nothing (a null image would fill the rectangle).
    static void Cell(znLayer& layer, znImage* image, int srcX, int srcY, int width, int height, int x, int y,
                     float alpha = 1.0f, uint32_t color = WHITE);
    // One pixel wide, inside the rectangle.
    static void Outline(znLayer& layer, int x, int y, int width, int height, uint32_t color);
    static void Fill(znLayer& layer, int x, int y, int width, int height, uint32_t color, float alpha = 1.0f);
    // "" when the list has no such text.
    static const char* Text(const char* id);
    static znImage* Image(const char* id);
    static znResourceId Id(const char* text);
    static std::string IdText(znResourceId id);
};
