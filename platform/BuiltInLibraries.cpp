#include "platform/ddraw/DirectDrawEntryPoints.h"
#include "platform/win32/internal/LibraryExports.h"

namespace
{

FARPROC DirectDrawExport(const char* name)
{
    return Platform::GetDirectDrawProc(name);
}

const Platform::LibraryExports kLibraries[] = {
    {"ddraw.dll", DirectDrawExport},
    {"dsound.dll", nullptr},
};

} // namespace

namespace Platform
{

std::span<const LibraryExports> GetBuiltInLibraries()
{
    return kLibraries;
}

} // namespace Platform
