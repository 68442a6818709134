/*
 * Formats, trims, parses and searches byte strings. The parsers walk the text by hand and accept
 * it only when every character fits their grammar, setting the output to zero first so that a
 * failed parse leaves zero behind. Formatting tries a small stack buffer first and goes to the
 * heap only for longer text. Letter case and white space are judged one byte at a time by the C
 * library's current locale, so multi-byte characters are not treated as units.
 */
#include "framework/app/StringUtils.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/base/HexDigit.h"

namespace Tern
{

namespace
{

// Includes the terminating zero, so texts of up to 159 characters need no second pass.
const int kFirstBufferSize = 160;
const int kMaxFormattedLength = 1000000;

// The <cctype> functions take an unsigned char value; a plain char of 0x80 or
// above would be negative.
int ToUpperByte(char c)
{
    return toupper(static_cast<unsigned char>(c));
}

int ToLowerByte(char c)
{
    return tolower(static_cast<unsigned char>(c));
}

bool IsSpaceByte(char c)
{
    return isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The result is held in a local so that va_end runs before the function returns.
    const std::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}

std::string FormatStringV(const char* format, va_list args)
{
    if (format == nullptr)
    {
        return std::string();
    }
    // Every pass gets its own copy: a va_list is spent once it has been read.
    char first[kFirstBufferSize];
    va_list pass;
    va_copy(pass, args);
    const int needed = vsnprintf(first, sizeof(first), format, pass);
    va_end(pass);
    if (needed < 0)
    {
        return std::string();
    }
    // vsnprintf returns the full length without the terminator, even when it had to cut the text.
    // A result of 160 thus means that the last character did not fit.
    if (needed < kFirstBufferSize)
    {
        return std::string(first, size_t(needed));
    }

    const int length = needed < kMaxFormattedLength ? needed : kMaxFormattedLength;
    std::vector<char> buffer(size_t(length) + 1);
    va_copy(pass, args);
    const int written = vsnprintf(buffer.data(), buffer.size(), format, pass);
    va_end(pass);
    if (written < 0)
    {
        return std::string();
    }
    // The second pass again reports the uncut length, so a text over the limit must be clamped to
    // what the buffer really holds.
    return std::string(buffer.data(), size_t(written < length ? written : length));
}

std::string StringToUpper(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
    {
        c = char(ToUpperByte(c));
    }
    return result;
}

std::string TrimWhitespace(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpaceByte(text[begin]))
    {
        ++begin;
    }
    // Stopping at begin matters for text that is all white space: both indexes then meet at the
    // end and substr gives "".
    while (end > begin && IsSpaceByte(text[end - 1]))
    {
        --end;
    }
    return text.substr(begin, end - begin);
}

bool StringToInt(const std::string& text, int& out)
{
    // Set before any check, so each failing return below leaves 0 in out.
    out = 0;
    if (text.empty())
    {
        return false;
    }
    const bool negative = text[0] == '-';
    const size_t start = negative ? 1 : 0;
    // The magnitude is kept in 64 bits and checked after every digit, so it
    // can neither overflow nor pass the int range unnoticed.
    const int64_t limit = negative ? -int64_t(INT_MIN) : int64_t(INT_MAX);
    // Example: "-0x1F" reads '0', switches to base 16 at index 2, then goes 1, 1 * 16 + 15 = 31,
    // and ends as -31.
    int64_t value = 0;
    int64_t base = 10;
    for (size_t i = start; i < text.size(); ++i)
    {
        const char c = text[i];
        // The 'x' of "0x" sits at index 1; after a '-' the "-0x" form puts it at 2.
        if ((c == 'x' || c == 'X') && value == 0 && base == 10 && (i == 1 || (negative && i == 2)))
        {
            base = 16;
            continue;
        }
        // An 'x' that did not qualify as a prefix is no decimal digit, so "12x" and "00x1" fail
        // here.
        const int digit = base == 16 ? HexDigitValue(c) : ((c >= '0' && c <= '9') ? c - '0' : -1);
        if (digit < 0)
        {
            return false;
        }
        value = value * base + digit;
        if (value > limit)
        {
            return false;
        }
    }
    // Negated in 64 bits before narrowing, so -2147483648 comes through exactly.
    out = int(negative ? -value : value);
    return true;
}

bool StringToDouble(const std::string& text, double& out)
{
    out = 0.0;
    if (text.empty())
    {
        return false;
    }
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
    {
        ++i;
    }
    double value = 0.0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10.0 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == '.')
    {
        // Each decimal digit adds a tenth of the previous weight: "1.25" is 1 + 2 * 0.1 + 5 *
        // 0.01. The steps round, so the last bits may differ from strtod's result.
        double weight = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        {
            value += (text[i] - '0') * weight;
            weight *= 0.1;
        }
    }
    // The scan stops at the first character that does not fit, so anything left over, such as an
    // exponent or a second '.', rejects the text. Digits are not required: "." and "-" read as
    // zero.
    if (i != text.size())
    {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

std::string FormatDigitGroups(int value)
{
    // The magnitude in unsigned arithmetic, where INT_MIN has one too.
    unsigned int magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    std::string reversed;
    int digits = 0;
    // Digits come out lowest first, and a comma goes in only when another digit follows a full
    // group, so 123 gets none. -1234567 builds "765,432,1-", which is then reversed. The loop runs
    // at least once, so 0 gives "0".
    do
    {
        if (digits > 0 && digits % 3 == 0)
        {
            reversed += ',';
        }
        reversed += char('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (value < 0)
    {
        reversed += '-';
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

int FindNoCase(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr)
    {
        return -1;
    }
    const size_t textLength = strlen(text);
    const size_t patternLength = strlen(pattern);
    // Must come before the subtraction below, which would wrap around for a pattern longer than
    // the text.
    if (patternLength > textLength)
    {
        return -1;
    }
    const size_t lastStart = textLength - patternLength;
    // The last start leaves just enough text for the whole pattern: "LO" in "Hello" is tried up to
    // index 3 and found there. The INT_MAX bound keeps the index within the return type.
    for (size_t start = 0; start < textLength && start <= lastStart && start <= size_t(INT_MAX); ++start)
    {
        size_t i = 0;
        while (i < patternLength && ToLowerByte(text[start + i]) == ToLowerByte(pattern[i]))
        {
            ++i;
        }
        if (i == patternLength)
        {
            return int(start);
        }
    }
    return -1;
}

} // namespace Tern
