#include "engine/resource/LoadTGA.h"

#include <memory>

#include "engine/file/znFile.h"
#include "engine/resource/znFileByteSource.h"
#include "framework/app/TernAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/TgaDecoder.h"

namespace
{

ImageLib::Image* DecodeFile(const char* fileName)
{
    znFileHandle handle;
    if (fileName == nullptr || !gFile.OpenRead(handle, fileName))
    {
        return nullptr;
    }
    znFileByteSource source(handle);
    ImageLib::Image* const picture = ImageLib::DecodeTGA(source);
    gFile.Close(handle);
    return picture;
}

// Pictures are made before the display exists in tests and tools.
Tern::DDInterface* ApplicationDisplay()
{
    return Tern::gAppBase != nullptr ? Tern::gAppBase->mDDInterface : nullptr;
}

} // namespace

Tern::DDImage* LoadTGA(const char* fileName)
{
    const std::unique_ptr<ImageLib::Image> picture(DecodeFile(fileName));
    // An empty picture has nothing to draw or to read pixels from.
    if (picture == nullptr || picture->mWidth <= 0 || picture->mHeight <= 0)
    {
        return nullptr;
    }
    Tern::DDImage* const surface = new Tern::DDImage(ApplicationDisplay());
    surface->SetBits(picture->mBits, picture->mWidth, picture->mHeight);
    return surface;
}
