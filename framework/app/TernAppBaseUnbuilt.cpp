// Operations of the application whose code is not in this build yet. The
// vtable needs a body for every virtual one, and the registry's demo hooks
// and the demo sync call the record-head pair and DemoSyncBuffer, so these
// exist; each stops the program with its name rather than go on as if it had
// done its work. Whoever builds one removes it from here.

#include <cstdio>
#include <cstdlib>

#include "framework/app/TernAppBase.h"

namespace Tern
{

namespace
{

[[noreturn]] void NotBuiltYet(const char* name)
{
    std::fprintf(stderr, "TernAppBase::%s is not built yet\n", name);
    std::abort();
}

} // namespace

MusicInterface* TernAppBase::CreateMusicInterface(HWND)
{
    NotBuiltYet("CreateMusicInterface");
}

Dialog* TernAppBase::MakeDialog(int, bool, const std::string&, const std::string&, const std::string&, int)
{
    NotBuiltYet("MakeDialog");
}

std::string TernAppBase::BuildCrashHeader()
{
    NotBuiltYet("BuildCrashHeader");
}

Dialog* TernAppBase::OpenDialog(int, bool, const std::string&, const std::string&, const std::string&, int)
{
    NotBuiltYet("OpenDialog");
}

void TernAppBase::AddDialog(Dialog*)
{
    NotBuiltYet("AddDialog");
}

void TernAppBase::AddDialogWithId(int, Dialog*)
{
    NotBuiltYet("AddDialogWithId");
}

void TernAppBase::CloseDialog(Dialog*)
{
    NotBuiltYet("CloseDialog");
}

bool TernAppBase::CloseDialogById(int)
{
    NotBuiltYet("CloseDialogById");
}

void TernAppBase::WriteDemoRecordHead()
{
    NotBuiltYet("WriteDemoRecordHead");
}

void TernAppBase::DemoSyncBuffer(Buffer*)
{
    NotBuiltYet("DemoSyncBuffer");
}

bool TernAppBase::ReadDemoRecordHead()
{
    NotBuiltYet("ReadDemoRecordHead");
}

} // namespace Tern
