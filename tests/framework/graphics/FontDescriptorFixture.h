#pragma once
// A folder holding a font descriptor and its 5 x 4 opaque white picture,
// and an application that keeps the fatal errors the descriptor reports.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/graphics/TgaEncoder.h"
#include "tests/support/TempDir.h"

class FontErrorApp : public Tern::TernAppBase
{
public:
    std::vector<std::string> mFatalErrors;

    void ShowFatalError(const std::string& text) override { mFatalErrors.push_back(text); }
};

class FontDescriptorFolder
{
public:
    TempDir mDir;

    FontDescriptorFolder()
    {
        const std::vector<uint32_t> white(5 * 4, 0xFFFFFFFFu);
        const std::vector<uint8_t> tga = ImageLib::EncodeTGA(5, 4, white.data());
        WriteWholeFile(mDir.File("white.tga"), std::string(tga.begin(), tga.end()));
    }

    // The descriptor's path.
    std::string Write(const std::string& text, const std::string& name = "font.txt") const
    {
        WriteWholeFile(mDir.File(name), text);
        return mDir.File(name);
    }
};

// The two-layer font: a white face and a half-transparent black shadow one
// pixel down and right, drawn under it. The extra commands go to the face
// before the shadow is copied from it.
inline std::string TwoLayerDescriptor(const std::string& faceExtra = "")
{
    return "CreateLayer Main;\n"
           "LayerSetImage Main 'white.tga';\n"
           "LayerSetImageMap Main ('A' 'B') ((0 0 3 4) (3 0 2 4));\n"
           "LayerSetCharWidths Main ('A' 'B') (4 3);\n"
           "LayerSetAscent Main 4;\n" +
           faceExtra +
           "CreateLayerFrom Shadow Main;\n"
           "LayerSetOffset Shadow (1 1);\n"
           "LayerSetColorMult Shadow (0 0 0 0.5);\n"
           "LayerSetBaseOrder Shadow -1;\n";
}
