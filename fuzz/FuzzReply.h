#pragma once
// A fuzz input as the game's reply buffers hold a server's answer: at most
// 1023 bytes, ended at the first NUL.

#include <cstddef>
#include <cstdint>
#include <string>

inline std::string FuzzReply(const uint8_t* data, size_t size)
{
    constexpr size_t REPLY_CAPACITY = 1023;
    const std::string bytes(reinterpret_cast<const char*>(data),
                            size < REPLY_CAPACITY ? size : REPLY_CAPACITY);
    return bytes.substr(0, bytes.find('\0'));
}
