// Writes every fuzz target's starting inputs into <folder>/<target>/, made by
// the project's own writers where it has them, so no binary file is kept in
// the source tree. The same inputs on every run.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/znDisplayConfig.h"
#include "engine/file/znPackWriter.h"
#include "engine/kernel/znModuleManager.h"
#include "framework/app/Buffer.h"
#include "framework/app/CrashMessage.h"
#include "framework/app/DemoFile.h"
#include "framework/graphics/PngEncoder.h"
#include "framework/graphics/TgaEncoder.h"
#include "game/ProfileStore.h"
#include "platform/win32/Registry.h"
#include "platform/win32/RegistryStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavBytes.h"

namespace
{

using Seeds = std::vector<std::string>;

std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

Seeds TgaSeeds()
{
    const uint32_t pixels[] = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0, 0x11223344, 0xFFFFFFFF};
    std::string withColorMap = Text(ImageLib::EncodeTGA(1, 1, pixels, 24, false));
    withColorMap[1] = 1; // a colour map of two 24-bit entries the pixels do not use
    withColorMap[5] = 2;
    withColorMap[7] = 24;
    withColorMap.insert(18, std::string(6, '\x7F'));
    const std::string full = Text(ImageLib::EncodeTGA(3, 2, pixels, 32, false, "seed"));
    return {
        Text(ImageLib::EncodeTGA(1, 1, pixels, 24, false)),
        Text(ImageLib::EncodeTGA(2, 2, pixels, 32, true)),
        full,
        full.substr(0, full.size() - 5), // pixel data cut short
        withColorMap,
        Text(ImageLib::EncodeTGA(0, 0, pixels, 32, true)),
    };
}

// Screenshots as the framework writes them: opaque, translucent, one pixel.
Seeds PngSeeds()
{
    std::vector<uint32_t> pixels(16 * 12);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        pixels[i] = 0xFF000000u | uint32_t(i * 0x010305u);
    }
    const uint32_t translucent[] = {0x80FF0000u, 0x0000FF00u, 0xFF0000FFu, 0x00000000u};
    const std::string opaque = Text(ImageLib::EncodePNG(16, 12, pixels.data()));
    return {
        opaque, Text(ImageLib::EncodePNG(2, 2, translucent)), Text(ImageLib::EncodePNG(1, 1, translucent)),
        opaque.substr(0, opaque.size() - 20), // its pixels cut short
    };
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string Pack(const std::vector<znPackSource>& sources)
{
    std::vector<uint8_t> image;
    std::string error;
    if (!znPackBuildImage(sources, image, error))
    {
        fprintf(stderr, "seed pack refused: %s\n", error.c_str());
    }
    return Text(image);
}

Seeds PackSeeds()
{
    return {
        Pack({}),
        Pack({{"data\\level.def", Bytes("width 8\r\nheight 8\r\n")}}),
        Pack({
            {"data\\itf\\Main.itf", Bytes("button Play\nbutton Quit\n")},
            {"data\\empty.txt", {}},
            {"data\\images\\tile.tga", Bytes(std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\0abc", 21))},
        }),
    };
}

Seeds RegistrySeeds()
{
    Platform::RegistryStore store;
    Platform::RegistryStore::Key& game = *store.CreateKey("SOFTWARE\\Vantrel Games\\Kestrova", nullptr);
    const BYTE volume[] = {85, 0, 0, 0};
    const BYTE config[] = {0x20, 0x03, 0x00, 0x00, 0x58, 0x02};
    const char warning[] = "Low video memory.";
    Platform::RegistryStore::SetValue(game, "MusicVolume", REG_DWORD, volume, sizeof(volume));
    Platform::RegistryStore::SetValue(game, "config", REG_BINARY, config, sizeof(config));
    Platform::RegistryStore::SetValue(game, "Warning", REG_SZ, reinterpret_cast<const BYTE*>(warning),
                                      sizeof(warning));
    Platform::RegistryStore::SetValue(game, "Other", 7, config, 2);
    Platform::RegistryStore::SetValue(*store.CreateKey("", nullptr), "", REG_SZ,
                                      reinterpret_cast<const BYTE*>("root"), 4);
    return {
        store.Format("HKEY_CURRENT_USER"),
        "# by hand\r\nkey \"software\\\\vantrel games\\kestrova\\\"\r\nvalue \"musicvolume\" dword "
        "4294967295\r\n"
        "value \"Warning\" sz \"50%25 %22quoted%22\"\r\n",
        "key \"SOFTWARE\\Vantrel Games\\Kestrova\"\nvalue \"config\" binary 01 02 0\nvalue \"\" type 4 "
        "0A000000\n"
        "nonsense\nvalue \"Warning\" sz \"cut",
    };
}

// The first byte picks the line limit.
Seeds ReadLineSeeds()
{
    return {
        std::string(1, '\x10') + "line one\r\nline two\nlast",
        std::string(1, '\x03') + "\r\r\n\n\r\n\r",
        std::string("\x4F") + std::string(200, 'a') + "\r\n" + std::string(79, 'b') + "\n",
        std::string("\x00", 1) + "ab\ncd\r\n",
    };
}

// A pattern ended by a backslash and one more byte, the text, then four bytes
// of an int at the end.
Seeds StringUtilsSeeds()
{
    const std::string number("\x12\x34\x56\x78", 4);
    return {
        "7F\\ 0x7FFFFFFF" + number,
        "x\\ -0x80000000" + number,
        "AB\\ -2147483648" + number,
        "e\\ -12.5" + number,
        "\\  \t padded text \n" + std::string("\xFF\xFF\xFF\xFF", 4),
    };
}

// The data to set, then write instructions: kind, value, bit count, sign
// extension and text, as the target reads them.
Seeds BufferSeeds()
{
    return {
        std::string("raw bytes\\ ") + std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B", 12),
        std::string("\\ ") + std::string(64, '\x5A'),
        std::string("\xFF\x80\x7F\\ ", 5) + std::string("hello\\ \x05\x11\x22\x33\x44\x1F\x01\x03", 16),
    };
}

// Image, text and sound lines side by side: each list reads the same file.
Seeds ResourceListSeeds()
{
    const std::string longLine = "LONG data\\pic.tga " + std::string(250, 'x') + "XTRA data\\tall.tga\n";
    return {
        "# images\nBRIK data\\pic.tga\r\nTALL data\\tall.tga extra words\n\tTABS data\\pic.tga\nGONE "
        "data\\missing.tga\n",
        "HELO  hi  there \r\nNONE\nAB\nLAST no line end",
        longLine + "AB\n" + longLine + "ABCD",
        "MTCH 3 data\\beep.wav\nNONE 0 data\\beep.wav\nNEGA -2 data\\pic.tga\nBIGG 99999999999 x\n",
        std::string("NULL\0 data\\pic.tga\nZERO data\\pic.tga\0tail\n", 41),
    };
}

// Fonts against the fuzzer's 16 x 12 picture "FONT": plain, CR LF, rows
// given, more characters than glyphs, a height of 0, numbers out of range.
Seeds FontSeeds()
{
    std::string many;
    for (int i = 0; i < 100; i++)
    {
        many += char('!' + i);
    }
    return {
        "FONT\n-1 -1\n4\n3\nABCDEFGHIJ\n",
        "FONT\r\n0 12\r\n3\r\n5\r\nabc\r\n",
        "FONT\n2 11\n1\n2\n" + many + "\n",
        "FONT\n-1 -1\n0\n3\nABCD\n",
        "FONT\n-99999999999 99999999999\n2147483647\n-2147483648\nAB",
        "NONE\n-1 -1\n4\n3\nABCD\n",
        "FONT\n" + std::string(300, ' ') + "4\n4\n3\nAB\n",
    };
}

// Font descriptors against the 8 x 6 "glyphs.tga": two layers with a
// shadow, sizes, tags, defines and kerning; quotes and comments; failing
// commands; and a widths file for the font made from the picture.
Seeds FontDescriptorSeeds()
{
    return {
        "CreateLayer Main;\nLayerSetImage Main 'glyphs.tga';\n"
        "LayerSetImageMap Main ('A' 'B') ((0 0 3 4) (3 0 2 4));\n"
        "LayerSetCharWidths Main ('A' 'B') (4 3);\nLayerSetAscent Main 4;\n"
        "CreateLayerFrom Shadow Main;\nLayerSetOffset Shadow (1 1);\n"
        "LayerSetColorMult Shadow (0 0 0 0.5);\nLayerSetBaseOrder Shadow -1;\n",
        "# sizes and tags\nSetDefaultPointSize 12; CreateLayer L; LayerSetImage L 'glyphs.tga';\n"
        "LayerSetPointSize L 10; LayerPointRange L 8 -1; LayerRequireTags L ('bold');\n"
        "CreateHorzSpanRectList Row (0 0 99 6) (2 3 1 2); Define Chars ('a' 'b' 'c' '\xE9');\n"
        "LayerSetImageMap L Chars Row; LayerSetCharWidths L Chars (2 3 1 2);\n"
        "LayerSetKerningPairs L ('ab' 'ba') (-1 200); LayerSetSpacing L 1;\n"
        "LayerSetCharOffsets L ('a') ((0 -1)); LayerSetCharOrders L ('b') (300);\n"
        "LayerSetColorAdd L (0.1 0 0 0); LayerSetDrawMode L 1; SetCharMap ('A') ('a');",
        "Define Q 'it''s'; CreateLayer \"x;y\"; LayerExcludeTags \"X;Y\" (Q \"b\"); Bogus (a (b)) c;",
        "CreateLayer M; LayerSetImage M 'glyphs.tga'; LayerSetImageMap M ('A') ((7 0 2 1));",
        "CreateLayer M; LayerSetImageMap M ('A') ((0 0 1 1)); ((((a))));",
        "3 5\nA 2 B 3 C -1 a 2\n\xE9 1",
    };
}

// Records as the display choice stores them: the defaults, the largest
// sizes, a size out of range, and one byte short.
Seeds DisplayConfigSeeds()
{
    Seeds seeds;
    const std::pair<int32_t, int32_t> sizes[] = {{800, 600}, {4096, 4096}, {4097, 600}};
    for (const std::pair<int32_t, int32_t>& size : sizes)
    {
        znDisplayConfig config;
        config.mWidth = size.first;
        config.mHeight = size.second;
        uint8_t record[znDisplayConfig::SIZE];
        config.Encode(record);
        seeds.push_back(std::string(reinterpret_cast<const char*>(record), sizeof(record)));
    }
    seeds.push_back(seeds[0].substr(0, znDisplayConfig::SIZE - 1));
    return seeds;
}

Seeds WavSeeds()
{
    using namespace WavBytes;
    return {
        Wav16(1, 44100, {0, 1000, -1000, 32767, -32768}),
        Wav16(2, 22050, {1, -2, 3, -4, 5, -6}),
        Wav8(1, 8000, std::string("\x00\x80\xFF\x40", 4)),
        Riff(Chunk("LIST", "abc") + Format(1, 44100, 16) + Chunk("data", Samples16({5, 6}), 1000)),
    };
}

std::string BigEndian(std::initializer_list<uint32_t> words)
{
    std::string out;
    for (const uint32_t word : words)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            out += char((word >> shift) & 0xFF);
        }
    }
    return out;
}

// AU files of both encodings, and cache files with an even and an odd
// "dep " chunk.
Seeds SoundFileSeeds()
{
    using namespace WavBytes;
    const std::string samples("\x00\x7F\x80\xFF\x10\x20", 6);
    const std::string time("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    return {
        ".snd" + BigEndian({24, 6, 2, 8000, 1}) + samples,
        ".snd" + BigEndian({28, 0xFFFFFFFF, 1, 22050, 2}) + "note" + samples,
        Riff(Format(1, 8000, 8) + std::string("dep \x10\0\0\0\x06\0snd.au", 16) + time +
             Chunk("data", samples)),
        Riff(Format(2, 44100, 16) + std::string("dep \x0F\0\0\0\x05\0a.ogg", 15) + time +
             Chunk("data", samples)),
    };
}

// A tone written and encoded by the tools' encoder; empty when it fails.
std::string EncodedTone(const TempDir& scratch, const std::string& toneArguments)
{
    const std::string wav = scratch.File("tone.wav");
    const std::string ogg = scratch.File("tone.ogg");
    const std::string encoder = std::string("\"") + KRV_OGG_ENCODE + "\" ";
    if (system((encoder + "--tone " + toneArguments + " \"" + wav + "\"").c_str()) != 0 ||
        system((encoder + "\"" + wav + "\" \"" + ogg + "\"").c_str()) != 0)
    {
        fprintf(stderr, "seed tone %s not encoded\n", toneArguments.c_str());
        return "";
    }
    return ReadWholeFile(ogg);
}

Seeds OggSeeds()
{
    const TempDir scratch;
    const std::string mono = EncodedTone(scratch, "440 3000 22050 1");
    return {
        mono,
        EncodedTone(scratch, "300 1500 44100 2"),
        mono.substr(0, mono.size() * 3 / 4),
    };
}

// Buffer capacity, record capacity, then each chunk as a length byte and bytes.
std::string NetReply(char capacity, char recordCapacity, const Seeds& chunks)
{
    std::string bytes = {capacity, recordCapacity};
    for (const std::string& chunk : chunks)
    {
        bytes += static_cast<char>(chunk.size());
        bytes += chunk;
    }
    return bytes;
}

Seeds NetReplySeeds()
{
    return {
        NetReply(16, 16, {"+ok\n"}),
        NetReply(16, 8, {std::string(40, 'x')}),
        NetReply(8, 32, {"abc", "defgh", "ij"}),
        NetReply(16, 16, {std::string("ab\0cd", 5), "ef"}),
        NetReply(0, 4, {"abc", ""}),
    };
}

// Particle templates: a burst with a picture, a continuous one in CR LF,
// every key, counts and numbers out of range, an overlong line.
Seeds ParticleTemplateSeeds()
{
    return {
        "h BURS\nb PART\np1 10 20\nv 50 80\nan 0 360\nl 0.5 1\nu 0 0 8 8\n",
        "h CONT\r\np2 20 30\r\nl 1 2\r\nfy 0.2 0.4\r\nam 1 1\r\nae 0 0\r\n",
        "# every key\nh ALLK\nb 0000\np1 0 0\np2 5 5\npx -4 4\npy -4 4\nv 1 2\nan 10 20\nrs 0 90\n"
        "rv -45 45\nfx -1 1\nfy -1 1\nl 1 1\nas 0 0\nam 1 1\nae 0 0\nss 1 1\nsm 2 2\nse 0.5 0.5\n"
        "u 32 0 16 16\n",
        "h BADN\np1 -5 99999999999\np2 nan inf\nl -1 1e30\nu 1 2 -3\n",
        "h LONG\n#" + std::string(300, 'x') + "\nv 1 2\n h SKIP\nl",
    };
}

// Screens and interfaces: a dialog with every key, one past its capacities
// with bad numbers, one in CR LF, and an .itf.
Seeds InterfaceSeeds()
{
    std::string crowded = "s -8 2147483647\nb 5 0 0 10 10 0 0\nl list 0 0 100 3 100000\n";
    for (int i = 0; i < 14; i++)
    {
        crowded += "bt b" + std::to_string(i) + " 0 0 B\nt 0 0 7 T\nr none.tga\nc c 1 2\n";
    }
    return {
        "s 301 301\nf 0.2 0.5\nti Title\nbt ok 10 20 Go\nbts wide 10 80 200 Wide\nc box 30 150\n"
        "e name 150 200 200 8\nl list 10 240 300 3 5\nm item 0 0 0 0 40 20 40 0\nt 10 10 1 Text\n"
        "tb 10 30 2 Bold\nta " +
            std::string(200, 'w') + " and more words\nb 0 0 0 10 10 4 4\n",
        crowded,
        "s 100 60\r\nbt okay 0 0 OK\r\nf 0 0\r\ntbx 1 2 0 odd\r\nbtx a 1 2 odd\r\n",
        "bg BRIK\nbt averyveryverylongbuttonname 1 2 3 MBOK\nbt go 10 20 0 GOGOGO\nbt x 1 2\n",
    };
}

// Level files: values carried from level to level, the first levels of the
// special types, a full level in CR LF, and odd lines of every kind.
Seeds LevelTableSeeds()
{
    std::string full =
        "# one level\r\nL  1 1\r\nTI 90\r\nTM 2\r\nTS 5\r\nR  5 5 5 0 0 0 0\r\nM  1 0 1 0 0 0 0\r\n"
        "FT 1 0 1 0 0 0 0\r\nFM 1 0 0 0 0 0 0\r\n";
    for (int row = 12; row >= 0; --row)
    {
        full += row == 4 ? "B  0000100010000\r\n" : "B  0000000000000\r\n";
    }
    return {
        "L  1 1\nR  1 2 3 4 5 6 7\nL  1 2\nTI 75.5\nL  2 3\nTS 4\n",
        "L  3 1\nM  0 0 2 0 0 0 0\nL  1 5\nFM 0 0 0 0 0 0 1\nL  1 1\nM  1 0 0 0 0 0 0\n"
        "FM 0 0 0 0 0 0 0\nL  0 0\n",
        full + "L  10 10\r\n",
        "L 1 1\nL  0 11\nL  2\nTI nan\nTI -4\nTM inf\nTS 1e40\nFM -1 nan 2\nFT inf -inf nan\n"
        "R  99999999999 -1 x\nB\nB  1x0y\n TI 5\n#" +
            std::string(300, 'x') + "TI 7\nL  1 1\nTIME\nRX 4\nL  10 10\nL  1 1",
    };
}

std::string Block(const ProfileStore& store)
{
    return std::string(store.GetBlock(), store.GetBlock() + ProfileStore::SIZE);
}

// Save blocks written by the store itself: a reset one, one that was played
// and one with a profile index and a time no store writes.
Seeds SaveBlocks()
{
    ProfileStore reset;
    ProfileStore played;
    played.GetProfile(0).SetName("Ann");
    played.GetProfile(2).SetName("ABCDEFGHIJKLMNOPQRST");
    played.SetCurrentProfileIndex(2);
    played.SetPlayTime(3600.5f);
    for (int i = 0; i < 12; ++i)
    {
        played.GetProfile(2).GetProgress().RecordResult(i / 10, i % 10, 1000 * i);
        played.GetLocalScores().Insert("Ann", 500 * i, 0);
    }
    played.GetProfile(2).GetAward(4).SetWon(true);
    played.SetOption(ProfileStore::FULL_SCREEN, true);
    played.GetOnlineScores().Set(0, "Esc\x1b[2J\xe9", 9000, 0);
    ProfileStore odd;
    odd.SetCurrentProfileIndex(3);
    odd.SetPlayTime(std::nanf(""));
    odd.GetProfile(0).SetUnendingTime(-1.0f);
    return {Block(reset), Block(played), Block(odd)};
}

// The save blocks and a short one. The eight bytes past a block pick the
// score to insert and the level to record.
Seeds ProfileStoreSeeds()
{
    const Seeds blocks = SaveBlocks();
    const std::string pick("\x10\x27\0\0\x25\0\0\0", 8);
    return {blocks[0], blocks[1] + pick, blocks[2] + pick, blocks[1].substr(0, 100)};
}

// The save blocks as save.dat holds them, one cut short and one too long.
Seeds SaveDumpSeeds()
{
    Seeds files;
    for (const std::string& block : SaveBlocks())
    {
        std::string file(block.size(), '\0');
        znModuleManager::ScrambleSave(reinterpret_cast<const uint8_t*>(block.data()),
                                      reinterpret_cast<uint8_t*>(file.data()), int32_t(block.size()));
        files.push_back(file);
    }
    files.push_back(files[1].substr(0, 100));
    files.push_back(files[1] + "x");
    return files;
}

// Hi-score server replies: a list, one past ten pairs with CR LF ends, a
// cut last pair, an overlong line, scores past int32, a message, noise.
Seeds ScoreReplySeeds()
{
    std::string eleven = "+";
    for (int i = 0; i < 11; ++i)
    {
        eleven += "Player" + std::to_string(i) + "\r\n" + std::to_string(5000 - 100 * i) + "\r\n";
    }
    return {
        "+Ann\n500\nBob\n400\n",
        eleven,
        "+Ann\n500\nBob\n400",
        "+" + std::string(300, 'N') + "\n12\n%s%n\n99999999999\n",
        "-Busy",
        "hello",
    };
}

// Update server replies: news, news over lines and with printf marks, a
// reply past the buffer, a reply without its '+', an empty one.
Seeds UpdateReplySeeds()
{
    return {
        "+Version 2",
        "+Version 2 is out\r\nGet it at the site\n\tNow",
        "+" + std::string(1100, 'W'),
        "+%s%n " + std::string(200, ' ') + "x",
        "Version 2",
        "",
    };
}

// The first byte picks the reader: 0 the Ogg length, 1 the level file, 2
// the city file.
Seeds ContentFilesSeeds()
{
    const std::string page = std::string("OggS\0\4", 6) + std::string("\x10\x27\0\0\0\0\0\0", 8);
    std::string level = "\x01# one record\nL  1 1\nTI 180\nTM 10\nTS 5\nR  4 4 4 4 4 4 0\nM  0 0 0 0 0 0 0\n"
                        "FT 0 0 0 0 0 0 0\nFM 0 0 0 0 0 0 0\n";
    for (int row = 0; row < 13; ++row)
    {
        level += row == 5 ? "B  0000010000000\n" : "B  0000000000000\n";
    }
    return {
        std::string("\0", 1) + page + std::string(13, 'x') + page + std::string(13, 'y'),
        std::string("\0", 1) + page.substr(0, 20),
        level + "L  1 1\n",
        level + "L  11 0\nB  1111\nR  -3\n",
        "\x02"
        "100 120 200 80 200 620 0\n300 300 400 100 400 700 1\n",
        "\x02"
        "1 2 3\n\n-5 -5 -5 -5 -5 -5 -5 junk",
    };
}

// City files: the shipped layout's first lines, comments, indented and short
// lines, CR LF, more than ten cities and an overlong line.
Seeds CityTableSeeds()
{
    std::string many;
    for (int i = 0; i < 12; ++i)
    {
        many += std::to_string(i) + " 1 2 3 4 5 " + std::to_string(i % 2) + "\n";
    }
    return {
        "77 210 30 41 30 605 1\n233 210 169 58 169 622 0\n",
        "# cities\r\n\r\n  1 2 3 4 5 6 7\r\n\t8\r\n1 2 3\r\n-5 99999999999 x\r\n",
        many,
        "1 2 3 4 5 6 1" + std::string(300, ' ') + "7 7 7 7 7 7 7\n",
    };
}

// Demo files: a stream of one record of each kind, the same as version 1,
// with a version text the loader refuses, and cut short.
Seeds DemoFileSeeds()
{
    struct Field
    {
        uint32_t value;
        int bits;
    };
    const Field records[] = {
        {3, 4},  {0, 1}, {3, 5},  {0x41, 8},                         // key down at update 3
        {0, 4},  {0, 1}, {0, 5},  {0xFFB, 12}, {10, 12},             // move to (-5, 10)
        {0, 4},  {1, 1}, {0, 1},  {3, 6},      {0x3E, 6},            // move by (3, -2)
        {0, 4},  {1, 1}, {1, 1},  {1, 1},      {1, 3},               // left button down
        {15, 4}, {0, 1}, {31, 5}, {2, 4},      {0, 1},       {9, 5}, // a filler, loading complete
        {0, 4},  {0, 1}, {11, 5}, {1, 1},      {3, 32},      {2, 32}, {0x4241, 16}, // registry read
        {0, 4},  {0, 1}, {18, 5}, {2, 32},     {0x0000, 16},                        // a synced empty string
        {1, 4},  {0, 1}, {23, 5}, {0, 1},      {60, 8},                             // display state
        {0, 4},  {0, 1}, {21, 5}, {0xFE, 8},   {0, 4},       {0, 1},  {6, 5},       // wheel, close
    };
    Tern::Buffer stream;
    for (const Field& field : records)
    {
        stream.WriteBits(field.value, field.bits);
    }
    Tern::DemoFile file;
    file.mSeed = 99;
    file.mMarkers = {{"start", 3}, {"end", 30}};
    file.mEndUpdate = 30;
    file.mStream.assign(stream.GetDataPtr(), stream.GetDataPtr() + stream.GetDataLen());
    const std::string whole = Text(file.Write());
    file.mVersion = 1;
    const std::string first = Text(file.Write());
    file.mVersion = 2;
    file.mVersionText = "9.9";
    return {whole, first, Text(file.Write()), whole.substr(0, 30)};
}

// HTTP replies, each after its piece-size byte: a length, chunks, a 404,
// one read to the close, one cut short.
Seeds HTTPReplySeeds()
{
    return {
        std::string(1, '\x00') + "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
        std::string(1, '\x03') + "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
            "4\r\nabcd\r\n2;x=1\r\nef\r\n0\r\n\r\n",
        std::string(1, '\x10') + "HTTP/1.0 404 Not Found\r\n\r\ngone",
        std::string(1, '\xFF') + "HTTP/1.0 200 OK\r\nTransfer-Encoding: identity\r\n\r\nto the close",
        std::string(1, '\x07') + "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc",
    };
}

Seeds CrashMessageSeeds()
{
    Tern::CrashMessage message;
    message.mHasApp = true;
    message.mSubmitHost = "127.0.0.1:8080";
    message.mErrorText = "Exception: Access Violation (code 0xc0000005)";
    const std::string bare = message.Encode();
    message.mHasAttachment = true;
    message.mAttachmentPath = "ternapp.dmo";
    message.mFields["level"] = "3";
    return {bare, message.Encode()};
}

Seeds CardListSeeds()
{
    return {
        "  Radeon 9\n",
        "GeForce\r\nvoodoo\r\n\r\n",
        std::string("Acme Pixel Pusher\0pixel\n   \n", 28),
        std::string(4100, ' ') + "ati \n",
    };
}

struct Target
{
    const char* name;
    Seeds (*seeds)();
};

const Target kTargets[] = {
    {"tga", TgaSeeds},
    {"pack", PackSeeds},
    {"registry", RegistrySeeds},
    {"readline", ReadLineSeeds},
    {"stringutils", StringUtilsSeeds},
    {"buffer", BufferSeeds},
    {"displayconfig", DisplayConfigSeeds},
    {"resourcelist", ResourceListSeeds},
    {"font", FontSeeds},
    {"fontdescriptor", FontDescriptorSeeds},
    {"wav", WavSeeds},
    {"ogg", OggSeeds},
    {"netreply", NetReplySeeds},
    {"particletemplate", ParticleTemplateSeeds},
    {"interface", InterfaceSeeds},
    {"leveltable", LevelTableSeeds},
    {"profilestore", ProfileStoreSeeds},
    {"scorereply", ScoreReplySeeds},
    {"updatereply", UpdateReplySeeds},
    {"contentfiles", ContentFilesSeeds},
    {"savedump", SaveDumpSeeds},
    {"citytable", CityTableSeeds},
    {"demofile", DemoFileSeeds},
    {"httpreply", HTTPReplySeeds},
    {"crashmessage", CrashMessageSeeds},
    {"soundfile", SoundFileSeeds},
    {"cardlist", CardListSeeds},
    {"imgdiff", PngSeeds},
};

bool WriteSeeds(const std::filesystem::path& folder, const Seeds& seeds)
{
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < seeds.size(); ++i)
    {
        const std::filesystem::path path = folder / ("seed-" + std::to_string(i));
        FILE* const file = fopen(path.c_str(), "wb");
        if (file == nullptr)
        {
            return false;
        }
        const bool written = fwrite(seeds[i].data(), 1, seeds[i].size(), file) == seeds[i].size();
        if (fclose(file) != 0 || !written)
        {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const Target& target : kTargets)
    {
        if (!WriteSeeds(std::filesystem::path(argv[1]) / target.name, target.seeds()))
        {
            fprintf(stderr, "%s: cannot write the %s seeds\n", argv[0], target.name);
            return 1;
        }
    }
    return 0;
}
