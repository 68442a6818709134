#pragma once
// A scratch folder per test and a way to write packs with any directory,
// including ones our pack tool would refuse to make.

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct RawPackEntry
{
    std::string name;
    std::string data;
};

class PackFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // dir + "/" + name.
    std::string PathOf(const std::string& name) const;
    void WriteBytes(const std::string& name, const std::string& bytes) const;
    std::string ReadBytes(const std::string& path) const;
    // Header word, count, scrambled directory, then each entry's data in
    // order; returns the path.
    std::string WritePack(const std::string& name, const std::vector<RawPackEntry>& entries) const;

    std::string dir;
};

// Puts a 32-bit little-endian value into bytes at offset.
void PutLe32(std::string& bytes, size_t offset, uint32_t value);
