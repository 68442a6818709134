/*
 * Reads the city table from the data and draws the map for a fixed sample profile. Start has to
 * run before Draw, because it fills mCities and mCityCount, which the drawing loops are bound by.
 * IsDone and the constants for the next and hovered levels decide what appears, while ButtonOf
 * supplies the rectangles for the cut-outs, frames, arrows and the effect. Refresh advances mTime
 * for the pulsing parts.
 */
#include "tools/contentview/CityMapView.h"

#include <cctype>
#include <cstdio>

#include "engine/file/znFile.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/math/znMath.h"
#include "engine/particles/znParticles.h"
#include "tools/contentview/PageDrawing.h"

namespace
{

// The sample profile: every level before this one done.
const int kNextCity = 3;
const int kNextLevel = 5;
// A locked level under the mouse.
const int kHoveredCity = 4;
const int kHoveredLevel = 0;

const uint32_t kLockedTint = 0xFF1919FF;

bool IsDone(int city, int level)
{
    // With the next level at city 3, level 5, levels 0 to 4 of city 3 are done and later cities
    // have none.
    return city < kNextCity || (city == kNextCity && level < kNextLevel);
}

} // namespace

bool CityMapView::ParseCity(const char* line, City& city)
{
    if (line[0] == 0 || line[0] == '#' || std::isspace(static_cast<unsigned char>(line[0])))
    {
        return false;
    }
    // Fields are written as they are read, so a line with too few numbers returns false but leaves
    // the city partly changed.
    return std::sscanf(line, "%d %d %d %d %d %d %d", &city.markerX, &city.markerY, &city.panelX, &city.panelY,
                       &city.sourceX, &city.sourceY, &city.portrait) == 7;
}

void CityMapView::Start()
{
    ReadCities();
    // Without this check a short or unreadable table would place the effect by an entry that was
    // never read.
    if (kNextCity < mCityCount)
    {
        const Button next = ButtonOf(mCities[kNextCity], kNextLevel);
        gParticles.Spawn(PageDrawing::Id("SHNM"), float(next.x + next.width / 2),
                         float(next.y + next.height / 2));
    }
}

void CityMapView::ReadCities()
{
    znFileHandle file;
    // On failure the count stays 0: panels, markers and highlights are left out, but the texts are
    // still drawn.
    if (!gFile.OpenRead(file, "data\\cities.dat"))
    {
        std::fprintf(stderr, "contentview: cannot open data\\cities.dat\n");
        return;
    }
    char line[256];
    // The count is tested as well, so extra lines cannot write past the end of mCities.
    while (!gFile.Eof(file) && mCityCount < CITY_COUNT)
    {
        gFile.ReadLine(line, sizeof(line), file);
        // A rejected line does not advance the count, so the next one overwrites whatever it left
        // in this slot.
        if (ParseCity(line, mCities[mCityCount]))
        {
            mCityCount++;
        }
    }
    gFile.Close(file);
}

void CityMapView::Draw(znLayer& layer)
{
    DrawPanels(layer);
    DrawMarkers(layer);
    DrawHighlights(layer);
    DrawTexts();
}

void CityMapView::DrawPanels(znLayer& layer)
{
    znImage* const map = PageDrawing::Image("MAPS");
    for (int c = 0; c < mCityCount; c++)
    {
        const City& city = mCities[c];
        // Level 9 is a city's last, and levels are done in order, so this means the whole panel.
        if (IsDone(c, 9))
        {
            const int width = city.portrait != 0 ? 104 : 139;
            const int height = city.portrait != 0 ? 139 : 104;
            PageDrawing::Cell(layer, map, city.sourceX, city.sourceY, width, height, city.panelX,
                              city.panelY);
            continue;
        }
        for (int level = 0; level < 10 && IsDone(c, level); level++)
        {
            const Button button = ButtonOf(city, level);
            // The picture on the sheet has the panel's layout: a button 20 pixels right of the
            // panel's corner is cut 20 pixels right of the source corner.
            const int srcX = city.sourceX + button.x - city.panelX;
            const int srcY = city.sourceY + button.y - city.panelY;
            PageDrawing::Cell(layer, map, srcX, srcY, button.width, button.height, button.x, button.y);
        }
    }
}

void CityMapView::DrawMarkers(znLayer& layer)
{
    znImage* const sheet = PageDrawing::Image("BRIK");
    if (sheet == nullptr)
    {
        return;
    }
    for (int c = 0; c < mCityCount; c++)
    {
        const City& city = mCities[c];
        const bool next = c == kNextCity;
        // The cells run next, done, locked from left to right; the locked one is 34 pixels wide
        // instead of 42.
        const int srcX = next ? 0 : (c < kNextCity ? 42 : 84);
        const int width = c > kNextCity ? 34 : 42;
        const float factor = next ? znMath::CosRemap(15.0f * mTime, 0.8f, 1.3f) : 1.0f;
        layer.PushRotated(sheet, srcX, 360, width, 38, city.markerX + 5, city.markerY, 1.0f,
                          PageDrawing::WHITE, factor, 0.0f);
    }
}

void CityMapView::DrawHighlights(znLayer& layer)
{
    // The hovered city comes after the next one, so this one test covers both indices used below.
    if (kHoveredCity >= mCityCount)
    {
        return;
    }
    znImage* const sheet = PageDrawing::Image("BRIK");
    const float a = znMath::CosRemap(10.0f * mTime, 0.0f, 1.0f);
    const Button chosen = ButtonOf(mCities[kNextCity], kNextLevel);
    DrawFrame(layer, mCities[kNextCity], chosen, (a + 1.0f) / 2.0f, PageDrawing::WHITE);
    // Gives 0.35 when a is 0 and 0.7 when a is 1.
    const float arrowAlpha = 0.7f * (a + 1.0f) / 2.0f;
    const int shift = int(10.0f * a);
    // 19 is half the arrow's height of 38, which centres it on the button.
    const int arrowY = chosen.y + chosen.height / 2 - 19;
    // The arrow is 67 pixels wide, so at shift 0 it touches the button's left edge; as shift grows
    // the two arrows move apart.
    PageDrawing::Cell(layer, sheet, 119, 360, 67, 38, chosen.x - 67 - shift, arrowY, arrowAlpha);
    PageDrawing::Cell(layer, sheet, 187, 360, 67, 38, chosen.x + chosen.width + shift, arrowY, arrowAlpha);

    const Button hovered = ButtonOf(mCities[kHoveredCity], kHoveredLevel);
    DrawFrame(layer, mCities[kHoveredCity], hovered, 1.0f, kLockedTint);
}

// The frame cell matches the panel's orientation.
void CityMapView::DrawFrame(znLayer& layer, const City& city, const Button& button, float alpha,
                            uint32_t color)
{
    const bool portrait = city.portrait != 0;
    PageDrawing::Cell(layer, PageDrawing::Image("BRIK"), 7, portrait ? 397 : 441, portrait ? 70 : 95,
                      portrait ? 44 : 38, button.x - 8, button.y - 9, alpha, color);
}

void CityMapView::DrawTexts()
{
    znFont& font = g2DPopC.mFonts[1];
    font.Printf(158, 470, "Level %d - %d", kHoveredCity + 1, kHoveredLevel + 1);
    font.Printf(158, 490, "%s", PageDrawing::Text("MNAY"));
}
