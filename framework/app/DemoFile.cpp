/*
 * Converts a demo between its bytes and its fields: a head, a block of named markers from version
 * 2 on, the end update and the command stream. Read takes the parts in order through a cursor that
 * remembers a failure, so several reads can be checked at once. Write puts the same parts out in
 * the same order.
 */
#include "framework/app/DemoFile.h"

#include "framework/app/Buffer.h"

namespace Tern
{

namespace
{

// Little-endian fields over a byte range; every read past the end fails and
// leaves the cursor failed.
class ByteCursor
{
public:
    ByteCursor(const uint8_t* data, size_t size) : mData(data), mSize(size), mPos(0), mFailed(false) {}

    bool Take(size_t count, const uint8_t** out)
    {
        // Compares with what is left instead of adding to the position, which could overflow. The
        // position never passes the size, so the subtraction cannot go below zero.
        if (mFailed || count > mSize - mPos)
        {
            mFailed = true;
            return false;
        }
        *out = mData + mPos;
        mPos += count;
        return true;
    }

    // Takes up to 4 bytes, lowest first: 01 02 gives 0x0201, or 513. A failed read gives 0, which
    // only Failed can tell from a stored zero.
    uint32_t Little(size_t count)
    {
        const uint8_t* bytes = nullptr;
        uint32_t value = 0;
        if (Take(count, &bytes))
        {
            for (size_t i = 0; i < count; ++i)
            {
                value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
            }
        }
        return value;
    }

    std::string Text(size_t length)
    {
        const uint8_t* bytes = nullptr;
        return Take(length, &bytes) ? std::string(reinterpret_cast<const char*>(bytes), length)
                                    : std::string();
    }

    size_t Left() const { return mSize - mPos; }
    bool Failed() const { return mFailed; }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos;
    bool mFailed;
};

} // namespace

bool DemoFile::Read(const uint8_t* data, size_t size)
{
    // Cleared first and set once the head is complete, so it can be true even when Read returns
    // false over a later part.
    mHeadRead = false;
    ByteCursor cursor(data, size);
    if (cursor.Little(4) != kMagic || cursor.Failed())
    {
        return false;
    }
    mVersion = cursor.Little(4);
    mSeed = cursor.Little(4);
    size_t textLength = cursor.Little(2);
    if (textLength > kMaxVersionText)
    {
        textLength = kMaxVersionText;
    }
    mVersionText = cursor.Text(textLength);
    mHeadRead = !cursor.Failed();
    mMarkers.clear();
    if (mVersion >= 2)
    {
        const uint32_t blockLength = cursor.Little(4);
        const uint8_t* block = nullptr;
        // The block must leave something behind it for the end update, so a length equal to the
        // bytes left is refused.
        if (cursor.Failed() || blockLength >= cursor.Left() || !cursor.Take(blockLength, &block) ||
            !ReadMarkers(block, blockLength))
        {
            return false;
        }
    }
    mEndUpdate = static_cast<int32_t>(cursor.Little(4));
    // A demo without any stream bytes is refused.
    if (cursor.Failed() || cursor.Left() == 0)
    {
        return false;
    }
    const uint8_t* stream = nullptr;
    const size_t streamLength = cursor.Left();
    cursor.Take(streamLength, &stream);
    // Copies the bytes, so the caller's data is not needed after Read.
    mStream.assign(stream, stream + streamLength);
    return true;
}

bool DemoFile::ReadMarkers(const uint8_t* data, size_t size)
{
    // A cursor of its own keeps the markers from reading beyond their block.
    ByteCursor cursor(data, size);
    const uint32_t count = cursor.Little(4);
    // The failure test ends the loop at the first short read, however large the stored count is.
    for (uint32_t i = 0; i < count && !cursor.Failed(); ++i)
    {
        std::string name = cursor.Text(cursor.Little(2));
        const int32_t update = static_cast<int32_t>(cursor.Little(4));
        mMarkers.emplace_back(std::move(name), update);
    }
    return !cursor.Failed();
}

std::vector<uint8_t> DemoFile::Write() const
{
    // Built separately because the block's length has to be written in front of it. Below version
    // 2 the markers are left out of the file.
    Buffer markers;
    markers.WriteLong(static_cast<uint32_t>(mMarkers.size()));
    for (const std::pair<std::string, int32_t>& marker : mMarkers)
    {
        markers.WriteString(marker.first);
        markers.WriteLong(static_cast<uint32_t>(marker.second));
    }

    Buffer file;
    file.WriteLong(kMagic);
    file.WriteLong(mVersion);
    file.WriteLong(mSeed);
    file.WriteString(mVersionText);
    if (mVersion >= 2)
    {
        file.WriteLong(static_cast<uint32_t>(markers.GetDataLen()));
        file.WriteBytes(markers.GetDataPtr(), markers.GetDataLen());
    }
    file.WriteLong(static_cast<uint32_t>(mEndUpdate));
    file.WriteBytes(mStream.data(), static_cast<int>(mStream.size()));
    const uint8_t* const bytes = file.GetDataPtr();
    return std::vector<uint8_t>(bytes, bytes + file.GetDataLen());
}

} // namespace Tern
