/*
 * Declares the data and abstract interfaces through which callers drive a 3D device; it holds no
 * implementation. IDirect3D7 creates an IDirect3DDevice7 for a target surface, and the device then
 * takes states, textures and vertices. Drawing belongs between BeginScene and EndScene. Capability
 * masks are tested against fields of the structure GetCaps fills. The numeric values are the
 * interface's own, gaps included, so they must not be renumbered.
 */
#pragma once
// The Direct3D 7 calls the renderer and the 3D start-up test make: the
// Direct3D object reached from the DirectDraw object, the device drawing
// into a DirectDraw surface, its capabilities, states and primitives, with
// the structures, values and result codes of that interface.

#include "platform/ddraw/DDraw.h"

// Four bytes wide, which the 32-byte vertex size below depends on.
typedef float D3DVALUE;
typedef DWORD D3DCOLOR;

// Results beyond DirectDraw's own.
constexpr HRESULT D3D_OK = DD_OK;
// Built by the same helper as DirectDraw's results, so the number passed in is what tells these
// errors apart.
constexpr HRESULT D3DERR_INVALID_DEVICE = MakeDDHResult(705);
constexpr HRESULT D3DERR_INITFAILED = MakeDDHResult(706);
constexpr HRESULT D3DERR_INVALIDPRIMITIVETYPE = MakeDDHResult(736);
constexpr HRESULT D3DERR_INVALIDVERTEXTYPE = MakeDDHResult(737);
// BeginScene and EndScene must pair up: this reports a second begin, and the next code reports an
// end without a begin.
constexpr HRESULT D3DERR_SCENE_IN_SCENE = MakeDDHResult(760);
constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = MakeDDHResult(761);
constexpr HRESULT D3DERR_SCENE_END_FAILED = MakeDDHResult(763);
constexpr HRESULT D3DERR_INVALIDVERTEXFORMAT = MakeDDHResult(2048);
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = MakeDDHResult(2072);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = MakeDDHResult(2073);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAOPERATION = MakeDDHResult(2075);
constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = MakeDDHResult(2081);
constexpr HRESULT D3DERR_UNSUPPORTEDTEXTUREFILTER = MakeDDHResult(2082);

// Enumeration callbacks go on with OK and stop with CANCEL.
constexpr HRESULT D3DENUMRET_CANCEL = 0;
// OK is 1 here, so a callback that returns DD_OK, which is zero, stops the enumeration at its
// first format.
constexpr HRESULT D3DENUMRET_OK = 1;

// context is the pointer given to the enumerating call, which lets a plain function reach its
// caller's data.
typedef HRESULT (*LPD3DENUMPIXELFORMATSCALLBACK)(DDPIXELFORMAT* format, LPVOID context);

// Decides how vertices are grouped. Six vertices make 3 lines as a line list but 5 as a strip;
// they make 2 triangles as a list but 4 as a strip or fan.
enum D3DPRIMITIVETYPE
{
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Keys for SetRenderState. Each value travels as a DWORD, whether it is a switch, a number or a
// member of an enum such as D3DBLEND.
enum D3DRENDERSTATETYPE
{
    D3DRENDERSTATE_ANTIALIAS = 2,
    D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4,
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_FILLMODE = 8,
    D3DRENDERSTATE_SHADEMODE = 9,
    D3DRENDERSTATE_ZWRITEENABLE = 14,
    D3DRENDERSTATE_ALPHATESTENABLE = 15,
    D3DRENDERSTATE_LASTPIXEL = 16,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_CULLMODE = 22,
    D3DRENDERSTATE_ZFUNC = 23,
    // The reference that ALPHAFUNC compares a pixel's alpha with; it matters only while
    // ALPHATESTENABLE is on.
    D3DRENDERSTATE_ALPHAREF = 24,
    D3DRENDERSTATE_ALPHAFUNC = 25,
    D3DRENDERSTATE_DITHERENABLE = 26,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_FOGENABLE = 28,
    D3DRENDERSTATE_SPECULARENABLE = 29,
    D3DRENDERSTATE_COLORKEYENABLE = 41,
    // One constant colour for the whole device, read by texture stages through D3DTA_TFACTOR.
    D3DRENDERSTATE_TEXTUREFACTOR = 60,
    D3DRENDERSTATE_CLIPPING = 136,
    D3DRENDERSTATE_LIGHTING = 137,
    D3DRENDERSTATE_AMBIENT = 139,
    D3DRENDERSTATE_COLORVERTEX = 141,
};

// Factors for source x SRCBLEND + destination x DESTBLEND. With SRCALPHA and INVSRCALPHA, a source
// of 200 at alpha 0.25 over 100 gives 50 + 75 = 125.
enum D3DBLEND
{
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
};

// Names the winding that is discarded, not the one that is kept.
enum D3DCULL
{
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
};

enum D3DZBUFFERTYPE
{
    D3DZB_FALSE = 0,
    D3DZB_TRUE = 1,
};

enum D3DSHADEMODE
{
    D3DSHADE_FLAT = 1,
    D3DSHADE_GOURAUD = 2,
};

// Keys for SetTextureStageState. Colour and alpha are combined separately, each with its own
// operation and two arguments.
enum D3DTEXTURESTAGESTATETYPE
{
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    // Sets the addressing of both U and V; the next two set one direction each.
    D3DTSS_ADDRESS = 12,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_BORDERCOLOR = 15,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
};

// How a stage combines its arguments. For 0.5 and 0.75, MODULATE gives 0.375 and MODULATE2X 0.75,
// while MODULATE4X (1.5) and ADD (1.25) saturate at 1. DISABLE as the colour operation also ends
// the stages after it.
enum D3DTEXTUREOP
{
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
};

// Texture-stage arguments.
constexpr DWORD D3DTA_SELECTMASK = 0x0000000F;
// Zero, so it cannot be tested as a bit: mask with D3DTA_SELECTMASK and compare.
constexpr DWORD D3DTA_DIFFUSE = 0x00000000;
constexpr DWORD D3DTA_CURRENT = 0x00000001;
constexpr DWORD D3DTA_TEXTURE = 0x00000002;
constexpr DWORD D3DTA_TFACTOR = 0x00000003;
constexpr DWORD D3DTA_SPECULAR = 0x00000004;
// A modifier added to a source: TEXTURE | COMPLEMENT is 0x12, meaning one minus the texture's
// value.
constexpr DWORD D3DTA_COMPLEMENT = 0x00000010;
constexpr DWORD D3DTA_ALPHAREPLICATE = 0x00000020;

// What happens outside 0 to 1. A coordinate of 1.25 reads 0.25 with WRAP, 0.75 with MIRROR and the
// edge with CLAMP, while BORDER gives the border colour.
enum D3DTEXTUREADDRESS
{
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
};

enum D3DTEXTUREMAGFILTER
{
    D3DTFG_POINT = 1,
    D3DTFG_LINEAR = 2,
};

enum D3DTEXTUREMINFILTER
{
    D3DTFN_POINT = 1,
    D3DTFN_LINEAR = 2,
};

// Not interchangeable with the other two filter enums: 2 means point here but linear there.
enum D3DTEXTUREMIPFILTER
{
    D3DTFP_NONE = 1,
    D3DTFP_POINT = 2,
    D3DTFP_LINEAR = 3,
};

// Clear.
constexpr DWORD D3DCLEAR_TARGET = 0x00000001;
// The flags combine, and each one selects which of Clear's colour, z and stencil arguments is
// used.
constexpr DWORD D3DCLEAR_ZBUFFER = 0x00000002;
constexpr DWORD D3DCLEAR_STENCIL = 0x00000004;

// DrawPrimitive.
constexpr DWORD D3DDP_WAIT = 0x00000001;
// A promise by the caller that the vertices need no clipping.
constexpr DWORD D3DDP_DONOTCLIP = 0x00000004;

// Vertex formats.
constexpr DWORD D3DFVF_XYZ = 0x002;
// Marks positions as already transformed, so it replaces D3DFVF_XYZ and is not combined with it.
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_SPECULAR = 0x080;
constexpr DWORD D3DFVF_TEX1 = 0x100;
// Adds up to 0x1C4 and describes D3DTLVERTEX; flags and struct must change together, as
// DrawPrimitive receives only an untyped pointer.
constexpr DWORD D3DFVF_TLVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// Device capabilities.
constexpr DWORD D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x00000040;
constexpr DWORD D3DDEVCAPS_TEXTURESYSTEMMEMORY = 0x00000100;
constexpr DWORD D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x00000400;
constexpr DWORD D3DDEVCAPS_HWRASTERIZATION = 0x00080000;

// Bits for dwMiscCaps; they are not the D3DCULL values given to the render state.
constexpr DWORD D3DPMISCCAPS_CULLNONE = 0x00000010;
constexpr DWORD D3DPMISCCAPS_CULLCW = 0x00000020;
constexpr DWORD D3DPMISCCAPS_CULLCCW = 0x00000040;

constexpr DWORD D3DPSHADECAPS_COLORGOURAUDRGB = 0x00000008;
constexpr DWORD D3DPSHADECAPS_ALPHAGOURAUDBLEND = 0x00004000;

constexpr DWORD D3DPTEXTURECAPS_PERSPECTIVE = 0x00000001;
// A restriction, not an ability: texture sides must be powers of two. SQUAREONLY likewise limits
// the shape.
constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x00000002;
constexpr DWORD D3DPTEXTURECAPS_ALPHA = 0x00000004;
constexpr DWORD D3DPTEXTURECAPS_SQUAREONLY = 0x00000020;
constexpr DWORD D3DPTEXTURECAPS_ALPHAPALETTE = 0x00000080;
// Relaxes POW2: other sizes are allowed under conditions, such as clamped addressing and no
// mipmaps.
constexpr DWORD D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x00000100;

constexpr DWORD D3DPTFILTERCAPS_NEAREST = 0x00000001;
constexpr DWORD D3DPTFILTERCAPS_LINEAR = 0x00000002;
// Minifying, mipmap and magnifying filters each have their own byte of the mask, so support is
// tested separately.
constexpr DWORD D3DPTFILTERCAPS_MINFPOINT = 0x00000100;
constexpr DWORD D3DPTFILTERCAPS_MINFLINEAR = 0x00000200;
constexpr DWORD D3DPTFILTERCAPS_MIPFPOINT = 0x00010000;
constexpr DWORD D3DPTFILTERCAPS_MAGFPOINT = 0x01000000;
constexpr DWORD D3DPTFILTERCAPS_MAGFLINEAR = 0x02000000;

constexpr DWORD D3DPTBLENDCAPS_MODULATE = 0x00000008;

constexpr DWORD D3DPTADDRESSCAPS_WRAP = 0x00000001;
constexpr DWORD D3DPTADDRESSCAPS_CLAMP = 0x00000004;
constexpr DWORD D3DPTADDRESSCAPS_INDEPENDENTUV = 0x00000010;

// Each bit is 1 << (D3DBLEND value - 1): SRCALPHA is 5, giving 0x10. The same masks serve the
// source and destination fields.
constexpr DWORD D3DPBLENDCAPS_ZERO = 0x00000001;
constexpr DWORD D3DPBLENDCAPS_ONE = 0x00000002;
constexpr DWORD D3DPBLENDCAPS_SRCCOLOR = 0x00000004;
constexpr DWORD D3DPBLENDCAPS_INVSRCCOLOR = 0x00000008;
constexpr DWORD D3DPBLENDCAPS_SRCALPHA = 0x00000010;
constexpr DWORD D3DPBLENDCAPS_INVSRCALPHA = 0x00000020;
constexpr DWORD D3DPBLENDCAPS_DESTALPHA = 0x00000040;
constexpr DWORD D3DPBLENDCAPS_INVDESTALPHA = 0x00000080;
constexpr DWORD D3DPBLENDCAPS_DESTCOLOR = 0x00000100;
constexpr DWORD D3DPBLENDCAPS_INVDESTCOLOR = 0x00000200;
constexpr DWORD D3DPBLENDCAPS_SRCALPHASAT = 0x00000400;

// The same rule over D3DTEXTUREOP: MODULATE is 4, giving 0x08.
constexpr DWORD D3DTEXOPCAPS_DISABLE = 0x00000001;
constexpr DWORD D3DTEXOPCAPS_SELECTARG1 = 0x00000002;
constexpr DWORD D3DTEXOPCAPS_SELECTARG2 = 0x00000004;
constexpr DWORD D3DTEXOPCAPS_MODULATE = 0x00000008;

// Vertex format capabilities: texture coordinate sets in the low word.
constexpr DWORD D3DFVFCAPS_TEXCOORDCOUNTMASK = 0x0000FFFF;

// Corners, not a size: the second corner is exclusive, so (0, 0, 640, 480) covers 640 x 480
// pixels.
struct D3DRECT
{
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};
typedef D3DRECT* LPD3DRECT;

// A vertex already in screen space, lit: position in pixels, 1/w, colours
// 0xAARRGGBB and one pair of texture coordinates.
struct D3DTLVERTEX
{
    D3DVALUE sx;
    D3DVALUE sy;
    D3DVALUE sz;
    // Used for perspective-correct texturing; flat 2D drawing can give every vertex the same
    // value, such as 1.
    D3DVALUE rhw;
    D3DCOLOR color;
    D3DCOLOR specular;
    D3DVALUE tu;
    D3DVALUE tv;
};
// Eight four-byte fields. Padding or a wider type would make the device step through a vertex
// array at the wrong stride.
static_assert(sizeof(D3DTLVERTEX) == 32, "D3DTLVERTEX keeps its designed size");
typedef D3DTLVERTEX* LPD3DTLVERTEX;

// The target area in pixels and the depth range, usually 0 to 1.
struct D3DVIEWPORT7
{
    DWORD dwX;
    DWORD dwY;
    DWORD dwWidth;
    DWORD dwHeight;
    D3DVALUE dvMinZ;
    D3DVALUE dvMaxZ;
};
typedef D3DVIEWPORT7* LPD3DVIEWPORT7;

// Appears twice in the device description, for lines and for triangles, so test the one that
// matches the primitive drawn.
struct D3DPRIMCAPS
{
    DWORD dwSize;
    DWORD dwMiscCaps;
    DWORD dwRasterCaps;
    DWORD dwZCmpCaps;
    DWORD dwSrcBlendCaps;
    DWORD dwDestBlendCaps;
    DWORD dwAlphaCmpCaps;
    DWORD dwShadeCaps;
    DWORD dwTextureCaps;
    DWORD dwTextureFilterCaps;
    DWORD dwTextureBlendCaps;
    DWORD dwTextureAddressCaps;
    DWORD dwStippleWidth;
    DWORD dwStippleHeight;
};

// Filled by GetCaps. It has no size field of its own, though each nested D3DPRIMCAPS has one.
struct D3DDEVICEDESC7
{
    DWORD dwDevCaps;
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    DWORD dwDeviceRenderBitDepth;
    DWORD dwDeviceZBufferBitDepth;
    DWORD dwMinTextureWidth;
    DWORD dwMinTextureHeight;
    DWORD dwMaxTextureWidth;
    DWORD dwMaxTextureHeight;
    DWORD dwMaxTextureRepeat;
    DWORD dwMaxTextureAspectRatio;
    DWORD dwMaxAnisotropy;
    D3DVALUE dvGuardBandLeft;
    D3DVALUE dvGuardBandTop;
    D3DVALUE dvGuardBandRight;
    D3DVALUE dvGuardBandBottom;
    D3DVALUE dvExtentsAdjust;
    DWORD dwStencilCaps;
    DWORD dwFVFCaps;
    DWORD dwTextureOpCaps;
    // Stages and textures are separate limits: a device may offer more blending stages than
    // textures it can read at once.
    WORD wMaxTextureBlendStages;
    WORD wMaxSimultaneousTextures;
    DWORD dwMaxActiveLights;
    D3DVALUE dvMaxVertexW;
    GUID deviceGUID;
    WORD wMaxUserClipPlanes;
    WORD wMaxVertexBlendMatrices;
    DWORD dwVertexProcessingCaps;
    DWORD dwReserved1;
    DWORD dwReserved2;
    DWORD dwReserved3;
    DWORD dwReserved4;
};
typedef D3DDEVICEDESC7* LPD3DDEVICEDESC7;

// Differs from the device and T&L ids below only in its first field (77, 79, 78 at the end), so a
// comparison must include that field.
inline const IID IID_IDirect3D7 = {
    0xF5049E77, 0x4861, 0x11D2, {0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8}};
inline const IID IID_IDirect3DDevice7 = {
    0xF5049E79, 0x4861, 0x11D2, {0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8}};
// Device kinds CreateDevice is asked for.
inline const IID IID_IDirect3DHALDevice = {
    0x84E63DE0, 0x46AA, 0x11CF, {0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E}};
inline const IID IID_IDirect3DTnLHalDevice = {
    0xF5049E78, 0x4861, 0x11D2, {0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8}};
inline const IID IID_IDirect3DRGBDevice = {
    0xA4665C60, 0x2673, 0x11CF, {0xA3, 0x1A, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};

// The drawing device. Render states, stage states and textures stay set until changed, so code
// sharing a device must set what it relies on.
class IDirect3DDevice7 : public IUnknown
{
public:
    virtual HRESULT GetCaps(D3DDEVICEDESC7* desc) = 0;
    virtual HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) = 0;
    // By COM's rule, a surface handed out here or by GetTexture carries a reference that the
    // caller must release.
    virtual HRESULT GetRenderTarget(IDirectDrawSurface7** surface) = 0;
    virtual HRESULT Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                          DWORD stencil) = 0;
    virtual HRESULT SetViewport(LPD3DVIEWPORT7 viewport) = 0;
    virtual HRESULT GetViewport(LPD3DVIEWPORT7 viewport) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) = 0;
    // count is the number of vertices, not of primitives: two separate triangles need 6.
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD count,
                                  DWORD flags) = 0;
    // The device holds a reference to the texture set on a stage until
    // another one replaces it or the device goes.
    virtual HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture) = 0;
    // A null texture clears the stage and so gives up the device's reference.
    virtual HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, LPDWORD value) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) = 0;

protected:
    // Protected and not virtual, so delete through an interface pointer does not compile; the
    // object's life ends through Release.
    ~IDirect3DDevice7() = default;
};
typedef IDirect3DDevice7* LPDIRECT3DDEVICE7;

// The entry object: choose a device kind, pick a depth format for it with EnumZBufferFormats, then
// create the device.
class IDirect3D7 : public IUnknown
{
public:
    // A device drawing into `target`, which must have DDSCAPS_3DDEVICE.
    virtual HRESULT CreateDevice(REFIID deviceKind, IDirectDrawSurface7* target,
                                 IDirect3DDevice7** device) = 0;
    virtual HRESULT EnumZBufferFormats(REFIID deviceKind, LPD3DENUMPIXELFORMATSCALLBACK callback,
                                       LPVOID context) = 0;
    virtual HRESULT EvictManagedTextures() = 0;

protected:
    ~IDirect3D7() = default;
};
typedef IDirect3D7* LPDIRECT3D7;
