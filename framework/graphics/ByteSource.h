#pragma once

#include <cstddef>

namespace Tern
{

// A stream of bytes a decoder reads from: a buffer, a file, or an entry of
// a pack file.
class ByteSource
{
public:
    virtual ~ByteSource() {}

    // Reads up to size bytes; fewer at the end of the data or on an error.
    virtual size_t Read(void* buffer, size_t size) = 0;

    // Passes over count bytes; false when the data ends first.
    virtual bool Skip(size_t count);

    // Bytes left to read; 0 when the source cannot tell, so a decoder never
    // trusts a size its data cannot back.
    virtual size_t Remaining() const = 0;
};

} // namespace Tern
