// ReadLine over any bytes, from a loose file and from a pack entry with other
// bytes behind it. The lines respect the limit, end as documented, join up to
// the text with CR LF read as LF, and a read-until-Eof loop ends.
//
// The first byte picks the line limit; the rest is the text.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file/znFile.h"
#include "engine/file/znPackWriter.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"

namespace
{

const char kLooseName[] = "lines.txt";
const char kPackName[] = "lines.pak";
const char kEntryName[] = "data\\lines.txt";
// Sits behind the entry in the pack: none of it may leak into the lines.
const char kNeighbour[] = "\nNEIGHBOUR\r\n";
const int32_t kLongestLimit = 4096;

std::string WithoutCarriageReturnsBeforeLineFeeds(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n')
        {
            plain += text[i];
        }
    }
    return plain;
}

// Reads every line; the text read, or nothing when a NUL in the text hides
// where lines end.
void CheckLines(const znFile& file, const char* name, const std::string& text, int32_t limit)
{
    znFileHandle handle;
    FuzzCheck(file.OpenRead(handle, name), "the text opens");
    std::vector<char> line(size_t(limit) + 1, 'X');
    std::string joined;
    const bool hasNul = memchr(text.data(), 0, text.size()) != nullptr;
    size_t lines = 0;
    while (!file.Eof(handle))
    {
        FuzzCheck(++lines <= text.size() + 2, "reading lines until Eof ends");
        file.ReadLine(line.data(), limit, handle);
        const size_t length = strlen(line.data());
        FuzzCheck(length < size_t(limit), "a line stays within the limit");
        FuzzCheck(line[size_t(limit)] == 'X', "nothing is written past the limit");
        const bool ended = length > 0 && line[length - 1] == '\n';
        FuzzCheck(hasNul || ended || length + 1 == size_t(limit) || file.Eof(handle),
                  "a line ends at a line feed, the limit or the end");
        joined.append(line.data(), length);
    }
    FuzzCheck(hasNul || joined == WithoutCarriageReturnsBeforeLineFeeds(text),
              "the lines join up to the text with CR LF read as LF");
}

bool WritePack(const std::string& text)
{
    const std::vector<znPackSource> sources = {
        {kEntryName, std::vector<uint8_t>(text.begin(), text.end())},
        {"data\\after.txt", std::vector<uint8_t>(kNeighbour, kNeighbour + strlen(kNeighbour))},
    };
    std::vector<uint8_t> image;
    std::string error;
    return znPackBuildImage(sources, image, error) &&
           FuzzScratch::Get().WriteFile(kPackName, image.data(), image.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    // A limit of 1 leaves room for the NUL alone: no line could ever be read.
    const int32_t limit = 2 + data[0] % 80;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const FuzzScratch& scratch = FuzzScratch::Get();
    FuzzCheck(scratch.WriteFile(kLooseName, text.data(), text.size()), "the text can be written");
    FuzzCheck(WritePack(text), "the pack can be written");

    znFile file;
    CheckLines(file, scratch.PathOf(kLooseName).c_str(), text, limit);
    CheckLines(file, scratch.PathOf(kLooseName).c_str(), text, kLongestLimit);
    FuzzCheck(file.OpenPack(scratch.PathOf(kPackName).c_str()), "the pack opens");
    CheckLines(file, kEntryName, text, limit);
    CheckLines(file, kEntryName, text, kLongestLimit);
    return 0;
}
