#include "game/CityTable.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/file/znFile.h"

namespace
{

// A line, its line feed and the NUL.
constexpr int BUFFER_SIZE = CityTable::LINE_LIMIT + 2;

bool IsCityLine(const char* line)
{
    const unsigned char first = static_cast<unsigned char>(line[0]);
    return first != 0 && first != '#' && !isspace(first);
}

// The numbers as "%d %d ..." reads them; those not there stay as they are.
void ReadNumbers(const char* text, int* const* numbers, int count)
{
    for (int i = 0; i < count; ++i)
    {
        char* end = nullptr;
        const long long value = strtoll(text, &end, 10);
        if (end == text)
        {
            return;
        }
        const long long limit = CityTable::NUMBER_LIMIT;
        *numbers[i] = int(value < -limit ? -limit : (value > limit ? limit : value));
        text = end;
    }
}

} // namespace

bool CityTable::Read(const char* fileName)
{
    Clear();
    znFileHandle handle;
    if (fileName == nullptr || !gFile.OpenRead(handle, fileName))
    {
        return false;
    }
    // ReadLine leaves its NUL in the last byte only when it filled the
    // buffer: the line goes on, and its tail is no line of its own.
    char line[BUFFER_SIZE];
    bool lineStart = true;
    while (!gFile.Eof(handle) && mCount < CITIES)
    {
        line[BUFFER_SIZE - 1] = 1;
        gFile.ReadLine(line, BUFFER_SIZE, handle);
        if (lineStart)
        {
            ReadLine(line);
        }
        lineStart = line[BUFFER_SIZE - 1] != 0 || line[BUFFER_SIZE - 2] == '\n';
    }
    gFile.Close(handle);
    return true;
}

void CityTable::ReadLine(const char* line)
{
    if (mCount >= CITIES || !IsCityLine(line))
    {
        return;
    }
    City& city = mCities[mCount++];
    city = City();
    int* const numbers[] = {&city.markerX, &city.markerY, &city.panelX,  &city.panelY,
                            &city.sourceX, &city.sourceY, &city.portrait};
    ReadNumbers(line, numbers, int(sizeof(numbers) / sizeof(numbers[0])));
}

CityTable::Button CityTable::ButtonOf(const City& city, int level)
{
    const int row = level / 2;
    const bool right = level % 2 == 1;
    if (city.portrait != 0)
    {
        return {city.panelX + (right ? 52 : 0), city.panelY + row * 139 / 5, 53, 28};
    }
    return {city.panelX + (right ? 69 : 0), city.panelY + row * 104 / 5, 70, 21};
}
