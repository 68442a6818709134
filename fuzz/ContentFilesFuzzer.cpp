// The content checker's own readers over any bytes: the Ogg length, the level
// file and the map's city file, each with its rules. Faults are expected;
// they must stay within the file's lines and never crash.
//
// The first byte picks the reader; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "game/LevelFileReader.h"
#include "game/LevelTable.h"
#include "tools/content_check/CitiesCheck.h"
#include "tools/content_check/FaultLog.h"
#include "tools/content_check/LevelCheck.h"
#include "tools/content_check/OggLength.h"

namespace
{

void ReadOgg(const std::string& bytes)
{
    int64_t frames = 0;
    if (OggLength::LastGranule(bytes, frames))
    {
        FuzzCheck(bytes.find(std::string("OggS\0", 5)) != std::string::npos, "a length comes from a page");
    }
}

void ReadLevels(const std::string& text)
{
    FaultLog faults(nullptr);
    const LevelFile file(text);
    LevelTable table;
    LevelFileReader reader(table);
    for (const LevelFile::Line& line : file.mLines)
    {
        reader.ReadLine(line.text.c_str());
    }
    LevelCheck("level.def", file, table, faults).Run();
    for (const LevelFile::Line& line : file.mLines)
    {
        FuzzCheck(line.number >= 1 && size_t(line.number) <= text.size(),
                  "lines are numbered within the text");
    }
}

void ReadCities(const std::string& text)
{
    FaultLog faults(nullptr);
    CitiesCheck check("cities.dat", text, faults);
    check.Run({{0, 0, 10, 10}});
    FuzzCheck(check.Cities().size() <= text.size(), "a city per line at most");
}

typedef void (*Reader)(const std::string& bytes);
const Reader READERS[] = {ReadOgg, ReadLevels, ReadCities};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    READERS[data[0] % std::size(READERS)](bytes);
    return 0;
}
