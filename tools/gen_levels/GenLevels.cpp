// Writes the hundred levels:
//   gen_levels <data folder>
// into <data folder>/level.def, the same bytes on every run.

#include <cstdio>
#include <string>

#include "tools/gen_levels/LevelPlan.h"
#include "tools/gen_levels/LevelText.h"

// All levels are built in memory before the file is opened, so a level that fails leaves an
// existing level.def untouched. Wrong usage exits with 2, other failures with 1.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: gen_levels <data folder>\n");
        return 2;
    }
    LevelText text;
    for (int index = 0; index < LevelPlan::LEVEL_COUNT; ++index)
    {
        LevelRecord record;
        if (!LevelPlan::Make(index, record))
        {
            // Make sets city and level before it picks cells, so they are valid here even though
            // it failed.
            fprintf(stderr, "gen_levels: no blocked cells fit level %d-%d\n", record.city, record.level);
            return 1;
        }
        text.Add(record);
    }
    const std::string path = std::string(argv[1]) + "/level.def";
    const std::string bytes = text.Finish();
    // Binary mode keeps line ends the same on every platform.
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        fprintf(stderr, "gen_levels: cannot write %s\n", path.c_str());
        return 1;
    }
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first so that it happens even after a short write.
    if (fclose(file) != 0 || !written)
    {
        fprintf(stderr, "gen_levels: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
