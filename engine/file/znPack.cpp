/*
 * Turns directory records into stored bytes and back, and reads a pack's whole directory from an
 * open stream. Encoding and decoding share one XOR that depends on the record's index, so a record
 * decodes correctly only at the index it was encoded for. The directory reader fills the caller's
 * struct as it goes and sets its count last, once every record has passed.
 */
#include "engine/file/znPack.h"

#include <cstring>

namespace
{

// Shifting the unsigned copy gives the same bytes on any host and for negatives: -1 is stored as
// FF FF FF FF.
void PutInt32(uint8_t* out, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    out[0] = static_cast<uint8_t>(bits & 0xFF);
    out[1] = static_cast<uint8_t>((bits >> 8) & 0xFF);
    out[2] = static_cast<uint8_t>((bits >> 16) & 0xFF);
    out[3] = static_cast<uint8_t>((bits >> 24) & 0xFF);
}

int32_t GetInt32(const uint8_t* in)
{
    const uint32_t bits =
        uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) | (uint32_t(in[3]) << 24);
    return static_cast<int32_t>(bits);
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

} // namespace

void znPackScramble(uint8_t* record, int32_t index)
{
    for (int32_t j = 0; j < PACK_ENTRY_SIZE; ++j)
    {
        // Byte 100 of record 3 is XORed with 100 ^ 3 = 103. A second pass XORs with the same value
        // and restores the byte.
        record[j] ^= static_cast<uint8_t>((static_cast<uint32_t>(j) ^ static_cast<uint32_t>(index)) & 0xFF);
    }
}

void znPackEncodeEntry(const znPackEntry& entry, int32_t index, uint8_t* record)
{
    memcpy(record, entry.name, PACK_NAME_SIZE);
    PutInt32(record + 100, entry.size);
    PutInt32(record + 104, entry.offset);
    znPackScramble(record, index);
}

bool znPackDecodeEntry(const uint8_t* record, int32_t index, znPackEntry& entry)
{
    // The XOR works in place, so it runs on a copy and the caller's record stays scrambled.
    uint8_t plain[PACK_ENTRY_SIZE];
    memcpy(plain, record, PACK_ENTRY_SIZE);
    znPackScramble(plain, index);
    memcpy(entry.name, plain, PACK_NAME_SIZE);
    entry.size = GetInt32(plain + 100);
    entry.offset = GetInt32(plain + 104);
    if (memchr(entry.name, 0, PACK_NAME_SIZE) == nullptr)
    {
        // The entry is refused, yet its name is cut to 99 characters so that it can still be
        // handled as a string.
        entry.name[PACK_NAME_SIZE - 1] = 0;
        return false;
    }
    return entry.size >= 0 && entry.offset >= 0;
}

bool znPackReadDirectory(FILE* stream, znPackDirectory& directory, std::string& error)
{
    // Zeroed first, so after a failure the directory counts as empty even if some entries were
    // already filled in.
    directory.headerWord = 0;
    directory.count = 0;
    uint8_t header[PACK_HEADER_SIZE];
    if (fread(header, 1, sizeof(header), stream) != sizeof(header))
    {
        error = "pack header cut short";
        return false;
    }
    const int32_t count = GetInt32(header + 4);
    if (count < 0 || count > PACK_MAX_ENTRIES)
    {
        error =
            "pack entry count " + std::to_string(count) + " outside 0.." + std::to_string(PACK_MAX_ENTRIES);
        return false;
    }
    // The data must lie within the file; its length is taken once here.
    if (fseek(stream, 0, SEEK_END) != 0)
    {
        error = "pack cannot be measured";
        return false;
    }
    const long end = ftell(stream);
    // Measuring left the stream at its end; the records start right behind the 8 header bytes.
    if (end < 0 || fseek(stream, PACK_HEADER_SIZE, SEEK_SET) != 0)
    {
        error = "pack cannot be measured";
        return false;
    }
    const int64_t fileSize = end;
    for (int32_t i = 0; i < count; ++i)
    {
        uint8_t record[PACK_ENTRY_SIZE];
        if (fread(record, 1, sizeof(record), stream) != sizeof(record))
        {
            error = "pack directory cut short at entry " + std::to_string(i);
            return false;
        }
        znPackEntry& entry = directory.entries[i];
        if (!znPackDecodeEntry(record, i, entry))
        {
            error =
                "pack entry " + std::to_string(i) + " has an unterminated name or a negative size or offset";
            return false;
        }
        // In 32 bits an offset of 2147483647 plus a size of 1 would overflow. An entry ending
        // exactly at the end of the file passes.
        if (int64_t(entry.offset) + int64_t(entry.size) > fileSize)
        {
            error =
                "pack entry " + std::to_string(i) + " (" + entry.name + ") lies beyond the end of the file";
            return false;
        }
    }
    directory.headerWord = GetInt32(header);
    directory.count = count;
    return true;
}

bool znPackNamesEqual(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        if (LowerAscii(*a) != LowerAscii(*b))
        {
            return false;
        }
        // Both names end here, because the bytes were just found equal. A shorter name has already
        // differed at its NUL.
        if (*a == 0)
        {
            return true;
        }
    }
}
