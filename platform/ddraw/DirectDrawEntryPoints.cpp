/*
 * Makes DirectDraw objects and keeps a replaceable table of the two functions that make them.
 * GetDirectDrawProc reads that table, so a replacement changes lookups by name, while direct calls
 * to DirectDrawCreate and DirectDrawCreateEx still reach the functions defined here. Both clear
 * the output, run CheckCreate, make the object, set the present thread and log the result.
 */
#include "platform/ddraw/DirectDrawEntryPoints.h"

#include <atomic>
#include <cstring>

#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/DirectDrawObject.h"
#include "platform/ddraw/VirtualScreen.h"

namespace
{

std::atomic<LPDIRECTDRAWCREATE> gDirectDrawCreate{DirectDrawCreate};
std::atomic<LPDIRECTDRAWCREATEEX> gDirectDrawCreateEx{DirectDrawCreateEx};

void LogCreate(Platform::DDrawCall call, HRESULT result)
{
    Platform::DDrawCallRecord record = {};
    record.call = call;
    record.result = result;
    Platform::GetDDrawHardware().Log(record);
}

// The checks both entry points share; null when the object may be made.
HRESULT CheckCreate(Platform::DDrawCall call, void* out, IUnknown* outer)
{
    HRESULT result = DD_OK;
    // A queued failure comes before the argument checks, so even a call with a null output uses
    // one up. The result is logged by the two callers, not here.
    if (Platform::GetDDrawHardware().TakeFailure(call, &result))
    {
        return result;
    }
    if (out == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    if (outer != nullptr)
    {
        return CLASS_E_NOAGGREGATION;
    }
    return DD_OK;
}

} // namespace

// The driver argument names a display adapter; there is one, so any value
// means it.
HRESULT DirectDrawCreate(GUID*, IDirectDraw** directDraw, IUnknown* outer)
{
    if (directDraw != nullptr)
    {
        *directDraw = nullptr;
    }
    const HRESULT result = CheckCreate(Platform::DDrawCall::DirectDrawCreate, directDraw, outer);
    if (SUCCEEDED(result))
    {
        *directDraw = Platform::DirectDrawObject::Create()->AsDirectDraw();
        // DirectDraw is made on the thread that shows the screen.
        Platform::GetVirtualScreen().SetPresentThread();
    }
    LogCreate(Platform::DDrawCall::DirectDrawCreate, result);
    return result;
}

HRESULT DirectDrawCreateEx(GUID*, LPVOID* directDraw, REFIID iid, IUnknown* outer)
{
    if (directDraw != nullptr)
    {
        *directDraw = nullptr;
    }
    HRESULT result = CheckCreate(Platform::DDrawCall::DirectDrawCreateEx, directDraw, outer);
    // Tested after the shared checks, so a queued failure or an outer object decides the result
    // before a wrong interface id does. IID_IDirectDraw is refused here too.
    if (SUCCEEDED(result) && iid != IID_IDirectDraw7)
    {
        result = DDERR_INVALIDPARAMS;
    }
    if (SUCCEEDED(result))
    {
        *directDraw = Platform::DirectDrawObject::Create()->AsDirectDraw7();
        Platform::GetVirtualScreen().SetPresentThread();
    }
    LogCreate(Platform::DDrawCall::DirectDrawCreateEx, result);
    return result;
}

namespace Platform
{

DirectDrawProc GetDirectDrawProc(const char* name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    if (strcmp(name, "DirectDrawCreate") == 0)
    {
        // The cast gives up the signature, so the caller has to cast back to the right type before
        // calling. An entry taken away stays null.
        return reinterpret_cast<DirectDrawProc>(gDirectDrawCreate.load());
    }
    if (strcmp(name, "DirectDrawCreateEx") == 0)
    {
        return reinterpret_cast<DirectDrawProc>(gDirectDrawCreateEx.load());
    }
    return nullptr;
}

DirectDrawEntryPoints GetDirectDrawEntryPoints()
{
    return {gDirectDrawCreate.load(), gDirectDrawCreateEx.load()};
}

void SetDirectDrawEntryPoints(const DirectDrawEntryPoints& entryPoints)
{
    gDirectDrawCreate.store(entryPoints.directDrawCreate);
    gDirectDrawCreateEx.store(entryPoints.directDrawCreateEx);
}

void ResetDirectDrawEntryPoints()
{
    SetDirectDrawEntryPoints({DirectDrawCreate, DirectDrawCreateEx});
}

ScopedDirectDrawEntryPoints::ScopedDirectDrawEntryPoints(const DirectDrawEntryPoints& entryPoints)
{
    SetDirectDrawEntryPoints(entryPoints);
}

ScopedDirectDrawEntryPoints::~ScopedDirectDrawEntryPoints()
{
    // Restores the library's functions, not the table found at construction, so with nested scopes
    // the end of the inner one also ends the outer one's table.
    ResetDirectDrawEntryPoints();
}

} // namespace Platform
