// Operations of the application whose code is not in this build yet. The
// vtable needs a body for every virtual one, and the registry's demo hooks
// and the demo sync call the record-head pair and DemoSyncBuffer, so these
// exist; each stops the program with its name rather than go on as if it had
// done its work. Whoever builds one removes it from here.

#include "framework/app/TernAppBase.h"

#include <cstdio>
#include <cstdlib>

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

bool TernAppBase::ProcessTimeStep(bool)
{
    NotBuiltYet("ProcessTimeStep");
}

void TernAppBase::UpdateOneFrame()
{
    NotBuiltYet("UpdateOneFrame");
}

bool TernAppBase::RunUpdate()
{
    NotBuiltYet("RunUpdate");
}

void TernAppBase::UpdateFraction(float)
{
    NotBuiltYet("UpdateFraction");
}

void TernAppBase::CreateMainWindow()
{
    NotBuiltYet("CreateMainWindow");
}

void TernAppBase::RebuildAllImages()
{
    NotBuiltYet("RebuildAllImages");
}

void TernAppBase::DropAllImageCaches()
{
    NotBuiltYet("DropAllImageCaches");
}

void TernAppBase::DropAllImageData()
{
    NotBuiltYet("DropAllImageData");
}

MusicInterface* TernAppBase::CreateMusicInterface(HWND)
{
    NotBuiltYet("CreateMusicInterface");
}

Dialog* TernAppBase::MakeDialog(int, bool, const std::string&, const std::string&, const std::string&, int)
{
    NotBuiltYet("MakeDialog");
}

void TernAppBase::EnterSystemPopup()
{
    NotBuiltYet("EnterSystemPopup");
}

void TernAppBase::LeaveSystemPopup()
{
    NotBuiltYet("LeaveSystemPopup");
}

int TernAppBase::ShowMessageBox(const std::string&, const std::string&, UINT)
{
    NotBuiltYet("ShowMessageBox");
}

void TernAppBase::ShowFatalError(const std::string&)
{
    NotBuiltYet("ShowFatalError");
}

void TernAppBase::LogScreenSaverError(const std::string&)
{
    NotBuiltYet("LogScreenSaverError");
}

void TernAppBase::DeferWidgetDelete(Widget*)
{
    NotBuiltYet("DeferWidgetDelete");
}

void TernAppBase::OnURLOpenFailed(const std::string&)
{
    NotBuiltYet("OnURLOpenFailed");
}

void TernAppBase::FinishURLOpen()
{
    NotBuiltYet("FinishURLOpen");
}

bool TernAppBase::OpenURL(const std::string&, bool)
{
    NotBuiltYet("OpenURL");
}

std::string TernAppBase::GetProductVersion(const std::string&)
{
    NotBuiltYet("GetProductVersion");
}

void TernAppBase::HideForExit()
{
    NotBuiltYet("HideForExit");
}

std::string TernAppBase::BuildCrashHeader()
{
    NotBuiltYet("BuildCrashHeader");
}

void TernAppBase::Shutdown()
{
    NotBuiltYet("Shutdown");
}

void TernAppBase::ParseCommandLine()
{
    NotBuiltYet("ParseCommandLine");
}

void TernAppBase::SplitCommandLine(const std::string&)
{
    NotBuiltYet("SplitCommandLine");
}

void TernAppBase::Start()
{
    NotBuiltYet("Start");
}

void TernAppBase::Init()
{
    NotBuiltYet("Init");
}

void TernAppBase::PlaySoundPanned(int, int)
{
    NotBuiltYet("PlaySoundPanned");
}

void TernAppBase::PlaySound(int)
{
    NotBuiltYet("PlaySound");
}

double TernAppBase::GetMasterVolume()
{
    NotBuiltYet("GetMasterVolume");
}

void TernAppBase::SetMasterVolume(double)
{
    NotBuiltYet("SetMasterVolume");
}

void TernAppBase::SetMusicVolume(double)
{
    NotBuiltYet("SetMusicVolume");
}

void TernAppBase::SetSfxVolume(double)
{
    NotBuiltYet("SetSfxVolume");
}

void TernAppBase::Mute(bool)
{
    NotBuiltYet("Mute");
}

void TernAppBase::Unmute(bool)
{
    NotBuiltYet("Unmute");
}

DDImage* TernAppBase::LoadDDImage(const std::string&)
{
    NotBuiltYet("LoadDDImage");
}

void TernAppBase::ChangeScreenMode(bool, bool, bool)
{
    NotBuiltYet("ChangeScreenMode");
}

void TernAppBase::SetDrawInVideoMemory(bool)
{
    NotBuiltYet("SetDrawInVideoMemory");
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

bool TernAppBase::HandleDebugKey(int)
{
    NotBuiltYet("HandleDebugKey");
}

bool TernAppBase::DrawFrame()
{
    NotBuiltYet("DrawFrame");
}

void TernAppBase::PresentScreen(uint32_t)
{
    NotBuiltYet("PresentScreen");
}

void TernAppBase::MainLoop()
{
    NotBuiltYet("MainLoop");
}

bool TernAppBase::PumpAndStep(bool&)
{
    NotBuiltYet("PumpAndStep");
}

void TernAppBase::StepUntilUpdated()
{
    NotBuiltYet("StepUntilUpdated");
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
