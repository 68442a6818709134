#pragma once
// What the options dialog reads and changes of the display: 3D drawing and
// the window or full-screen mode.

class OptionsDisplay
{
public:
    virtual ~OptionsDisplay() {}

    virtual bool Is3DOn() = 0;
    // The start-up test found 3D drawing usable.
    virtual bool Is3DSupported() = 0;
    // Used when the display is next set up; the display is not set up again.
    virtual void Set3D(bool on) = 0;
    virtual bool IsWindowed() = 0;
    // Sets the display up again, also for the mode it is in.
    virtual void SetWindowed(bool windowed) = 0;
};
