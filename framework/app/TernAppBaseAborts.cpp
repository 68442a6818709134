// The operations of the application that stop the program: the dialog
// factory and the dialog table's changes, the crash header, and the demo record head and buffer sync. Each writes its name to
// stderr and aborts rather than go on as if it had done its work. The
// virtual ones are there for subclasses to override.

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

Dialog* TernAppBase::MakeDialog(int, bool, const std::string&, const std::string&, const std::string&, int)
{
    StopProgram("MakeDialog");
}

std::string TernAppBase::BuildCrashHeader()
{
    StopProgram("BuildCrashHeader");
}

Dialog* TernAppBase::OpenDialog(int, bool, const std::string&, const std::string&, const std::string&, int)
{
    StopProgram("OpenDialog");
}

void TernAppBase::AddDialog(Dialog*)
{
    StopProgram("AddDialog");
}

void TernAppBase::AddDialogWithId(int, Dialog*)
{
    StopProgram("AddDialogWithId");
}

void TernAppBase::CloseDialog(Dialog*)
{
    StopProgram("CloseDialog");
}

bool TernAppBase::CloseDialogById(int)
{
    StopProgram("CloseDialogById");
}

void TernAppBase::WriteDemoRecordHead()
{
    StopProgram("WriteDemoRecordHead");
}

void TernAppBase::DemoSyncBuffer(Buffer*)
{
    StopProgram("DemoSyncBuffer");
}

bool TernAppBase::ReadDemoRecordHead()
{
    StopProgram("ReadDemoRecordHead");
}

} // namespace Tern
