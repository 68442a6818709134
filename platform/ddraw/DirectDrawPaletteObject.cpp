#include "platform/ddraw/DirectDrawPaletteObject.h"

#include <cstring>

#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/SurfaceMemoryLock.h"

namespace Platform
{

DirectDrawPaletteObject* DirectDrawPaletteObject::Create(const PALETTEENTRY* entries, bool alpha)
{
    return new DirectDrawPaletteObject(entries, alpha);
}

DirectDrawPaletteObject* DirectDrawPaletteObject::FromInterface(IDirectDrawPalette* palette)
{
    return dynamic_cast<DirectDrawPaletteObject*>(palette);
}

DirectDrawPaletteObject::DirectDrawPaletteObject(const PALETTEENTRY* entries, bool alpha)
    : mEntries(), mAlpha(alpha)
{
    if (entries != nullptr)
    {
        memcpy(mEntries, entries, sizeof(mEntries));
    }
    GetDDrawHardware().CountPalette(1);
}

DirectDrawPaletteObject::~DirectDrawPaletteObject()
{
    GetDDrawHardware().CountPalette(-1);
}

HRESULT DirectDrawPaletteObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
    {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid != IID_IDirectDrawPalette && iid != IID_IUnknown)
    {
        return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<IDirectDrawPalette*>(this);
    return S_OK;
}

HRESULT DirectDrawPaletteObject::GetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries)
{
    if (flags != 0 || entries == nullptr || base > kEntryCount || count > kEntryCount - base)
    {
        return DDERR_INVALIDPARAMS;
    }
    const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
    memcpy(entries, &mEntries[base], count * sizeof(PALETTEENTRY));
    return DD_OK;
}

HRESULT DirectDrawPaletteObject::SetEntries(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries)
{
    if (flags != 0 || entries == nullptr || start > kEntryCount || count > kEntryCount - start)
    {
        return DDERR_INVALIDPARAMS;
    }
    const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
    memcpy(&mEntries[start], entries, count * sizeof(PALETTEENTRY));
    return DD_OK;
}

const PALETTEENTRY* DirectDrawPaletteObject::GetEntriesLocked() const
{
    return mEntries;
}

bool DirectDrawPaletteObject::HasAlpha() const
{
    return mAlpha;
}

} // namespace Platform
