#pragma once
// A palette of 256 colours for 8-bit surfaces.

#include "platform/ddraw/ComObject.h"
#include "platform/ddraw/DDraw.h"

namespace Platform
{

class DirectDrawPaletteObject final : public ComObject<DirectDrawPaletteObject, IDirectDrawPalette>
{
public:
    static constexpr DWORD kEntryCount = 256;

    // One reference for the caller; entries may be null (all black).
    static DirectDrawPaletteObject* Create(const PALETTEENTRY* entries);
    static DirectDrawPaletteObject* FromInterface(IDirectDrawPalette* palette);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) override;
    HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries) override;

private:
    friend class ComObject<DirectDrawPaletteObject, IDirectDrawPalette>;
    explicit DirectDrawPaletteObject(const PALETTEENTRY* entries);
    ~DirectDrawPaletteObject();

    DirectDrawPaletteObject(const DirectDrawPaletteObject&) = delete;
    DirectDrawPaletteObject& operator=(const DirectDrawPaletteObject&) = delete;

    PALETTEENTRY mEntries[kEntryCount];
};

} // namespace Platform
