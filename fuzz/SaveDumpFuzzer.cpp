// A save file as savedump reads it: loaded only at a save's size, then every
// line printed, whatever the bytes: the fixed lines and six per used
// profile, and no control byte but the line ends.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "tools/savedump/SaveDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SaveDump dump;
    std::string error;
    const bool loaded = dump.Load(data, size, error);
    FuzzCheck(loaded == (size == size_t(ProfileStore::SIZE)), "only a save's size loads");
    FuzzCheck(loaded == error.empty(), "a refusal says why");
    if (!loaded)
    {
        return 0;
    }
    std::string out;
    dump.Print(out);
    const size_t lines = size_t(std::count(out.begin(), out.end(), '\n'));
    size_t profiles = 0;
    for (size_t at = 0; (at = out.find("\nprofile ", at)) != std::string::npos; ++at)
    {
        ++profiles;
    }
    profiles += out.rfind("profile ", 0) == 0 ? 1 : 0;
    FuzzCheck(lines == 23 + 6 * profiles, "every line is there");
    FuzzCheck(std::none_of(out.begin(), out.end(),
                           [](char c)
                           { return c != '\n' && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F); }),
              "no control byte is printed");
    return 0;
}
