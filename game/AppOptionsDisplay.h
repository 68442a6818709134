#pragma once
// The options dialog's display: the application's window and 3D drawing.

#include "game/OptionsDisplay.h"

namespace Tern
{
class TernAppBase;
}

class AppOptionsDisplay : public OptionsDisplay
{
public:
    explicit AppOptionsDisplay(Tern::TernAppBase& app) : mApp(app) {}

    bool Is3DOn() override;
    bool Is3DSupported() override;
    void Set3D(bool on) override;
    bool IsWindowed() override;
    void SetWindowed(bool windowed) override;

private:
    Tern::TernAppBase& mApp;
};
