#pragma once
// Free functions on the framework's byte strings. They keep no state and may
// run on any thread.

#include <cstdarg>
#include <string>

namespace Tern
{

// printf into a string of whatever length the text needs (cut at 1,000,000
// characters, a safety limit). A format vsnprintf rejects gives "".
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

std::string StringToUpper(const std::string& text);
// Without leading and trailing bytes for which isspace is true.
std::string TrimWhitespace(const std::string& text);

// Decimal, or hexadecimal after "0x" / "-0x" (or "-x", an 'x' straight after
// the '-'), with an optional leading '-'.
// Anything else, or a value outside int, gives false and 0. "-" and "0x" alone
// read as 0.
bool StringToInt(const std::string& text, int& out);
// An optional '-', digits, optionally '.' and more digits; no exponent.
// Anything else gives false and 0.0.
bool StringToDouble(const std::string& text, double& out);

// Decimal with ',' between groups of three digits: 1234567 gives "1,234,567",
// -1234567 gives "-1,234,567".
std::string FormatDigitGroups(int value);

// Index of the first place the pattern occurs in the text ignoring letter
// case, or -1 (also for a null text or pattern). An empty pattern is found at
// 0 in any text but the empty one.
int FindNoCase(const char* text, const char* pattern);

} // namespace Tern
