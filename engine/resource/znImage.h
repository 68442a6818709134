#pragma once
// The engine's image holder: owns one surface image loaded by the engine's
// TGA reader.

namespace Tern
{
class DDImage;
}

class znImage
{
public:
    virtual ~znImage();

    virtual void OnCreated() {}
    // The flag is not used.
    virtual bool Load(const char* fileName, int flag);
    // Deletes the surface; the holder can be loaded again.
    virtual void Release();

    void Lock() { ++mLockCount; }
    void Unlock() { --mLockCount; }
    // out = R, G, B, A; left unchanged when there are no pixel bits or the
    // pixel lies outside the image.
    void GetPixel(int column, int row, unsigned char out[4]);

    int mWidth = 0;
    int mHeight = 0;
    int mLockCount = 0;
    unsigned char mColor[4] = {255, 255, 255, 255};
    // Owned; null when unloaded.
    Tern::DDImage* mSurface = nullptr;
};
