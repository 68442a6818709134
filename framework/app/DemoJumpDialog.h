#pragma once
// The demo player's jump to a time before the end: one edit line taking
// colon-separated numbers ("1:30" is 90 seconds), OK and CANCEL.

#include <cstdint>
#include <string>

#include "framework/app/DemoDialog.h"

namespace Tern
{

class DemoJumpDialog : public DemoDialog
{
public:
    explicit DemoJumpDialog(const std::string& text);

    const std::string& GetText() const { return mText; }
    // Each number multiplies the total so far by 60 and is added to it.
    static int64_t ParseSeconds(const std::string& text);
    // The update that lies the given time before the end, counting the
    // last second in.
    static int32_t JumpTarget(int64_t seconds, int32_t endUpdate, int32_t frameTimeMs);

    Rect GetOkRect() const;
    Rect GetCancelRect() const;

    int GetPreferredHeight() const override;
    void HandleMessage(const MSG& msg) override;
    void Draw(Graphics* g, Font* font) override;

    static constexpr size_t kMaxText = 32;

private:
    void HandleChar(char character);
    void HandleKey(int key);
    void HandleClick(int x, int y);
    Rect GetEditRect() const;
    void DrawButton(Graphics* g, Font* font, const Rect& rect, const char* label);

    std::string mText;
};

} // namespace Tern
