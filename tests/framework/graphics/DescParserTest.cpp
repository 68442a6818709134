/*
 * Feeds description text to a DescParser and checks the commands it cuts, the errors it reports
 * and the values its converters make. A small subclass turns each finished command back into text,
 * so the file tests compare whole command lists. The converter tests skip command execution: they
 * tokenize a text and pass single elements on, with defines set beforehand where a bare word has
 * to resolve.
 */
#include "framework/graphics/DescParser.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/graphics/ListDataElement.h"
#include "framework/graphics/SingleDataElement.h"
#include "tests/support/TempDir.h"

namespace
{

// Writes each command it is handed as text, with the line it started on.
class RecordingParser : public Tern::DescParser
{
public:
    std::vector<std::string> mCommands;

    bool ExecuteCommand(Tern::ListDataElement* params) override
    {
        mCommands.push_back(std::to_string(mCurrentLineNum) + ":" + ElementToText(params));
        return true;
    }
};

struct FileCase
{
    const char* name;
    const char* bytes;
    // Commands executed before any error, each as "line:(arguments)"; a failing file keeps those
    // that came before the failure.
    std::vector<std::string> commands;
    const char* error; // "" when the file parses
};

TEST(DescParserFile, CommandsAndErrorsAsTheReaderAndTokenizerCutThem)
{
    // The reader cuts at semicolons before the tokenizer handles backslashes, so a\;b gives two
    // commands, while inside quotes the semicolon stays. Quoted text that runs over lines loses
    // the indentation of the next line and any comment line between: 'a, #c and b' become a, one
    // newline and b.
    const FileCase cases[] = {
        {"semicolon ends a command", "A B;C", {"1:(A, B)", "1:(C)"}, ""},
        {"quoted semicolon", "A 'B;C'", {"1:(A, 'B;C')"}, ""},
        {"hash after arguments", "A B # c", {"1:(A, B, #, c)"}, ""},
        {"comment lines", "# x\n  # y\nA;\n#z", {"3:(A)"}, ""},
        {"comment after semicolon", "A;# x\nB", {"1:(A)", "2:(B)"}, ""},
        {"line of the first byte", "\n\n  A\r\n(b\nc) d;", {"3:(A, (b, c), d)"}, ""},
        {"adjacent lists", "X (a b)(c),d", {"1:(X, (a, b), (c), d)"}, ""},
        {"escape outside quotes", "X a\\ b", {"1:(X, a b)"}, ""},
        {"escape does not protect from the reader", "X a\\;b", {"1:(X, a)", "1:(b)"}, ""},
        {"escaped semicolon in quotes", "X 'a\\;b'", {"1:(X, 'a;b')"}, ""},
        {"mixed quoted and bare", "X abc'd e'", {"1:(X, abc'd e')"}, ""},
        {"double quotes keep single ones", "X \"a'b\"", {"1:(X, \"a'b\")"}, ""},
        {"quoted text over lines", "X 'a\n   #c\n b'", {"1:(X, 'a\nb')"}, ""},
        {"empty file", "", {}, ""},
        {"comments only", "# a\n\n   \n#b\n", {}, ""},
        {"list after a token", "X a(b)", {}, "Unexpected List Start"},
        {"list end outside a list", "X a )", {}, "Unexpected List End"},
        {"open list", "X (a", {}, "Unterminated List"},
        {"open single quote", "X 'a", {}, "Unterminated Single Quotes"},
        {"open double quote", "X \"a", {}, "Unterminated Double Quotes"},
        {"list as command", "(a) b", {}, "Missing Command"},
        {"a failure stops the file", "A;B 'x;C", {"1:(A)"}, "Unterminated Single Quotes"},
    };
    TempDir dir;
    for (const FileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteWholeFile(dir.File("d.txt"), c.bytes);
        RecordingParser parser;
        // An empty expected error means that ParseFile must return true.
        EXPECT_EQ(c.error[0] == 0, parser.ParseFile(dir.File("d.txt")));
        EXPECT_EQ(c.commands, parser.mCommands);
        EXPECT_EQ(c.error, parser.mError);
        // The line counter is back at 0 after a failure as well as after success.
        EXPECT_EQ(0, parser.mCurrentLineNum);
    }
}

TEST(DescParserFile, AMissingFileFailsWithoutAReport)
{
    TempDir dir;
    RecordingParser parser;
    EXPECT_FALSE(parser.ParseFile(dir.File("none.txt")));
    // The return value is the only sign of a missing file, so a caller cannot rely on mError
    // alone.
    EXPECT_EQ("", parser.mError);
}

TEST(DescParserFile, LinesStartingUnindentedEndCommandsWhenAsked)
{
    TempDir dir;
    WriteWholeFile(dir.File("d.txt"), "A b\n  c\nB d;E\n#x\nF");
    RecordingParser parser;
    parser.mCmdSep = Tern::DescParser::CMDSEP_SEMICOLON | Tern::DescParser::CMDSEP_NO_INDENT;
    EXPECT_TRUE(parser.ParseFile(dir.File("d.txt")));
    const std::vector<std::string> expected = {"1:(A, b, c)", "3:(B, d)", "3:(E)", "5:(F)"};
    EXPECT_EQ(expected, parser.mCommands);
}

TEST(DescParserLists, SixtyFourLevelsNestAndTheNextFailsCleanly)
{
    for (int depth : {64, 65})
    {
        SCOPED_TRACE(depth);
        RecordingParser parser;
        const std::string text = "X " + std::string(size_t(depth), '(') + std::string(size_t(depth), ')');
        EXPECT_EQ(depth == 64, parser.ParseCommand(text));
        EXPECT_EQ(depth == 64 ? "" : "Unexpected List Start", parser.mError);
    }
    TempDir dir;
    // None of these lists is closed, yet the error is the one for nesting: parsing gives up at the
    // depth limit instead of going on to the end and reporting an unterminated list.
    WriteWholeFile(dir.File("d.txt"), "X " + std::string(200000, '('));
    RecordingParser parser;
    EXPECT_FALSE(parser.ParseFile(dir.File("d.txt")));
    EXPECT_EQ("Unexpected List Start", parser.mError);
}

TEST(DescParserConvert, StripQuotesOpensAndClosesAndReadsDoubledQuotesAsOne)
{
    // Only text that begins with a quote is changed, so a'b' keeps its quotes. After the closing
    // quote the rest is kept, as in 'ab'cd, and a lone quote gives empty text.
    const struct
    {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"''", ""},         {"''''", "'"},          {"'it''s'", "it's"},
        {"'ab'cd", "abcd"}, {"\"a\"\"b\"", "a\"b"}, {"'a\"b'", "a\"b"},
        {"plain", "plain"}, {"a'b'", "a'b'"},       {"'", ""},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.stripped, Tern::DescParser::StripQuotes(c.text));
    }
}

// Tokens of one command, as the handler would see its arguments.
Tern::ListDataElement Parse(RecordingParser& parser, const std::string& text)
{
    Tern::ListDataElement list;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(parser.Tokenize(text, &list, false, nullptr));
    return list;
}

TEST(DescParserConvert, BareWordsAreDefinesQuotesGoAndLiteralsStay)
{
    RecordingParser parser;
    Tern::ListDataElement pair;
    pair.mElementVector.push_back(new Tern::SingleDataElement("1"));
    pair.mElementVector.push_back(new Tern::SingleDataElement("2"));
    // The define gets its own copy, as pair is a local list that goes away with the test.
    parser.SetDefine("PAIR", pair.Duplicate());
    parser.SetDefine("NAME", new Tern::SingleDataElement("'x y'"));

    // There is no command word here, so the arguments count from 0: a list, name, a second list,
    // pair and 7.
    const Tern::ListDataElement args = Parse(parser, "(Pair 'A' -3 +4 \"b\") name ('A' B) pair 7");
    Tern::ListDataElement resolved;
    EXPECT_TRUE(parser.ElementToList(args.mElementVector[0], resolved));
    // PAIR's value goes in as a nested list and is not spliced into the outer one.
    EXPECT_EQ("((1, 2), A, -3, +4, b)", Tern::DescParser::ElementToText(&resolved));

    std::string text;
    EXPECT_TRUE(parser.ElementToString(args.mElementVector[1], text));
    EXPECT_EQ("x y", text);
    // The word pair resolves to a list, which cannot become a string.
    EXPECT_FALSE(parser.ElementToString(args.mElementVector[3], text));

    std::vector<std::string> strings;
    EXPECT_FALSE(parser.ElementToStringVector(args.mElementVector[2], strings));
    EXPECT_EQ("Unable to Dereference \"B\"", parser.mError);
    std::vector<int> ints;
    EXPECT_TRUE(parser.ElementToIntVector(args.mElementVector[3], ints));
    EXPECT_EQ((std::vector<int>{1, 2}), ints);

    parser.mError.clear();
    // Where a list is wanted, a bare 7 is looked up as a define, although numbers inside a list
    // stay as they are.
    EXPECT_FALSE(parser.ElementToStringVector(args.mElementVector[4], strings));
    EXPECT_EQ("Unable to Dereference \"7\"", parser.mError);
    EXPECT_FALSE(parser.ElementToStringVector(args.mElementVector[1], strings));
    EXPECT_FALSE(parser.ElementToStringVector(args.mElementVector[0], strings));
    // The same vector went through all the failing calls; the last one fails on its first item, a
    // list, and must leave nothing from earlier calls.
    EXPECT_TRUE(strings.empty());
}

TEST(DescParserConvert, NumberVectorsStopAtTheFirstBadItem)
{
    RecordingParser parser;
    // Items before the bad one are kept: 0x10 reads as 16, 'z' stops the integers and the 4 is not
    // reached. 1.x is refused whole, not read as 1.
    const Tern::ListDataElement args = Parse(parser, "(1 0x10 'z' 4) (0.5 -2 1.x)");
    std::vector<int> ints;
    EXPECT_FALSE(parser.ElementToIntVector(args.mElementVector[0], ints));
    EXPECT_EQ((std::vector<int>{1, 16}), ints);
    std::vector<double> doubles;
    EXPECT_FALSE(parser.ElementToDoubleVector(args.mElementVector[1], doubles));
    EXPECT_EQ((std::vector<double>{0.5, -2.0}), doubles);
}

TEST(DescParserConvert, DefineNamesIgnoreCase)
{
    RecordingParser parser;
    parser.SetDefine("BIG", new Tern::SingleDataElement("9"));
    for (const char* name : {"Big", "BIG", "big"})
    {
        EXPECT_NE(nullptr, parser.FindDefine(name)) << name;
    }
    // The opening quote alone makes a literal, even without a closing one; a1 starts with a letter
    // and so counts as a name.
    EXPECT_TRUE(Tern::DescParser::IsLiteralToken("'a"));
    EXPECT_FALSE(Tern::DescParser::IsLiteralToken(""));
    EXPECT_FALSE(Tern::DescParser::IsLiteralToken("a1"));
}

} // namespace
