// Writes the placeholder program's data and its loading picture:
//   placeholder_content <data folder> <loading picture source>
// The data folder gets a sprite sheet (TGA), two sounds (WAV), the image,
// sound and text lists and the version file; the source holds the loading
// picture's TGA bytes for the program's resource table. Everything is drawn
// and synthesised here, the same bytes on every run.

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/TgaWriter.h"
#include "tools/placeholder_content/PictureCanvas.h"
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
    {"bitmap.rsc", "# The placeholder's images\nSPRT data\\sprites.tga\n"},
    {"sounds.rsc", "# The placeholder's sounds: id, pool size, file\nCLIK 3 data\\click.wav\n"
                   "CHIM 1 data\\chime.wav\n"},
    {"texts_en.rsc", "# The placeholder's texts\nTITL Kestrova placeholder\n"
                     "HINT Click for a sound, Space for the other scene, Esc to quit\n"},
    {"version.txt", "1\nplaceholder\n"},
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

    const PictureCanvas sprites = DrawSprites();
    ok = ok && WriteBytes(data + "/sprites.tga",
                          TgaWriter::Encode(sprites.Width(), sprites.Height(), sprites.Pixels(), 32, true));
    ok = ok && WriteBytes(data + "/click.wav",
                          ToneWriter::Wav(22050, 16, ToneWriter::Glide(22050, 16, 0.12, 1400.0, 700.0, 0.6)));
    ok = ok && WriteBytes(data + "/chime.wav",
                          ToneWriter::Wav(11025, 8, ToneWriter::Glide(11025, 8, 0.4, 660.0, 990.0, 0.5)));
    for (const TextFile& file : kTextFiles)
    {
        ok = ok && WriteFile(data + "/" + file.name, file.text, std::string(file.text).size());
    }

    const PictureCanvas splash = DrawSplash();
    ok = ok && WriteSplashSource(
                   argv[2], TgaWriter::Encode(splash.Width(), splash.Height(), splash.Pixels(), 24, true));
    return ok ? 0 : 1;
}
