// Plays levels headless by the board's own hints, to show they can be won:
//   boardsim [--levels F] (--level C L | --all) [--seed S] [--runs N]
//            [--delay SEC] [--picture F]
// One line per run; with --all or --runs a summary per level (and per city
// with --all). The same arguments give the same bytes.

#include <cstdio>
#include <string>

#include "tools/boardsim/BoardSim.h"
#include "tools/boardsim/SimOptions.h"

int main(int argc, char** argv)
{
    SimOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error))
    {
        std::fprintf(stderr, "boardsim: %s\n%s", error.c_str(), SimOptions::USAGE);
        return 2;
    }
    return BoardSim(options).Run();
}
