#pragma once
// The DirectDraw display: brings the display up for the main window (windowed
// or full screen), owns the primary, back and draw surfaces and the two cursor
// save areas, describes the display's pixel format with the tables the
// software blitters read, keeps the set of live surface images, presents each
// frame and draws the software cursor, also from the cursor thread.
//
// One re-entrant lock, mCritSect, guards all of it; the application and the
// surface images take the same lock. The surface memory lock inside the
// DirectDraw objects is always taken after it, never before.

#include <atomic>
#include <cstdint>
#include <set>
#include <string>

#include "framework/base/CritSect.h"
#include "framework/graphics/NativeDisplay.h"
#include "platform/ddraw/DDraw.h"

namespace Tern
{

class D3DInterface;
class D3DTester;
class DDImage;
class Image;
class MemoryImage;
class Rect;
class TernAppBase;

// Every live surface image, ordered by pointer value.
typedef std::set<DDImage*> DDImageSet;

class DDInterface : public NativeDisplay
{
public:
    enum Result
    {
        RESULT_OK = 0,
        RESULT_FAIL = 1,
        RESULT_DD_CREATE_FAIL = 2,
        RESULT_SURFACE_FAIL = 3,
        RESULT_EXCLUSIVE_FAIL = 4,
        RESULT_DISPCHANGE_FAIL = 5,
        RESULT_INVALID_COLORDEPTH = 6,
        RESULT_3D_FAIL = 7
    };

    TernAppBase* mApp;
    D3DInterface* mD3DInterface;
    D3DTester* mD3DTester;
    bool mIs3D;
    CritSect mCritSect;
    // Set by Redraw under the lock; the cursor thread reads it without.
    std::atomic<bool> mPresenting;

    IDirectDraw* mDirectDraw;
    IDirectDraw7* mDirectDraw7;
    IDirectDrawSurface* mPrimarySurface;
    IDirectDrawSurface* mBackSurface;
    IDirectDrawSurface* mDrawSurface;

    int32_t mWidth;
    int32_t mHeight;
    int32_t mFullScreenDepth;
    uint32_t mRefreshRate;
    // Read by the cursor thread.
    std::atomic<int32_t> mFrameMilliseconds;
    int32_t mScanWaitFailures;

    bool mInitialized;
    HWND mHWnd;
    bool mWindowed;
    DDImage* mScreenImage;
    DDImageSet mDDImages;
    bool mDrawInVideoMemory;
    int32_t mInitCount;

    // The software cursor. The positions are written by the cursor thread
    // outside the lock.
    int32_t mCursorWidth;
    int32_t mCursorHeight;
    std::atomic<int32_t> mCursorX;
    std::atomic<int32_t> mCursorY;
    std::atomic<int32_t> mDrawnCursorX;
    std::atomic<int32_t> mDrawnCursorY;
    Image* mCursorImage;
    bool mCursorAreaSaved;
    IDirectDrawSurface* mOldCursorAreaSurface;
    IDirectDrawSurface* mNewCursorAreaSurface;
    DDImage* mOldCursorAreaImage;
    DDImage* mNewCursorAreaImage;

    std::string mErrorText;

public:
    explicit DDInterface(TernAppBase* app);
    virtual ~DDInterface();

    Result Init(HWND window, bool windowed);
    void Cleanup();
    // Makes a surface of the display; refuses (DDERR_INVALIDPIXELFORMAT) on a
    // display that is not 16 or 32 bits.
    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface** surface, IUnknown* outer);
    void SetDrawInVideoMemory(bool on);
    // No lock: the screen image changes only on the main thread.
    DDImage* GetScreenImage();
    void AddDDImage(DDImage* image);
    void RemoveDDImage(DDImage* image);
    void RemoveImageTextures(MemoryImage* image);
    // Runs the 3D hardware test once per display object; true when it ran.
    bool Run3DTest(HWND window);
    // True, with mErrorText set to "operation: NAME", when result failed.
    bool CheckDXError(HRESULT result, const char* operation);
    static std::string GetResultName(int code);

    // Frame presentation. Null area = the whole display.
    bool Redraw(Rect* area);

    // Software cursor.
    bool SetCursorImage(Image* image);
    // Cursor thread.
    void MoveCursor(int x, int y);
    void DrawCursor(IDirectDrawSurface* surface, bool screenCoordinates);
    void MoveDrawnCursor(IDirectDrawSurface* surface, bool screenCoordinates, int x, int y);
    void RestoreUnderCursor(IDirectDrawSurface* surface, bool screenCoordinates);

private:
    // Init steps.
    Result CreateWindowedSurfaces(HWND window);
    Result CreateFullScreenSurfaces(HWND window);
    Result CreateDrawSurfaceAndClipper(HWND window, const char* drawSurfaceWhat, const char* clipperWhat);
    Result AttachClipper(IDirectDrawClipper* clipper, HWND window);
    void ReadRefreshRate();
    Result CreateCursorAreas();
    Result ReadPixelFormat();
    void ReleaseSurface(IDirectDrawSurface*& surface);

    // Presentation steps.
    bool WaitsForVSync() const;
    HRESULT WaitForVerticalBlank();
    HRESULT PresentWindowedSplit(RECT& dest, RECT& source);
    POINT GetClientOrigin() const;

    // Cursor geometry: the clipped square at a position, its offset inside
    // the save area and the target rectangle on the surface drawn on.
    void GetCursorRects(int x, int y, bool screenCoordinates, RECT& area, RECT& target) const;
    void GetScreenSize(int* width, int* height);
    HRESULT SaveUnder(IDirectDrawSurface* save, RECT& area, IDirectDrawSurface* surface, RECT& target,
                      int screenWidth, int screenHeight);
    void DrawCursorImage(DDImage* image, int x, int y);
    void PrepareCursorImage();
    HRESULT CursorBlt(IDirectDrawSurface* dest, RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect);

    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;
};

} // namespace Tern
