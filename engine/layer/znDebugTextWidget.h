#pragma once
// A one-line overlay of debug text in black on a white strip, off unless
// something turns it on.

#include <string>

#include "framework/app/Widget.h"

namespace Tern
{
class DDImage;
class SysFont;
} // namespace Tern

class znDebugTextWidget : public Tern::Widget
{
public:
    static constexpr int STRIP_WIDTH = 172;

    znDebugTextWidget();
    ~znDebugTextWidget() override;

    void UpdateF(float fraction) override;
    void Draw(Tern::Graphics* g) override;

    // Frees the strip and its font; the next show makes them again.
    void Free();

    bool mShow = false;
    std::string mText;

private:
    bool MakeStrip();

    // Both owned, made on first show.
    Tern::SysFont* mFont = nullptr;
    Tern::DDImage* mImage = nullptr;
};
