#pragma once
// Words painted into pictures (titles, signs, labels baked into art) in
// DejaVu Sans, the face the game's fonts are made from. A missing face is an
// error: a build never ships art lettered in a stand-in.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/GlyphRenderer.h"

class PictureCanvas;

namespace Platform
{
struct FontFile;
}

class TextPainter
{
public:
    TextPainter();
    ~TextPainter();

    // The DejaVu Sans file fontconfig gives, refusing any stand-in face.
    static bool FindDejaVu(bool bold, Platform::FontFile* file, std::string* error);

    // Readies the face at emHeight pixels per em.
    bool Open(bool bold, int emHeight, std::string* error);

    int Width(const std::string& text);
    int Ascent() const;

    // The pen starts at x on the baseline.
    void Draw(PictureCanvas& canvas, int x, int baseline, const std::string& text, uint32_t color);
    void DrawCentered(PictureCanvas& canvas, int centerX, int baseline, const std::string& text,
                      uint32_t color);
    // An outline `radius` pixels wide under the fill, centred on centerX.
    void DrawOutlined(PictureCanvas& canvas, int centerX, int baseline, const std::string& text,
                      uint32_t fill, uint32_t outline, int radius);

private:
    Platform::GlyphRenderer renderer;
    Platform::FontFace* face = nullptr;
};
