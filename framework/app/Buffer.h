#pragma once
// A growable byte array with separate read and write positions counted in
// bits. Values go in least significant bit and byte first, at any bit
// position, so whole bytes and bit fields of any width pack tightly.

#include <cstdint>
#include <string>
#include <vector>

namespace Tern
{

class Buffer
{
public:
    Buffer();
    virtual ~Buffer();

    void Clear();
    void SeekFront();

    void WriteByte(uint8_t value);
    void WriteBits(uint32_t value, int count);
    void WriteBoolean(bool value);
    void WriteShort(uint16_t value);
    void WriteLong(uint32_t value);
    void WriteString(const std::string& text);
    void WriteBytes(const uint8_t* bytes, int length);
    void SetData(const uint8_t* bytes, int length);

    uint8_t ReadByte();
    uint32_t ReadBits(int count, bool signExtend);
    bool ReadBoolean();
    uint16_t ReadShort();
    uint32_t ReadLong();
    std::string ReadString();
    void ReadBytes(uint8_t* out, int length);

    const uint8_t* GetDataPtr() const;
    int GetDataLen() const;
    bool AtEnd() const;
    int GetBitsLeft() const;
    // Where the next read starts, in bits; a reader that looked ahead puts
    // it back. Clamped to the data.
    int GetReadBitPos() const { return mReadBitPos; }
    void SetReadBitPos(int position);

    // The longest text WriteString can store: its length goes in 16 bits.
    static constexpr int kMaxStringLength = 65535;

private:
    bool ReserveBits(int count);
    void SetBit(int position, bool set);

    std::vector<uint8_t> mData;
    int mDataBitSize;
    int mReadBitPos;
    int mWriteBitPos;
};

} // namespace Tern
