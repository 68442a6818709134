#pragma once
// The program's entry: what must hold before the application exists, then
// the application's life from the save to the last frame.
//     int main(int argc, char** argv)
//     {
//         znEntry entry(argc, argv);
//         Game game;
//         return entry.Run(game);
//     }

#include <string>

class znApp;

class znEntry
{
public:
    // Makes the program's folder the working directory (the save is read
    // before the framework's Init would do it), keeps the command line for
    // znSys and sets the screen size. The trace file (KESTROVA_TRACE) is
    // opened before that, so a relative name is the caller's.
    znEntry(int argc, const char* const* argv);
    // Closes the trace.
    ~znEntry();

    // The save and Init, the main loop, and what loading made freed; the
    // exit code.
    int Run(znApp& app);

    // The folder of the running program; "" when it cannot be told.
    static std::string ProgramFolder();

private:
    int mArgc;
    const char* const* mArgv;
};
