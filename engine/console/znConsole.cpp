/*
 * Starts the optional log and holds a string table for other code. Init acts only on the "-log"
 * option, so the command line must reach gSys first; it replaces any earlier log with a single
 * line and closes the file at once.
 */
#include "engine/console/znConsole.h"

#include <cstdarg>
#include <cstdio>

#include "engine/sys/znSys.h"
#include "platform/win32/PathLookup.h"

znConsole gConsole;

znConsole::znConsole() : mLog(false) {}

bool znConsole::Init()
{
    if (!gSys.HasOption("-log"))
    {
        return true;
    }
    // Set before the file is tried, so IsLogging tells that the option was given, not that the
    // file could be opened.
    mLog = true;
    FILE* file = Platform::OpenFile("Kestrova.log", "w");
    if (file != nullptr)
    {
        fputs("Version Kestrova (Sep 22 2006@21:57:00)\n", file);
        fclose(file);
    }
    return true;
}

bool znConsole::Term()
{
    mStrings.reset();
    return true;
}

void znConsole::Printf(int x, int y, const char* format, ...)
{
    (void)x;
    (void)y;
    if (format == nullptr)
    {
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
}
