#pragma once
// Text as DrawText lays it out: prefix characters removed (unless
// DT_NOPREFIX) and the text cut into lines at "\r\n", '\r' and '\n' (unless
// DT_SINGLELINE). A break at the very end starts no further line.

#include <string>
#include <vector>

#include "platform/win32/Win32Types.h"

namespace Platform
{

class FontFace;

class TextLayout
{
public:
    // A negative count means the text ends at its NUL; null text is empty.
    TextLayout(const char* text, int count, UINT format);

    int LineCount() const { return int(lines.size()); }
    const char* LineText(int line) const { return text.data() + lines[size_t(line)].start; }
    int LineLength(int line) const { return lines[size_t(line)].length; }
    // The widest line's advance sum; 0 without a face.
    int MaxWidth(FontFace* face) const;
    bool IsEmpty() const { return text.empty(); }

private:
    struct Line
    {
        int start;
        int length;
    };

    std::string text;
    std::vector<Line> lines;
};

} // namespace Platform
