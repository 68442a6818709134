#pragma once
// The start-up test of the 3D hardware. Its verdict is read by the display
// (whether to draw through Direct3D) and by the application (whether 3D is
// supported or recommended): a failure reason (empty = Direct3D may be used),
// a warning (empty = also recommended) and whether the verdict was reached
// afresh. The device checks look at the adapter, its video memory, its
// driver's date, two optional lists of cards and the texture formats; the
// render tests draw five small scenes and read them back. A verdict is kept
// in the registry per adapter and pair of video-memory limits, so the scenes
// are drawn only when nothing valid is stored.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "framework/display/D3DTestImage.h"
#include "platform/d3d/D3D.h"
#include "platform/ddraw/DDraw.h"

namespace Tern
{

// The test textures are A8R8G8B8 (else A4R4G4B4). Written and read only
// during the test.
extern bool gTest8888Textures;

class D3DTester
{
public:
    // A failed DirectX call or an unreadable render target; never leaves the
    // tester.
    class TestException : public std::exception
    {
    public:
        std::string mMessage;

        explicit TestException(const std::string& message);
        ~TestException() override;
        const char* what() const noexcept override;
    };

    IDirectDraw7* mDD;
    // The 100 x 100 render target ("Primary" in messages).
    IDirectDrawSurface7* mPrimarySurface;
    // The texture the scenes are drawn with, and a second one only made.
    IDirectDrawSurface7* mTextureSurface1;
    IDirectDrawSurface7* mTextureSurface2;
    IDirect3D7* mD3D;
    IDirect3DDevice7* mD3DDevice;
    HKEY mRegKey;
    GUID mDisplayGUID;
    // The render target as last read back.
    D3DTestImage mResultImage;
    // Empty = Direct3D may be used.
    std::string mFailureReason;
    // Empty = no reservation; only the latest warning is kept.
    std::string mWarning;
    // In megabytes.
    uint32_t mMinVidMemory;
    uint32_t mRecVidMemory;
    bool mWriteResults;
    // The verdict was reached afresh rather than taken from a stored one.
    bool mFirstRun;
    // Year of the display driver file's last write; 0 = unknown.
    int32_t mDriverYear;
    // A fresh verdict outside demo playback: the player's stored 3D choice
    // was made without it and is to be dropped.
    bool mStoredChoiceStale;

    D3DTester();
    virtual ~D3DTester();

    void SetVideoMemoryLimits(uint32_t minimum, uint32_t recommended);
    // The whole test; dd may be null. Every object and the key are released
    // before it returns.
    void Run(HWND window, IDirectDraw7* dd);

    // True when the device checks passed and no valid stored verdict was
    // found, so the scenes are to be drawn.
    bool TestDevice(HWND window, IDirectDraw7* dd);
    bool RunRenderTests();
    // True when the key holds a verdict for this adapter and these limits;
    // the verdict is then in the two texts.
    bool ReadCachedResults();
    void WriteResults();
    void ReleaseObjects();

    bool IsSupportedCard(const char* description);
    // Whether a trimmed, non-empty line of the list occurs in the
    // description, ignoring case.
    static bool CardListMatches(FILE* file, const char* description);

    bool Fail(const std::string& reason);
    bool Warn(const std::string& warning);
    // Throws TestException "DXError - operation: NAME" when hr failed.
    static void ThrowDXError(HRESULT hr, const char* operation);

    // The render tests. Each returns false after recording a failure.
    bool TestAlphaBlend();
    bool TestAdditiveBlend();
    bool TestAlphaAddBlend();
    bool TestAlphaModulate();
    bool TestClipping();
    // Reads the render target into mResultImage as 32-bit pixels.
    void CopyPrimary();

private:
    struct BlendScene;

    bool RunBlendTest(const BlendScene& scene);
    // Clears the target and sets the blend and cull states of a scene.
    void BeginBlendScene(DWORD sourceBlend, const char* sourceText, DWORD destBlend, const char* destText);
    void CheckDriverYear(const char* driver);
    bool CheckVideoMemory();
    bool CheckTextureFormats();

    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;
};

// The texture-format enumeration's callback: ORs the format's class bit
// into the flag word context points to.
HRESULT TestTextureFormatsCallback(DDPIXELFORMAT* format, LPVOID context);

// Index of the highest set bit from 31 down to 1; 0 when none above bit 0.
int32_t GetHighestBit(uint32_t mask);

} // namespace Tern
