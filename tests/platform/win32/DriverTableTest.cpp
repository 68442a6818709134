/*
 * Checks how a service is picked from a table of named factories: an installed instance wins, then
 * the driver named by an environment variable, then a rule based on the display. The table tests
 * share kDrivers, whose factories return file-level objects, so a result can be recognised by name
 * or by address. A separate test covers which video driver lists count as headless.
 */
#include "platform/win32/internal/DriverTable.h"

#include <gtest/gtest.h>
#include <string>

#include "platform/win32/internal/DebugOutputCapture.h"
#include "tests/support/ScopedEnv.h"

namespace
{

class Service
{
public:
    explicit Service(const char* name) : mName(name) {}
    const char* mName;
};

Service gReal("real");
Service gSecond("second");
Service gHeadless("headless");

Service& CreateReal()
{
    return gReal;
}

Service& CreateSecond()
{
    return gSecond;
}

Service& CreateHeadless()
{
    return gHeadless;
}

// Order matters here: the first test expects its message to list the names in this order and the
// display rule to end on the last entry.
const Platform::DriverTable<Service>::Driver kDrivers[] = {
    {"real", CreateReal},
    {"second", CreateSecond},
    {"headless", CreateHeadless},
};

TEST(DriverTable, TheVariableNamesTheDriverElseTheDisplayDecides)
{
    // A display is named but the video driver is a headless one, so the
    // display rule always lands on the last driver here.
    const ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    const ScopedEnv display("DISPLAY", ":0");
    struct Case
    {
        const char* wanted;
        const char* chosen;
        bool reported;
    };
    const Case cases[] = {
        {"real", "real", false},       {"second", "second", false}, {"headless", "headless", false},
        {nullptr, "headless", false},  {"", "headless", false},     {"Real", "headless", true},
        {"nothing", "headless", true},
    };
    // One table serves all the cases while the variable changes around it, so Get has to read the
    // variable anew instead of keeping its first answer.
    Platform::DriverTable<Service> table("KESTROVA_TEST_SERVICE", kDrivers);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wanted ? c.wanted : "(unset)");
        const ScopedEnv wanted("KESTROVA_TEST_SERVICE", c.wanted);
        std::string reported;
        Platform::SetDebugOutputCapture([&reported](const char* text) { reported += text; });
        EXPECT_STREQ(table.Get().mName, c.chosen);
        // The capture holds a reference to this iteration's string, so it must be removed before
        // the string goes out of scope.
        Platform::SetDebugOutputCapture(nullptr);
        if (c.reported)
        {
            EXPECT_EQ(reported,
                      "KESTROVA_TEST_SERVICE names no driver (real, second, headless); choosing by the "
                      "display\n");
        }
        else
        {
            EXPECT_EQ(reported, "");
        }
    }
}

TEST(DriverTable, AnInstalledBackendWinsUntilRemoved)
{
    const ScopedEnv wanted("KESTROVA_TEST_SERVICE", "second");
    Platform::DriverTable<Service> table("KESTROVA_TEST_SERVICE", kDrivers);
    Service installed("installed");
    table.Install(&installed);
    EXPECT_EQ(&table.Get(), &installed);
    EXPECT_EQ(table.GetInstalled(), &installed);
    // Choose passes over the installed backend and still follows the variable, whereas Get returns
    // the installed one.
    EXPECT_EQ(&table.Choose(), &gSecond);
    table.Install(nullptr);
    EXPECT_EQ(&table.Get(), &gSecond);
    EXPECT_EQ(table.GetInstalled(), nullptr);
}

TEST(DriverTable, OnlyDummyAndOffscreenRunWithoutADisplay)
{
    struct Case
    {
        const char* drivers;
        bool headless;
    };
    // Names are compared whole and without regard to case, and stray commas are skipped. Each name
    // listed must be headless, so "dummy,x11" fails on its second name, and "," fails because it
    // names nothing.
    const Case cases[] = {
        {"dummy", true},   {"OFFSCREEN", true}, {"dummy,offscreen", true},
        {",dummy,", true}, {"x11", false},      {"dummy,x11", false},
        {"", false},       {",", false},        {"dummyx", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.drivers);
        EXPECT_EQ(Platform::IsHeadlessVideoDriver(c.drivers), c.headless);
    }
}

} // namespace
