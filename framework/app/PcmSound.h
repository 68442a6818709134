#pragma once
// A sound as it is put into a buffer: 8-bit unsigned or 16-bit signed
// samples, channels interleaved. A cached copy also names the file it was
// decoded from and that file's last-write time then.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"

namespace Tern
{

struct PcmSound
{
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<uint8_t> bytes;
    bool hasSource = false;
    std::string sourcePath;
    FILETIME sourceTime = {0, 0};
};

} // namespace Tern
