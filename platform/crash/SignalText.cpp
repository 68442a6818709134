/*
 * Builds text by appending to a fixed buffer that stays null-terminated after each call, and the
 * number formatters go through the same bounded Append.
 */
#include "platform/crash/SignalText.h"

namespace Platform
{

void SignalText::Clear()
{
    mLength = 0;
    mText[0] = '\0';
}

void SignalText::Append(const char* text)
{
    size_t length = 0;
    while (text[length] != '\0')
    {
        ++length;
    }
    Append(text, length);
}

void SignalText::Append(const char* text, size_t length)
{
    // One byte is kept for the terminator, so at most 16383 characters fit.
    for (size_t i = 0; i < length && mLength + 1 < kCapacity; ++i)
    {
        mText[mLength++] = text[i];
    }
    mText[mLength] = '\0';
}

// Digits are produced lowest first and then reversed. Value 0x1A with minDigits 4 gives "001A";
// padding stops at 16 digits in total.
void SignalText::AppendHex(uint64_t value, int minDigits, bool lowerCase)
{
    const char* const kDigits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    char digits[16];
    int count = 0;
    do
    {
        digits[count++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0 && count < 16);
    char text[16];
    int length = 0;
    for (int pad = count; pad < minDigits && length < 16 - count; ++pad)
    {
        text[length++] = '0';
    }
    while (count > 0)
    {
        text[length++] = digits[--count];
    }
    Append(text, static_cast<size_t>(length));
}

void SignalText::AppendDecimal(uint64_t value)
{
    // The largest 64-bit value has 20 decimal digits.
    char digits[20];
    int count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    char text[20];
    for (int i = 0; i < count; ++i)
    {
        text[i] = digits[count - 1 - i];
    }
    Append(text, static_cast<size_t>(count));
}

} // namespace Platform
