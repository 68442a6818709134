#pragma once
// The object behind an HFONT: what was asked for, and the face that serves it.

#include "platform/gdi/Gdi.h"

namespace Platform
{

class FontFace;

class GdiFont
{
public:
    GdiFont(const LOGFONTA& logFont, FontFace* face, bool stock) : logFont(logFont), face(face), stock(stock)
    {
    }

    const LOGFONTA& LogFont() const { return logFont; }
    FontFace* Face() const { return face; }
    // Stock fonts belong to the layer; DeleteObject leaves them alone.
    bool IsStock() const { return stock; }

private:
    const LOGFONTA logFont;
    FontFace* const face;
    const bool stock;
};

} // namespace Platform
