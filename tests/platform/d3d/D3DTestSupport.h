#pragma once
// What the device tests share: render targets and textures of a chosen
// format, a device on a target, and quads as the renderer draws them.

#include <vector>

#include "platform/d3d/D3D.h"
#include "tests/platform/ddraw/DDrawTestSupport.h"

namespace D3DTest
{

using DDrawTest::Ref;

inline DDSURFACEDESC2 TargetDesc(int width, int height, const DDPIXELFORMAT& format)
{
    DDSURFACEDESC2 desc = DDrawTest::OffscreenDesc(width, height, format);
    desc.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    return desc;
}

inline DDSURFACEDESC2 TextureDesc(int width, int height, const DDPIXELFORMAT& format)
{
    DDSURFACEDESC2 desc = DDrawTest::OffscreenDesc(width, height, format);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.ddsCaps.dwCaps2 = DDSCAPS2_D3DTEXTUREMANAGE;
    return desc;
}

inline D3DTLVERTEX Vertex(float x, float y, float u, float v, D3DCOLOR color)
{
    return {x, y, 0.0f, 1.0f, color, 0, u, v};
}

// A w x h quad at (x, y) as a four-vertex strip, shifted by half a pixel
// as the renderer does, showing the texture's (0, 0)-(u, v) corner.
inline std::vector<D3DTLVERTEX> Quad(float x, float y, float w, float h, D3DCOLOR color, float u = 1.0f,
                                     float v = 1.0f)
{
    const float x0 = x - 0.5f;
    const float y0 = y - 0.5f;
    return {Vertex(x0, y0, 0, 0, color), Vertex(x0, y0 + h, 0, v, color), Vertex(x0 + w, y0, u, 0, color),
            Vertex(x0 + w, y0 + h, u, v, color)};
}

// A DirectDraw object, its Direct3D object and a device on a target.
class D3DFixture : public DDrawTest::DDrawFixture
{
protected:
    void SetUp() override
    {
        DDrawFixture::SetUp();
        ASSERT_EQ(S_OK, mDirectDraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(mD3D.Out())));
    }

    void TearDown() override
    {
        mDevice.Reset();
        mTarget.Reset();
        mD3D.Reset();
        DDrawFixture::TearDown();
        const Platform::DDrawLiveObjects live = Platform::GetDDrawHardware().GetLiveObjects();
        EXPECT_EQ(0, live.devices) << "a device leaked";
        EXPECT_EQ(0, live.direct3Ds) << "a Direct3D object leaked";
    }

    // A device drawing into a new target of the format.
    void MakeDevice(int width, int height, const DDPIXELFORMAT& format)
    {
        *mTarget.Out() = MakeSurface(TargetDesc(width, height, format));
        ASSERT_NE(nullptr, mTarget.Get());
        ASSERT_EQ(D3D_OK, mD3D->CreateDevice(IID_IDirect3DHALDevice, mTarget.Get(), mDevice.Out()));
    }

    IDirectDrawSurface7* MakeTexture(int width, int height, const DDPIXELFORMAT& format,
                                     const std::function<uint32_t(int x, int y)>& texel)
    {
        IDirectDrawSurface7* texture = MakeSurface(TextureDesc(width, height, format));
        if (texture != nullptr)
        {
            DDrawTest::FillSurface(texture, texel);
        }
        return texture;
    }

    void Draw(D3DPRIMITIVETYPE type, std::vector<D3DTLVERTEX> vertices)
    {
        ASSERT_EQ(D3D_OK, mDevice->DrawPrimitive(type, D3DFVF_TLVERTEX, vertices.data(),
                                                 static_cast<DWORD>(vertices.size()), D3DDP_WAIT));
    }

    void SetBlend(D3DBLEND source, D3DBLEND dest)
    {
        ASSERT_EQ(D3D_OK, mDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE));
        ASSERT_EQ(D3D_OK, mDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, source));
        ASSERT_EQ(D3D_OK, mDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, dest));
    }

    uint32_t Pixel(int x, int y) { return DDrawTest::ReadPixel(mTarget.Get(), x, y); }

    Ref<IDirect3D7> mD3D;
    Ref<IDirectDrawSurface7> mTarget;
    Ref<IDirect3DDevice7> mDevice;
};

} // namespace D3DTest
