#pragma once
// The FreeType library and every face opened through it. Faces are kept for
// the life of the program: a game uses a handful of fonts, and fonts are
// created again for every caption.

#include <map>
#include <memory>
#include <string>

#include "platform/gdi/FontFace.h"

namespace Platform
{

class GlyphRenderer
{
public:
    GlyphRenderer();
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // The face for the request, opened on first use; null when the file
    // cannot be used.
    FontFace* GetFace(const FaceRequest& request);

private:
    FT_LibraryRec_* library;
    std::map<std::string, std::unique_ptr<FontFace>> faces;
};

} // namespace Platform
