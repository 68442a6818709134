/*
 * Converts the display choice between its fields and a fixed 12-byte record, and moves that record
 * to and from the application's registry store. Read goes through Decode, which checks the whole
 * record before it touches a field; Write goes through Encode. Numbers are built and split by
 * shifts, so the layout does not depend on the byte order of the machine.
 */
#include "engine/app/znDisplayConfig.h"

#include "framework/app/TernAppBase.h"

namespace
{

const char* const kValueName = "config";

int32_t ReadLittle32(const uint8_t* bytes)
{
    // Widened to unsigned first, so the top byte is not shifted into a sign bit. Bytes 20 03 00 00
    // (hex) give 0x320 = 800.
    const uint32_t value = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                           (uint32_t(bytes[3]) << 24);
    return int32_t(value);
}

void WriteLittle32(uint8_t* out, int32_t value)
{
    const uint32_t bits = uint32_t(value);
    for (int i = 0; i < 4; i++)
    {
        // Lowest byte first: 600 = 0x258 is stored as 58 02 00 00 (hex).
        out[i] = uint8_t((bits >> (8 * i)) & 0xFFu);
    }
}

bool SideInRange(int32_t side)
{
    return side >= znDisplayConfig::MIN_SIDE && side <= znDisplayConfig::MAX_SIDE;
}

} // namespace

bool znDisplayConfig::Decode(const uint8_t* bytes, int length)
{
    if (bytes == nullptr || length != SIZE)
    {
        return false;
    }
    const int32_t width = ReadLittle32(bytes);
    const int32_t height = ReadLittle32(bytes + 4);
    if (!SideInRange(width) || !SideInRange(height))
    {
        return false;
    }
    mWidth = width;
    mHeight = height;
    // Any nonzero byte reads as true, though Encode writes only 0 or 1.
    mFullScreen = bytes[8] != 0;
    mUse3D = bytes[9] != 0;
    return true;
}

void znDisplayConfig::Encode(uint8_t out[SIZE]) const
{
    WriteLittle32(out, mWidth);
    WriteLittle32(out + 4, mHeight);
    out[8] = mFullScreen ? 1 : 0;
    out[9] = mUse3D ? 1 : 0;
    out[10] = 0;
    out[11] = 0;
}

void znDisplayConfig::Read(Tern::TernAppBase& app)
{
    // A scratch record: the store fills the whole buffer even for a longer
    // value it then reports as not found.
    uint8_t scratch[SIZE] = {};
    DWORD length = SIZE;
    if (app.RegistryReadData(kValueName, scratch, &length))
    {
        // The length reported by the store is passed on, so a value shorter than the record fails
        // Decode and the fields stay as they were.
        Decode(scratch, int(length));
    }
}

bool znDisplayConfig::Write(Tern::TernAppBase& app) const
{
    uint8_t record[SIZE];
    Encode(record);
    return app.RegistryWriteData(kValueName, record, SIZE);
}
