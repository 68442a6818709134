// The 3D test's card lists over any bytes: reading never fails, and a list
// matches exactly when one of its lines, as fgets hands them over (pieces of
// at most 3999 bytes, a NUL ending the text early), trimmed and not empty,
// occurs in the adapter's description ignoring case.
//
// The input is the description, a NUL, then the list; without a NUL it is
// all list, for a description of the usual kind.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/display/D3DTester.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"

namespace
{

const char kListName[] = "vhw.dat";
const size_t kLongestPiece = 3999;

std::string Lower(std::string text)
{
    for (char& c : text)
    {
        c = char(tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool Expected(const std::string& list, const std::string& description)
{
    const std::string haystack = Lower(description);
    size_t at = 0;
    while (at < list.size())
    {
        const size_t lineEnd = list.find('\n', at);
        const size_t pieceEnd = std::min(
            {lineEnd == std::string::npos ? list.size() : lineEnd + 1, at + kLongestPiece, list.size()});
        std::string piece = list.substr(at, pieceEnd - at);
        piece = piece.substr(0, strlen(piece.c_str()));
        size_t first = 0;
        size_t last = piece.size();
        while (first < last && isspace(static_cast<unsigned char>(piece[first])))
        {
            ++first;
        }
        while (last > first && isspace(static_cast<unsigned char>(piece[last - 1])))
        {
            --last;
        }
        if (last > first && haystack.find(Lower(piece.substr(first, last - first))) != std::string::npos)
        {
            return true;
        }
        at = pieceEnd;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* const bytes = reinterpret_cast<const char*>(data);
    const void* const split = memchr(bytes, 0, size);
    const size_t descriptionLength = split != nullptr ? size_t(static_cast<const char*>(split) - bytes) : 0;
    const std::string description =
        split != nullptr ? std::string(bytes, descriptionLength) : std::string("ATI RADEON 9600 SERIES");
    const size_t listStart = split != nullptr ? descriptionLength + 1 : 0;
    const std::string list(bytes + listStart, size - listStart);

    const FuzzScratch& scratch = FuzzScratch::Get();
    FuzzCheck(scratch.WriteFile(kListName, list.data(), list.size()), "the list can be written");
    FILE* const file = fopen(scratch.PathOf(kListName).c_str(), "r");
    FuzzCheck(file != nullptr, "the list opens");
    const bool matches = Tern::D3DTester::CardListMatches(file, description.c_str());
    fclose(file);
    FuzzCheck(matches == Expected(list, description), "a list matches exactly when a trimmed line occurs");
    return 0;
}
