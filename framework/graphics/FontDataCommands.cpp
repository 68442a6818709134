/*
 * Runs the commands of a font descriptor. ExecuteCommand looks up the first word of a parsed line
 * in a table, checks the argument count and calls the handler, which reads its arguments through
 * the typed getters and then stores them in the defines, the character map or a layer. Order
 * matters between commands: a layer must exist before other commands can name it, and it needs an
 * image before its image map. The layer's height is worked out when the image map is set, from the
 * y offsets stored by then.
 */
#include <algorithm>
#include <cstdint>

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ListDataElement.h"
#include "framework/graphics/SingleDataElement.h"

namespace Tern
{

namespace
{

// One row of the dispatch table. argCount leaves out the command word itself, and since it is
// checked before run is called, a handler may index args up to that count without testing the
// size.
struct FontCommand
{
    const char* word; // matched ignoring letter case
    size_t argCount;
    bool (FontData::*run)(const std::vector<DataElement*>& args);
};

const FontCommand kCommands[] = {
    {"Define", 2, &FontData::CmdDefine},
    {"CreateHorzSpanRectList", 3, &FontData::CmdCreateHorzSpanRectList},
    {"SetDefaultPointSize", 1, &FontData::CmdSetDefaultPointSize},
    {"SetCharMap", 2, &FontData::CmdSetCharMap},
    {"CreateLayer", 1, &FontData::CmdCreateLayer},
    {"CreateLayerFrom", 2, &FontData::CmdCreateLayerFrom},
    {"LayerRequireTags", 2, &FontData::CmdLayerRequireTags},
    {"LayerExcludeTags", 2, &FontData::CmdLayerExcludeTags},
    {"LayerPointRange", 3, &FontData::CmdLayerPointRange},
    {"LayerSetPointSize", 2, &FontData::CmdLayerSetPointSize},
    {"LayerSetImage", 2, &FontData::CmdLayerSetImage},
    {"LayerSetDrawMode", 2, &FontData::CmdLayerSetDrawMode},
    {"LayerSetColorMult", 2, &FontData::CmdLayerSetColorMult},
    {"LayerSetColorAdd", 2, &FontData::CmdLayerSetColorAdd},
    {"LayerSetAscent", 2, &FontData::CmdLayerSetAscent},
    {"LayerSetAscentPadding", 2, &FontData::CmdLayerSetAscentPadding},
    {"LayerSetLineSpacingOffset", 2, &FontData::CmdLayerSetLineSpacingOffset},
    {"LayerSetOffset", 2, &FontData::CmdLayerSetOffset},
    {"LayerSetCharWidths", 3, &FontData::CmdLayerSetCharWidths},
    {"LayerSetSpacing", 2, &FontData::CmdLayerSetSpacing},
    {"LayerSetImageMap", 3, &FontData::CmdLayerSetImageMap},
    {"LayerSetCharOffsets", 3, &FontData::CmdLayerSetCharOffsets},
    {"LayerSetKerningPairs", 3, &FontData::CmdLayerSetKerningPairs},
    {"LayerSetBaseOrder", 2, &FontData::CmdLayerSetBaseOrder},
    {"LayerSetCharOrders", 3, &FontData::CmdLayerSetCharOrders},
};

// The element must be a single value, not a list: the cast is unchecked, so callers test mIsList
// first or rely on the position of the element.
const std::string& TokenText(const DataElement* element)
{
    return static_cast<const SingleDataElement*>(element)->mString;
}

// Counts bytes, not characters, so a character that takes two bytes in UTF-8 does not pass and
// neither does an empty string.
bool IsOneByte(const std::string& text)
{
    return text.size() == 1;
}

// The unsigned type keeps bytes above 127 usable as table indexes: 0xE9 gives 233, where a signed
// char would give -23.
uint8_t Byte(const std::string& text, size_t index)
{
    return static_cast<uint8_t>(text[index]);
}

// The unnamed byte is there so that the function fits KeyedIntSetter, which also serves pairs. For
// one-byte keys KeyedIntsCommand passes the same byte twice.
void SetCharWidth(CharData* glyphs, uint8_t c, uint8_t, int value)
{
    glyphs[c].mWidth = value;
}

void SetCharOrder(CharData* glyphs, uint8_t c, uint8_t, int value)
{
    glyphs[c].mOrder = value;
}

// Kept in 8 bits: 200 becomes -56.
void SetKerning(CharData* glyphs, uint8_t first, uint8_t second, int value)
{
    glyphs[first].mKerningOffsets[second] = int8_t(value);
}

} // namespace

// params must hold at least one element, and the first must be a single value. Both the typed word
// and the table word are put in upper case before they are compared. The result is that of the
// handler.
bool FontData::ExecuteCommand(ListDataElement* params)
{
    const std::string word = StringToUpper(TokenText(params->mElementVector[0]));
    // Only the pointers are copied here, so a handler that keeps an element beyond the call must
    // duplicate it, as CmdDefine does.
    const Args args(params->mElementVector.begin() + 1, params->mElementVector.end());
    for (const FontCommand& command : kCommands)
    {
        if (word == StringToUpper(command.word))
        {
            if (args.size() != command.argCount)
            {
                return Error("Invalid Number of Parameters");
            }
            return (this->*command.run)(args);
        }
    }
    return Error("Unknown Command");
}

bool FontData::CmdDefine(const Args& args)
{
    std::string name;
    if (!GetName(args[0], name))
    {
        return false;
    }
    // A name that reads as a literal is refused, and an existing define is left alone.
    if (IsLiteralToken(name))
    {
        return ParamError();
    }
    DataElement* value = nullptr;
    if (args[1]->mIsList)
    {
        ListDataElement* const list = new ListDataElement();
        value = list;
        // A list is resolved into a new list element. If that fails, the half-filled list is still
        // held only here and has to be deleted.
        if (!ResolveList(static_cast<const ListDataElement*>(args[1]), list))
        {
            delete value;
            return false;
        }
    }
    else
    {
        // A word that names a define takes a copy of that define's value; another word is stored
        // as a copy of itself. With A defined as 5, defining B as A stores 5 in B, so a later
        // change to A does not reach B.
        const DataElement* const named = FindDefine(TokenText(args[1]));
        value = (named != nullptr ? named : args[1])->Duplicate();
    }
    SetDefine(name, value);
    return true;
}

// Lays rectangles side by side from a start rectangle and a list of widths. The start rectangle
// (10, 0, 99, 12) with widths 5 and 7 defines (10, 0, 5, 12) and (15, 0, 7, 12). Its own width is
// not used, but it must be present because four values are required. An empty width list defines
// an empty list.
bool FontData::CmdCreateHorzSpanRectList(const Args& args)
{
    std::string name;
    std::vector<int> rect;
    std::vector<int> widths;
    if (!GetName(args[0], name) || !GetInts(args[1], rect, 4) || !GetInts(args[2], widths, 0))
    {
        return false;
    }
    ListDataElement* const list = new ListDataElement();
    // The running x is kept in 64 bits so that adding up many widths cannot overflow; it is
    // narrowed to 32 bits only when written.
    int64_t x = rect[0];
    for (int width : widths)
    {
        ListDataElement* const entry = new ListDataElement();
        for (int64_t value : {x, int64_t(rect[1]), int64_t(width), int64_t(rect[3])})
        {
            // A single element stores text, so the numbers go in as decimal strings and are parsed
            // again when the list is read.
            entry->mElementVector.push_back(new SingleDataElement(FormatString("%d", int(int32_t(value)))));
        }
        list->mElementVector.push_back(entry);
        x += width;
    }
    SetDefine(name, list);
    return true;
}

bool FontData::CmdSetDefaultPointSize(const Args& args)
{
    return GetInt(args[0], mDefaultPointSize);
}

// Maps single bytes to single bytes, pairing the two lists by position: "a" with "A" sets entry 97
// to 65. When a byte occurs twice in the first list, the later pair wins.
bool FontData::CmdSetCharMap(const Args& args)
{
    std::vector<std::string> from;
    std::vector<std::string> to;
    if (!GetStrings(args[0], from) || !GetStrings(args[1], to) || !CheckSameSize(from.size(), to.size()))
    {
        return false;
    }
    bool typesOk = true;
    for (size_t i = 0; i < from.size(); ++i)
    {
        if (IsOneByte(from[i]) && IsOneByte(to[i]))
        {
            mCharMap[Byte(from[i], 0)] = Byte(to[i], 0);
        }
        else
        {
            // A pair with a longer or empty string is skipped and the rest are still mapped; the
            // command fails only at the end.
            typesOk = false;
        }
    }
    return typesOk ? true : ParamError();
}

bool FontData::CmdCreateLayer(const Args& args)
{
    std::string name;
    if (!GetName(args[0], name))
    {
        return false;
    }
    AddLayer(name, nullptr);
    return true;
}

bool FontData::CmdCreateLayerFrom(const Args& args)
{
    std::string name;
    FontLayer* source = nullptr;
    // AddLayer is reached only once the source layer has been found, so a wrong source name
    // creates nothing.
    if (!GetName(args[0], name) || !GetLayer(args[1], source))
    {
        return false;
    }
    AddLayer(name, source);
    return true;
}

// Shared by the two tag commands, which choose the list through the member pointer. Tags are
// appended, so repeating a command adds to the list and does not replace it; duplicates are kept.
bool FontData::AddTags(const Args& args, std::vector<std::string> FontLayer::*tags)
{
    FontLayer* layer = nullptr;
    std::vector<std::string> texts;
    if (!GetLayer(args[0], layer) || !GetStrings(args[1], texts))
    {
        return false;
    }
    for (const std::string& text : texts)
    {
        (layer->*tags).push_back(StringToUpper(text));
    }
    return true;
}

bool FontData::CmdLayerRequireTags(const Args& args)
{
    return AddTags(args, &FontLayer::mRequiredTags);
}

bool FontData::CmdLayerExcludeTags(const Args& args)
{
    return AddTags(args, &FontLayer::mExcludedTags);
}

bool FontData::CmdLayerPointRange(const Args& args)
{
    FontLayer* layer = nullptr;
    int low = 0;
    int high = 0;
    // Both bounds are read into locals first, so a bad upper bound leaves the layer's old range
    // whole. The value -1 equals FontLayer::kNoBound.
    if (!GetLayer(args[0], layer) || !GetInt(args[1], low) || !GetInt(args[2], high))
    {
        return false;
    }
    layer->mMinPointSize = low;
    layer->mMaxPointSize = high;
    return true;
}

// Common body of the commands that set one int of a layer; the member pointer names the field. The
// field keeps its old value when the layer or the number cannot be read, and no range is checked.
bool FontData::LayerIntCommand(const Args& args, int FontLayer::*field)
{
    FontLayer* layer = nullptr;
    int value = 0;
    if (!GetLayer(args[0], layer) || !GetInt(args[1], value))
    {
        return false;
    }
    layer->*field = value;
    return true;
}

bool FontData::CmdLayerSetPointSize(const Args& args)
{
    return LayerIntCommand(args, &FontLayer::mPointSize);
}

bool FontData::CmdLayerSetImage(const Args& args)
{
    FontLayer* layer = nullptr;
    std::string fileName;
    if (!GetLayer(args[0], layer) || !GetString(args[1], fileName))
    {
        return false;
    }
    // A relative file name is taken from the directory of the descriptor, not from the working
    // directory.
    const std::string path = ResolvePathFrom(fileName, GetFileDir(mSourceFile, false));
    Image* const image = LoadLayerImage(path);
    // On a failed load the layer keeps the image it had.
    if (image == nullptr)
    {
        return Error("Failed to Load Image");
    }
    layer->mImage = image;
    return true;
}

bool FontData::CmdLayerSetDrawMode(const Args& args)
{
    FontLayer* layer = nullptr;
    int mode = 0;
    if (!GetLayer(args[0], layer) || !GetInt(args[1], mode))
    {
        return false;
    }
    // The layer's starting value, kGraphicsDrawMode (-1), is not accepted, so once a mode is set
    // this command cannot return the layer to it.
    if (mode != 0 && mode != 1)
    {
        return ParamError();
    }
    layer->mDrawMode = mode;
    return true;
}

bool FontData::CmdLayerSetColorMult(const Args& args)
{
    FontLayer* layer = nullptr;
    // The order matters: layer is null until GetLayer succeeds, and && keeps its colour from being
    // reached before that.
    return GetLayer(args[0], layer) && GetColor(args[1], layer->mColorMult);
}

bool FontData::CmdLayerSetColorAdd(const Args& args)
{
    FontLayer* layer = nullptr;
    return GetLayer(args[0], layer) && GetColor(args[1], layer->mColorAdd);
}

bool FontData::CmdLayerSetAscent(const Args& args)
{
    return LayerIntCommand(args, &FontLayer::mAscent);
}

bool FontData::CmdLayerSetAscentPadding(const Args& args)
{
    return LayerIntCommand(args, &FontLayer::mAscentPadding);
}

bool FontData::CmdLayerSetLineSpacingOffset(const Args& args)
{
    return LayerIntCommand(args, &FontLayer::mLineSpacingOffset);
}

bool FontData::CmdLayerSetOffset(const Args& args)
{
    FontLayer* layer = nullptr;
    std::vector<int> offset;
    if (!GetLayer(args[0], layer) || !GetInts(args[1], offset, 2))
    {
        return false;
    }
    layer->mOffsetX = offset[0];
    layer->mOffsetY = offset[1];
    return true;
}

// Characters (keyLength 1) or pairs (2) with one int each. Entries with a
// key of another length fail the command after the others are set.
bool FontData::KeyedIntsCommand(const Args& args, size_t keyLength, KeyedIntSetter set)
{
    FontLayer* layer = nullptr;
    std::vector<std::string> keys;
    std::vector<int> values;
    // Everything is read and the sizes are compared before the first value is stored, so a
    // mismatch in length changes no glyph.
    if (!GetLayerAndChars(args, layer, keys) || !GetInts(args[2], values, 0) ||
        !CheckSameSize(keys.size(), values.size()))
    {
        return false;
    }
    bool typesOk = true;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        // The exact length test also guards the two byte reads, since an empty or short key never
        // reaches them.
        if (keys[i].size() == keyLength)
        {
            set(layer->mCharData, Byte(keys[i], 0), Byte(keys[i], keyLength - 1), values[i]);
        }
        else
        {
            typesOk = false;
        }
    }
    return typesOk ? true : ParamError();
}

bool FontData::CmdLayerSetCharWidths(const Args& args)
{
    return KeyedIntsCommand(args, 1, SetCharWidth);
}

bool FontData::CmdLayerSetSpacing(const Args& args)
{
    return LayerIntCommand(args, &FontLayer::mSpacing);
}

bool FontData::CmdLayerSetImageMap(const Args& args)
{
    FontLayer* layer = nullptr;
    std::vector<std::string> chars;
    ListDataElement rects;
    if (!GetLayerAndChars(args, layer, chars) || !GetList(args[2], rects) ||
        !CheckSameSize(chars.size(), rects.mElementVector.size()))
    {
        return false;
    }
    // The image must be set first, because its size is what the rectangles are checked against.
    if (layer->mImage == nullptr)
    {
        return Error("Layer image not set");
    }
    bool typesOk = true;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        if (!SetImageRect(layer, chars[i], rects.mElementVector[i], typesOk))
        {
            // Rectangles stored before this one stay, and the layer's height is not recomputed.
            return false;
        }
    }
    // This runs even when some entries were skipped, so the height matches the rectangles that
    // were stored.
    UpdateGlyphHeight(layer);
    return typesOk ? true : ParamError();
}

// False only for a rectangle outside the image; a bad character or
// rectangle clears typeOk and the walk goes on.
bool FontData::SetImageRect(FontLayer* layer, const std::string& character, const DataElement* rect,
                            bool& typeOk)
{
    std::vector<int> r;
    // The size test also protects the four reads of r below.
    if (!IsOneByte(character) || !ElementToIntVector(rect, r) || r.size() != 4)
    {
        typeOk = false;
        return true;
    }
    // The edges are added in 64 bits, since an x of 2147483647 with a width of 1 would overflow an
    // int. An edge may equal the image size: x 24 with width 8 just fits an image 32 wide.
    const int64_t right = int64_t(r[0]) + r[2];
    const int64_t bottom = int64_t(r[1]) + r[3];
    if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || right > layer->mImage->mWidth ||
        bottom > layer->mImage->mHeight)
    {
        return Error("Image rectangle out of bounds");
    }
    layer->mCharData[Byte(character, 0)].mImageRect = Rect(r[0], r[1], r[2], r[3]);
    return true;
}

// Takes the largest rectangle height plus y offset over all 256 glyphs, so height 12 with offset 3
// counts as 15. Starting from 0 keeps the result from going negative, and the cap keeps the 64-bit
// sum within an int.
void FontData::UpdateGlyphHeight(FontLayer* layer)
{
    int64_t tallest = 0;
    for (const CharData& glyph : layer->mCharData)
    {
        tallest = std::max(tallest, int64_t(glyph.mImageRect.mHeight) + glyph.mOffsetY);
    }
    layer->mHeight = int(std::min<int64_t>(tallest, INT32_MAX));
}

bool FontData::CmdLayerSetCharOffsets(const Args& args)
{
    FontLayer* layer = nullptr;
    std::vector<std::string> chars;
    ListDataElement offsets;
    if (!GetLayerAndChars(args, layer, chars) || !GetList(args[2], offsets) ||
        !CheckSameSize(chars.size(), offsets.mElementVector.size()))
    {
        return false;
    }
    bool typesOk = true;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int> offset;
        // A glyph's two offsets are set together or not at all; a bad entry is skipped and fails
        // the command after the loop.
        if (IsOneByte(chars[i]) && ElementToIntVector(offsets.mElementVector[i], offset) &&
            offset.size() == 2)
        {
            CharData& glyph = layer->mCharData[Byte(chars[i], 0)];
            glyph.mOffsetX = offset[0];
            glyph.mOffsetY = offset[1];
        }
        else
        {
            typesOk = false;
        }
    }
    return typesOk ? true : ParamError();
}

// Keys are two bytes: the first picks the glyph and the second the entry in its kerning table.
// "AV" with -2 stores -2 in the glyph of A, under V.
bool FontData::CmdLayerSetKerningPairs(const Args& args)
{
    return KeyedIntsCommand(args, 2, SetKerning);
}

bool FontData::CmdLayerSetBaseOrder(const Args& args)
{
    return LayerIntCommand(args, &FontLayer::mBaseOrder);
}

bool FontData::CmdLayerSetCharOrders(const Args& args)
{
    return KeyedIntsCommand(args, 1, SetCharOrder);
}

} // namespace Tern
