/*
 * Turns a string into a cleaned private copy plus lines stored as offset and length within it,
 * which MaxWidth then measures. All the parsing is done in the constructor; empty text yields no
 * lines.
 */
#include "platform/gdi/TextLayout.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/FontFace.h"
#include "platform/gdi/Gdi.h"

namespace Platform
{

TextLayout::TextLayout(const char* source, int count, UINT format)
{
    size_t length = 0;
    if (source != nullptr)
    {
        length = count < 0 ? std::strlen(source) : size_t(count);
    }
    if ((format & DT_NOPREFIX) != 0)
    {
        text.assign(source != nullptr ? source : "", length);
    }
    else
    {
        // "&&" is one ampersand; a single one marks the next character and
        // takes no room.
        text.reserve(length);
        for (size_t i = 0; i < length; ++i)
        {
            if (source[i] == '&')
            {
                // The look ahead stays within length, as a counted string may have no NUL.
                // "A&&B&C" becomes "A&BC", and a lone final '&' vanishes.
                if (i + 1 < length && source[i + 1] == '&')
                {
                    text.push_back('&');
                    ++i;
                }
                continue;
            }
            text.push_back(source[i]);
        }
    }
    if (text.empty())
    {
        return;
    }
    if ((format & DT_SINGLELINE) != 0)
    {
        lines.push_back({0, int(text.size())});
        return;
    }
    const int size = int(std::min<size_t>(text.size(), size_t(INT32_MAX)));
    int start = 0;
    while (start < size)
    {
        int end = start;
        while (end < size && text[size_t(end)] != '\n' && text[size_t(end)] != '\r')
        {
            ++end;
        }
        lines.push_back({start, end - start});
        if (end >= size)
        {
            break;
        }
        // A "\r\n" pair counts as one break: "a\r\nb\n" gives lines {0, 1} and {3, 1}. A blank
        // line has length 0.
        if (text[size_t(end)] == '\r' && end + 1 < size && text[size_t(end) + 1] == '\n')
        {
            ++end;
        }
        start = end + 1;
    }
}

int TextLayout::MaxWidth(FontFace* face) const
{
    if (face == nullptr)
    {
        return 0;
    }
    int widest = 0;
    for (const Line& line : lines)
    {
        // Lines are not NUL-terminated, so the length goes with the pointer.
        widest = std::max(widest, face->TextWidth(text.data() + line.start, line.length));
    }
    return widest;
}

} // namespace Platform
