#include "framework/app/Buffer.h"

#include <climits>

namespace Tern
{

namespace
{
// Positions are int bit counts; keep every byte addressable without overflow.
constexpr int kMaxBytes = INT_MAX / 8;
constexpr int kMaxBits = kMaxBytes * 8;
} // namespace

Buffer::Buffer() : mDataBitSize(0), mReadBitPos(0), mWriteBitPos(0) {}

Buffer::~Buffer() {}

void Buffer::Clear()
{
    mData.clear();
    mDataBitSize = 0;
    mReadBitPos = 0;
    mWriteBitPos = 0;
}

void Buffer::SeekFront()
{
    mReadBitPos = 0;
}

// Makes sure the bytes under the next count bits exist. Writing normally
// happens at the end of the data, but after SetData the write position may
// lie anywhere, even past the end. False when the buffer would outgrow the
// int bit positions; the write is then dropped.
bool Buffer::ReserveBits(int count)
{
    if (mWriteBitPos > kMaxBits - count)
    {
        return false;
    }
    const size_t bytesNeeded = static_cast<size_t>((mWriteBitPos + count + 7) / 8);
    if (mData.size() < bytesNeeded)
    {
        mData.resize(bytesNeeded, 0);
    }
    return true;
}

void Buffer::SetBit(int position, bool set)
{
    const uint8_t mask = static_cast<uint8_t>(1u << (position % 8));
    if (set)
    {
        mData[position / 8] |= mask;
    }
    else
    {
        mData[position / 8] &= static_cast<uint8_t>(~mask);
    }
}

void Buffer::WriteByte(uint8_t value)
{
    if (!ReserveBits(8))
    {
        return;
    }
    const int index = mWriteBitPos / 8;
    const int shift = mWriteBitPos % 8;
    if (shift == 0)
    {
        mData[index] = value;
    }
    else
    {
        // Bits below the write position are kept, those from it on replaced;
        // at the end of the data they are zero, so this equals an OR.
        const unsigned keepLow = (1u << shift) - 1;
        mData[index] = static_cast<uint8_t>((mData[index] & keepLow) | (value << shift));
        mData[index + 1] =
            static_cast<uint8_t>((mData[index + 1] & ~(0xFFu >> (8 - shift))) | (value >> (8 - shift)));
    }
    mWriteBitPos += 8;
    if (mWriteBitPos > mDataBitSize)
    {
        mDataBitSize = mWriteBitPos;
    }
}

void Buffer::WriteBits(uint32_t value, int count)
{
    if (count > 32)
    {
        count = 32;
    }
    if (count <= 0 || !ReserveBits(count))
    {
        return;
    }
    for (int i = 0; i < count; i++)
    {
        SetBit(mWriteBitPos, ((value >> i) & 1u) != 0);
        mWriteBitPos++;
    }
    if (mWriteBitPos > mDataBitSize)
    {
        mDataBitSize = mWriteBitPos;
    }
}

void Buffer::WriteBoolean(bool value)
{
    WriteByte(value ? 1 : 0);
}

void Buffer::WriteShort(uint16_t value)
{
    WriteByte(static_cast<uint8_t>(value & 0xFF));
    WriteByte(static_cast<uint8_t>(value >> 8));
}

void Buffer::WriteLong(uint32_t value)
{
    WriteByte(static_cast<uint8_t>(value & 0xFF));
    WriteByte(static_cast<uint8_t>((value >> 8) & 0xFF));
    WriteByte(static_cast<uint8_t>((value >> 16) & 0xFF));
    WriteByte(static_cast<uint8_t>(value >> 24));
}

void Buffer::WriteString(const std::string& text)
{
    // The length has 16 bits: a longer text is cut, so that the length stored
    // and the bytes that follow always agree and the stream stays readable.
    const int length = text.size() > static_cast<size_t>(kMaxStringLength) ? kMaxStringLength
                                                                           : static_cast<int>(text.size());
    WriteShort(static_cast<uint16_t>(length));
    WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), length);
}

void Buffer::WriteBytes(const uint8_t* bytes, int length)
{
    if (bytes == nullptr)
    {
        return;
    }
    for (int i = 0; i < length; i++)
    {
        WriteByte(bytes[i]);
    }
}

void Buffer::SetData(const uint8_t* bytes, int length)
{
    if (bytes == nullptr || length < 0)
    {
        length = 0;
    }
    if (length > kMaxBytes)
    {
        length = kMaxBytes;
    }
    mData.assign(bytes, bytes + length);
    mDataBitSize = length * 8;
}

uint8_t Buffer::ReadByte()
{
    const size_t byteCount = mData.size();
    const int index = mReadBitPos / 8;
    if (static_cast<size_t>(index) >= byteCount)
    {
        return 0;
    }
    const int shift = mReadBitPos % 8;
    // A byte across the end of the data takes the bits that are left and
    // still moves on, so reading until AtEnd always ends.
    const unsigned next = static_cast<size_t>(index) + 1 < byteCount ? mData[index + 1] : 0u;
    const uint8_t value =
        shift == 0 ? mData[index] : static_cast<uint8_t>((mData[index] >> shift) | (next << (8 - shift)));
    mReadBitPos += 8;
    return value;
}

uint32_t Buffer::ReadBits(int count, bool signExtend)
{
    if (count > 32)
    {
        count = 32;
    }
    uint32_t value = 0;
    bool lastBit = false;
    for (int i = 0; i < count; i++)
    {
        if (static_cast<size_t>(mReadBitPos / 8) >= mData.size())
        {
            break;
        }
        lastBit = ((mData[mReadBitPos / 8] >> (mReadBitPos % 8)) & 1u) != 0;
        if (lastBit)
        {
            value |= 1u << i;
        }
        mReadBitPos++;
    }
    // At a count of 32 there is nothing above the value to fill.
    if (signExtend && lastBit && count < 32)
    {
        value |= ~0u << count;
    }
    return value;
}

bool Buffer::ReadBoolean()
{
    return ReadByte() != 0;
}

uint16_t Buffer::ReadShort()
{
    const uint16_t low = ReadByte();
    const uint16_t high = ReadByte();
    return static_cast<uint16_t>(low | (high << 8));
}

uint32_t Buffer::ReadLong()
{
    const uint32_t b0 = ReadByte();
    const uint32_t b1 = ReadByte();
    const uint32_t b2 = ReadByte();
    const uint32_t b3 = ReadByte();
    return b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
}

std::string Buffer::ReadString()
{
    const int length = ReadShort();
    std::string text;
    text.reserve(length);
    for (int i = 0; i < length; i++)
    {
        text.push_back(static_cast<char>(ReadByte()));
    }
    return text;
}

void Buffer::ReadBytes(uint8_t* out, int length)
{
    if (out == nullptr)
    {
        return;
    }
    for (int i = 0; i < length; i++)
    {
        out[i] = ReadByte();
    }
}

const uint8_t* Buffer::GetDataPtr() const
{
    return mData.empty() ? nullptr : mData.data();
}

int Buffer::GetDataLen() const
{
    return (mDataBitSize + 7) / 8;
}

bool Buffer::AtEnd() const
{
    return mReadBitPos >= mDataBitSize;
}

void Buffer::SetReadBitPos(int position)
{
    mReadBitPos = position < 0 ? 0 : (position > mDataBitSize ? mDataBitSize : position);
}

int Buffer::GetBitsLeft() const
{
    return mReadBitPos >= mDataBitSize ? 0 : mDataBitSize - mReadBitPos;
}

} // namespace Tern
