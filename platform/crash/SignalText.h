#pragma once
// Text built inside a signal handler: a fixed buffer, no allocation, no
// locale. What does not fit is cut off.

#include <cstddef>
#include <cstdint>

namespace Platform
{

class SignalText
{
public:
    static constexpr size_t kCapacity = 16 * 1024;

    SignalText() : mLength(0) { mText[0] = '\0'; }

    void Clear();
    void Append(const char* text);
    void Append(const char* text, size_t length);
    // Hexadecimal, zero-padded to at least minDigits.
    void AppendHex(uint64_t value, int minDigits, bool lowerCase = false);
    void AppendDecimal(uint64_t value);

    const char* Get() const { return mText; }
    size_t Length() const { return mLength; }

private:
    char mText[kCapacity];
    size_t mLength;
};

} // namespace Platform
