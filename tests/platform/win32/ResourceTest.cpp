/*
 * Checks that resources held in a plain table can be found, loaded, locked and sized through the
 * Win32 calls. The fixture registers its table before a test and clears it afterwards, so the
 * registered table is shared state that a test may replace without affecting the next one. Read
 * chains the four calls for lookups that should succeed, while the remaining tests look at the
 * null, zero and error results directly.
 */
#include "platform/win32/Resource.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "platform/win32/Module.h"

namespace
{

// sizeof counts the closing zero as well, so this entry is 13 bytes long and the expected string
// is built with that explicit length.
const char kSplash[] = "splash bytes";
const char kOther[] = "other";

// The last entry reuses the 6 bytes of kOther but claims 3, so it must read as "oth"; a size taken
// from the data instead of the entry would show.
const Platform::ResourceEntry kTable[] = {
    {"IDR_TGA", 107, kSplash, sizeof(kSplash)},
    {"IDR_TGA", 108, kOther, sizeof(kOther)},
    {"IDR_WAV", 109, kOther, 3},
};

class ResourceTest : public ::testing::Test
{
protected:
    void SetUp() override { Platform::RegisterResources(kTable, sizeof(kTable) / sizeof(kTable[0])); }
    void TearDown() override { Platform::RegisterResources(nullptr, 0); }

    // The bytes the four calls give, as the program reads them.
    static std::string Read(HMODULE module, LPCSTR name, LPCSTR type)
    {
        HRSRC const found = FindResourceA(module, name, type);
        HGLOBAL const loaded = LoadResource(module, found);
        const void* const bytes = LockResource(loaded);
        const DWORD size = SizeofResource(module, found);
        return bytes != nullptr ? std::string(static_cast<const char*>(bytes), size) : std::string("<none>");
    }
};

TEST_F(ResourceTest, FindsByNumberAndTypeInTheProgramsOwnModule)
{
    const std::string splash(kSplash, sizeof(kSplash));
    EXPECT_EQ(Read(nullptr, MAKEINTRESOURCEA(107), "IDR_TGA"), splash);
    EXPECT_EQ(Read(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(107), "IDR_TGA"), splash);
    EXPECT_EQ(Read(nullptr, "#107", "idr_tga"), splash);
    EXPECT_EQ(Read(nullptr, MAKEINTRESOURCEA(108), "IDR_TGA"), std::string(kOther, sizeof(kOther)));
    EXPECT_EQ(Read(nullptr, MAKEINTRESOURCEA(109), "IDR_WAV"), "oth");
}

TEST_F(ResourceTest, WhatIsNotThereIsNullWithItsReason)
{
    const struct
    {
        const char* what;
        HMODULE module;
        LPCSTR name;
        LPCSTR type;
        DWORD error;
    } cases[] = {
        {"unknown number", nullptr, MAKEINTRESOURCEA(110), "IDR_TGA", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"number of another type", nullptr, MAKEINTRESOURCEA(109), "IDR_TGA", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown type", nullptr, MAKEINTRESOURCEA(107), "IDR_BMP", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"a name, not a number", nullptr, "SPLASH", "IDR_TGA", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a number with more behind it", nullptr, "#107x", "IDR_TGA", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a number as type", nullptr, MAKEINTRESOURCEA(107), MAKEINTRESOURCEA(10),
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"another module", reinterpret_cast<HMODULE>(uintptr_t(0x1000)), MAKEINTRESOURCEA(107), "IDR_TGA",
         ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Cleared so that the code left by the preceding case cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(FindResourceA(c.module, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(ResourceTest, HandlesNotFromTheTableGiveNothing)
{
    // Same contents as the first entry but another address, so the handle must be refused by where
    // it points, not by what it holds.
    Platform::ResourceEntry stray = kTable[0];
    HRSRC const strayHandle = reinterpret_cast<HRSRC>(&stray);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(LoadResource(nullptr, strayHandle), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, strayHandle), 0u);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST_F(ResourceTest, AnEmptyTableHasNothing)
{
    // A null table counts as empty whatever the count says; believing the 3 would mean reading
    // through null.
    Platform::RegisterResources(nullptr, 3);
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(107), "IDR_TGA"), nullptr);
    HRSRC const stale = reinterpret_cast<HRSRC>(const_cast<Platform::ResourceEntry*>(&kTable[0]));
    EXPECT_EQ(LoadResource(nullptr, stale), nullptr);
}

} // namespace
