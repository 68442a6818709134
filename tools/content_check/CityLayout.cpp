/*
 * Makes one City of each line, good or bad, so that a city's index and its line number stay in
 * step.
 */
#include "tools/content_check/CityLayout.h"

#include <cstdio>
#include <sstream>

namespace
{

// Far beyond any picture; keeps the boxes' sums in range.
constexpr int LARGEST_NUMBER = 100000;

bool IsPlausible(const City& c)
{
    const int numbers[] = {c.markerX, c.markerY, c.panelX, c.panelY, c.sourceX, c.sourceY, c.portrait};
    for (const int n : numbers)
    {
        if (n < -LARGEST_NUMBER || n > LARGEST_NUMBER)
        {
            return false;
        }
    }
    return true;
}

} // namespace

CityLayout::CityLayout(const std::string& text)
{
    std::istringstream file(text);
    std::string line;
    for (int number = 1; std::getline(file, line); ++number)
    {
        City c{};
        c.line = number;
        int used = 0;
        // %n stores how far the scan got without adding to the count of 7, so anything after the
        // seventh number, even one space, makes the line malformed.
        const int read = sscanf(line.c_str(), "%d %d %d %d %d %d %d%n", &c.markerX, &c.markerY, &c.panelX,
                                &c.panelY, &c.sourceX, &c.sourceY, &c.portrait, &used);
        if (read != 7 || used != int(line.size()) || !IsPlausible(c))
        {
            mMalformed.push_back(number);
            // Drops numbers the scan had already stored before it failed.
            c = City{};
            c.line = number;
        }
        mCities.push_back(c);
    }
}
