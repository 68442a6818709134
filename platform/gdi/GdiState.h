#pragma once
// Everything the text layer keeps between calls: fontconfig, FreeType, and
// the live fonts and contexts that handles are checked against. One mutex
// guards it all, since fonts are made on the loading thread while the main
// thread draws.

#include <map>
#include <memory>
#include <mutex>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontResolver.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdi/GlyphRenderer.h"

namespace Platform
{

class GdiState
{
public:
    // Never destroyed: contexts may be released from other objects'
    // destructors at exit.
    static GdiState& Get();

    std::mutex& Mutex() { return mutex; }
    // Fonts made after this fail; everything else keeps working.
    void ReleaseAtExit();

    // Null when no face at all can be loaded.
    GdiFont* CreateFont(const LOGFONTA& logFont);
    bool DeleteFont(GdiFont* font);
    // The live font (the stock default included) behind a handle, or null.
    GdiFont* FindFont(const void* handle);
    GdiFont* DefaultFont();
    // The font a context draws with: its selection, else the default.
    GdiFont* FontOf(const DeviceContext* dc);

    HDC AddContext(std::unique_ptr<DeviceContext> dc);
    DeviceContext* FindContext(HDC handle);
    void DeleteContext(HDC handle);

private:
    GdiState() = default;
    GdiFont* MakeFont(const LOGFONTA& logFont, bool stock);

    std::mutex mutex;
    FontResolver resolver;
    GlyphRenderer renderer;
    std::map<const void*, std::unique_ptr<GdiFont>> fonts;
    std::map<const void*, std::unique_ptr<DeviceContext>> contexts;
    GdiFont* defaultFont = nullptr;
};

} // namespace Platform
