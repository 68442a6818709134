#pragma once

#include <string>

#include "framework/graphics/Font.h"
#include "platform/gdi/Gdi.h"

namespace Tern
{

class TernAppBase;

// A font of the system's font layer, measured in the application's main
// window and drawn by that layer straight onto the surface of a surface
// image. Point sizes scale with the display's resolution; alpha is ignored
// when drawing.
class SysFont : public Font
{
public:
    HFONT mHFont;      // owned; null when the font layer had nothing to give
    TernAppBase* mApp; // its main window lends a context for measuring; may be null
    // What the font was asked for. A copy of a font whose creation failed has
    // no handle to read these back from.
    LOGFONTA mLogFont;

    SysFont(TernAppBase* app, const std::string& faceName, int pointSize, int charSet = ANSI_CHARSET,
            bool bold = false, bool italic = false, bool underline = false);
    // Owns a handle of its own, never the other's.
    SysFont(const SysFont& other);
    SysFont& operator=(const SysFont&) = delete;
    ~SysFont() override;

    void Init(TernAppBase* app, const std::string& faceName, int pointSize, int charSet, bool bold,
              bool italic, bool underline, bool useDeviceResolution);

    int StringWidth(const std::string& text) override;
    // Only a surface image can be drawn on; anything else is left alone. A
    // lock the caller holds on the image is still held afterwards.
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                    const Rect& clip) override;
    Font* Duplicate() const override;

private:
    // The context of the application's main window, or a measuring one.
    HWND GetMeasuringWindow() const;
};

} // namespace Tern
