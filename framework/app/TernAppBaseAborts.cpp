// The operations of the application that stop the program: the music
// interface. Each writes its name to stderr and aborts rather than go on as
// if it had done its work. The virtual ones are there for subclasses to
// override.

#include <cstdio>
#include <cstdlib>

#include "framework/app/TernAppBase.h"

namespace Tern
{

namespace
{

[[noreturn]] void StopProgram(const char* name)
{
    std::fprintf(stderr, "TernAppBase::%s stops the program\n", name);
    std::abort();
}

} // namespace

MusicInterface* TernAppBase::CreateMusicInterface(HWND)
{
    StopProgram("CreateMusicInterface");
}

} // namespace Tern
