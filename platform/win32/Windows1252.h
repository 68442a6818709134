#pragma once
// The program's text is Windows-1252 bytes; the system around it speaks
// Unicode (SDL's text input and window titles, FreeType, the clipboard).

#include <cstdint>
#include <string>

namespace Platform
{

// The five bytes the code page leaves undefined map to the C1 control of the
// same value.
uint32_t Windows1252ToCodePoint(unsigned char byte);

// '?' for a code point the code page lacks.
uint8_t CodePointToWindows1252(uint32_t codePoint);

// Null reads as empty.
std::string Windows1252ToUtf8(const char* text);

// Malformed sequences are skipped; characters the code page lacks become '?'.
std::string Utf8ToWindows1252(const char* text);

} // namespace Platform
