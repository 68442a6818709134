/*
 * Copies text byte by byte, spelling out control bytes in hex, so that 0x1B becomes the four
 * characters \x1b.
 */
#include "tools/krvpak/PrintableText.h"

namespace
{

bool IsControlByte(unsigned char c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

std::string PrintableText(const std::string& text)
{
    static const char kHexDigits[] = "0123456789abcdef";
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text)
    {
        // Where char is signed, bytes from 0x80 up are negative, and the shift below would give a
        // negative index.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (IsControlByte(byte))
        {
            printable += "\\x";
            printable += kHexDigits[byte >> 4];
            printable += kHexDigits[byte & 0xF];
        }
        else
        {
            printable += c;
        }
    }
    return printable;
}
