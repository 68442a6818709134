#pragma once
// A 12-column font picture in bands of 4 rows, "ABCD":
//   A columns 1-2; B columns 4-6, column 5 held only by one alpha-6 pixel;
//   column 7 has only alpha 5 (empty); C columns 10-11 at the right edge;
//   D column 0 of the second band.
// The picture is registered in gResource as "FONT" from a list file.

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/font/znFont.h"
#include "engine/resource/znResource.h"
#include "tests/engine/resource/TgaFiles.h"
#include "tests/support/TempDir.h"

class FontFixture
{
public:
    static constexpr uint32_t OPAQUE = 0xFFFFFFFF;

    FontFixture() { WriteWholeFile("images.rsc", "FONT font.tga\nGONE missing.tga\n"); }
    ~FontFixture() { gResource.ReleaseImages(); }

    // rows: 9 keeps D's band, 8 makes the glyph area an exact multiple.
    static void WritePicture(int rows)
    {
        const int width = 12;
        std::vector<uint32_t> pixels(size_t(width) * size_t(rows), 0);
        const struct
        {
            int x, y;
            uint32_t argb;
        } dots[] = {
            {1, 1, OPAQUE},     {2, 2, OPAQUE},  {4, 0, OPAQUE},  {5, 3, 0x06FFFFFF}, {6, 1, OPAQUE},
            {7, 2, 0x05FFFFFF}, {10, 0, OPAQUE}, {11, 3, OPAQUE}, {0, 5, OPAQUE},
        };
        for (const auto& dot : dots)
        {
            if (dot.y < rows)
            {
                pixels[size_t(dot.y) * width + size_t(dot.x)] = dot.argb;
            }
        }
        WriteTgaFile("font.tga", width, rows, pixels);
    }

    static void RegisterPictures() { gResource.LoadImageList("images.rsc"); }

    static std::string Fnt(const std::string& rows = "-1 -1", const std::string& height = "4",
                           const std::string& chars = "ABCD")
    {
        return "FONT\n" + rows + "\n" + height + "\n3\n" + chars + "\n";
    }

    // Writes the picture and the .fnt, then loads it.
    bool LoadFont(znFont& font, const std::string& fnt, int rows = 9)
    {
        WritePicture(rows);
        RegisterPictures();
        WriteWholeFile("font.fnt", fnt);
        return font.Load("font.fnt", 0);
    }

    TempDir mDir{TempDir::Enter::Yes};
};
