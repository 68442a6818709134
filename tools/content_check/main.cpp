// Checks the game's data through the engine's own readers, once from the
// pack alone and once from the loose folder alone:
//   content_check [--pack | --loose] <build folder holding data/ and krv.pak>
// Prints every fault with its file and line; exits 1 when there is any.

#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/content_check/ContentCheck.h"
#include "tools/content_check/FaultLog.h"
#include "tools/content_check/StagedFolder.h"

namespace
{

const struct
{
    const char* option;
    StagedFolder::Way way;
    const char* title;
} WAYS[] = {
    {"--loose", StagedFolder::LOOSE_ONLY, "loose data folder"},
    {"--pack", StagedFolder::PACK_ONLY, "pack"},
};

int CheckOneWay(const char* buildFolder, StagedFolder::Way way, const char* title)
{
    FaultLog faults;
    {
        StagedFolder folder(buildFolder, way);
        std::string reason;
        if (folder.IsReady(reason))
        {
            ContentCheck(faults).Run();
        }
        else
        {
            faults.Add(buildFolder, 0, reason);
        }
    }
    printf("content_check: %s: %d fault%s\n", title, faults.Count(), faults.Count() == 1 ? "" : "s");
    return faults.Count();
}

} // namespace

int main(int argc, char** argv)
{
    const bool oneWay = argc == 3;
    if (argc < 2 || argc > 3)
    {
        fprintf(stderr, "usage: %s [--pack | --loose] <build folder>\n", argv[0]);
        return 2;
    }
    int faults = 0;
    int ways = 0;
    for (const auto& way : WAYS)
    {
        if (!oneWay || strcmp(argv[1], way.option) == 0)
        {
            faults += CheckOneWay(argv[argc - 1], way.way, way.title);
            ++ways;
        }
    }
    if (ways == 0)
    {
        fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[1]);
        return 2;
    }
    return faults == 0 ? 0 : 1;
}
