// The display choice read back from "config" when the application is made.

#include "engine/app/znDisplayConfig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/win32/Registry.h"
#include "tests/engine/app/AppFixture.h"

namespace
{

// Builds the stored record by hand instead of through Encode, so reading is checked independently
// of writing. Width takes bytes 0 to 3 and height bytes 4 to 7, low byte first; 1024 becomes 00 04
// 00 00. Bytes 10 and 11 stay zero.
std::vector<uint8_t> Record(int32_t width, int32_t height, uint8_t fullScreen, uint8_t use3D)
{
    std::vector<uint8_t> bytes(znDisplayConfig::SIZE, 0);
    for (int i = 0; i < 4; i++)
    {
        bytes[size_t(i)] = uint8_t((uint32_t(width) >> (8 * i)) & 0xFF);
        bytes[size_t(4 + i)] = uint8_t((uint32_t(height) >> (8 * i)) & 0xFF);
    }
    bytes[8] = fullScreen;
    bytes[9] = use3D;
    return bytes;
}

} // namespace

class DisplayConfigTest : public ::testing::Test
{
protected:
    // mStore is declared before mStoreEnv because members are built in declaration order and the
    // variable needs the directory's path.
    DisplayConfigTest() : mStoreEnv("KESTROVA_REGISTRY", mStore.Str().c_str()) {}

    TempDir mStore;
    ScopedEnv mStoreEnv;
    Journal mJournal;
};

TEST_F(DisplayConfigTest, OnlyTwelveBytesOfSizesInRangeReplaceTheDefaults)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> stored; // empty: no value
        bool binary;
        int32_t width;
        int32_t height;
        bool windowed;
        bool use3D;
    };
    std::vector<uint8_t> eleven = Record(1024, 768, 1, 0);
    eleven.pop_back();
    std::vector<uint8_t> thirteen = Record(1024, 768, 1, 0);
    thirteen.push_back(0);
    // Both limits are tried from each side: 320 and 4096 pass, 319 and 4097 do not. One bad size
    // rejects the whole record, so a good height of 768 and the two flags fall back to the
    // defaults as well.
    const Case cases[] = {
        {"absent", {}, true, 800, 600, true, true},
        {"whole", Record(1024, 768, 1, 0), true, 1024, 768, false, false},
        {"smallest and largest", Record(320, 4096, 0, 1), true, 320, 4096, true, true},
        {"11 bytes", eleven, true, 800, 600, true, true},
        {"13 bytes", thirteen, true, 800, 600, true, true},
        {"width 0", Record(0, 768, 1, 0), true, 800, 600, true, true},
        {"width 4097", Record(4097, 768, 1, 0), true, 800, 600, true, true},
        {"height 319", Record(1024, 319, 1, 0), true, 800, 600, true, true},
        {"not binary", Record(1024, 768, 1, 0), false, 800, 600, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            // The writer's scope ends before the application under test is made, because the value
            // is read during construction. Erasing first keeps the previous case's record from
            // leaking into this one.
            TestApp writer(mJournal);
            writer.RegistryEraseValue("config");
            if (!c.stored.empty())
            {
                writer.RegistryWrite("config", c.binary ? REG_BINARY : REG_DWORD, c.stored.data(),
                                     DWORD(c.stored.size()));
            }
        }
        TestApp app(mJournal);
        EXPECT_EQ(app.mWidth, c.width);
        EXPECT_EQ(app.mHeight, c.height);
        EXPECT_EQ(app.mWindowed, c.windowed);
        EXPECT_EQ(app.mFullScreenWanted, !c.windowed);
        EXPECT_EQ(gWindowedAtStart, c.windowed);
        EXPECT_EQ(app.mConfig.mUse3D, c.use3D);
    }
}

TEST(DisplayConfigRecordTest, EncodesLittleEndianWithTheUnusedBytesClear)
{
    znDisplayConfig config;
    // This width is beyond what reading accepts, but Encode does not check ranges, and its three
    // different bytes reveal a wrong byte order.
    config.mWidth = 0x12345;
    config.mHeight = 600;
    config.mFullScreen = true;
    config.mUse3D = false;
    uint8_t bytes[znDisplayConfig::SIZE];
    // The filler shows up any byte Encode leaves unwritten, such as the two unused ones at the
    // end.
    std::fill(bytes, bytes + sizeof(bytes), 0xAA);
    config.Encode(bytes);
    // 600 is 0x258, hence 58 02.
    const uint8_t expected[znDisplayConfig::SIZE] = {0x45, 0x23, 0x01, 0, 0x58, 0x02, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof(bytes)),
              std::vector<uint8_t>(expected, expected + sizeof(expected)));
}
