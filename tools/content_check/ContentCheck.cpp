/*
 * Runs the data checks one after another over the engine's global tables, all reporting to one
 * FaultLog. The order matters: the fonts stay loaded for measuring labels, and the screens take
 * their skin from an image in gResource. Each step reports its faults and lets the next one run,
 * and Release empties the tables last.
 */
#include "tools/content_check/ContentCheck.h"

#include <string>
#include <vector>

#include "engine/interface/znInterface.h"
#include "engine/resource/znResource.h"
#include "game/LevelTable.h"
#include "tools/content_check/CitiesCheck.h"
#include "tools/content_check/DataText.h"
#include "tools/content_check/FaultLog.h"
#include "tools/content_check/FontCheck.h"
#include "tools/content_check/LevelCheck.h"
#include "tools/content_check/MusicCheck.h"
#include "tools/content_check/ParticleCheck.h"
#include "tools/content_check/ResourceCheck.h"
#include "tools/content_check/ScreenCheck.h"

namespace
{

constexpr const char* LEVEL_FILE = "data\\level.def";
constexpr const char* CITIES_FILE = "data\\cities.dat";
constexpr const char* MAP_SCREEN = "map.itf";

} // namespace

void ContentCheck::Run()
{
    ResourceCheck(mFaults).Run();
    CheckLevels();
    FontCheck(mFaults).Run();
    ParticleCheck(mFaults).Run();
    CheckScreens();
    CheckCities();
    MusicCheck(mFaults).Run();
    Release();
}

void ContentCheck::CheckLevels()
{
    const DataText text(LEVEL_FILE);
    if (mFaults.Expect(text.Found(), LEVEL_FILE, 0, "the level file is missing"))
    {
        const LevelFile file(text.Text());
        LevelTable table;
        // A table that fails to load is reported but does not end the check; the count and
        // LevelCheck still run on what it holds.
        mFaults.Expect(table.Load(LEVEL_FILE), LEVEL_FILE, 0, "the level table does not load");
        mFaults.Expect(table.CountCommitted() == LevelTable::RECORDS, LEVEL_FILE, 0,
                       std::to_string(table.CountCommitted()) + " levels, " +
                           std::to_string(LevelTable::RECORDS) + " expected");
        LevelCheck(LEVEL_FILE, file, table, mFaults).Run();
    }
}

void ContentCheck::CheckScreens()
{
    ScreenLayout::ApplySkin(gResource.GetImage(znIdFromText("BRIK")));
    ScreenCheck(mFaults).Run();
}

void ContentCheck::CheckCities()
{
    const DataText text(CITIES_FILE);
    if (!mFaults.Expect(text.Found(), CITIES_FILE, 0, "the map's city file is missing"))
    {
        return;
    }
    std::vector<Box> buttons;
    // map.itf has to stay listed in INTERFACES, because InterfaceNamed gives null for an unknown
    // name. If the screen does not load, the cities are checked against no buttons.
    if (ScreenLayout::LoadInterface(*GameTables::InterfaceNamed(MAP_SCREEN)))
    {
        for (const Control& button : ScreenLayout::VisibleGlobalButtons())
        {
            buttons.push_back({button.place.x, button.place.y, button.place.width, button.place.height});
        }
    }
    gInterface.Clear();
    CitiesCheck(CITIES_FILE, text.Text(), mFaults).Run(buttons);
}

// Goes backwards through the loading order: fonts point to their images, so they are reset before
// the resources go.
void ContentCheck::Release()
{
    gInterface.Term();
    ParticleCheck::Release();
    FontCheck::Release();
    ResourceCheck::Release();
}
