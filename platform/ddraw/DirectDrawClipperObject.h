#pragma once
// A clipper: set on a surface, it lets blits reach past the surface's edges
// (they are cut to it), and its window tells presentation whose part of the
// screen to show.

#include "platform/ddraw/ComObject.h"
#include "platform/ddraw/DDraw.h"

namespace Platform
{

class DirectDrawClipperObject final : public ComObject<DirectDrawClipperObject, IDirectDrawClipper>
{
public:
    // One reference for the caller.
    static DirectDrawClipperObject* Create();
    static DirectDrawClipperObject* FromInterface(IDirectDrawClipper* clipper);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT SetHWnd(DWORD flags, HWND window) override;
    HRESULT GetHWnd(HWND* window) override;

    // Under the surface memory lock.
    HWND GetWindowLocked() const;

private:
    friend class ComObject<DirectDrawClipperObject, IDirectDrawClipper>;
    DirectDrawClipperObject();
    ~DirectDrawClipperObject();

    DirectDrawClipperObject(const DirectDrawClipperObject&) = delete;
    DirectDrawClipperObject& operator=(const DirectDrawClipperObject&) = delete;

    HWND mWindow;
};

} // namespace Platform
