/*
 * Wraps the layer and resource calls the pages share, turning four-letter names into resource ids
 * and absorbing missing pictures and texts.
 */
#include "tools/contentview/PageDrawing.h"

#include "engine/layer/znLayer.h"
#include "engine/resource/znResource.h"

void PageDrawing::Cell(znLayer& layer, znImage* image, int srcX, int srcY, int width, int height, int x,
                       int y, float alpha, uint32_t color)
{
    if (image != nullptr)
    {
        layer.Push(image, srcX, srcY, width, height, x, y, alpha, color);
    }
}

void PageDrawing::Outline(znLayer& layer, int x, int y, int width, int height, uint32_t color)
{
    // The sides leave out the corner pixels, which the top and bottom already cover, so a
    // see-through colour isn't laid on twice there.
    Fill(layer, x, y, width, 1, color);
    Fill(layer, x, y + height - 1, width, 1, color);
    Fill(layer, x, y + 1, 1, height - 2, color);
    Fill(layer, x + width - 1, y + 1, 1, height - 2, color);
}

void PageDrawing::Fill(znLayer& layer, int x, int y, int width, int height, uint32_t color, float alpha)
{
    layer.Push(nullptr, 0, 0, width, height, x, y, alpha, color);
}

const char* PageDrawing::Text(const char* id)
{
    const char* const text = gResource.GetText(Id(id));
    return text != nullptr ? text : "";
}

znImage* PageDrawing::Image(const char* id)
{
    return gResource.GetImage(Id(id));
}

znResourceId PageDrawing::Id(const char* text)
{
    // Reads four characters unchecked, so the text must have at least that many.
    return znMakeId(text[0], text[1], text[2], text[3]);
}

std::string PageDrawing::IdText(znResourceId id)
{
    // Highest byte first: 0x41424344 gives "ABCD".
    return {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
}
