/*
 * Owns the fonts and contexts behind the handles the GDI calls give out. A handle is the object's
 * own address, and the lookups search for it as a key without dereferencing it, so a stale or
 * foreign value is simply not found. Apart from ReleaseAtExit the methods take no lock and expect
 * the caller to hold the mutex.
 */
#include "platform/gdi/GdiState.h"

#include <cstring>

namespace Platform
{

namespace
{

// Runs at exit. Only font creation stops working after it, so fonts and
// contexts released later by other objects' destructors are still fine.
struct ExitRelease
{
    explicit ExitRelease(GdiState* state) : state(state) {}
    ~ExitRelease() { state->ReleaseAtExit(); }
    GdiState* const state;
};

} // namespace

GdiState& GdiState::Get()
{
    // The state is never deleted, so it is still there for destructors that run during exit. The
    // second static exists for its destructor, which releases fontconfig.
    static GdiState* const state = new GdiState();
    static const ExitRelease release(state);
    return *state;
}

void GdiState::ReleaseAtExit()
{
    std::lock_guard<std::mutex> lock(mutex);
    resolver.Shutdown();
}

GdiFont* GdiState::MakeFont(const LOGFONTA& logFont, bool stock)
{
    const int weight = logFont.lfWeight <= 0 ? FW_NORMAL : int(logFont.lfWeight);
    const bool italic = logFont.lfItalic != 0;
    // One byte longer than the field, so a name filling all 32 bytes still ends in a terminator.
    char faceName[LF_FACESIZE + 1];
    std::memcpy(faceName, logFont.lfFaceName, LF_FACESIZE);
    faceName[LF_FACESIZE] = '\0';
    FontFile file;
    if (!resolver.Resolve(faceName, weight, italic, &file))
    {
        return nullptr;
    }
    FaceRequest request;
    request.path = file.path;
    request.index = file.index;
    request.height = logFont.lfHeight;
    // A style is synthesised only where the file lacks it: weight 700 served by a regular file is
    // emboldened, by a bold file it is not.
    request.embolden = weight >= FW_SEMIBOLD && !file.bold;
    request.oblique = italic && !file.italic;
    request.antialiased = logFont.lfQuality != NONANTIALIASED_QUALITY;
    FontFace* const face = renderer.GetFace(request);
    if (face == nullptr)
    {
        return nullptr;
    }
    std::unique_ptr<GdiFont> font(new GdiFont(logFont, face, stock));
    GdiFont* const result = font.get();
    fonts[result] = std::move(font);
    return result;
}

GdiFont* GdiState::CreateFont(const LOGFONTA& logFont)
{
    return MakeFont(logFont, false);
}

bool GdiState::DeleteFont(GdiFont* font)
{
    if (font == nullptr || font->IsStock())
    {
        return font != nullptr;
    }
    // Contexts must let go of the font before it is erased, or they would keep a dangling pointer.
    for (auto& entry : contexts)
    {
        if (entry.second->font == font)
        {
            entry.second->font = nullptr;
        }
    }
    fonts.erase(font);
    return true;
}

GdiFont* GdiState::FindFont(const void* handle)
{
    if (handle == nullptr)
    {
        return nullptr;
    }
    const auto found = fonts.find(handle);
    return found != fonts.end() ? found->second.get() : nullptr;
}

GdiFont* GdiState::DefaultFont()
{
    if (defaultFont == nullptr)
    {
        // Like the system font: a bold sans face in a 16-pixel cell.
        LOGFONTA logFont = {};
        logFont.lfHeight = 16;
        logFont.lfWeight = FW_BOLD;
        logFont.lfQuality = ANTIALIASED_QUALITY;
        std::strcpy(logFont.lfFaceName, "System");
        // "System" is one of the resolver's sans aliases. If creation fails the pointer stays null
        // and the next call tries again.
        defaultFont = MakeFont(logFont, true);
    }
    return defaultFont;
}

GdiFont* GdiState::FontOf(const DeviceContext* dc)
{
    return dc->font != nullptr ? dc->font : DefaultFont();
}

HDC GdiState::AddContext(std::unique_ptr<DeviceContext> dc)
{
    // The address is taken first because the move leaves dc empty.
    DeviceContext* const raw = dc.get();
    contexts[raw] = std::move(dc);
    return reinterpret_cast<HDC>(raw);
}

DeviceContext* GdiState::FindContext(HDC handle)
{
    if (handle == nullptr)
    {
        return nullptr;
    }
    const auto found = contexts.find(handle);
    return found != contexts.end() ? found->second.get() : nullptr;
}

void GdiState::DeleteContext(HDC handle)
{
    // Destroys the context along with its entry; an unknown handle changes nothing.
    contexts.erase(handle);
}

} // namespace Platform
