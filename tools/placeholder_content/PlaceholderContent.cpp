// Writes the placeholder program's data and its loading picture:
//   placeholder_content <data folder> <loading picture source>
// The data folder gets the pictures (sprites, two bitmap fonts, interface
// styles, particles; TGA), the sounds (WAV), the image, sound and text lists,
// the fonts' descriptions, a dialog, the mode's buttons, two particle
// templates and the version file; the source holds the loading picture's TGA
// bytes for the program's resource table. Everything is drawn and
// synthesised here, the same bytes on every run.

#include <cstdio>
#include <string>
#include <vector>

#include "framework/graphics/TgaEncoder.h"
#include "tools/placeholder_content/FontPicture.h"
#include "tools/art/PictureCanvas.h"
#include "tools/placeholder_content/ToneWriter.h"

namespace
{

const uint32_t kClear = 0x00000000;

struct TextFile
{
    const char* name;
    const char* text;
};

// The lists name files as the game does, with the program's folder as root.
const TextFile kTextFiles[] = {
    {"bitmap.rsc", "# The placeholder's images\nSPRT data\\sprites.tga\nFONT data\\fonts.tga\n"
                   "UI01 data\\interface.tga\nSPRK data\\sparks.tga\n"},
    {"sounds.rsc", "# The placeholder's sounds: id, pool size, file\nCLIK 3 data\\click.wav\n"
                   "CHIM 1 data\\chime.wav\nMNCL 2 data\\menuclick.wav\nMNOV 2 data\\menuover.wav\n"},
    {"texts_en.rsc",
     "# The placeholder's texts\nTITL Kestrova placeholder\n"
     "HINT Click for a sound, Space for the other scene, Esc to quit\n"
     "MBOK OK\nMBCA Cancel\nMBYE Yes\nMBNO No\nDLGB Dialog\n"
     "BOXT A message box\nBOXX Opened from the dialog. Click OK or press Enter to close it.\n"},
    {"version.txt", "1\nplaceholder\n"},
    // Coordinates are from the dialog's top left; an edit field's x is its
    // centre, a check box's x, y its centre.
    {"dialog.dlg", "s 440 300\nf 0.25 0.25\nti Placeholder dialog\n"
                   "t 30 74 0 Name:\ne name 260 68 240 16\n"
                   "c sound 42 132\nt 64 124 0 Interface sounds\n"
                   "tb 220 176 1 Type, tick, open a box\n"
                   "bt box 40 232 Message box\nbt ok 250 232 Close\n"},
    {"placeholder.itf", "bt dialog 20 548 150 DLGB\n"},
    {"burst.prt", "# Sparks flying out at once, falling and fading\nh BRST\nb SPRK\np1 40 60\n"
                  "px -4 4\npy -4 4\nv 60 240\nan 0 360\nrs 0 360\nrv -180 180\nfy 8 12\n"
                  "l 0.8 1.4\nas 1 1\nae 0 0\nss 0.5 0.9\nse 0.2 0.3\nu 0 0 32 32\n"},
    {"glow.prt", "# A steady rising glow\nh GLOW\nb SPRK\np2 30 40\npx -8 8\npy -2 2\nv 50 110\n"
                 "an 250 290\nl 1 1.6\nas 0 0\nam 0.8 1\nae 0 0\nss 0.4 0.6\nse 1.0 1.4\nu 32 0 32 32\n"},
};

bool WriteFile(const std::string& path, const void* bytes, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        std::fprintf(stderr, "placeholder_content: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return WriteFile(path, bytes.data(), bytes.size());
}

// Cells of 64 x 64: a gem, a ball, a ring, a cross; below them a framed
// banner of 128 x 64 for stretching.
PictureCanvas DrawSprites()
{
    PictureCanvas canvas(256, 128, kClear);
    canvas.FillDiamond(32, 32, 28, 0xFFE07020);
    canvas.FillDiamond(26, 24, 8, 0xFFFFE0B0);
    canvas.FillCircle(96, 32, 27, 0xFF2060E0);
    canvas.FillCircle(88, 24, 7, 0xFFC0E0FF);
    canvas.FillCircle(160, 32, 28, 0xFF20B040);
    canvas.FillCircle(160, 32, 14, kClear);
    canvas.FillRect(220, 6, 8, 52, 0xFFF0D020);
    canvas.FillRect(198, 28, 52, 8, 0xFFF0D020);
    canvas.FillGradient(0, 64, 128, 64, 0xFF7030A0, 0xFF30A0C0);
    canvas.FrameRect(0, 64, 128, 64, 4, 0xFFFFFFFF);
    return canvas;
}

// Two fonts of the same alphabet: white (the interface font) above gold.
PictureCanvas DrawFonts(std::string& first, std::string& second)
{
    PictureCanvas canvas(512, 2 * 3 * FontPicture::BAND_HEIGHT + 4, kClear);
    int next = 0;
    first = FontPicture::Draw(canvas, 0, "FONT", 0xFFFFFFFF, 0xFF000000, 7, next);
    second = FontPicture::Draw(canvas, next, "FONT", 0xFFFFE08A, 0xFF201000, 7, next);
    return canvas;
}

void DrawButton(PictureCanvas& canvas, int x, int y, uint32_t top, uint32_t bottom, uint32_t border)
{
    canvas.FillGradient(x, y, 150, 32, top, bottom);
    canvas.FrameRect(x, y, 150, 32, 2, border);
}

// The interface styles: a 96 x 96 window frame, buttons of 150 x 32
// (normal, hovered, pressed), an edit field of 200 x 28 with its caret, and
// check boxes of 24 x 24 (normal, checked).
PictureCanvas DrawInterface()
{
    PictureCanvas canvas(512, 192, kClear);
    canvas.FillRect(0, 0, 96, 96, 0xF0182848);
    canvas.FillGradient(0, 0, 96, 32, 0xF0305890, 0xF0182848);
    canvas.FrameRect(0, 0, 96, 96, 2, 0xFF080C18);
    canvas.FrameRect(2, 2, 92, 92, 2, 0xFFC0D0F0);
    for (const int corner : {0, 94})
    {
        canvas.FillRect(corner, 0, 2, 2, kClear);
        canvas.FillRect(corner, 94, 2, 2, kClear);
    }
    DrawButton(canvas, 0, 96, 0xFF3A6FB0, 0xFF1F3F70, 0xFFB0C8F0);
    DrawButton(canvas, 150, 96, 0xFF5A8FD0, 0xFF2F5F90, 0xFFFFFFFF);
    DrawButton(canvas, 300, 96, 0xFF1F3F70, 0xFF3A6FB0, 0xFFFFE080);
    canvas.FillRect(0, 128, 200, 28, 0xFF101820);
    canvas.FrameRect(0, 128, 200, 28, 2, 0xFF8098C0);
    canvas.FillRect(200, 132, 2, 20, 0xFFFFFFFF);
    for (const int x : {0, 24})
    {
        canvas.FillRect(x, 160, 24, 24, 0xFF101820);
        canvas.FrameRect(x, 160, 24, 24, 2, 0xFF8098C0);
    }
    canvas.FillRect(30, 166, 12, 12, 0xFF40E060);
    return canvas;
}

// A four-pointed sparkle and a soft dot, white: effects colour them.
PictureCanvas DrawSparks()
{
    PictureCanvas canvas(64, 32, kClear);
    canvas.FillGlow(16, 16, 10, 0xFFFFFFFF);
    canvas.FillRect(15, 1, 2, 30, 0xC0FFFFFF);
    canvas.FillRect(1, 15, 30, 2, 0xC0FFFFFF);
    canvas.FillGlow(48, 16, 15, 0xFFFFFFFF);
    return canvas;
}

bool WritePicture(const std::string& path, const PictureCanvas& canvas)
{
    return WriteBytes(path, ImageLib::EncodeTGA(canvas.Width(), canvas.Height(), canvas.Pixels(), 32, true));
}

// The loading picture: an empty bar in rows 0-49 and a full one in rows
// 50-99, 180 wide; a 128 x 128 picture in rows 128-255.
PictureCanvas DrawSplash()
{
    PictureCanvas canvas(180, 256, 0xFFFFFFFF);
    canvas.FillRect(0, 0, 180, 50, 0xFF303038);
    canvas.FrameRect(0, 0, 180, 50, 3, 0xFF101018);
    canvas.FillGradient(0, 50, 180, 50, 0xFFFFD040, 0xFFE07010);
    canvas.FrameRect(0, 50, 180, 50, 3, 0xFF101018);
    canvas.FillGradient(0, 128, 128, 128, 0xFF80C0FF, 0xFF2050A0);
    canvas.FillDiamond(64, 192, 44, 0xFFE07020);
    canvas.FillDiamond(64, 192, 30, 0xFFF0A040);
    canvas.FillDiamond(52, 178, 10, 0xFFFFE0B0);
    return canvas;
}

bool WriteSplashSource(const std::string& path, const std::vector<uint8_t>& tga)
{
    std::string text = "// Written by tools/placeholder_content: the loading picture, a TGA.\n"
                       "#include \"game/SplashPicture.h\"\n\n"
                       "const unsigned char kSplashPicture[] = {";
    char number[8];
    for (size_t i = 0; i < tga.size(); i++)
    {
        text += i % 16 == 0 ? "\n    " : " ";
        std::snprintf(number, sizeof(number), "%u,", unsigned(tga[i]));
        text += number;
    }
    text += "\n};\nconst unsigned int kSplashPictureSize = sizeof(kSplashPicture);\n";
    return WriteFile(path, text.data(), text.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: placeholder_content <data folder> <loading picture source>\n");
        return 2;
    }
    const std::string data = argv[1];
    bool ok = true;

    std::string firstFont;
    std::string secondFont;
    ok = ok && WritePicture(data + "/sprites.tga", DrawSprites());
    ok = ok && WritePicture(data + "/fonts.tga", DrawFonts(firstFont, secondFont));
    ok = ok && WriteFile(data + "/font0.fnt", firstFont.data(), firstFont.size());
    ok = ok && WriteFile(data + "/font1.fnt", secondFont.data(), secondFont.size());
    ok = ok && WritePicture(data + "/interface.tga", DrawInterface());
    ok = ok && WritePicture(data + "/sparks.tga", DrawSparks());
    ok = ok && WriteBytes(data + "/click.wav",
                          ToneWriter::Wav(22050, 16, ToneWriter::Glide(22050, 16, 0.12, 1400.0, 700.0, 0.6)));
    ok = ok && WriteBytes(data + "/chime.wav",
                          ToneWriter::Wav(11025, 8, ToneWriter::Glide(11025, 8, 0.4, 660.0, 990.0, 0.5)));
    ok =
        ok && WriteBytes(data + "/menuclick.wav",
                         ToneWriter::Wav(22050, 16, ToneWriter::Glide(22050, 16, 0.05, 2000.0, 1200.0, 0.5)));
    ok =
        ok && WriteBytes(data + "/menuover.wav",
                         ToneWriter::Wav(22050, 16, ToneWriter::Glide(22050, 16, 0.04, 900.0, 1100.0, 0.25)));
    for (const TextFile& file : kTextFiles)
    {
        ok = ok && WriteFile(data + "/" + file.name, file.text, std::string(file.text).size());
    }

    const PictureCanvas splash = DrawSplash();
    ok = ok && WriteSplashSource(
                   argv[2], ImageLib::EncodeTGA(splash.Width(), splash.Height(), splash.Pixels(), 24, true));
    return ok ? 0 : 1;
}
