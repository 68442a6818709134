/*
 * Writes values into a bit-packed Buffer and reads them back, checking both the raw bytes and the
 * returned values. Fields follow one another without padding, and the lowest bit goes first.
 * Reading and writing keep separate positions counted in bits, so a value may begin in the middle
 * of a byte and reads have to use the widths and order of the writes.
 */
#include "framework/app/Buffer.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{

// An empty buffer gives a null pointer, which is turned into an empty vector.
std::vector<uint8_t> Bytes(const Tern::Buffer& buffer)
{
    const uint8_t* const data = buffer.GetDataPtr();
    return data == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(data, data + buffer.GetDataLen());
}

TEST(Buffer, PacksBitsAndBytesLowestFirst)
{
    Tern::Buffer buffer;
    buffer.WriteBits(0x5, 3);
    buffer.WriteByte(0xC3); // straddles the first two bytes
    // The three bits 101 fill the bottom of byte 0. The low five bits of 0xC3, 00011, go above
    // them and give 0x1D; its top three bits, 110, become the 0x06 of byte 1.
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0x1D, 0x06}));
    buffer.WriteShort(0xBEEF);
    buffer.WriteBoolean(true); // a whole byte
    // 3 + 8 + 16 + 8 = 35 bits, rounded up to 5 bytes.
    EXPECT_EQ(buffer.GetDataLen(), 5);

    EXPECT_EQ(buffer.ReadBits(3, false), 0x5u);
    EXPECT_EQ(buffer.ReadByte(), 0xC3);
    EXPECT_EQ(buffer.ReadShort(), 0xBEEF);
    EXPECT_TRUE(buffer.ReadBoolean());
    EXPECT_TRUE(buffer.AtEnd());

    Tern::Buffer nine;
    nine.WriteBits(0x1FF, 9);
    EXPECT_EQ(nine.GetDataLen(), 2);
}

// With extension the highest bit read is copied into all bits above it. 0x13 is 10011, so in five
// bits it stands for 19 - 32 = -13.
TEST(Buffer, ReadBitsSignExtendsFromTheLastBitTaken)
{
    struct Case
    {
        uint32_t written;
        int count;
        bool signExtend;
        uint32_t expected;
    };
    const Case cases[] = {
        {0x13, 5, true, 0xFFFFFFF3u},         // -13 in 5 bits
        {0x13, 5, false, 0x13u},              // below 32 without extension
        {0x03, 5, true, 0x03u},               // top bit clear: unchanged
        {0x80000001u, 32, true, 0x80000001u}, // nothing above 32 bits to fill
        {0xFFFFFFFFu, 32, false, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        Tern::Buffer buffer;
        buffer.WriteBits(c.written, c.count);
        EXPECT_EQ(buffer.ReadBits(c.count, c.signExtend), c.expected) << c.written << " " << c.count;
    }
}

TEST(Buffer, BitCountsOutsideZeroTo32AreClamped)
{
    Tern::Buffer buffer;
    buffer.WriteBits(0xFFFFFFFFu, -3);
    // A negative count writes nothing, and 40 is treated as 32, hence the four bytes below.
    // Reading clamps the same way, so the byte after it still comes out whole.
    EXPECT_EQ(buffer.GetDataLen(), 0);
    buffer.WriteBits(0x89ABCDEFu, 40);
    EXPECT_EQ(buffer.GetDataLen(), 4);
    buffer.WriteByte(0x42);
    EXPECT_EQ(buffer.ReadBits(-1, true), 0u);
    EXPECT_EQ(buffer.ReadBits(40, true), 0x89ABCDEFu);
    EXPECT_EQ(buffer.ReadByte(), 0x42);
}

TEST(Buffer, RandomWidthsRoundTrip)
{
    struct Field
    {
        uint32_t value;
        int width;
        bool signExtend;
    };
    // The fixed seed makes every run produce the same fields.
    std::mt19937 random(20240611u);
    std::vector<Field> fields;
    Tern::Buffer buffer;
    for (int i = 0; i < 3000; i++)
    {
        // Widths run from 1 to 32, while the value keeps all its random bits, so writing must cut
        // off those above the width.
        const Field field = {static_cast<uint32_t>(random()), static_cast<int>(random() % 32) + 1,
                             (random() & 1) != 0};
        fields.push_back(field);
        buffer.WriteBits(field.value, field.width);
        if (i % 7 == 0)
        {
            buffer.WriteByte(static_cast<uint8_t>(i)); // bytes at odd bit positions too
        }
    }
    for (int i = 0; i < static_cast<int>(fields.size()); i++)
    {
        const Field& field = fields[i];
        // Shifting a 32-bit value by 32 is undefined, so the full width gets its mask directly.
        const uint32_t mask = field.width == 32 ? 0xFFFFFFFFu : (1u << field.width) - 1;
        uint32_t expected = field.value & mask;
        // Works out the expected value without the buffer. For width 3 and low bits 101, the top
        // bit is set, and 0x5 becomes 0xFFFFFFFD.
        if (field.signExtend && ((expected >> (field.width - 1)) & 1) != 0)
        {
            expected |= ~mask;
        }
        ASSERT_EQ(buffer.ReadBits(field.width, field.signExtend), expected) << "field " << i;
        if (i % 7 == 0)
        {
            ASSERT_EQ(buffer.ReadByte(), static_cast<uint8_t>(i)) << "byte after field " << i;
        }
    }
    EXPECT_TRUE(buffer.AtEnd());
}

// A string is stored as a 16-bit length and its characters, so at most 65535 fit. Were the length
// merely truncated, 70000 would be stored as 4464 and the number behind the string would be read
// from the wrong place.
TEST(Buffer, OverlongStringIsCutAndTheStreamStaysAligned)
{
    std::string text(70000, '\0');
    for (size_t i = 0; i < text.size(); i++)
    {
        text[i] = static_cast<char>('a' + i % 26);
    }
    for (const int leadingBits : {0, 3})
    {
        Tern::Buffer buffer;
        buffer.WriteBits(0x5, leadingBits);
        buffer.WriteString(text);
        buffer.WriteLong(0xDEADBEEFu);
        // Length, characters and the closing number, in bits, rounded up: 65541 bytes without
        // leading bits, 65542 with three.
        EXPECT_EQ(buffer.GetDataLen(), (leadingBits + 8 * (2 + 65535 + 4) + 7) / 8);

        buffer.ReadBits(leadingBits, false);
        EXPECT_EQ(buffer.ReadString(), text.substr(0, 65535)) << leadingBits;
        EXPECT_EQ(buffer.ReadLong(), 0xDEADBEEFu) << leadingBits;
        EXPECT_TRUE(buffer.AtEnd());
    }
}

TEST(Buffer, WritesAfterSetDataLandAtTheWritePosition)
{
    const uint8_t data[] = {0xAA, 0xBB};

    // Write position inside the data: the byte replaces bits 3 to 10.
    Tern::Buffer inside;
    inside.WriteBits(0x5, 3);
    inside.SetData(data, 2);
    inside.WriteByte(0xFF);
    // SetData replaces the bytes but leaves the write position at bit 3. The low three bits of
    // 0xAA and the high five of 0xBB survive around the eight ones.
    EXPECT_EQ(Bytes(inside), (std::vector<uint8_t>{0xFA, 0xBF}));

    // Write position past the data: the buffer grows to reach it.
    Tern::Buffer past;
    past.WriteBits(0, 20);
    past.SetData(data, 1);
    past.WriteBits(0x3, 2);
    past.WriteByte(0x81);
    EXPECT_EQ(past.GetDataLen(), 4);
    // The gap up to bit 20 is zero. The two ones land on bits 20 and 21, and 0x81 begins at bit
    // 22: its low 01 completes 0x70, the remaining 100000 is 0x20.
    EXPECT_EQ(Bytes(past), (std::vector<uint8_t>{0xAA, 0x00, 0x70, 0x20}));
    past.SeekFront();
    EXPECT_EQ(past.ReadBits(20, false), 0xAAu);
    EXPECT_EQ(past.ReadBits(2, false), 0x3u);
    EXPECT_EQ(past.ReadByte(), 0x81);
}

TEST(Buffer, ReadsPastTheEndGiveZero)
{
    Tern::Buffer empty;
    EXPECT_EQ(empty.ReadByte(), 0);
    EXPECT_TRUE(empty.AtEnd());
    EXPECT_EQ(empty.GetDataPtr(), nullptr);

    Tern::Buffer buffer;
    buffer.WriteBits(0xABC, 12);
    EXPECT_EQ(buffer.ReadBits(12, false), 0xABCu);
    EXPECT_EQ(buffer.ReadByte(), 0);
    EXPECT_EQ(buffer.ReadLong(), 0u);

    // A stored length longer than the data reads as zero bytes, no further.
    const uint8_t lying[] = {0x10, 0x00, 'h', 'i'};
    Tern::Buffer text;
    text.SetData(lying, 4);
    // The length bytes 0x10 0x00 say 16, but only two characters follow, so 14 zeros fill the
    // rest.
    EXPECT_EQ(text.ReadString(), std::string("hi") + std::string(14, '\0'));
    EXPECT_TRUE(text.AtEnd());
}

// Found by fuzzing: a byte read from the middle of the last byte gave 0 and
// stayed put, so a loop reading until AtEnd never ended.
TEST(Buffer, AByteAcrossTheEndTakesTheBitsLeftAndEnds)
{
    const uint8_t data[] = {0x62};
    Tern::Buffer buffer;
    buffer.SetData(data, 1);
    EXPECT_EQ(buffer.ReadBits(3, false), 0x2u);
    // 0x62 is 01100010. After the low 010 is taken, five bits remain, 01100, and they come back as
    // 0x0C with zeros above.
    EXPECT_EQ(buffer.ReadByte(), 0x0C);
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_EQ(buffer.ReadByte(), 0);
}

TEST(Buffer, AReaderThatLookedAheadPutsTheReadPositionBack)
{
    Tern::Buffer buffer;
    buffer.WriteBits(0x5, 3);
    buffer.WriteLong(0xDEADBEEF);
    EXPECT_EQ(buffer.ReadBits(3, false), 0x5u);
    const int mark = buffer.GetReadBitPos();
    EXPECT_EQ(mark, 3);
    EXPECT_EQ(buffer.ReadLong(), 0xDEADBEEFu);
    buffer.SetReadBitPos(mark);
    EXPECT_EQ(buffer.ReadLong(), 0xDEADBEEFu);
    EXPECT_TRUE(buffer.AtEnd());

    // Outside the data the position stops at its ends.
    buffer.SetReadBitPos(-4);
    EXPECT_EQ(buffer.GetReadBitPos(), 0);
    buffer.SetReadBitPos(1000);
    // The end lies at the last bit written, 3 + 32 = 35, not at the 40 bits of the five bytes that
    // hold them.
    EXPECT_EQ(buffer.GetReadBitPos(), 35);
    EXPECT_TRUE(buffer.AtEnd());
}

} // namespace
