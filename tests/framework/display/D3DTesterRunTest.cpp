// The whole 3D test on the software device: the verdict, the stored values,
// the texture formats, faults at every DirectX call and demo playback.

#include <gtest/gtest.h>

#include "framework/display/DXErrorName.h"
#include "platform/d3d/Direct3DObject.h"
#include "platform/ddraw/ComObject.h"
#include "platform/ddraw/DirectDrawEntryPoints.h"
#include "platform/ddraw/DirectDrawObject.h"
#include "platform/ddraw/PixelFormats.h"
#include "tests/framework/display/D3DTesterTestSupport.h"

namespace
{

using Platform::DDrawCall;
using TesterTest::ReadStored;
using TesterTest::TesterFixture;

// A device whose blending ignores alpha: source alpha reads as one, its
// inverse as zero. Everything else is the software device's.
class AlphaBlindDevice final : public ComObject<AlphaBlindDevice, IDirect3DDevice7>
{
public:
    // Takes over the caller's reference without adding one; the destructor gives it back.
    explicit AlphaBlindDevice(IDirect3DDevice7* device) : mDevice(device) {}
    ~AlphaBlindDevice() { mDevice->Release(); }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return mDevice->QueryInterface(iid, object);
    }
    HRESULT GetCaps(D3DDEVICEDESC7* desc) override { return mDevice->GetCaps(desc); }
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override
    {
        return mDevice->EnumTextureFormats(callback, context);
    }
    HRESULT BeginScene() override { return mDevice->BeginScene(); }
    HRESULT EndScene() override { return mDevice->EndScene(); }
    HRESULT SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) override
    {
        return mDevice->SetRenderTarget(surface, flags);
    }
    HRESULT GetRenderTarget(IDirectDrawSurface7** surface) override
    {
        return mDevice->GetRenderTarget(surface);
    }
    HRESULT Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                  DWORD stencil) override
    {
        return mDevice->Clear(count, rects, flags, color, z, stencil);
    }
    HRESULT SetViewport(LPD3DVIEWPORT7 viewport) override { return mDevice->SetViewport(viewport); }
    HRESULT GetViewport(LPD3DVIEWPORT7 viewport) override { return mDevice->GetViewport(viewport); }
    // The one call that is changed on its way through. Both the state and the value have to match,
    // because the same number means something else for other render states.
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
    {
        if (value == D3DBLEND_SRCALPHA &&
            (state == D3DRENDERSTATE_SRCBLEND || state == D3DRENDERSTATE_DESTBLEND))
        {
            // With one for the source and zero for the target the blend becomes source * 1 +
            // target * 0, a plain copy. A half-transparent square then hides what is under it
            // completely.
            value = D3DBLEND_ONE;
        }
        if (value == D3DBLEND_INVSRCALPHA &&
            (state == D3DRENDERSTATE_SRCBLEND || state == D3DRENDERSTATE_DESTBLEND))
        {
            value = D3DBLEND_ZERO;
        }
        return mDevice->SetRenderState(state, value);
    }
    // Answered by the wrapped device, which was given the swapped factor and not the one the
    // caller asked for.
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override
    {
        return mDevice->GetRenderState(state, value);
    }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD format, LPVOID vertices, DWORD count,
                          DWORD flags) override
    {
        return mDevice->DrawPrimitive(type, format, vertices, count, flags);
    }
    HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture) override
    {
        return mDevice->GetTexture(stage, texture);
    }
    HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) override
    {
        return mDevice->SetTexture(stage, texture);
    }
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, LPDWORD value) override
    {
        return mDevice->GetTextureStageState(stage, state, value);
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override
    {
        return mDevice->SetTextureStageState(stage, state, value);
    }

private:
    // The wrapper owns one reference to this device for its whole life.
    IDirect3DDevice7* const mDevice;
};

// The software Direct3D object, handing out alpha-blind devices.
class AlphaBlindDirect3D final : public ComObject<AlphaBlindDirect3D, IDirect3D7>
{
public:
    // As with the device, the reference passed in now belongs to the wrapper.
    explicit AlphaBlindDirect3D(IDirect3D7* direct3D) : mDirect3D(direct3D) {}
    ~AlphaBlindDirect3D() { mDirect3D->Release(); }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return mDirect3D->QueryInterface(iid, object);
    }
    // The reference to the real device passes to the new wrapper. On failure the caller gets a
    // null device and the unchanged error code, so error handling sees what the software object
    // reported.
    HRESULT CreateDevice(REFIID kind, IDirectDrawSurface7* target, IDirect3DDevice7** device) override
    {
        IDirect3DDevice7* real = nullptr;
        const HRESULT result = mDirect3D->CreateDevice(kind, target, &real);
        *device = result >= 0 ? new AlphaBlindDevice(real) : nullptr;
        return result;
    }
    HRESULT EnumZBufferFormats(REFIID kind, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override
    {
        return mDirect3D->EnumZBufferFormats(kind, callback, context);
    }
    HRESULT EvictManagedTextures() override { return mDirect3D->EvictManagedTextures(); }

private:
    IDirect3D7* const mDirect3D;
};

// Has the signature of the DirectDraw query hook and stands in for Platform::QueryDirect3D, which
// it calls first. The cast holds only for a query that asks for IDirect3D7.
HRESULT QueryAlphaBlind(IDirectDraw7* directDraw, REFIID iid, void** object)
{
    void* real = nullptr;
    const HRESULT result = Platform::QueryDirect3D(directDraw, iid, &real);
    *object = result >= 0 ? new AlphaBlindDirect3D(static_cast<IDirect3D7*>(real)) : nullptr;
    return result;
}

// The tests here mostly follow one pattern: set up the hardware, mark the stored verdict as
// outdated, run the tester, then compare its public fields, the registry and the hardware's call
// log.
class D3DTesterRun : public TesterFixture
{
protected:
    // The query hook outlives a test, so it is put back after each one, whether or not the test
    // changed it. Otherwise the alpha-blind device would leak into later tests.
    void TearDown() override
    {
        Platform::SetDirectDrawQueryHook(&Platform::QueryDirect3D);
        TesterFixture::TearDown();
    }

    // The six stored values as one text, to compare runs.
    static std::string StoredVerdict()
    {
        std::string all;
        for (const char* name :
             {"Version", "MinVidMemory", "RecVidMemory", "DisplayGUID", "FailureReason", "Warning"})
        {
            const TesterTest::StoredValue value = ReadStored(name);
            // The type is part of the text, so a missing value, type 0 with no bytes, differs from
            // a stored empty string, type 1 with one zero byte.
            all += std::string(name) + "=" + std::to_string(value.type) + ":" + value.Text() + ";";
        }
        return all;
    }
};

// The software device passes every scene; the verdict is stored, and the
// next start takes it from the registry without drawing.
TEST_F(D3DTesterRun, TheSoftwareDeviceIsRecommendedAndTheVerdictIsKept)
{
    // The registry starts without a verdict, so this run has to draw the scenes.
    Tern::D3DTester& fresh = RunAgain();
    EXPECT_EQ("", fresh.mFailureReason);
    EXPECT_EQ("", fresh.mWarning);
    EXPECT_TRUE(fresh.mFirstRun);
    EXPECT_TRUE(fresh.mStoredChoiceStale);
    EXPECT_TRUE(Tern::gTest8888Textures);
    // Four blend scenes of two draws and one clipping draw: 4 * 2 + 1 = 9.
    EXPECT_EQ(9, mHardware->CountCalls(DDrawCall::DrawPrimitive))
        << "two draws a blend scene, one for clipping";
    EXPECT_EQ(REG_DWORD, ReadStored("Version").type);
    EXPECT_EQ(2u, ReadStored("Version").Dword());
    // The limits RunAgain hands to the tester are stored with the verdict.
    EXPECT_EQ(6u, ReadStored("MinVidMemory").Dword());
    EXPECT_EQ(14u, ReadStored("RecVidMemory").Dword());
    const GUID adapter = Platform::DDrawHardware::MakeDefaultDeviceIdentifier().guidDeviceIdentifier;
    // The adapter's GUID is stored as its raw bytes, so it is compared as a byte string and not as
    // text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&adapter), sizeof(adapter)),
              ReadStored("DisplayGUID").Text());
    EXPECT_EQ(REG_BINARY, ReadStored("DisplayGUID").type);
    // Strings are stored with their terminator, so an empty reason is one zero byte and not an
    // empty value.
    EXPECT_EQ(std::string(1, '\0'), ReadStored("FailureReason").Text());
    EXPECT_EQ(REG_SZ, ReadStored("Warning").type);
    const std::string stored = StoredVerdict();

    // Without this the counts below would still include the first run's device and draws.
    mHardware->ClearCallLog();
    Tern::D3DTester& cached = RunAgain();
    EXPECT_EQ("", cached.mFailureReason);
    EXPECT_EQ("", cached.mWarning);
    EXPECT_FALSE(cached.mFirstRun);
    EXPECT_EQ(0, mHardware->CountCalls(DDrawCall::CreateDevice));
    EXPECT_EQ(0, mHardware->CountCalls(DDrawCall::DrawPrimitive));
    // A run that takes the cached verdict must leave all six values as they were, types included.
    EXPECT_EQ(stored, StoredVerdict());

    // Another adapter: tested afresh.
    DDDEVICEIDENTIFIER2 other = Platform::DDrawHardware::MakeDefaultDeviceIdentifier();
    // One flipped bit is enough to make the GUID differ from the stored one.
    other.guidDeviceIdentifier.Data1 ^= 1;
    mHardware->SetDeviceIdentifier(other);
    EXPECT_TRUE(RunAgain().mFirstRun);
    // The log still covers the cached run, but that run was just shown to draw nothing, so these
    // draws belong to the new adapter's test.
    EXPECT_GT(mHardware->CountCalls(DDrawCall::DrawPrimitive), 0);
}

// The display's depth is the render target's: 16 bits read back with their
// low bits clear and still pass; 24 bits cannot be read.
TEST_F(D3DTesterRun, TheRenderTargetHasTheDesktopsDepth)
{
    struct Case
    {
        int depth;
        const char* failure;
        uint32_t white; // how the clipping scene's white reads back; 0 = no read-back
    };
    // White has all channel bits set, so its read-back shows which low bits the depth loses: three
    // for each channel in 15 bits, but only two for green in 16 bits, hence FC.
    const Case cases[] = {
        {32, "", 0xFFFFFFFF},
        {16, "", 0xFFF8FCF8},
        {15, "", 0xFFF8F8F8},
        {24, "Can't test 24-bit mode.", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.depth);
        mHardware->SetForcedDepth(c.depth);
        // A finished run stores version 2. Writing 0 makes the stored verdict outdated, so that
        // each case is tested and not answered from the one before it.
        TesterTest::StoreDword("Version", 0);
        mHardware->ClearCallLog();
        Tern::D3DTester& tester = RunAgain();
        EXPECT_EQ(c.failure, tester.mFailureReason);
        EXPECT_EQ("", tester.mWarning);
        if (c.white != 0)
        {
            // The image left after a run is the one of the last scene, the clipping scene.
            EXPECT_EQ(0xFF000000u, tester.mResultImage.mBits[0])
                << "column 0 shows the image's black column 2";
            EXPECT_EQ(c.white, tester.mResultImage.mBits[1]);
        }
        else
        {
            // The depth is found out only when the first scene is read back, so exactly one scene
            // was begun.
            EXPECT_EQ(1, mHardware->CountCalls(DDrawCall::BeginScene)) << "no test after the first";
            EXPECT_LE(1, mHardware->CountCalls(DDrawCall::EndScene)) << "the scene is ended";
        }
    }
}

TEST_F(D3DTesterRun, WithoutA8R8G8B8TheWarningStaysAndA4R4G4B4IsDrawn)
{
    // R5G6B5 carries no alpha, which leaves A4R4G4B4 as the one listed format with an alpha
    // channel.
    mHardware->SetTextureFormats({Platform::MakeFormatA4R4G4B4(), Platform::MakeFormatR5G6B5()});
    Tern::D3DTester& tester = RunAgain();
    EXPECT_EQ("", tester.mFailureReason);
    EXPECT_EQ("A8R8G8B8 texture format not supported.", tester.mWarning);
    EXPECT_FALSE(Tern::gTest8888Textures);

    // Half-transparent red in four bits a channel: alpha 0x88 over blue.
    mTester = std::make_unique<Tern::D3DTester>();
    // This tester is driven step by step instead of through Run, which would go on to the later
    // scenes and overwrite the alpha blend's image.
    mTester->SetVideoMemoryLimits(6, 14);
    TesterTest::StoreDword("Version", 0);
    ASSERT_TRUE(mTester->TestDevice(nullptr, mDD));
    EXPECT_TRUE(mTester->TestAlphaBlend());
    // Alpha 0x8 in four bits widens to 0x88, or 136 of 255. Red becomes 255 * 136 / 255 = 136 =
    // 0x88, and blue keeps 255 * (255 - 136) / 255 = 119 = 0x77.
    EXPECT_EQ(0xFF880077u, mTester->mResultImage.mBits[0]);
    // Red is off by 0x88 - 0x7F = 9 and blue by 0x77 - 0x7F = -8, so the distance is 81 + 64 =
    // 145. The alpha byte takes no part.
    EXPECT_EQ(145, Tern::ColorDistanceSq(0xFF880077u, 0x7F007F));
    // TestDevice was called directly, so the objects it made are released by hand too.
    mTester->ReleaseObjects();

    mHardware->SetTextureFormats({Platform::MakeFormatR5G6B5(), Platform::MakeFormatPalette8()});
    // With no alpha format left the run fails, yet the warning about A8R8G8B8 is kept beside the
    // failure.
    Tern::D3DTester& neither = RunAgain();
    EXPECT_EQ("A4R4G4B4 and A8R8G8B8 texture formats not supported.", neither.mFailureReason);
    EXPECT_EQ("A8R8G8B8 texture format not supported.", neither.mWarning);
}

TEST_F(D3DTesterRun, ABlendThatIgnoresAlphaFailsAndStopsTheScenes)
{
    // Must be set before the run, since the tester gets its Direct3D object through this hook.
    // TearDown puts the usual one back.
    Platform::SetDirectDrawQueryHook(&QueryAlphaBlind);
    Tern::D3DTester& tester = RunAgain();
    EXPECT_EQ("Alpha blend Not Supported", tester.mFailureReason);
    // The alpha blend is the first scene; its failure keeps the others from starting.
    EXPECT_EQ(1, mHardware->CountCalls(DDrawCall::BeginScene));
    // A failed test is still a completed one: it counts as a first run and its reason is stored.
    EXPECT_TRUE(tester.mFirstRun);
    // The explicit length 26 keeps the terminator: 25 letters and spaces plus the zero byte. Built
    // from the literal alone, the string would end before it.
    EXPECT_EQ(std::string("Alpha blend Not Supported\0", 26), ReadStored("FailureReason").Text());
}

// Every DirectX call that fails names itself in the verdict; a scene that
// fails is still ended.
TEST_F(D3DTesterRun, AFailedCallNamesItsOperation)
{
    // One error code serves every case, so only the operation's name differs between the expected
    // messages.
    const HRESULT fault = DDERR_SURFACELOST;
    const std::string name = Tern::DXErrorName(fault);
    struct Case
    {
        DDrawCall call;
        // How many calls of this kind succeed before the one that fails.
        int skip;
        std::string operation;
    };
    // The texts are compared whole, so they must follow the tester's wording to the letter, as in
    // "TextureSurfacd2". The skip picks one call among several of a kind: SetTexture 0 is the
    // binding and 1 the unbinding, and the third Lock is the read-back of the target, after the
    // texture locks. BeginScene has no operation name, which leaves nothing between the dash and
    // the colon.
    const Case cases[] = {
        {DDrawCall::GetDeviceIdentifier, 0, "GetDeviceIdentifier"},
        {DDrawCall::SetCooperativeLevel, 0, "SetCooperativeLevel"},
        {DDrawCall::CreateSurface, 0, "CreateSurface (Primary)"},
        {DDrawCall::CreateDevice, 0, "CreateDevice"},
        {DDrawCall::EnumTextureFormats, 0, "EnumTextureFormats"},
        {DDrawCall::CreateTexture, 0, "CreateSurface (TextureSurface1)"},
        {DDrawCall::CreateTexture, 1, "CreateSurface (TextureSurfacd2)"},
        {DDrawCall::BeginScene, 0, ""},
        {DDrawCall::Clear, 0, "Clear"},
        {DDrawCall::SetRenderState, 0, "D3DRENDERSTATE_ALPHABLENDENABLE, TRUE"},
        {DDrawCall::SetRenderState, 1, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA"},
        {DDrawCall::SetRenderState, 2, "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA"},
        {DDrawCall::SetRenderState, 3, "D3DRENDERSTATE_CULLMODE, D3DCULL_NONE"},
        {DDrawCall::SetRenderState, 5, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE"},
        {DDrawCall::SetRenderState, 6, "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE"},
        {DDrawCall::SetTextureStageState, 0, "D3DTSS_ALPHAOP, D3DTOP_MODULATE"},
        {DDrawCall::Lock, 0, "Lock Texture"},
        {DDrawCall::Unlock, 0, "Texture Unlock"},
        {DDrawCall::SetTexture, 0, "SetTexture theTexture"},
        {DDrawCall::DrawPrimitive, 0, "DrawPrimitive"},
        {DDrawCall::SetTexture, 1, "SetTexture NULL"},
        {DDrawCall::Lock, 2, "CopyPrimary Lock"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.operation + " after " + std::to_string(c.skip));
        TesterTest::StoreDword("Version", 0);
        mHardware->ClearCallLog();
        // Exactly one call fails, so the calls that clean up afterwards work normally.
        mHardware->QueueFailure(c.call, fault, 1, c.skip);
        Tern::D3DTester& tester = RunAgain();
        EXPECT_EQ("DXError - " + c.operation + ": " + name, tester.mFailureReason);
        // At least one EndScene for each BeginScene, also in the row where BeginScene itself is
        // the call that fails.
        EXPECT_LE(mHardware->CountCalls(DDrawCall::BeginScene), mHardware->CountCalls(DDrawCall::EndScene));
        EXPECT_TRUE(tester.mFirstRun);
    }
}

// Without the display's DirectDraw object the test makes its own, when the
// library offers the entry point.
TEST_F(D3DTesterRun, WithoutADirectDrawObjectTheTestMakesItsOwn)
{
    struct Case
    {
        const char* name;
        LPDIRECTDRAWCREATEEX createEx;
        std::string failure;
    };
    // The second case leaves the library without DirectDrawCreateEx; the older DirectDrawCreate
    // alone does not satisfy the tester.
    const Case cases[] = {
        {"the library's entry point", DirectDrawCreateEx, ""},
        {"no entry point", nullptr, "No DirectDrawCreateEx"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TesterTest::StoreDword("Version", 0);
        // Holds for this round of the loop only, so the next case starts from its own entry
        // points.
        const Platform::ScopedDirectDrawEntryPoints entries({DirectDrawCreate, c.createEx});
        mTester = std::make_unique<Tern::D3DTester>();
        mTester->SetVideoMemoryLimits(6, 14);
        // RunAgain would pass the fixture's DirectDraw object, so the tester is run directly with
        // null in its place.
        mTester->Run(nullptr, nullptr);
        EXPECT_EQ(c.failure, mTester->mFailureReason);
        // The tester is still alive here, so an object it made must have been released by Run
        // itself and not by its destructor.
        EXPECT_EQ(1, mHardware->GetLiveObjects().directDraws) << "only the fixture's own is left";
    }
}

// A demo records the verdict; playing it back gives the recorded verdict
// without testing, storing or dropping the player's stored choice.
TEST_F(D3DTesterRun, DemoPlaybackTakesTheRecordedVerdict)
{
    mApp->mRecordingDemo = true;
    Tern::D3DTester& recorded = RunAgain();
    ASSERT_EQ("", recorded.mFailureReason);
    ASSERT_TRUE(recorded.mFirstRun);
    // A copy, because the buffer belongs to the application that is about to be destroyed.
    const std::vector<uint8_t> stream(mApp->mDemoBuffer.GetDataPtr(),
                                      mApp->mDemoBuffer.GetDataPtr() + mApp->mDemoBuffer.GetDataLen());
    mApp->mRecordingDemo = false;
    // Destroyed before its successor is made: assigning a new one directly would construct it
    // while the old one was still alive.
    mApp.reset();

    // This verdict differs from the recorded one in both texts, so the checks below can tell which
    // of the two the playback used.
    TesterTest::StoreVerdict("Stored failure", "Stored warning");
    const std::string stored = StoredVerdict();
    mApp = std::make_unique<Tern::TernAppBase>();
    // The new application has no registry key of its own yet; without it the stored verdict would
    // not be the one under test.
    mApp->mRegistryKey = TesterTest::kRegistryKey;
    mApp->mPlayingDemo = true;
    mApp->mDemoBuffer.SetData(stream.data(), int(stream.size()));
    // With Direct3D gone a real test could not pass, so an empty failure can only come from the
    // recording.
    mHardware->SetDirect3DAvailable(false);
    mHardware->ClearCallLog();
    Tern::D3DTester& played = RunAgain();
    EXPECT_EQ("", played.mFailureReason);
    EXPECT_EQ("", played.mWarning);
    // The recorded run was a first run, and the playback repeats that although nothing was tested.
    EXPECT_TRUE(played.mFirstRun);
    // The recording run set this flag; the playback must not, or the player's own stored choice
    // would be dropped.
    EXPECT_FALSE(played.mStoredChoiceStale);
    EXPECT_TRUE(mHardware->GetCallLog().empty()) << "nothing is created";
    EXPECT_EQ(stored, StoredVerdict());
}

} // namespace
