// The string utilities on any text, each against a plain reference: the
// standard number parsers, std::search, and formatting round trips.

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#include "framework/app/StringUtils.h"
#include "fuzz/FuzzCheck.h"

namespace
{

// Tests ASCII digits alone, whatever the locale, so PlainDecimal's grammar stays fixed.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The cast matters: isspace is undefined for a negative value other than EOF, which a plain char
// from 128 up can be.
bool IsSpace(char c)
{
    return isspace(static_cast<unsigned char>(c)) != 0;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// '-'?, then hex digits after "0x" (or after "-x") or decimal digits; no
// digits read as 0.
bool ReferenceInt(const std::string& text, int& out)
{
    // Zeroed first, so each refusal below leaves 0 behind.
    out = 0;
    if (text.empty())
    {
        return false;
    }
    const bool negative = text[0] == '-';
    size_t at = negative ? 1 : 0;
    int base = 10;
    // The short form, taken only after a minus: "-x1F" is -31, while "x1F" stays base 10 and is
    // refused.
    if (negative && text.size() > 1 && (text[1] == 'x' || text[1] == 'X'))
    {
        base = 16;
        at = 2;
    }
    else if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0)
    {
        base = 16;
        at += 2;
    }
    unsigned long long magnitude = 0;
    const char* const end = text.data() + text.size();
    // With nothing left after the sign or prefix, magnitude stays 0 and the text is accepted: "-",
    // "0x" and "-0x" all read as 0.
    if (at < text.size())
    {
        // Parsing into an unsigned type makes from_chars refuse a second sign, as in "--5". It
        // skips no spaces either, and stopping short of the end refuses trailing characters.
        const std::from_chars_result read = std::from_chars(text.data() + at, end, magnitude, base);
        if (read.ec != std::errc() || read.ptr != end)
        {
            return false;
        }
    }
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not. Negating
    // as long long below keeps that lowest value from overflowing.
    const unsigned long long limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
    if (magnitude > limit)
    {
        return false;
    }
    out = negative ? int(-static_cast<long long>(magnitude)) : int(magnitude);
    return true;
}

void CheckStringToInt(const std::string& text)
{
    // Starts at 1, so a refusal that leaves the output untouched fails the check for 0.
    int got = 1;
    int expected = 0;
    const bool read = Tern::StringToInt(text, got);
    FuzzCheck(read == ReferenceInt(text, expected), "StringToInt accepts what the reference accepts");
    FuzzCheck(got == (read ? expected : 0), "StringToInt gives the reference's value, or 0");
}

// An optional '-', digits, optionally '.' and more digits.
bool PlainDecimal(const std::string& text)
{
    // Digits may be missing on either side of the point, so "-", "." and "5." count as plain; an
    // exponent, a plus sign or a space does not.
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    while (i < text.size() && IsDigit(text[i]))
    {
        ++i;
    }
    if (i < text.size() && text[i] == '.')
    {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
        {
            ++i;
        }
    }
    return !text.empty() && i == text.size();
}

bool Close(double a, double b)
{
    // Near the top of the range one parser may overflow to infinity where the other stays finite.
    // They agree if both are at least DBL_MAX / 2 in size and have the same sign.
    if (std::isinf(a) || std::isinf(b))
    {
        return std::fabs(a) >= DBL_MAX / 2 && std::fabs(b) >= DBL_MAX / 2 && (a < 0) == (b < 0);
    }
    // The relative part allows 0.001 at 1e6; the tiny absolute part covers results at or next to
    // zero.
    return std::fabs(a - b) <= 1e-9 * std::fmax(std::fabs(a), std::fabs(b)) + 1e-300;
}

void CheckStringToDouble(const std::string& text)
{
    double got = 1.0;
    const bool read = Tern::StringToDouble(text, got);
    FuzzCheck(read == PlainDecimal(text), "StringToDouble accepts plain decimals only");
    FuzzCheck(read || got == 0.0, "a refused number reads as 0");
    // An accepted text without digits, such as "-.", has its value left unchecked.
    const bool hasDigit = text.find_first_of("0123456789") != std::string::npos;
    FuzzCheck(!read || !hasDigit || Close(got, strtod(text.c_str(), nullptr)),
              "StringToDouble agrees with strtod");
}

void CheckIntRoundTrips(int value)
{
    const std::string decimal = Tern::FormatString("%d", value);
    int back = 0;
    FuzzCheck(Tern::StringToInt(decimal, back) && back == value, "a formatted int reads back");
    // Negating as unsigned is defined even for INT_MIN, which gives 0x80000000 and the text
    // "-0x80000000".
    const unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    const std::string hex = Tern::FormatString("%s0x%X", value < 0 ? "-" : "", magnitude);
    FuzzCheck(Tern::StringToInt(hex, back) && back == value, "a hex formatted int reads back");

    const std::string grouped = Tern::FormatDigitGroups(value);
    std::string digits;
    const size_t first = value < 0 ? 1 : 0;
    for (size_t i = first; i < grouped.size(); ++i)
    {
        // Counts from the right, four characters to a group with its comma: in "-1,234" the comma
        // at index 2 has 4 characters left. The sign is skipped, as it belongs to no group.
        const bool commaPlace = (grouped.size() - i) % 4 == 0;
        FuzzCheck((grouped[i] == ',') == commaPlace,
                  "a comma stands before every third digit from the right");
        if (!commaPlace)
        {
            digits += grouped[i];
        }
    }
    FuzzCheck(grouped.substr(0, first) + digits == decimal, "digit groups hold the decimal digits");
}

void CheckTextFunctions(const std::string& text)
{
    const std::string upper = Tern::StringToUpper(text);
    FuzzCheck(upper.size() == text.size() &&
                  upper.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos,
              "StringToUpper keeps the length and leaves no lower case letter");
    FuzzCheck(Tern::StringToUpper(upper) == upper, "StringToUpper is idempotent");

    const std::string trimmed = Tern::TrimWhitespace(text);
    // The start is found independently of TrimWhitespace; for text of spaces only, begin reaches
    // the end and the trimmed text must be empty.
    size_t begin = 0;
    while (begin < text.size() && IsSpace(text[begin]))
    {
        ++begin;
    }
    FuzzCheck(text.compare(begin, trimmed.size(), trimmed) == 0,
              "the trimmed text is the text after its spaces");
    // Whatever was cut after the trimmed part must be space, so no real character can be lost: for
    // "  ab " this looks at index 4 only.
    for (size_t i = begin + trimmed.size(); i < text.size(); ++i)
    {
        FuzzCheck(IsSpace(text[i]), "only spaces are trimmed from the end");
    }
    FuzzCheck(trimmed.empty() || !IsSpace(trimmed.back()), "no space is left at the end");

    // The text may hold NUL bytes. "%s" stops at the first, so the expected side is cut there too
    // through c_str().
    FuzzCheck(Tern::FormatString("%s", text.c_str()) == text.c_str(), "a text formats as itself");
    FuzzCheck(Tern::FormatString("%s|%s", text.c_str(), upper.c_str()) ==
                  std::string(text.c_str()) + "|" + upper.c_str(),
              "texts format one after the other");
}

void CheckFindNoCase(const std::string& text, const std::string& pattern)
{
    const char* const t = text.c_str();
    const char* const p = pattern.c_str();
    const char* const tEnd = t + strlen(t);
    const char* const found =
        std::search(t, tEnd, p, p + strlen(p), [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
    // An empty text gives -1 even for an empty pattern; an empty pattern in any other text matches
    // at 0. The test of *p tells a failed search from an empty pattern.
    const int expected = (found == tEnd && *p != 0) || *t == 0 ? -1 : int(found - t);
    FuzzCheck(Tern::FindNoCase(t, p) == expected, "FindNoCase finds the first match std::search finds");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // The order of these calls decides how an input is split, so changing it gives saved inputs
    // another meaning. The text comes last because it takes all that is left.
    const int value = input.ConsumeIntegral<int>();
    const std::string pattern = input.ConsumeRandomLengthString(64);
    const std::string text = input.ConsumeRemainingBytesAsString();
    CheckStringToInt(text);
    CheckStringToDouble(text);
    CheckIntRoundTrips(value);
    CheckTextFunctions(text);
    CheckFindNoCase(text, pattern);
    return 0;
}
