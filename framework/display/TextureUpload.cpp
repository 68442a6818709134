/*
 * Creates managed textures and copies pixels between them and an image. UploadImageRect and
 * ReadTextureRect both start with LockTexture, work from the surface's top-left corner by its
 * pitch, and unlock before they return. On upload, ImageColors supplies ARGB pixels from the
 * palette or the plain bits and ConvertRect packs them, while palette textures take the index
 * bytes as they are. Reading back writes to the image's plain bits only.
 */
#include "framework/display/TextureUpload.h"

#include <cstring>

#include "framework/display/D3DInterface.h"
#include "framework/graphics/MemoryImage.h"

namespace Tern
{

namespace
{

// The image's colour of pixel i, from its palette form when it has one.
struct ImageColors
{
    const uint32_t* bits;
    const uint32_t* table;
    const uint8_t* indices;

    explicit ImageColors(MemoryImage* image)
        : bits(nullptr), table(image->mColorTable), indices(image->mColorIndices)
    {
        // The palette form needs both the table and the indices. With either one absent the table
        // is cleared too, since operator[] and IsValid choose the form by table, and the plain
        // bits are fetched.
        if (table == nullptr || indices == nullptr)
        {
            table = nullptr;
            bits = image->GetBits();
        }
    }

    bool IsValid() const { return bits != nullptr || table != nullptr; }
    uint32_t operator[](size_t i) const { return table != nullptr ? table[indices[i]] : bits[i]; }
};

template <typename Texel, typename Convert>
void ConvertRect(const ImageColors& colors, int imageWidth, int x, int y, int width, int height,
                 uint8_t* dest, long pitch, Convert convert)
{
    for (int row = 0; row < height; ++row)
    {
        // Image rows are packed without padding, so the index comes from the image width: x 64, y
        // 2 in an image 100 wide starts at 264. Texture rows step by pitch, which counts bytes and
        // may exceed the row's texels.
        const size_t first = size_t(y + row) * size_t(imageWidth) + size_t(x);
        Texel* out = reinterpret_cast<Texel*>(dest + row * pitch);
        for (int column = 0; column < width; ++column)
        {
            out[column] = Texel(convert(colors[first + size_t(column)]));
        }
    }
}

int Smaller(int a, int b)
{
    return a < b ? a : b;
}

// Locks the whole texture; a failure is recorded as "Lock Texture".
bool LockTexture(IDirectDrawSurface7* texture, DWORD flags, DDSURFACEDESC2& desc)
{
    std::memset(&desc, 0, sizeof(desc));
    // DirectDraw rejects a descriptor whose dwSize is not filled in.
    desc.dwSize = DDSURFACEDESC2_DESIGN_SIZE;
    return !D3DInterface::CheckDXError(texture->Lock(nullptr, &desc, DDLOCK_WAIT | flags, nullptr),
                                       "Lock Texture");
}

} // namespace

IDirectDrawSurface7* CreateTexture(IDirect3DDevice7* device, IDirectDraw7* directDraw, int width, int height,
                                   uint32_t format)
{
    if (D3DInterface::CheckDXError(device->SetTexture(0, nullptr), "SetTexture NULL"))
    {
        return nullptr;
    }
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = DDSURFACEDESC2_DESIGN_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.ddsCaps.dwCaps2 = DDSCAPS2_D3DTEXTUREMANAGE;
    D3DInterface::FillPixelFormat(format, &desc.ddpfPixelFormat);
    IDirectDrawSurface7* texture = nullptr;
    if (FAILED(directDraw->CreateSurface(&desc, &texture, nullptr)))
    {
        return nullptr;
    }
    return texture;
}

bool UploadImageRect(IDirectDrawSurface7* texture, MemoryImage* image, int x, int y, int width, int height,
                     uint32_t format)
{
    if (texture == nullptr)
    {
        return false;
    }
    DDSURFACEDESC2 desc;
    if (!LockTexture(texture, DDLOCK_WRITEONLY, desc))
    {
        return false;
    }
    // An image 100 wide with x 64 and width 64 leaves 36 columns to copy. An x or y beyond the
    // image gives a negative size, which the test before the copy turns away.
    int copyWidth = width >= image->mWidth - x ? image->mWidth - x : width;
    int copyHeight = height >= image->mHeight - y ? image->mHeight - y : height;
    uint8_t* const dest = static_cast<uint8_t*>(desc.lpSurface);
    // Clears before copying, as the fill covers whole rows, padding included, and would wipe the
    // copied texels.
    if (copyWidth < width || copyHeight < height)
    {
        std::memset(dest, 0, size_t(desc.dwHeight) * size_t(desc.lPitch));
    }
    // Never past the texture, whatever size it came in.
    copyWidth = Smaller(copyWidth, int(desc.dwWidth));
    copyHeight = Smaller(copyHeight, int(desc.dwHeight));
    const long pitch = desc.lPitch;
    if (copyWidth > 0 && copyHeight > 0)
    {
        if (format == TextureFormat_Palette8 && image->mColorIndices != nullptr)
        {
            for (int row = 0; row < copyHeight; ++row)
            {
                std::memcpy(dest + row * pitch,
                            image->mColorIndices + size_t(y + row) * size_t(image->mWidth) + x,
                            size_t(copyWidth));
            }
        }
        else
        {
            // Reached for Palette8 too when the image has no indices; the switch then has no case
            // for it and writes nothing.
            const ImageColors colors(image);
            if (colors.IsValid())
            {
                const int w = image->mWidth;
                switch (format)
                {
                case TextureFormat_A8R8G8B8:
                    ConvertRect<uint32_t>(colors, w, x, y, copyWidth, copyHeight, dest, pitch,
                                          [](uint32_t c) { return c; });
                    break;
                // 0xFF8040C0 becomes 0xF84C: the top four bits of each channel.
                case TextureFormat_A4R4G4B4:
                    ConvertRect<uint16_t>(colors, w, x, y, copyWidth, copyHeight, dest, pitch, ToA4R4G4B4);
                    break;
                case TextureFormat_R5G6B5:
                    ConvertRect<uint16_t>(colors, w, x, y, copyWidth, copyHeight, dest, pitch, ToR5G6B5);
                    break;
                default:
                    break;
                }
            }
        }
    }
    // Reached with nothing copied as well, so true tells that lock and unlock worked, not that
    // pixels were written.
    return !D3DInterface::CheckDXError(texture->Unlock(nullptr), "Texture Unlock");
}

bool ReadTextureRect(IDirectDrawSurface7* texture, IDirectDrawPalette* palette, MemoryImage* image, int x,
                     int y, int width, int height, uint32_t format)
{
    DDSURFACEDESC2 desc;
    if (texture == nullptr || !LockTexture(texture, DDLOCK_READONLY, desc))
    {
        return false;
    }
    PALETTEENTRY entries[256];
    // With no palette the entries stay 0, so each Palette8 texel reads back as pixel 0.
    std::memset(entries, 0, sizeof(entries));
    if (format == TextureFormat_Palette8 && palette != nullptr)
    {
        palette->GetEntries(0, 0, 256, entries);
    }
    // Taken straight from mBits rather than GetBits, so the pixel buffer must already exist; with
    // none the loop is skipped and the result is still true.
    uint32_t* const bits = image->mBits;
    // The size is cut to the texture only. The caller must keep the rectangle inside the image, or
    // the writes run past its row or buffer.
    width = Smaller(width, int(desc.dwWidth));
    height = Smaller(height, int(desc.dwHeight));
    const uint8_t* const source = static_cast<const uint8_t*>(desc.lpSurface);
    for (int row = 0; row < height && bits != nullptr; ++row)
    {
        const uint8_t* in = source + row * desc.lPitch;
        uint32_t* out = bits + size_t(y + row) * size_t(image->mWidth) + size_t(x);
        for (int column = 0; column < width; ++column)
        {
            switch (format)
            {
            case TextureFormat_A8R8G8B8:
                out[column] = reinterpret_cast<const uint32_t*>(in)[column];
                break;
            case TextureFormat_A4R4G4B4:
                out[column] = FromA4R4G4B4(reinterpret_cast<const uint16_t*>(in)[column]);
                break;
            case TextureFormat_R5G6B5:
                out[column] = FromR5G6B5(reinterpret_cast<const uint16_t*>(in)[column]);
                break;
            case TextureFormat_Palette8:
                out[column] = FromPaletteEntry(entries[in[column]]);
                break;
            default:
                out[column] = 0;
                break;
            }
        }
    }
    // The texels are already copied, so an unlock failure does not change the result, unlike on
    // upload.
    D3DInterface::CheckDXError(texture->Unlock(nullptr), "Texture Unlock");
    return true;
}

} // namespace Tern
