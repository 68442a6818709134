#pragma once
// One font file opened at one pixel size: its metrics as the text layer
// reports them, and the rendered glyph of every Windows-1252 byte, made on
// first use and kept (text is drawn every frame).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace Platform
{

struct FontMetrics
{
    int emHeight;
    int ascent;
    int descent;
    int height;
    int internalLeading;
    int externalLeading;
    int aveCharWidth;
    int maxCharWidth;
    // Pixels below the baseline to the line's top, and its thickness.
    int underlineOffset;
    int underlineThickness;
    // Pixels above the baseline to the line's top, and its thickness.
    int strikeoutOffset;
    int strikeoutThickness;
    bool fixedPitch;
};

// A coverage bitmap (0 none .. 255 full), placed relative to the pen on the
// baseline: left pixels right of it, top pixels above it.
struct Glyph
{
    int left;
    int top;
    int width;
    int rows;
    int advance;
    std::vector<uint8_t> coverage;
};

struct FaceRequest
{
    std::string path;
    int index;
    // As a LOGFONTA has it: negative em height, positive cell height, 0 default.
    int height;
    bool embolden;
    bool oblique;
    bool antialiased;
};

class FontFace
{
public:
    // Null when the file cannot be opened or sized.
    static std::unique_ptr<FontFace> Open(FT_LibraryRec_* library, const FaceRequest& request);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& Metrics() const { return metrics; }
    const Glyph& GetGlyph(unsigned char byte);
    int Advance(unsigned char byte) { return GetGlyph(byte).advance; }
    // False when the face draws the byte with its missing-glyph box.
    bool HasGlyph(unsigned char byte) const;
    // The sum of the advances, no kerning.
    int TextWidth(const char* text, int length);

    // The em height a LOGFONTA height asks for, given the face's design
    // units; always 1..MAX_EM_HEIGHT.
    static int EmHeightFor(int height, int unitsPerEm, int cellUnits);
    // Far above any caption; keeps a hostile size from rendering glyphs of
    // megabytes each.
    static constexpr int MAX_EM_HEIGHT = 512;

private:
    FontFace(FT_FaceRec_* face, const FaceRequest& request);
    void ComputeMetrics();
    void Render(unsigned char byte, Glyph* glyph);

    FT_FaceRec_* face;
    FaceRequest request;
    FontMetrics metrics;
    std::unique_ptr<Glyph> glyphs[256];
};

} // namespace Platform
