/*
 * Turns parsed descriptor elements into the typed arguments of the font commands: layers, names,
 * numbers, strings, lists and colours. A getter checks the shape of its element, fills its out
 * parameter and returns true; a wrong type or count is reported through ParamError. Commands can
 * therefore chain getters with && or || and stop at the first failure, before they change a layer.
 */
#include "framework/app/StringUtils.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/IntClamp.h"
#include "framework/graphics/ListDataElement.h"
#include "framework/graphics/SingleDataElement.h"

namespace Tern
{

bool FontData::ParamError()
{
    return Error("Invalid Paramater Type");
}

bool FontData::GetLayer(const DataElement* element, FontLayer*& layer)
{
    // A word for which FindLayer finds nothing returns false with no report from here; only a list
    // counts as a wrong parameter type.
    if (FindLayer(element, layer))
    {
        return true;
    }
    return element->mIsList ? ParamError() : false;
}

// Taken as written: quotes stay and defines do not apply.
bool FontData::GetName(const DataElement* element, std::string& name)
{
    if (element->mIsList)
    {
        return ParamError();
    }
    name = StringToUpper(static_cast<const SingleDataElement*>(element)->mString);
    return true;
}

bool FontData::GetInt(const DataElement* element, int& value)
{
    // The list test comes first because the cast is valid only for a single element.
    if (element->mIsList || !StringToInt(static_cast<const SingleDataElement*>(element)->mString, value))
    {
        return ParamError();
    }
    return true;
}

bool FontData::GetString(const DataElement* element, std::string& text)
{
    return ElementToString(element, text) ? true : ParamError();
}

bool FontData::GetStrings(const DataElement* element, std::vector<std::string>& texts)
{
    return ElementToStringVector(element, texts) ? true : ParamError();
}

// count 0 takes any number of values.
bool FontData::GetInts(const DataElement* element, std::vector<int>& values, size_t count)
{
    if (!ElementToIntVector(element, values) || (count != 0 && values.size() != count))
    {
        return ParamError();
    }
    return true;
}

bool FontData::GetDoubles(const DataElement* element, std::vector<double>& values, size_t count)
{
    if (!ElementToDoubleVector(element, values) || (count != 0 && values.size() != count))
    {
        return ParamError();
    }
    return true;
}

bool FontData::GetList(const DataElement* element, ListDataElement& list)
{
    return ElementToList(element, list) ? true : ParamError();
}

// Fractions of 255, not clamped: drawing clamps.
bool FontData::GetColor(const DataElement* element, Color& color)
{
    std::vector<double> channels;
    // Any count but four fails here, before color is written. A channel of 1.0 becomes 255 and one
    // of 2.0 becomes 510.
    if (!GetDoubles(element, channels, 4))
    {
        return false;
    }
    color = Color(TruncateToInt(channels[0] * 255.0), TruncateToInt(channels[1] * 255.0),
                  TruncateToInt(channels[2] * 255.0), TruncateToInt(channels[3] * 255.0));
    return true;
}

bool FontData::GetLayerAndChars(const Args& args, FontLayer*& layer, std::vector<std::string>& chars)
{
    // The caller must have at least two arguments. The strings are not read when the layer lookup
    // fails.
    return GetLayer(args[0], layer) && GetStrings(args[1], chars);
}

bool FontData::CheckSameSize(size_t first, size_t second)
{
    return first == second ? true : Error("List Size Mismatch");
}

} // namespace Tern
