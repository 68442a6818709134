// The bit buffer driven by any bytes: a series of writes of every kind, at
// any bit position, reads back as written; reads of raw data never leave the
// data; and data set in place of the written bytes is kept as given.

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

#include "framework/app/Buffer.h"
#include "fuzz/FuzzCheck.h"

namespace
{

enum class Op
{
    Byte,
    Bits,
    Boolean,
    Short,
    Long,
    String,
    Bytes,
    kCount
};

struct Written
{
    Op op;
    uint32_t value;
    int count; // bits for Op::Bits, as asked (may be out of range)
    bool signExtend;
    std::string text;
};

const int kLongestText = 300;

Written NextWrite(FuzzedDataProvider& input)
{
    Written w{};
    w.op = Op(input.ConsumeIntegralInRange<int>(0, int(Op::kCount) - 1));
    w.value = input.ConsumeIntegral<uint32_t>();
    w.count = input.ConsumeIntegralInRange<int>(-2, 40);
    w.signExtend = input.ConsumeBool();
    if (w.op == Op::String || w.op == Op::Bytes)
    {
        w.text = input.ConsumeRandomLengthString(kLongestText);
    }
    return w;
}

// The bits WriteBits stores for a count: none at 0 or below, 32 at most.
int BitsKept(int count)
{
    return count <= 0 ? 0 : (count > 32 ? 32 : count);
}

uint32_t Expected(const Written& w)
{
    switch (w.op)
    {
    case Op::Byte:
        return w.value & 0xFF;
    case Op::Bits:
    {
        const int bits = BitsKept(w.count);
        const uint32_t mask = bits == 32 ? ~0u : (1u << bits) - 1;
        const uint32_t value = w.value & mask;
        const bool top = bits > 0 && ((value >> (bits - 1)) & 1u) != 0;
        return w.signExtend && top && bits < 32 ? value | ~mask : value;
    }
    case Op::Boolean:
        return (w.value & 1u) != 0 ? 1 : 0;
    case Op::Short:
        return w.value & 0xFFFF;
    default:
        return w.value;
    }
}

int BitsOf(const Written& w)
{
    switch (w.op)
    {
    case Op::Bits:
        return BitsKept(w.count);
    case Op::Short:
        return 16;
    case Op::Long:
        return 32;
    case Op::String:
        return 16 + 8 * int(w.text.size());
    case Op::Bytes:
        return 8 * int(w.text.size());
    default:
        return 8;
    }
}

void Write(Tern::Buffer& buffer, const Written& w)
{
    const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(w.text.data());
    switch (w.op)
    {
    case Op::Byte:
        buffer.WriteByte(uint8_t(w.value));
        break;
    case Op::Bits:
        buffer.WriteBits(w.value, w.count);
        break;
    case Op::Boolean:
        buffer.WriteBoolean((w.value & 1u) != 0);
        break;
    case Op::Short:
        buffer.WriteShort(uint16_t(w.value));
        break;
    case Op::Long:
        buffer.WriteLong(w.value);
        break;
    case Op::String:
        buffer.WriteString(w.text);
        break;
    default:
        buffer.WriteBytes(bytes, int(w.text.size()));
        break;
    }
}

void CheckRead(Tern::Buffer& buffer, const Written& w)
{
    switch (w.op)
    {
    case Op::Byte:
        FuzzCheck(buffer.ReadByte() == Expected(w), "a byte reads back");
        break;
    case Op::Bits:
        FuzzCheck(buffer.ReadBits(BitsKept(w.count), w.signExtend) == Expected(w), "bits read back");
        break;
    case Op::Boolean:
        FuzzCheck(buffer.ReadBoolean() == (Expected(w) != 0), "a boolean reads back");
        break;
    case Op::Short:
        FuzzCheck(buffer.ReadShort() == Expected(w), "a short reads back");
        break;
    case Op::Long:
        FuzzCheck(buffer.ReadLong() == Expected(w), "a long reads back");
        break;
    case Op::String:
        FuzzCheck(buffer.ReadString() == w.text, "a string reads back");
        break;
    default:
    {
        std::vector<uint8_t> bytes(w.text.size() + 1, 0);
        buffer.ReadBytes(bytes.data(), int(w.text.size()));
        FuzzCheck(std::string(bytes.begin(), bytes.end() - 1) == w.text, "bytes read back");
        break;
    }
    }
}

void CheckWritesReadBack(const std::vector<Written>& writes)
{
    Tern::Buffer buffer;
    int bits = 0;
    for (const Written& w : writes)
    {
        Write(buffer, w);
        bits += BitsOf(w);
    }
    FuzzCheck(buffer.GetDataLen() == (bits + 7) / 8, "the data holds every bit written");
    buffer.SeekFront();
    for (const Written& w : writes)
    {
        CheckRead(buffer, w);
    }
    FuzzCheck(buffer.AtEnd(), "reading everything written reaches the end");
}

// Raw bytes read with the same series: whatever comes out, a string is no
// longer than the data and the end is reached once everything is read.
void CheckRawReads(const std::vector<Written>& writes, const std::string& raw)
{
    Tern::Buffer buffer;
    buffer.SetData(reinterpret_cast<const uint8_t*>(raw.data()), int(raw.size()));
    FuzzCheck(buffer.GetDataLen() == int(raw.size()), "set data has its length");
    for (const Written& w : writes)
    {
        // A length read from raw data may ask for 65535 bytes; reading them all
        // on every run would slow the search down for no new paths.
        Tern::Buffer peek = buffer;
        if (w.op == Op::String && peek.ReadShort() <= kLongestText)
        {
            FuzzCheck(buffer.ReadString().size() <= size_t(kLongestText),
                      "a string read has its stored length");
        }
        else
        {
            buffer.ReadBits(BitsKept(w.count), w.signExtend);
        }
    }
    for (size_t i = 0; i <= raw.size(); ++i)
    {
        buffer.ReadByte();
    }
    FuzzCheck(buffer.AtEnd(), "reading past the data ends it");
    FuzzCheck(buffer.ReadByte() == 0, "past the end a byte reads 0");
}

// Writes land after data set in place of what was written: the set bytes
// below the write position stay as given.
void CheckSetDataKept(const std::vector<Written>& writes, const std::string& raw)
{
    Tern::Buffer buffer;
    int bits = 0;
    for (const Written& w : writes)
    {
        Write(buffer, w);
        bits += BitsOf(w);
    }
    buffer.SetData(reinterpret_cast<const uint8_t*>(raw.data()), int(raw.size()));
    buffer.WriteLong(0xA5A5A5A5u);
    const size_t kept = raw.size() < size_t(bits / 8) ? raw.size() : size_t(bits / 8);
    const uint8_t* const data = buffer.GetDataPtr();
    FuzzCheck(kept == 0 || std::string(reinterpret_cast<const char*>(data), kept) == raw.substr(0, kept),
              "set bytes below the write position are kept");
    FuzzCheck(buffer.GetDataLen() >= (bits + 32 + 7) / 8, "a write after set data extends it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string raw = input.ConsumeRandomLengthString(kLongestText);
    std::vector<Written> writes;
    while (input.remaining_bytes() > 0)
    {
        writes.push_back(NextWrite(input));
    }
    CheckWritesReadBack(writes);
    CheckRawReads(writes, raw);
    CheckSetDataKept(writes, raw);
    return 0;
}
