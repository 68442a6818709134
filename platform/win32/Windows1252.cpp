/*
 * Converts text between Windows-1252 and UTF-8, one character at a time, by way of Unicode code
 * points. Bytes 0x80 to 0x9F go through a single table, indexed to decode and searched to encode,
 * so the two directions agree; every other byte equals its code point. Null text gives an empty
 * string. Going to Windows-1252 loses data: broken UTF-8 sequences are dropped, and characters the
 * code page lacks become question marks.
 */
#include "platform/win32/Windows1252.h"

namespace Platform
{

namespace
{
// Code points of 0x80..0x9F. The five bytes the code page leaves unassigned
// keep their own value, as the system's converter does.
const uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

uint32_t Windows1252ToCodePoint(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
    {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

uint8_t CodePointToWindows1252(uint32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
    {
        return uint8_t(codePoint);
    }
    // Searches the table backwards: 0x20AC matches at byte 0x80. The values are distinct, so at
    // most one byte fits.
    for (unsigned byte = 0x80; byte < 0xA0; ++byte)
    {
        if (Windows1252ToCodePoint((unsigned char)byte) == codePoint)
        {
            return uint8_t(byte);
        }
    }
    return '?';
}

std::string Windows1252ToUtf8(const char* text)
{
    std::string out;
    if (text == nullptr)
    {
        return out;
    }
    for (const char* p = text; *p != '\0'; ++p)
    {
        const unsigned char byte = static_cast<unsigned char>(*p);
        uint32_t code = byte;
        if (byte >= 0x80 && byte < 0xA0)
        {
            code = Windows1252ToCodePoint(byte);
        }
        if (code < 0x80)
        {
            out += static_cast<char>(code);
        }
        else if (code < 0x800)
        {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            // Three bytes are enough, as table values stay below 0x10000: 0x20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToWindows1252(const char* text)
{
    std::string out;
    if (text == nullptr)
    {
        return out;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0)
    {
        const unsigned char lead = *p;
        int length = 0;
        uint32_t codePoint = 0;
        if (lead < 0x80)
        {
            length = 1;
            codePoint = lead;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            length = 2;
            codePoint = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3;
            codePoint = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4;
            codePoint = lead & 0x07;
        }
        else
        {
            ++p; // a stray continuation byte or an invalid lead
            continue;
        }
        bool valid = true;
        for (int i = 1; i < length; ++i)
        {
            // The terminating zero also fails this test, so a sequence cut off by the end of the
            // text is never read past it.
            if ((p[i] & 0xC0) != 0x80)
            {
                valid = false;
                // i is at least 1, so the loop always advances. In E2 41 the E2 is dropped and the
                // 41 is then read as 'A'.
                length = i; // resume at the byte that broke the sequence
                break;
            }
            codePoint = (codePoint << 6) | (p[i] & 0x3F);
        }
        p += length;
        if (!valid)
        {
            continue;
        }
        out.push_back(char(CodePointToWindows1252(codePoint)));
    }
    return out;
}

} // namespace Platform
