/*
 * Drives parsing from file to command: ParseFile loads the bytes, takes command texts from a
 * DescCommandReader and gives each to ParseCommand, which tokenizes it and calls the derived
 * class's ExecuteCommand. TokenizeList and OpenList call each other for nested lists and share one
 * position by reference. A false result stops the parse at once and passes up to the caller.
 */
#include "framework/graphics/DescParser.h"

#include <cstdio>

#include "framework/graphics/DescCommandReader.h"
#include "framework/graphics/ListDataElement.h"
#include "framework/graphics/SingleDataElement.h"
#include "platform/win32/PathLookup.h"

namespace Tern
{

namespace
{

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == ',';
}

// The token being built, made and appended to the list at its first byte.
class TokenBuilder
{
public:
    explicit TokenBuilder(ListDataElement* list) : mList(list), mToken(nullptr) {}

    bool InProgress() const { return mToken != nullptr; }
    // Forgets the token but leaves it in the list, so several separators in a row make no empty
    // tokens.
    void End() { mToken = nullptr; }
    void Append(char c)
    {
        if (mToken == nullptr)
        {
            mToken = new SingleDataElement();
            mList->mElementVector.push_back(mToken);
        }
        mToken->mString.push_back(c);
    }

private:
    ListDataElement* mList;
    SingleDataElement* mToken;
};

} // namespace

DescParser::DescParser() : mCmdSep(CMDSEP_SEMICOLON), mCurrentLineNum(0) {}

DescParser::~DescParser()
{
    ClearDefines();
}

void DescParser::ClearDefines()
{
    for (auto& entry : mDefineMap)
    {
        delete entry.second;
    }
    mDefineMap.clear();
}

bool DescParser::ReadWholeFile(const std::string& path, std::string& bytes)
{
    FILE* const file = Platform::OpenFile(path.c_str(), "rb");
    if (file == nullptr)
    {
        return false;
    }
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        bytes.append(buffer, count);
    }
    std::fclose(file);
    return true;
}

bool DescParser::Error(const std::string& text)
{
    mError = text;
    return false;
}

bool DescParser::ParseFile(const std::string& path)
{
    mError.clear();
    mCurrentLineNum = 0;
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
    {
        return false;
    }
    DescCommandReader reader(bytes, mCmdSep);
    bool ok = true;
    while (ok && reader.NextCommand(mCurrentLine, mCurrentLineNum))
    {
        ok = ParseCommand(mCurrentLine);
    }
    // FontData::Error quotes the command while this text is set, so it is cleared once no command
    // is running.
    mCurrentLine.clear();
    mCurrentLineNum = 0;
    return ok;
}

bool DescParser::ParseCommand(const std::string& text)
{
    ListDataElement params;
    if (!Tokenize(text, &params, false, nullptr))
    {
        return false;
    }
    // Text of separators alone, such as ",", is no command and succeeds.
    if (params.mElementVector.empty())
    {
        return true;
    }
    if (params.mElementVector[0]->mIsList)
    {
        return Error("Missing Command");
    }
    return ExecuteCommand(&params);
}

bool DescParser::Tokenize(const std::string& text, ListDataElement* list, bool insideList, int* pos)
{
    int start = 0;
    // Through a non-null pos the caller gets back the index after the last byte read.
    int& at = pos != nullptr ? *pos : start;
    return TokenizeList(text, list, insideList ? 1 : 0, at);
}

bool DescParser::TokenizeList(const std::string& text, ListDataElement* list, int depth, int& pos)
{
    TokenBuilder token(list);
    bool inSingle = false;
    bool inDouble = false;
    bool escape = false;
    while (pos >= 0 && size_t(pos) < text.size())
    {
        const char c = text[size_t(pos++)];
        if (escape)
        {
            // An escaped byte is plain text: an escaped '(' or quote neither opens a list nor
            // toggles quoting.
            escape = false;
            token.Append(c);
            continue;
        }
        if (c == '\\')
        {
            escape = true;
            continue;
        }
        if (c == '\'' && !inDouble)
        {
            inSingle = !inSingle;
        }
        else if (c == '"' && !inSingle)
        {
            inDouble = !inDouble;
        }
        // An opening quote is appended here and a closing one by the last branch, so a token keeps
        // both for StripQuotes: 'a b' is one token of five bytes.
        if (inSingle || inDouble)
        {
            token.Append(c);
        }
        else if (c == ')')
        {
            return depth > 0 ? true : Error("Unexpected List End");
        }
        else if (c == '(')
        {
            if (token.InProgress() || !OpenList(text, list, depth, pos))
            {
                // A list cannot start in the middle of a token, so a(b) fails; when OpenList
                // failed, the error is already reported and must not be replaced.
                return token.InProgress() ? Error("Unexpected List Start") : false;
            }
        }
        else if (IsSeparator(c))
        {
            token.End();
        }
        else
        {
            token.Append(c);
        }
    }
    if (inSingle)
    {
        return Error("Unterminated Single Quotes");
    }
    if (inDouble)
    {
        return Error("Unterminated Double Quotes");
    }
    return depth > 0 ? Error("Unterminated List") : true;
}

bool DescParser::OpenList(const std::string& text, ListDataElement* list, int depth, int& pos)
{
    // Counting from depth 0, 64 nested lists pass and the 65th '(' fails.
    if (depth >= kMaxListDepth)
    {
        return Error("Unexpected List Start");
    }
    ListDataElement* const child = new ListDataElement();
    if (!TokenizeList(text, child, depth + 1, pos))
    {
        // The child joins the list only once it is complete, so a failed one is still owned here.
        delete child;
        return false;
    }
    list->mElementVector.push_back(child);
    return true;
}

} // namespace Tern
