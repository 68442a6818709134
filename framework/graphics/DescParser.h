#pragma once
// Where the members are defined:
//   DescParser.cpp         reading a file, tokenizing, executing commands.
//   DescParserConvert.cpp  the argument conversions and define look-ups.

#include <map>
#include <string>
#include <vector>

namespace Tern
{

class DataElement;
class ListDataElement;

// Reads descriptor files of commands ("word arguments;"), parses each into
// tokens and parenthesised lists, and hands it to the derived class. Keeps
// the named defines the commands make and turns arguments into strings,
// lists and number vectors with the defines substituted.
class DescParser
{
public:
    enum Separator
    {
        CMDSEP_SEMICOLON = 1, // ';' outside quotes ends a command
        CMDSEP_NO_INDENT = 2  // so does a line that starts unindented
    };
    // A '(' deeper than this fails, so a file of '(' cannot exhaust the stack.
    static constexpr int kMaxListDepth = 64;

    int mCmdSep;
    std::string mError;
    int mCurrentLineNum; // of the command being read or run; 0 outside ParseFile
    std::string mCurrentLine;
    std::map<std::string, DataElement*> mDefineMap; // upper-cased names; values owned

    DescParser();
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;
    virtual ~DescParser();

    // Stores the text; false.
    virtual bool Error(const std::string& text);
    virtual DataElement* FindDefine(const std::string& name);
    // Takes the value, replacing (and deleting) one of the same name.
    void SetDefine(const std::string& name, DataElement* value);
    // The command word first, then the arguments, all as written.
    virtual bool ExecuteCommand(ListDataElement* params) = 0;

    // False when the file cannot be opened (nothing reported) or a command
    // fails; the commands before it have run.
    bool ParseFile(const std::string& path);
    bool ParseCommand(const std::string& text);
    // Appends the elements of the text from *pos on to the list. A list
    // inside ends at its ')'. A null pos starts at 0.
    bool Tokenize(const std::string& text, ListDataElement* list, bool insideList, int* pos);

    static bool IsLiteralToken(const std::string& text);
    // 'it''s' gives it's: a quote opens and closes, two inside stand for one.
    static std::string StripQuotes(const std::string& text);
    // Tokens in parentheses, quoted or not, as "(a, b, (c))".
    static std::string ElementToText(const DataElement* element);

    bool ResolveList(const ListDataElement* source, ListDataElement* dest);
    bool ElementToString(const DataElement* element, std::string& out);
    bool ElementToList(const DataElement* element, ListDataElement& out);
    bool ElementToStringVector(const DataElement* element, std::vector<std::string>& out);
    bool ElementToIntVector(const DataElement* element, std::vector<int>& out);
    bool ElementToDoubleVector(const DataElement* element, std::vector<double>& out);

protected:
    // Appends the file's bytes; false when it cannot be opened.
    static bool ReadWholeFile(const std::string& path, std::string& bytes);

private:
    bool TokenizeList(const std::string& text, ListDataElement* list, int depth, int& pos);
    bool OpenList(const std::string& text, ListDataElement* list, int depth, int& pos);
    bool ResolveToken(const std::string& token, ListDataElement* dest);
    bool DereferenceError(const std::string& token);
    void ClearDefines();
};

} // namespace Tern
