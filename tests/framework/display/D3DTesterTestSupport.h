/*
 * Gives the 3D test's tests a private world to run in and a way to look at what was stored. Store
 * and its variants write cache values directly to the registry, and ReadStored reads them back as
 * raw bytes, so tests can plant a verdict or check one without going through the tester.
 * TesterFixture makes the application, the DirectDraw object and the first tester in SetUp;
 * RunAgain replaces the tester while registry and hardware stay, which is how a second run meets
 * the first one's verdict. TearDown releases everything and then counts the live objects.
 */
#pragma once
// What the 3D test's tests share: fresh display hardware with a 1024 x 768
// 32-bit desktop, a registry of their own, a working folder for the card
// lists, an application whose registry key names the cache, and the stored
// verdict read back.

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/display/D3DTester.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace TesterTest
{

const char kRegistryKey[] = "Kestrova Tests\\";
// The path of kRegistryKey under SOFTWARE with the cache's own key added. The two constants must
// change together, or the helpers would look in a different place than the tester.
const char kCachePath[] = "SOFTWARE\\Kestrova Tests\\Test3D";

// A stored value as its type and bytes; type REG_NONE when missing.
struct StoredValue
{
    DWORD type = REG_NONE;
    std::vector<uint8_t> bytes;

    // All bytes, including a string's terminator, so a stored empty string gives a text of length
    // 1.
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
    DWORD Dword() const
    {
        DWORD value = 0;
        // The lowest byte comes first: 0E 00 00 00 gives 14. Missing bytes count as 0, and bytes
        // after the fourth are ignored.
        for (size_t i = 0; i < bytes.size() && i < 4; ++i)
        {
            value |= DWORD(bytes[i]) << (8 * i);
        }
        return value;
    }
};

inline StoredValue ReadStored(const char* name)
{
    StoredValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCachePath, 0, KEY_READ, &key) != ERROR_SUCCESS)
    {
        return value;
    }
    DWORD size = 0;
    DWORD type = REG_NONE;
    // The first query passes no buffer and only learns the size; the second fills the buffer. The
    // type is set last, so a value that isn't there keeps REG_NONE.
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS)
    {
        value.bytes.resize(size);
        RegQueryValueExA(key, name, nullptr, &type, value.bytes.data(), &size);
        value.type = type;
    }
    RegCloseKey(key);
    return value;
}

inline void Store(const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    // Creates the key when it is missing and opens it otherwise, so a test can store a value
    // before any run. A failed ASSERT leaves this helper only, not the test.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kCachePath, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(key);
}

inline void StoreDword(const char* name, DWORD value)
{
    Store(name, REG_DWORD, &value, sizeof(value));
}

inline void StoreText(const char* name, const std::string& text)
{
    // The size counts the terminator, as in the values the tester stores.
    Store(name, REG_SZ, text.c_str(), DWORD(text.size() + 1));
}

// A complete verdict for the default adapter and the default limits.
inline void StoreVerdict(const std::string& failure, const std::string& warning, uint32_t minimum = 6,
                         uint32_t recommended = 14)
{
    const GUID adapter = Platform::DDrawHardware::MakeDefaultDeviceIdentifier().guidDeviceIdentifier;
    // The version a finished run writes; any other number makes the tester run afresh.
    StoreDword("Version", 2);
    StoreDword("MinVidMemory", minimum);
    StoreDword("RecVidMemory", recommended);
    Store("DisplayGUID", REG_BINARY, &adapter, sizeof(adapter));
    StoreText("FailureReason", failure);
    StoreText("Warning", warning);
}

// A system-memory surface of this size and format; null when refused.
inline IDirectDrawSurface7* MakeSurface(IDirectDraw7* dd, DWORD width, DWORD height,
                                        const DDPIXELFORMAT& format)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    // DirectDraw reads only the fields named in these flags, so a new field needs its flag as
    // well.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat = format;
    IDirectDrawSurface7* surface = nullptr;
    // The caller owns the surface that is returned.
    return dd->CreateSurface(&desc, &surface, nullptr) == DD_OK ? surface : nullptr;
}

class TesterFixture : public ::testing::Test
{
protected:
    TesterFixture()
        : mStoreEnv("KESTROVA_REGISTRY", mStore.Str().c_str()),
          mNoForcedDepth("KESTROVA_DISPLAY_BPP", nullptr)
    {
    }

    void SetUp() override
    {
        mHardware->SetDesktopSize(1024, 768);
        mHardware->SetCallLogging(true);
        mApp = std::make_unique<Tern::TernAppBase>();
        mApp->mRegistryKey = kRegistryKey;
        void* object = nullptr;
        ASSERT_EQ(DD_OK, DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr));
        mDD = static_cast<IDirectDraw7*>(object);
        mTester = std::make_unique<Tern::D3DTester>();
        mTester->SetVideoMemoryLimits(6, 14);
    }

    void TearDown() override
    {
        // The tester goes before the DirectDraw object its surfaces and device were made from, and
        // the counts come last, when nothing should be left.
        mTester.reset();
        // Null when SetUp stopped before the object was made; TearDown runs even then.
        if (mDD != nullptr)
        {
            mDD->Release();
        }
        mApp.reset();
        Platform::SetSystemDirectory("");
        const Platform::DDrawLiveObjects live = mHardware->GetLiveObjects();
        EXPECT_EQ(0, live.surfaces) << "a surface leaked";
        EXPECT_EQ(0, live.directDraws) << "a DirectDraw object leaked";
        EXPECT_EQ(0, live.direct3Ds) << "a Direct3D object leaked";
        EXPECT_EQ(0, live.devices) << "a device leaked";
    }

    // A tester run from scratch on the fixture's DirectDraw object.
    Tern::D3DTester& RunAgain()
    {
        mTester = std::make_unique<Tern::D3DTester>();
        mTester->SetVideoMemoryLimits(6, 14);
        mTester->Run(nullptr, mDD);
        // The reference is good only until the next RunAgain, which destroys this tester.
        return *mTester;
    }

    // Members are built in this order: mStoreEnv takes its path from mStore, so mStore has to come
    // first.
    TempDir mStore;
    ScopedEnv mStoreEnv;
    ScopedEnv mNoForcedDepth;
    TempDir mWork{TempDir::Enter::Yes};
    Platform::ScopedDDrawHardware mHardware;
    std::unique_ptr<Tern::TernAppBase> mApp;
    // The fixture's own reference, released in TearDown. Testers are only lent the pointer.
    IDirectDraw7* mDD = nullptr;
    std::unique_ptr<Tern::D3DTester> mTester;
};

} // namespace TesterTest
