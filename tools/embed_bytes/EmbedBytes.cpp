// Turns a file into a C++ source the program compiles in:
//   embed_bytes <input> <output.cpp> <symbol> <header>
// The source includes the header and defines `const unsigned char
// <symbol>[]` and `const unsigned int <symbol>Size`.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/art/ArtFile.h"

namespace
{

std::string Source(const std::vector<unsigned char>& bytes, const std::string& symbol,
                   const std::string& header)
{
    std::string text = "// Written by tools/embed_bytes.\n#include \"" + header +
                       "\"\n\nconst unsigned char " + symbol + "[] = {";
    char number[8];
    for (size_t i = 0; i < bytes.size(); i++)
    {
        text += i % 16 == 0 ? "\n    " : " ";
        std::snprintf(number, sizeof(number), "%u,", unsigned(bytes[i]));
        text += number;
    }
    text += "\n};\nconst unsigned int " + symbol + "Size = sizeof(" + symbol + ");\n";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: embed_bytes <input> <output.cpp> <symbol> <header>\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
    {
        std::fprintf(stderr, "embed_bytes: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(input),
                                           std::istreambuf_iterator<char>()};
    if (bytes.empty())
    {
        std::fprintf(stderr, "embed_bytes: %s is empty\n", argv[1]);
        return 1;
    }
    const std::string text = Source(bytes, argv[3], argv[4]);
    return ArtFile::Write("embed_bytes", argv[2], text.data(), text.size()) ? 0 : 1;
}
