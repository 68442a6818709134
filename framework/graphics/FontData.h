#pragma once
// Where the members are defined:
//   FontData.cpp          loading, sharing, errors, layer and image look-ups.
//   FontDataCommands.cpp  the descriptor commands and their table.
//   FontDataArgs.cpp      reading the commands' arguments.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "framework/graphics/DescParser.h"
#include "framework/graphics/FontLayer.h"

namespace Tern
{

class Image;
class ImageServices;
class TernAppBase;

// What a font descriptor describes: named layers of glyphs cut from images,
// a default point size, a character map and the descriptor's defines. Shared
// by reference count between the image fonts made from it. Errors go to the
// application as fatal errors naming the descriptor, line and command.
class FontData : public DescParser
{
public:
    bool mInitialized;
    int mRefCount;
    TernAppBase* mApp; // set by LoadDescriptor; may be null
    // Scaled glyph images are made with these: the application's, or those of
    // the image a font was made from.
    ImageServices* mImageServices;
    int mDefaultPointSize;
    uint8_t mCharMap[256];
    std::map<std::string, Image*> mImageMap; // resolved path -> owned image
    std::list<FontLayer> mFontLayerList;     // creation order; never moves
    std::map<std::string, FontLayer*> mFontLayerMap;
    std::string mSourceFile;
    std::string mFontErrorHeader;

    FontData();
    ~FontData() override;

    void AddRef();
    // Deletes this at the last release.
    void Release();

    bool Error(const std::string& text) override;
    bool ExecuteCommand(ListDataElement* params) override;

    // True even when the descriptor failed (initialised stays false then);
    // false only when already loaded.
    bool LoadDescriptor(TernAppBase* app, const std::string& path);
    // One layer over the image (not owned): the widths file holds the space's
    // width, the ascent, then character and width pairs laid side by side.
    bool LoadFromImage(Image* image, const std::string& widthsPath);

    bool FindLayer(const DataElement* element, FontLayer*& layer);

private:
    typedef std::vector<DataElement*> Args;

    // Arguments; each reports "Invalid Paramater Type" when it does not fit.
    bool ParamError();
    bool GetLayer(const DataElement* element, FontLayer*& layer);
    bool GetName(const DataElement* element, std::string& name);
    bool GetInt(const DataElement* element, int& value);
    bool GetString(const DataElement* element, std::string& text);
    bool GetStrings(const DataElement* element, std::vector<std::string>& texts);
    bool GetInts(const DataElement* element, std::vector<int>& values, size_t count);
    bool GetDoubles(const DataElement* element, std::vector<double>& values, size_t count);
    bool GetList(const DataElement* element, ListDataElement& list);
    bool GetColor(const DataElement* element, Color& color);
    bool GetLayerAndChars(const Args& args, FontLayer*& layer, std::vector<std::string>& chars);
    bool CheckSameSize(size_t first, size_t second);

    Image* LoadLayerImage(const std::string& path);
    FontLayer* AddLayer(const std::string& name, const FontLayer* copyOf);
    bool LayerIntCommand(const Args& args, int FontLayer::*field);
    typedef void (*KeyedIntSetter)(CharData* glyphs, uint8_t first, uint8_t last, int value);
    bool KeyedIntsCommand(const Args& args, size_t keyLength, KeyedIntSetter set);
    bool AddTags(const Args& args, std::vector<std::string> FontLayer::*tags);
    bool SetImageRect(FontLayer* layer, const std::string& character, const DataElement* rect, bool& typeOk);
    void UpdateGlyphHeight(FontLayer* layer);
    bool ReadWidthsFile(FontLayer* layer, const std::string& path);
    void MapMissingLetterCases(const FontLayer* layer);

public:
    // The commands, in the table's order (FontDataCommands.cpp).
    bool CmdDefine(const Args& args);
    bool CmdCreateHorzSpanRectList(const Args& args);
    bool CmdSetDefaultPointSize(const Args& args);
    bool CmdSetCharMap(const Args& args);
    bool CmdCreateLayer(const Args& args);
    bool CmdCreateLayerFrom(const Args& args);
    bool CmdLayerRequireTags(const Args& args);
    bool CmdLayerExcludeTags(const Args& args);
    bool CmdLayerPointRange(const Args& args);
    bool CmdLayerSetPointSize(const Args& args);
    bool CmdLayerSetImage(const Args& args);
    bool CmdLayerSetDrawMode(const Args& args);
    bool CmdLayerSetColorMult(const Args& args);
    bool CmdLayerSetColorAdd(const Args& args);
    bool CmdLayerSetAscent(const Args& args);
    bool CmdLayerSetAscentPadding(const Args& args);
    bool CmdLayerSetLineSpacingOffset(const Args& args);
    bool CmdLayerSetOffset(const Args& args);
    bool CmdLayerSetCharWidths(const Args& args);
    bool CmdLayerSetSpacing(const Args& args);
    bool CmdLayerSetImageMap(const Args& args);
    bool CmdLayerSetCharOffsets(const Args& args);
    bool CmdLayerSetKerningPairs(const Args& args);
    bool CmdLayerSetBaseOrder(const Args& args);
    bool CmdLayerSetCharOrders(const Args& args);
};

} // namespace Tern
