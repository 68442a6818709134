// The content viewer: every picture, font, screen, dialog and effect of the
// data folder, drawn by the engine a page at a time.

#include <cstdio>
#include <cstring>

#include "engine/app/znEntry.h"
#include "tools/contentview/ContentViewApp.h"
#include "tools/contentview/PageTable.h"

int main(int argc, char** argv)
{
    // The page names, one a line, for scripts; no window.
    if (argc == 2 && std::strcmp(argv[1], "--pages") == 0)
    {
        for (int i = 0; i < PageTable::Count(); i++)
        {
            std::printf("%s\n", PageTable::At(i).name);
        }
        return 0;
    }
    znEntry entry(argc, argv);
    ContentViewApp app;
    return entry.Run(app);
}
