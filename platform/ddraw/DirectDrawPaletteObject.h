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
    // alpha: peFlags hold each colour's alpha, for palettised textures.
    static DirectDrawPaletteObject* Create(const PALETTEENTRY* entries, bool alpha = false);
    static DirectDrawPaletteObject* FromInterface(IDirectDrawPalette* palette);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) override;
    HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries) override;

    // Under the surface memory lock.
    const PALETTEENTRY* GetEntriesLocked() const;
    bool HasAlpha() const;

private:
    friend class ComObject<DirectDrawPaletteObject, IDirectDrawPalette>;
    DirectDrawPaletteObject(const PALETTEENTRY* entries, bool alpha);
    ~DirectDrawPaletteObject();

    DirectDrawPaletteObject(const DirectDrawPaletteObject&) = delete;
    DirectDrawPaletteObject& operator=(const DirectDrawPaletteObject&) = delete;

    PALETTEENTRY mEntries[kEntryCount];
    const bool mAlpha;
};

} // namespace Platform
