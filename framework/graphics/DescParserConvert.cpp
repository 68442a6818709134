/*
 * Turns parsed elements into strings, lists and number vectors, putting in the values of defines.
 * ResolveList walks a list and ResolveToken decides each token; ElementToList and
 * ElementToStringVector use them for a written list and FindDefine for a lone token. The number
 * vectors go through ElementToStringVector first. A failed dereference is reported through Error,
 * but a value of the wrong shape just returns false, so reporting that is up to the caller.
 */
#include "framework/app/StringUtils.h"
#include "framework/graphics/DescParser.h"
#include "framework/graphics/ListDataElement.h"
#include "framework/graphics/SingleDataElement.h"

namespace Tern
{

namespace
{

bool IsQuote(char c)
{
    return c == '\'' || c == '"';
}

// The cast is unchecked, so test mIsList before calling.
const std::string& TokenText(const DataElement* element)
{
    return static_cast<const SingleDataElement*>(element)->mString;
}

// In order, up to the first text that does not convert.
template <typename T>
bool ConvertEach(const std::vector<std::string>& texts, bool (*convert)(const std::string&, T&),
                 std::vector<T>& out)
{
    for (const std::string& text : texts)
    {
        T value = T();
        if (!convert(text, value))
        {
            return false;
        }
        out.push_back(value);
    }
    return true;
}

} // namespace

DataElement* DescParser::FindDefine(const std::string& name)
{
    // Names match in any letter case. The map keeps ownership, and replacing the define deletes
    // the value returned here.
    const auto found = mDefineMap.find(StringToUpper(name));
    return found != mDefineMap.end() ? found->second : nullptr;
}

void DescParser::SetDefine(const std::string& name, DataElement* value)
{
    // A new name starts with a null slot, which delete ignores. The value must not be the one
    // already stored, as that is deleted first.
    DataElement*& slot = mDefineMap[StringToUpper(name)];
    delete slot;
    slot = value;
}

bool DescParser::IsLiteralToken(const std::string& text)
{
    if (text.empty())
    {
        return false;
    }
    const char c = text[0];
    // The first byte alone decides: 12abc is a literal, .5 is a name.
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || IsQuote(c);
}

std::string DescParser::StripQuotes(const std::string& text)
{
    if (text.empty() || !IsQuote(text[0]))
    {
        return text;
    }
    const char quote = text[0];
    std::string out;
    bool inside = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != quote)
        {
            out.push_back(text[i]);
        }
        else if (inside && i + 1 < text.size() && text[i + 1] == quote)
        {
            // Pairs count only while inside, so the opening quote of '' is not taken for half of a
            // pair and the result is empty.
            out.push_back(quote);
            ++i;
        }
        else
        {
            inside = !inside;
        }
    }
    return out;
}

std::string DescParser::ElementToText(const DataElement* element)
{
    if (!element->mIsList)
    {
        return TokenText(element);
    }
    const ListDataElement* const list = static_cast<const ListDataElement*>(element);
    std::string text = "(";
    for (size_t i = 0; i < list->mElementVector.size(); ++i)
    {
        text += (i > 0 ? ", " : "") + ElementToText(list->mElementVector[i]);
    }
    return text + ")";
}

bool DescParser::DereferenceError(const std::string& token)
{
    return Error("Unable to Dereference \"" + token + "\"");
}

bool DescParser::ResolveList(const ListDataElement* source, ListDataElement* dest)
{
    for (const DataElement* element : source->mElementVector)
    {
        if (element->mIsList)
        {
            ListDataElement* const child = new ListDataElement();
            // Appended before it is filled, so dest holds the child even if resolving fails
            // partway.
            dest->mElementVector.push_back(child);
            if (!ResolveList(static_cast<const ListDataElement*>(element), child))
            {
                return false;
            }
        }
        else if (!ResolveToken(TokenText(element), dest))
        {
            return false;
        }
    }
    return true;
}

// Quoted tokens lose their quotes, literals stay, bare words are defines.
bool DescParser::ResolveToken(const std::string& token, ListDataElement* dest)
{
    if (token.empty())
    {
        return true;
    }
    // Must come before the IsLiteralToken test, which also accepts quotes and would keep them in
    // the text.
    if (IsQuote(token[0]))
    {
        dest->mElementVector.push_back(new SingleDataElement(StripQuotes(token)));
        return true;
    }
    if (IsLiteralToken(token))
    {
        dest->mElementVector.push_back(new SingleDataElement(token));
        return true;
    }
    const DataElement* const value = FindDefine(token);
    if (value == nullptr)
    {
        return DereferenceError(token);
    }
    // A list define goes in as one nested element, and names inside it are not looked up again:
    // with X as (1, 2), (X, 3) gives ((1, 2), 3).
    dest->mElementVector.push_back(value->Duplicate());
    return true;
}

bool DescParser::ElementToString(const DataElement* element, std::string& out)
{
    out.clear();
    if (element->mIsList)
    {
        return false;
    }
    const DataElement* const value = FindDefine(TokenText(element));
    if (value != nullptr && value->mIsList)
    {
        return false;
    }
    // An unknown name is not an error here, unlike in ResolveToken: its own text is the string.
    // The look-up used the token with its quotes on, so 'Foo' does not find a define Foo.
    out = StripQuotes(TokenText(value != nullptr ? value : element));
    return true;
}

bool DescParser::ElementToList(const DataElement* element, ListDataElement& out)
{
    if (element->mIsList)
    {
        // This appends to out, while a define's list replaces it, so pass an empty list.
        return ResolveList(static_cast<const ListDataElement*>(element), &out);
    }
    const DataElement* const value = FindDefine(TokenText(element));
    if (value == nullptr || !value->mIsList)
    {
        return false;
    }
    out = *static_cast<const ListDataElement*>(value);
    return true;
}

bool DescParser::ElementToStringVector(const DataElement* element, std::vector<std::string>& out)
{
    out.clear();
    ListDataElement resolved;
    const ListDataElement* list = &resolved;
    if (element->mIsList)
    {
        if (!ResolveList(static_cast<const ListDataElement*>(element), &resolved))
        {
            return false;
        }
    }
    else
    {
        const DataElement* const value = FindDefine(TokenText(element));
        if (value == nullptr)
        {
            return DereferenceError(TokenText(element));
        }
        if (!value->mIsList)
        {
            return false;
        }
        // A define's tokens are read as stored, without resolving them or stripping quotes.
        list = static_cast<const ListDataElement*>(value);
    }
    for (const DataElement* child : list->mElementVector)
    {
        if (child->mIsList)
        {
            // No partial result is left: ('a', ('b')) gives an empty vector, not one holding a.
            out.clear();
            return false;
        }
        out.push_back(TokenText(child));
    }
    return true;
}

bool DescParser::ElementToIntVector(const DataElement* element, std::vector<int>& out)
{
    std::vector<std::string> texts;
    out.clear();
    // If the strings fail, out stays empty, but a failed conversion leaves the numbers before it.
    return ElementToStringVector(element, texts) && ConvertEach(texts, StringToInt, out);
}

bool DescParser::ElementToDoubleVector(const DataElement* element, std::vector<double>& out)
{
    std::vector<std::string> texts;
    out.clear();
    return ElementToStringVector(element, texts) && ConvertEach(texts, StringToDouble, out);
}

} // namespace Tern
