#pragma once
// A recorded demo as it lies on disk: a header with the random seed and the
// program's version text, the marker list, the run's length in updates and
// the bit-packed command stream.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tern
{

class DemoFile
{
public:
    static constexpr uint32_t kMagic = 0x42BEEF78;
    static constexpr uint32_t kVersion = 2;
    // Longer version texts are read only this far.
    static constexpr size_t kMaxVersionText = 255;

    uint32_t mVersion = kVersion;
    uint32_t mSeed = 0;
    std::string mVersionText;
    std::vector<std::pair<std::string, int32_t>> mMarkers;
    int32_t mEndUpdate = 0;
    std::vector<uint8_t> mStream;
    // The magic, version, seed and version text were there, whatever
    // followed.
    bool mHeadRead = false;

    // False when the bytes are no demo file: another magic, a field or
    // marker running past its end, or no command stream.
    bool Read(const uint8_t* data, size_t size);
    std::vector<uint8_t> Write() const;

private:
    bool ReadMarkers(const uint8_t* data, size_t size);
};

} // namespace Tern
