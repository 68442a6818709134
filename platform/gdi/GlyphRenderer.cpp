/*
 * Opens fonts through one FreeType library and caches the result by request. GetFace hands out a
 * pointer that the cache still owns, so callers must not delete it or use it after the renderer is
 * gone.
 */
#include "platform/gdi/GlyphRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Platform
{

GlyphRenderer::GlyphRenderer() : library(nullptr)
{
    FT_Library created = nullptr;
    if (FT_Init_FreeType(&created) == 0)
    {
        library = created;
    }
}

GlyphRenderer::~GlyphRenderer()
{
    // Faces were opened through the library, so they must go before it does.
    faces.clear();
    if (library != nullptr)
    {
        FT_Done_FreeType(library);
    }
}

FontFace* GlyphRenderer::GetFace(const FaceRequest& request)
{
    // Path a.ttf, index 0, height 16, bold and antialiased gives "a.ttf|0|16|b-a".
    const std::string key = request.path + '|' + std::to_string(request.index) + '|' +
                            std::to_string(request.height) + '|' + (request.embolden ? 'b' : '-') +
                            (request.oblique ? 'i' : '-') + (request.antialiased ? 'a' : '-');
    const auto found = faces.find(key);
    if (found != faces.end())
    {
        return found->second.get();
    }
    std::unique_ptr<FontFace> face = FontFace::Open(library, request);
    FontFace* const result = face.get();
    // A failed open is remembered too, so a missing file is not retried per call.
    faces[key] = std::move(face);
    return result;
}

} // namespace Platform
