#pragma once
// A "test" device the test drives itself, and sounds opened on it from bytes.
// The fixture owns what it opens and drops it at the end.

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/audio/Adr.h"

class AdrFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A sound from the bytes, owned by the fixture; null when it cannot be opened.
    adr::OutputStream* Open(const std::string& bytes, bool streaming);
    // The next frames, interleaved left and right.
    std::vector<int16_t> Render(int frames);
    // The left channel of the next frames.
    std::vector<int16_t> RenderLeft(int frames);

    adr::AudioDevice* mDevice = nullptr;
    std::vector<adr::OutputStream*> mStreams;
};

// Opens a source from bytes with format detection; the caller owns it (one
// ref) when it is not null.
adr::SampleSource* OpenSource(const std::string& bytes);
// Every frame a source gives, interleaved.
std::vector<int16_t> DecodeAll(adr::SampleSource& source);
