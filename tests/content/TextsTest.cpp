/*
 * Holds the text list against USED_TEXTS from two sides: ReadListLines parses the file itself,
 * while TextOf and GetText ask gResource, which the fixture has filled from the same list. The
 * tests compare the two readings, then check lengths, blanks at the ends and the server addresses.
 */
#include <cctype>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/interface/znButton.h"
#include "engine/interface/znTextLine.h"
#include "engine/resource/znListReader.h"
#include "engine/resource/znResource.h"
#include "tests/content/ScreensFixture.h"
#include "tools/content_check/GameTables.h"

namespace
{

using GameTables::TextUse;
using GameTables::USED_TEXTS;
using GameTables::UsedText;

// The table is indexed by TextUse, so its order must follow the enumerators. The first two entries
// give up one char for the closing zero.
int CapacityOf(TextUse use)
{
    static const int CAPACITIES[] = {
        znButton::TEXT_SIZE - 1,
        znTextLine::TEXT_SIZE - 1,
        // A list line, with room for its line end, less its id and separator.
        znListReader::LINE_LIMIT - 2 - znListReader::FIELD_START,
    };
    return CAPACITIES[use];
}

// Texts the game joins to a number or a word: the blank between them is
// theirs.
const char* const ENDING_IN_A_BLANK[] = {"AT31", "AT41", "AT51", "ATC1", "ATD1",
                                         "ATA1", "ATH1", "AWGT", "SBST", "MBST"};
const char* const STARTING_WITH_A_BLANK[] = {"AT32", "AT42", "AT52", "ATC2", "ATD2", "ATA2", "ATH2"};

struct ListLine
{
    std::string id;
    std::string text;
};

// The used lines of the list as the file has them.
std::vector<ListLine> ReadListLines(const std::string& file)
{
    std::vector<ListLine> lines;
    std::istringstream in(file);
    std::string line;
    while (std::getline(in, line))
    {
        // The cast keeps a char above 127 from reaching isspace as a negative number, which is
        // undefined.
        if (line.empty() || line[0] == '#' || isspace(static_cast<unsigned char>(line[0])))
        {
            continue;
        }
        // The first four characters are the id. A line that ends before the text field gives an
        // empty text, since substr throws for a start past the end.
        lines.push_back({line.substr(0, 4), line.size() > znListReader::FIELD_START
                                                ? line.substr(znListReader::FIELD_START)
                                                : ""});
    }
    return lines;
}

std::string TextOf(const std::string& id)
{
    const char* const text = gResource.GetText(znIdFromText(id.c_str()));
    // A missing text becomes a visible word, so a comparison fails readably instead of building a
    // string from null.
    return text != nullptr ? text : "<missing>";
}

bool Contains(const char* const* ids, size_t count, const std::string& id)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (id == ids[i])
        {
            return true;
        }
    }
    return false;
}

class TextsTest : public ScreensFixture
{
};

} // namespace

TEST_F(TextsTest, EveryLineLoadsAsWrittenUnderAnIdOfItsOwn)
{
    const std::string file = ContentFile("texts_en.rsc");
    EXPECT_EQ(file.find('\r'), std::string::npos) << "text files use LF";
    const std::vector<ListLine> lines = ReadListLines(file);
    // Equal counts and distinct ids, with the next test finding each used id, mean that the file
    // has no line the table lacks, as long as the table names an id once.
    ASSERT_EQ(lines.size(), std::size(USED_TEXTS));
    ASSERT_LE(lines.size(), size_t(znResource::TEXT_COUNT));
    std::set<std::string> ids;
    for (const ListLine& line : lines)
    {
        EXPECT_TRUE(ids.insert(line.id).second) << line.id << " twice: the second is never found";
        EXPECT_LE(znListReader::FIELD_START + line.text.size(), size_t(znListReader::LINE_LIMIT - 2))
            << line.id;
        EXPECT_EQ(TextOf(line.id), line.text) << line.id;
    }
}

TEST_F(TextsTest, EveryUsedTextIsThereAndFitsWhereItIsShown)
{
    for (const UsedText& used : USED_TEXTS)
    {
        const char* const text = gResource.GetText(znIdFromText(used.id));
        ASSERT_NE(text, nullptr) << used.id;
        EXPECT_GT(strlen(text), 0u) << used.id;
        EXPECT_LE(strlen(text), size_t(CapacityOf(used.use))) << used.id << ": " << text;
    }
}

TEST_F(TextsTest, OnlyTextsJoinedToOthersStartOrEndWithABlank)
{
    for (const UsedText& used : USED_TEXTS)
    {
        const std::string text = TextOf(used.id);
        const bool ends = Contains(ENDING_IN_A_BLANK, std::size(ENDING_IN_A_BLANK), used.id);
        const bool starts = Contains(STARTING_WITH_A_BLANK, std::size(STARTING_WITH_A_BLANK), used.id);
        // Checked both ways: a listed text must have its blank and an unlisted one must not. AT31
        // is only in the first list, so it has to end in a blank and begin with something else.
        EXPECT_EQ(text.back() == ' ', ends) << used.id << ": '" << text << "'";
        EXPECT_EQ(text.front() == ' ', starts) << used.id << ": '" << text << "'";
        EXPECT_EQ(text.find("  "), std::string::npos) << used.id << ": '" << text << "'";
    }
}

TEST_F(TextsTest, ServerAddressesNameHostsThatNeverResolve)
{
    for (const char* id : {"URLS", "URLV"})
    {
        const std::string address = TextOf(id);
        const std::string scheme = "http://";
        ASSERT_EQ(address.compare(0, scheme.size(), scheme), 0) << id << ": " << address;
        // With the next slash at index 21, 21 - 7 gives a host of 14 characters. Without one, npos
        // - 7 is still huge and substr stops at the end of the address.
        const std::string host =
            address.substr(scheme.size(), address.find('/', scheme.size()) - scheme.size());
        const std::string reserved = ".invalid";
        // Longer, not equal: a bare suffix is no host name, and the subtraction below must not
        // wrap round.
        ASSERT_GT(host.size(), reserved.size()) << id;
        EXPECT_EQ(host.substr(host.size() - reserved.size()), reserved) << id << ": " << host;
        EXPECT_EQ(address.find_first_of("?& "), std::string::npos) << id << ": the game adds the query";
    }
}
