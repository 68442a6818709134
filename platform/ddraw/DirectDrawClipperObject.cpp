/*
 * Keeps the window a clipper is tied to and guards it with the surface memory lock. SetHWnd and
 * GetHWnd take that lock themselves, while GetWindowLocked expects its caller to hold it already.
 * Construction and destruction keep the hardware's count of live clippers in step.
 */
#include "platform/ddraw/DirectDrawClipperObject.h"

#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/SurfaceMemoryLock.h"

namespace Platform
{

namespace
{

void LogCall(DDrawCall call, HRESULT result)
{
    DDrawCallRecord record = {};
    record.call = call;
    record.result = result;
    GetDDrawHardware().Log(record);
}

} // namespace

DirectDrawClipperObject* DirectDrawClipperObject::Create()
{
    return new DirectDrawClipperObject();
}

DirectDrawClipperObject* DirectDrawClipperObject::FromInterface(IDirectDrawClipper* clipper)
{
    // Null for a null pointer as well as for a clipper of another class; no reference is added.
    return dynamic_cast<DirectDrawClipperObject*>(clipper);
}

DirectDrawClipperObject::DirectDrawClipperObject() : mWindow(nullptr)
{
    GetDDrawHardware().CountClipper(1);
}

DirectDrawClipperObject::~DirectDrawClipperObject()
{
    GetDDrawHardware().CountClipper(-1);
}

HRESULT DirectDrawClipperObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
    {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid != IID_IDirectDrawClipper && iid != IID_IUnknown)
    {
        return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<IDirectDrawClipper*>(this);
    return S_OK;
}

HRESULT DirectDrawClipperObject::SetHWnd(DWORD flags, HWND window)
{
    HRESULT result = DD_OK;
    // A queued failure leaves the window as it was, and the LogCall at the end records it like any
    // other result.
    if (!GetDDrawHardware().TakeFailure(DDrawCall::SetHWnd, &result))
    {
        if (flags != 0)
        {
            result = DDERR_INVALIDPARAMS;
        }
        else
        {
            const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
            mWindow = window;
        }
    }
    LogCall(DDrawCall::SetHWnd, result);
    return result;
}

HRESULT DirectDrawClipperObject::GetHWnd(HWND* window)
{
    if (window == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
    *window = mWindow;
    return DD_OK;
}

HWND DirectDrawClipperObject::GetWindowLocked() const
{
    // Locking here would block a caller that already holds the lock, since std::mutex is not
    // recursive.
    return mWindow;
}

} // namespace Platform
