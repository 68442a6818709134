#pragma once
// Where the members are defined:
//   ImageFont.cpp        construction, sizes and tags, active layers, widths.
//   ImageFontRender.cpp  RenderString and its shared command pool.

#include <list>
#include <string>
#include <vector>

#include "framework/graphics/ActiveFontLayer.h"
#include "framework/graphics/Font.h"

namespace Tern
{

class FontData;
class FontLayer;
class Image;
class TernAppBase;

// A font drawn from the bitmap glyphs of a font descriptor. The descriptor's
// data is shared between copies; each font picks the layers that apply to
// its point size and tags, scales their glyphs to its size, and draws every
// layer of a string bucketed by draw order, so shadows lie under every face.
class ImageFont : public Font
{
public:
    FontData* mFontData; // one reference held
    int mPointSize;
    std::vector<std::string> mTagVector; // upper case
    bool mActiveListValid;
    std::list<ActiveFontLayer> mActiveLayerList;
    double mScale;
    bool mForceScaledImagesWhite; // scaled glyphs keep alpha, lose colour

    ImageFont(TernAppBase* app, const std::string& descriptorPath);
    // Scaled glyph images are made with the services of the image.
    ImageFont(Image* image, const std::string& widthsPath);
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    int StringWidth(const std::string& text) override;
    int CharWidth(char c) override;
    int CharWidthKerned(char c, char previous) override;
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                    const Rect& clip) override;
    Font* Duplicate() const override;

    virtual void BuildActiveLayers();
    // Draws the text with its baseline at y. Each drawn glyph's box goes to
    // the list and the advance to the width when they are given.
    virtual void RenderString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                              const Rect& clip, std::list<Rect>* glyphRects, int* width);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize();
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize();
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag);
    virtual std::string GetDefine(const std::string& name);
    virtual void EnsureActiveLayers();

private:
    void Init();
    bool LayerApplies(const FontLayer& layer) const;
    // The factor a layer's glyphs are drawn at: point size and scale.
    double LayerScale(const FontLayer& layer) const;
    void ScaleLayerImage(ActiveFontLayer& active, double factor);
    void AddLayerMetrics(const FontLayer& layer, double factor, bool first);
};

} // namespace Tern
