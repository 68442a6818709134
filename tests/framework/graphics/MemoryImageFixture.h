#pragma once
// The fixture the memory-image drawing tests share: fake image services and
// pictures of one colour made through them.

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

#include "framework/graphics/MemoryImage.h"
#include "tests/framework/graphics/FakeImageServices.h"
#include "tests/framework/graphics/ImageTestUtil.h"

namespace Tern
{

class MemoryImageFixture : public ::testing::Test
{
protected:
    FakeImageServices mServices;

    // A fresh image of one colour, scanned.
    std::unique_ptr<MemoryImage> Make(int width, int height, uint32_t pixel)
    {
        auto image = std::make_unique<MemoryImage>(&mServices);
        FillImage(*image, width, height, pixel);
        return image;
    }
};

} // namespace Tern
