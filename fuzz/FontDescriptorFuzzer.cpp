// A font descriptor read by an image font against an 8 x 6 picture
// "glyphs.tga" beside it, and the same bytes read as the widths file of a
// font made from that picture. Whatever the bytes: reading twice gives the
// same layers and defines, a string renders with no more glyph boxes than
// the pool holds and no negative width, and a copy of the font draws the
// same pixels as the font.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/BasicImageServices.h"
#include "framework/graphics/DescParser.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TgaEncoder.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"

namespace
{

const int kPictureWidth = 8;
const int kPictureHeight = 6;
const int kCanvasWidth = 40;
const int kCanvasHeight = 24;
const size_t kPoolSize = 4096;

bool WritePicture()
{
    std::vector<uint32_t> pixels(size_t(kPictureWidth) * kPictureHeight);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        pixels[i] = (i % 3 == 0 ? 0x80000000u : 0xFF000000u) | uint32_t(i * 0x050301);
    }
    const std::vector<uint8_t> tga = ImageLib::EncodeTGA(kPictureWidth, kPictureHeight, pixels.data());
    return FuzzScratch::Get().WriteFile("glyphs.tga", tga.data(), tga.size());
}

// Layers and defines as text, to compare two readings.
std::string Describe(const Tern::FontData& data)
{
    std::string text = data.mInitialized ? "ok" : "failed";
    text += " layers " + std::to_string(data.mFontLayerList.size());
    for (const auto& define : data.mDefineMap)
    {
        text += " " + define.first + "=" + Tern::DescParser::ElementToText(define.second);
    }
    return text;
}

// The pixels of the text drawn by the font on a fresh canvas.
std::vector<uint32_t> Draw(Tern::ImageFont& font, const std::string& text)
{
    Tern::BasicImageServices services;
    Tern::MemoryImage canvas(&services);
    canvas.CreateBlank(kCanvasWidth, kCanvasHeight);
    Tern::Graphics g(&canvas);
    std::list<Tern::Rect> rects;
    int width = -1;
    font.RenderString(&g, 2, kCanvasHeight / 2, text, Tern::Color(200, 100, 50, 255), Tern::Rect(), &rects,
                      &width);
    FuzzCheck(rects.size() <= kPoolSize, "more glyph boxes than the pool holds");
    FuzzCheck(width >= 0, "a rendered width below zero");
    const uint32_t* const bits = canvas.GetBits();
    return std::vector<uint32_t>(bits, bits + canvas.GetPixelCount());
}

void CheckCopyDrawsTheSame(Tern::ImageFont& font)
{
    std::string text = "AB ab";
    for (int c = 1; c < 256; c += 37)
    {
        text += char(c);
    }
    const std::vector<uint32_t> drawn = Draw(font, text);
    std::unique_ptr<Tern::Font> copy(font.Duplicate());
    FuzzCheck(Draw(static_cast<Tern::ImageFont&>(*copy), text) == drawn, "a copy draws other pixels");
}

void ReadDescriptor(const std::string& path)
{
    Tern::TernAppBase* const noApp = nullptr;
    Tern::ImageFont font(noApp, path);
    Tern::FontData again;
    again.LoadDescriptor(noApp, path);
    FuzzCheck(Describe(*font.mFontData) == Describe(again), "a second reading differs");
    CheckCopyDrawsTheSame(font);
    font.SetPointSize(font.GetDefaultPointSize() + 3);
    font.AddTag("bold");
    CheckCopyDrawsTheSame(font);
}

void ReadWidths(const std::string& path)
{
    Tern::BasicImageServices services;
    Tern::MemoryImage picture(&services);
    picture.CreateBlank(kPictureWidth, kPictureHeight);
    Tern::ImageFont font(&picture, path);
    CheckCopyDrawsTheSame(font);
    font.SetScale(1.5);
    CheckCopyDrawsTheSame(font);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool pictureWritten = WritePicture();
    FuzzCheck(pictureWritten, "the picture could not be written");
    // Image names stay inside the scratch folder: no device or other file is opened.
    if (std::memchr(data, '/', size) != nullptr || std::memchr(data, '\\', size) != nullptr)
    {
        return 0;
    }
    FuzzScratch& scratch = FuzzScratch::Get();
    if (!scratch.WriteFile("font.txt", data, size))
    {
        return 0;
    }
    ReadDescriptor(scratch.PathOf("font.txt"));
    ReadWidths(scratch.PathOf("font.txt"));
    return 0;
}
