// The software device's objects: how they are reached, what they accept,
// what they report, whom they hold, and the hardware's scripted failures.

#include <gtest/gtest.h>

#include "platform/ddraw/PixelFormats.h"
#include "tests/platform/d3d/D3DTestSupport.h"

namespace
{

using namespace D3DTest;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class D3DDeviceTest : public D3DFixture
{
};

TEST_F(D3DDeviceTest, DevicesAreMadeOnlyOn3DSurfacesOfDrawableFormats)
{
    struct Case
    {
        const char* name;
        DDPIXELFORMAT format;
        bool device3D;
        HRESULT expected;
    };
    // Each refused row differs from an accepted one in a single point: the palettised target has
    // the 3D caps, and the target without them has a format that passes in the first row. The
    // error code therefore names the one thing that is wrong.
    const Case cases[] = {
        {"X8R8G8B8", Platform::MakeFormatX8R8G8B8(), true, D3D_OK},
        {"A8R8G8B8", Platform::MakeFormatA8R8G8B8(), true, D3D_OK},
        {"R8G8B8", Platform::MakeFormatR8G8B8(), true, D3D_OK},
        {"R5G6B5", Platform::MakeFormatR5G6B5(), true, D3D_OK},
        {"X1R5G5B5", Platform::MakeFormatX1R5G5B5(), true, D3D_OK},
        {"palettised", Platform::MakeFormatPalette8(), true, DDERR_INVALIDPIXELFORMAT},
        {"no 3D caps", Platform::MakeFormatX8R8G8B8(), false, DDERR_INVALIDCAPS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const DDSURFACEDESC2 desc =
            c.device3D ? TargetDesc(8, 8, c.format) : DDrawTest::OffscreenDesc(8, 8, c.format);
        Ref<IDirectDrawSurface7> target(MakeSurface(desc));
        Ref<IDirect3DDevice7> device;
        EXPECT_EQ(c.expected, mD3D->CreateDevice(IID_IDirect3DHALDevice, target.Get(), device.Out()));
        // The out pointer must agree with the result: set on success and still null on a refusal.
        EXPECT_EQ(c.expected == D3D_OK, device.Get() != nullptr);
    }
    Ref<IDirectDrawSurface7> target(MakeSurface(TargetDesc(8, 8, Platform::MakeFormatX8R8G8B8())));
    Ref<IDirect3DDevice7> device;
    // The target is a good one here, so the refusal can come only from the interface id, which
    // names no device.
    EXPECT_EQ(DDERR_INVALIDPARAMS, mD3D->CreateDevice(IID_IDirectDraw7, target.Get(), device.Out()));
}

TEST_F(D3DDeviceTest, EveryDrawnPixelFormatRoundTripsThroughClearAndAQuad)
{
    // 24-bit and 555 targets take the general spans.
    for (const DDPIXELFORMAT& format : {Platform::MakeFormatR8G8B8(), Platform::MakeFormatX1R5G5B5()})
    {
        MakeDevice(6, 6, format);
        ASSERT_EQ(D3D_OK, mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE));
        ASSERT_EQ(D3D_OK, mDevice->BeginScene());
        ASSERT_EQ(D3D_OK, mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0));
        SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        // Untextured, alpha comes from the vertex colour only when modulated.
        ASSERT_EQ(D3D_OK, mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE));
        // Red at alpha 128 over blue 255 gives red 128 and blue 127, or 0x80007F on 24 bits. A 555
        // target keeps the top five bits: 128 >> 3 = 16 and 127 >> 3 = 15. The quad covers pixels
        // 1 and 2 each way, so (0, 0) still shows the clear colour.
        Draw(D3DPT_TRIANGLESTRIP, Quad(1, 1, 2, 2, 0x80FF0000));
        ASSERT_EQ(D3D_OK, mDevice->EndScene());
        const bool is24 = format.dwRGBBitCount == 24;
        EXPECT_EQ(is24 ? 0x0000FFu : 0x001Fu, Pixel(0, 0));
        // Blue read back as 255 and written truncated on 555.
        EXPECT_EQ(is24 ? 0x80007Fu : (16u << 10) | 15u, Pixel(2, 2));
        // Device and target are let go before the next round makes a pair in the other format.
        mDevice.Reset();
        mTarget.Reset();
    }
}

TEST_F(D3DDeviceTest, CapsFormatsAndIdentifierAreTheHardwareSettings)
{
    MakeDevice(8, 8, Platform::MakeFormatX8R8G8B8());
    D3DDEVICEDESC7 caps = {};
    ASSERT_EQ(D3D_OK, mDevice->GetCaps(&caps));
    EXPECT_EQ(1u, caps.dwMinTextureWidth);
    EXPECT_EQ(1u, caps.dwMinTextureHeight);
    EXPECT_EQ(2048u, caps.dwMaxTextureWidth);
    EXPECT_EQ(2048u, caps.dwMaxTextureHeight);
    EXPECT_EQ(0u, caps.dwMaxTextureAspectRatio);
    EXPECT_NE(0u, caps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE);

    // The caps are changed after the device was made, so GetCaps has to answer with the hardware's
    // present settings and not with those from its creation.
    caps.dwMaxTextureWidth = 0;
    caps.dpcTriCaps.dwTextureCaps = 0;
    mHardware->SetDeviceCaps(caps);
    D3DDEVICEDESC7 changed = {};
    ASSERT_EQ(D3D_OK, mDevice->GetCaps(&changed));
    EXPECT_EQ(0u, changed.dwMaxTextureWidth);
    EXPECT_EQ(0u, changed.dpcTriCaps.dwTextureCaps);

    // A lambda without captures converts to the plain callback pointer the enumeration takes; the
    // vector to fill travels through the context argument. Returning D3DENUMRET_OK asks for the
    // next format.
    auto collect = [](DDPIXELFORMAT* format, LPVOID context) -> HRESULT
    {
        static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*format);
        return D3DENUMRET_OK;
    };
    std::vector<DDPIXELFORMAT> offered;
    ASSERT_EQ(D3D_OK, mDevice->EnumTextureFormats(collect, &offered));
    ASSERT_EQ(4u, offered.size());
    // The order of the offer counts too: the 32-bit format with alpha comes first and the
    // palettised one last.
    EXPECT_TRUE(Platform::SameFormat(Platform::MakeFormatA8R8G8B8(), offered[0]));
    EXPECT_TRUE(Platform::SameFormat(Platform::MakeFormatPalette8(), offered[3]));

    // Without 4444 on offer no such texture can be made.
    mHardware->SetTextureFormats({Platform::MakeFormatA8R8G8B8()});
    // The callback appends, so without this the one remaining format would be counted on top of
    // the earlier four.
    offered.clear();
    ASSERT_EQ(D3D_OK, mDevice->EnumTextureFormats(collect, &offered));
    EXPECT_EQ(1u, offered.size());
    // One format list serves both sides: what the device no longer enumerates, CreateSurface on
    // the DirectDraw object refuses. The call is made directly because its error code is what
    // matters.
    DDSURFACEDESC2 desc = TextureDesc(4, 4, Platform::MakeFormatA4R4G4B4());
    IDirectDrawSurface7* texture = nullptr;
    EXPECT_EQ(DDERR_INVALIDPIXELFORMAT, mDirectDraw->CreateSurface(&desc, &texture, nullptr));

    DDDEVICEIDENTIFIER2 identifier = {};
    ASSERT_EQ(DD_OK, mDirectDraw->GetDeviceIdentifier(&identifier, 0));
    EXPECT_EQ(Platform::DDrawHardware::MakeDefaultDeviceIdentifier().guidDeviceIdentifier,
              identifier.guidDeviceIdentifier);
    EXPECT_EQ('/', identifier.szDriver[0]) << "the driver is the program's own file";
}

TEST_F(D3DDeviceTest, ManagedTexturesStayOutsideTheVideoMemoryBudget)
{
    // At four bytes a pixel the texture holds 256 * 256 * 4 = 262144 bytes, enough to show in the
    // free amount if it were charged. The reference keeps it alive while the second reading is
    // taken.
    const DWORD before = mHardware->GetVideoMemoryFree();
    Ref<IDirectDrawSurface7> texture(MakeSurface(TextureDesc(256, 256, Platform::MakeFormatA8R8G8B8())));
    ASSERT_NE(nullptr, texture.Get());
    EXPECT_EQ(before, mHardware->GetVideoMemoryFree());
}

TEST_F(D3DDeviceTest, ChildrenKeepTheirParentsAliveInAnyReleaseOrder)
{
    MakeDevice(8, 8, Platform::MakeFormatX8R8G8B8());
    Ref<IDirectDrawSurface7> texture(MakeSurface(TextureDesc(4, 4, Platform::MakeFormatA8R8G8B8())));
    ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, texture.Get()));
    // The start-up test lets the DirectDraw object go first.
    mDirectDraw->Release();
    // This member is a raw pointer, unlike the Ref members reset below, so it has to be cleared by
    // hand after its Release.
    mDirectDraw = nullptr;
    mD3D.Reset();
    texture.Reset();
    mTarget.Reset();
    // Of the test's own references only mDevice is left, so whatever is still counted here lives
    // through the device.
    Platform::DDrawLiveObjects live = mHardware->GetLiveObjects();
    EXPECT_EQ(1, live.directDraws);
    EXPECT_EQ(1, live.direct3Ds);
    EXPECT_EQ(2, live.surfaces) << "the device holds its target and its texture";

    IDirectDrawSurface7* held = nullptr;
    // GetTexture hands out a reference of its own. Without the Release below, the texture would
    // outlive its removal from stage 0 and the surface count would stay at 2 instead of falling to
    // 1.
    ASSERT_EQ(D3D_OK, mDevice->GetTexture(0, &held));
    ASSERT_NE(nullptr, held);
    held->Release();
    ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, nullptr));
    EXPECT_EQ(1, mHardware->GetLiveObjects().surfaces);
    // The last outside reference goes, and with it the target, the Direct3D object and the
    // DirectDraw object that the device kept alive.
    mDevice.Reset();
    live = mHardware->GetLiveObjects();
    EXPECT_EQ(0, live.directDraws);
    EXPECT_EQ(0, live.direct3Ds);
    EXPECT_EQ(0, live.devices);
    EXPECT_EQ(0, live.surfaces);
}

TEST_F(D3DDeviceTest, HardwareWithout3DOffersNoDirect3D)
{
    // The DirectDraw object exists already, so availability has to be looked up when the interface
    // is asked for.
    mHardware->SetDirect3DAvailable(false);
    Ref<IDirect3D7> direct3D;
    EXPECT_EQ(E_NOINTERFACE,
              mDirectDraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(direct3D.Out())));
    EXPECT_EQ(nullptr, direct3D.Get());
}

TEST_F(D3DDeviceTest, CallsRefuseWhatTheyCannotDo)
{
    MakeDevice(8, 8, Platform::MakeFormatX8R8G8B8());
    D3DTLVERTEX vertices[3] = {Vertex(0, 0, 0, 0, 0xFFFFFFFF), Vertex(8, 0, 0, 0, 0xFFFFFFFF),
                               Vertex(0, 8, 0, 0, 0xFFFFFFFF)};
    // The vertices and arguments are good, so the missing scene is the sole reason for this
    // refusal. The argument checks further down run inside a scene for the same reason: otherwise
    // this error could hide theirs.
    EXPECT_EQ(D3DERR_SCENE_NOT_IN_SCENE,
              mDevice->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, vertices, 3, 0));
    EXPECT_EQ(D3DERR_SCENE_NOT_IN_SCENE, mDevice->EndScene());
    ASSERT_EQ(D3D_OK, mDevice->BeginScene());
    EXPECT_EQ(D3DERR_SCENE_IN_SCENE, mDevice->BeginScene());
    EXPECT_EQ(D3DERR_INVALIDVERTEXTYPE,
              mDevice->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE, vertices, 3, 0));
    EXPECT_EQ(D3DERR_INVALIDPRIMITIVETYPE,
              mDevice->DrawPrimitive(D3DPT_POINTLIST, D3DFVF_TLVERTEX, vertices, 3, 0));
    EXPECT_EQ(DDERR_INVALIDPARAMS,
              mDevice->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, nullptr, 3, 0));

    // A target held by Lock is busy.
    DDSURFACEDESC2 desc = {};
    // DirectDraw structures carry their own size, which the caller fills in before the call.
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(DD_OK, mTarget->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    EXPECT_EQ(DDERR_SURFACEBUSY, mDevice->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, vertices, 3, 0));
    // The lock has to end before the later calls, or a busy target could be what they report.
    ASSERT_EQ(DD_OK, mTarget->Unlock(nullptr));

    // Only textures of a known format are set.
    Ref<IDirectDrawSurface7> plain(MakeSurface(DDrawTest::OffscreenDesc(4, 4)));
    EXPECT_EQ(DDERR_INVALIDCAPS, mDevice->SetTexture(0, plain.Get()));
    // Texture stages run from 0 to 7, so 8 is the first one out of range. A null texture is itself
    // a valid argument, as other tests use it to empty stage 0.
    EXPECT_EQ(DDERR_INVALIDPARAMS, mDevice->SetTexture(8, nullptr));
    // The surface is made without the 3D caps that a target needs, the same ground on which
    // CreateDevice refuses it.
    EXPECT_EQ(DDERR_INVALIDCAPS, mDevice->SetRenderTarget(plain.Get(), 0));
    // The scene is still open after all these refusals; a failed call must not end it.
    ASSERT_EQ(D3D_OK, mDevice->EndScene());
}

TEST_F(D3DDeviceTest, QueuedFailuresReachEveryDeviceCallAndAreLogged)
{
    MakeDevice(8, 8, Platform::MakeFormatX8R8G8B8());
    D3DTLVERTEX vertices[3] = {Vertex(0, 0, 0, 0, 0xFFFFFFFF), Vertex(8, 0, 0, 0, 0xFFFFFFFF),
                               Vertex(0, 8, 0, 0, 0xFFFFFFFF)};
    D3DVIEWPORT7 viewport = {0, 0, 8, 8, 0.0f, 1.0f};
    D3DDEVICEDESC7 caps = {};
    IDirect3DDevice7* const device = mDevice.Get();
    IDirectDrawSurface7* const target = mTarget.Get();
    // The order is that of a real frame, since each call also has to succeed once: the target is
    // set before the scene begins, and drawing comes between BeginScene and EndScene. A new entry
    // has to go where its call is legal.
    const std::pair<Platform::DDrawCall, std::function<HRESULT()>> calls[] = {
        {Platform::DDrawCall::SetRenderTarget, [&] { return device->SetRenderTarget(target, 0); }},
        {Platform::DDrawCall::BeginScene, [&] { return device->BeginScene(); }},
        {Platform::DDrawCall::SetRenderState,
         [&] { return device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE); }},
        {Platform::DDrawCall::SetTextureStageState,
         [&] { return device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE); }},
        {Platform::DDrawCall::SetTexture, [&] { return device->SetTexture(0, nullptr); }},
        {Platform::DDrawCall::Clear,
         [&] { return device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0); }},
        {Platform::DDrawCall::SetViewport, [&] { return device->SetViewport(&viewport); }},
        {Platform::DDrawCall::DrawPrimitive,
         [&] { return device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, vertices, 3, 0); }},
        {Platform::DDrawCall::EndScene, [&] { return device->EndScene(); }},
        {Platform::DDrawCall::GetCaps, [&] { return device->GetCaps(&caps); }},
        {Platform::DDrawCall::EnumTextureFormats,
         [&] {
             return device->EnumTextureFormats([](DDPIXELFORMAT*, LPVOID) { return D3DENUMRET_OK; }, nullptr);
         }},
    };
    // Logging starts after the device is made, which keeps the calls of the set-up out of the
    // first count.
    mHardware->SetCallLogging(true);
    for (const auto& [call, run] : calls)
    {
        SCOPED_TRACE(Platform::GetDDrawCallName(call));
        mHardware->QueueFailure(call, DDERR_SURFACELOST);
        EXPECT_EQ(DDERR_SURFACELOST, run());
        // The second run also shows that the failed one changed nothing. Had the failing
        // BeginScene opened the scene, this would return D3DERR_SCENE_IN_SCENE; had the failing
        // EndScene closed it, D3DERR_SCENE_NOT_IN_SCENE.
        EXPECT_EQ(D3D_OK, run()) << "one failure only";
        const std::vector<Platform::DDrawCallRecord> log = mHardware->GetCallLog();
        // Both runs are logged, the failed one first and with the queued error as its result.
        ASSERT_EQ(2u, log.size());
        EXPECT_EQ(call, log[0].call);
        EXPECT_EQ(DDERR_SURFACELOST, log[0].result);
        mHardware->ClearCallLog();
        // The scene opened by the second run can be closed and opened again, and it stays open for
        // the draw further down the table. The two extra calls are wiped from the log, or the next
        // entry would find four records instead of two.
        if (call == Platform::DDrawCall::BeginScene)
        {
            ASSERT_EQ(D3D_OK, device->EndScene());
            ASSERT_EQ(D3D_OK, device->BeginScene());
            mHardware->ClearCallLog();
        }
    }
}

TEST_F(D3DDeviceTest, AQueuedFailureCanWaitForMatchingCallsToPass)
{
    // The second texture fails; a plain surface in between is not counted.
    mHardware->QueueFailure(Platform::DDrawCall::CreateTexture, DDERR_OUTOFMEMORY, 1, 1);
    // One texture passes, the next fails and then the queue is used up: first and third are made,
    // while second gets DDERR_OUTOFMEMORY. If the plain surface were counted, it would take the
    // failure meant for second.
    Ref<IDirectDrawSurface7> first(MakeSurface(TextureDesc(4, 4, Platform::MakeFormatA8R8G8B8())));
    Ref<IDirectDrawSurface7> plain(MakeSurface(DDrawTest::OffscreenDesc(4, 4)));
    EXPECT_NE(nullptr, first.Get());
    EXPECT_NE(nullptr, plain.Get());
    DDSURFACEDESC2 desc = TextureDesc(4, 4, Platform::MakeFormatA8R8G8B8());
    Ref<IDirectDrawSurface7> second;
    EXPECT_EQ(DDERR_OUTOFMEMORY, mDirectDraw->CreateSurface(&desc, second.Out(), nullptr));
    Ref<IDirectDrawSurface7> third(MakeSurface(TextureDesc(4, 4, Platform::MakeFormatA8R8G8B8())));
    EXPECT_NE(nullptr, third.Get());

    // A failed CreateDevice makes nothing.
    mHardware->QueueFailure(Platform::DDrawCall::CreateDevice, D3DERR_INITFAILED);
    // A queued failure belongs to its own kind of call, so making this target does not use up the
    // one meant for CreateDevice.
    Ref<IDirectDrawSurface7> target(MakeSurface(TargetDesc(8, 8, Platform::MakeFormatX8R8G8B8())));
    Ref<IDirect3DDevice7> device;
    EXPECT_EQ(D3DERR_INITFAILED, mD3D->CreateDevice(IID_IDirect3DHALDevice, target.Get(), device.Out()));
    EXPECT_EQ(nullptr, device.Get());
    // The live count would also reveal a device that was built and then left behind without being
    // handed out.
    EXPECT_EQ(0, mHardware->GetLiveObjects().devices);
}

} // namespace
