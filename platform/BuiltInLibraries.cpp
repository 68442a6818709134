/*
 * Pairs two DLL names with functions that look up an export by name, and hands the table out as a
 * span over static storage.
 */
#include "platform/audio/DirectSoundEntryPoints.h"
#include "platform/ddraw/DirectDrawEntryPoints.h"
#include "platform/win32/internal/LibraryExports.h"

namespace
{

FARPROC DirectDrawExport(const char* name)
{
    return Platform::GetDirectDrawProc(name);
}

FARPROC DirectSoundExport(const char* name)
{
    return Platform::GetDirectSoundProc(name);
}

const Platform::LibraryExports kLibraries[] = {
    {"ddraw.dll", DirectDrawExport},
    {"dsound.dll", DirectSoundExport},
};

} // namespace

namespace Platform
{

std::span<const LibraryExports> GetBuiltInLibraries()
{
    return kLibraries;
}

} // namespace Platform
