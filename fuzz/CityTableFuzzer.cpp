// A cities.dat read by CityTable. Whatever the lines hold: at most ten
// cities, every number held within the limit, every button inside its panel
// (so no sum overflows), a second read gives the same table, and the table
// written out one line a city reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"
#include "game/CityTable.h"

namespace
{

// Two names, so writing the table back leaves the fuzzed input's own file as it was.
const char kFileName[] = "cities.dat";
const char kWrittenName[] = "written.dat";

// Only the rows below the count are compared, so whatever a table holds past its last city makes
// no difference. The counts must match first, since one index then serves both tables.
bool SameTable(const CityTable& a, const CityTable& b)
{
    if (a.GetCount() != b.GetCount())
    {
        return false;
    }
    for (int i = 0; i < a.GetCount(); ++i)
    {
        // This compares raw bytes, so padding or a pointer added to City would take part too.
        if (memcmp(&a.GetCity(i), &b.GetCity(i), sizeof(CityTable::City)) != 0)
        {
            return false;
        }
    }
    return true;
}

void CheckCity(const CityTable::City& city)
{
    // A number added to City needs a place here and in WriteTable.
    const int numbers[] = {city.markerX, city.markerY, city.panelX,  city.panelY,
                           city.sourceX, city.sourceY, city.portrait};
    for (const int number : numbers)
    {
        FuzzCheck(number >= -CityTable::NUMBER_LIMIT && number <= CityTable::NUMBER_LIMIT,
                  "numbers are held within the limit");
    }
    for (int level = 0; level < CityTable::LEVELS; ++level)
    {
        const CityTable::Button button = CityTable::ButtonOf(city, level);
        // Left and top are strict, while right and bottom allow one pixel more: with panelX 100
        // and a panel width of 200, x + width may reach 301.
        FuzzCheck(button.x >= city.panelX && button.y >= city.panelY &&
                      button.x + button.width <= city.panelX + CityTable::PanelWidth(city) + 1 &&
                      button.y + button.height <= city.panelY + CityTable::PanelHeight(city) + 1,
                  "a button lies on its panel");
    }
}

// The # line must add no city, or the counts would differ on reading back. An empty table is
// written as that line alone.
std::string WriteTable(const CityTable& table)
{
    std::string text = "# written back\n";
    for (int i = 0; i < table.GetCount(); ++i)
    {
        const CityTable::City& city = table.GetCity(i);
        text += std::to_string(city.markerX) + " " + std::to_string(city.markerY) + " " +
                std::to_string(city.panelX) + " " + std::to_string(city.panelY) + " " +
                std::to_string(city.sourceX) + " " + std::to_string(city.sourceY) + " " +
                std::to_string(city.portrait) + "\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = FuzzScratch::Get();
    FuzzCheck(scratch.WriteFile(kFileName, data, size), "the cities file can be written");
    const std::string path = scratch.PathOf(kFileName);
    // Static, so Read starts from the table the previous input left and has to replace it whole.
    static CityTable first;
    FuzzCheck(first.Read(path.c_str()), "a file that is there reads");
    FuzzCheck(first.GetCount() >= 0 && first.GetCount() <= CityTable::CITIES, "at most ten cities");
    for (int i = 0; i < first.GetCount(); ++i)
    {
        CheckCity(first.GetCity(i));
    }

    static CityTable second;
    second.Read(path.c_str());
    FuzzCheck(SameTable(first, second), "a second read gives the same table");

    // Numbers already held to the limit are written here, so holding them again on reading back
    // changes nothing.
    const std::string written = WriteTable(first);
    FuzzCheck(scratch.WriteFile(kWrittenName, written.data(), written.size()),
              "the written file can be written");
    second.Read(scratch.PathOf(kWrittenName).c_str());
    FuzzCheck(SameTable(first, second), "the table written out reads back the same");
    // libFuzzer takes 0 as an input it may keep in its corpus.
    return 0;
}
