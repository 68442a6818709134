/*
 * Reads a short text file into fixed fields, bounding what it takes in. A field is known only by
 * the position of its line, so Read must take the lines in order and ReadWholeLine must leave the
 * reader at the start of the next one. Missing or unreadable numbers fall back to defaults and
 * reading goes on; only a failed opening or a height not above 0 rejects the file.
 */
#include "engine/font/znFontFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/file/znFile.h"

namespace
{

// The decimal number at text, clamped into an int; fallback when there is
// none. end is left behind it.
int ParseInt(const char* text, int fallback, const char** end)
{
    char* stop = nullptr;
    // strtol sets errno on overflow but does not reset it on success.
    errno = 0;
    const long value = strtol(text, &stop, 10);
    *end = stop;
    if (stop == text)
    {
        return fallback;
    }
    // Where long is as wide as int, only ERANGE shows the overflow; where it is wider, the
    // comparison does. Either way 3000000000 becomes INT_MAX.
    if (value > INT_MAX || (errno == ERANGE && value > 0))
    {
        return INT_MAX;
    }
    if (value < INT_MIN || (errno == ERANGE && value < 0))
    {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int ParseInt(const char* text, int fallback)
{
    const char* end = nullptr;
    return ParseInt(text, fallback, &end);
}

} // namespace

void znFontFile::Clear()
{
    mImageId = 0;
    mFirstRow = -1;
    mLastRow = -1;
    mGlyphHeight = 0;
    mSpaceWidth = 0;
    memset(mChars, 0, sizeof(mChars));
}

void znFontFile::ReadWholeLine(char* line, znFileHandle& handle)
{
    // A read that stores nothing then counts as an empty line.
    line[0] = 0;
    gFile.ReadLine(line, LINE_LIMIT, handle);
    const size_t length = strlen(line);
    bool complete = length == 0 || line[length - 1] == '\n';
    char rest[LINE_LIMIT];
    // The tail of an overlong line would otherwise be taken for the next field. An empty read ends
    // the loop too.
    while (!complete && !gFile.Eof(handle))
    {
        rest[0] = 0;
        gFile.ReadLine(rest, LINE_LIMIT, handle);
        const size_t restLength = strlen(rest);
        complete = restLength == 0 || rest[restLength - 1] == '\n';
    }
    line[strcspn(line, "\r\n")] = 0;
}

bool znFontFile::Read(const char* fileName)
{
    Clear();
    znFileHandle handle;
    if (fileName == nullptr || !gFile.OpenRead(handle, fileName))
    {
        return false;
    }
    char line[LINE_LIMIT];
    ReadWholeLine(line, handle);
    if (strlen(line) >= 4)
    {
        mImageId = znIdFromText(line);
    }
    ReadWholeLine(line, handle);
    const char* afterFirst = nullptr;
    mFirstRow = ParseInt(line, -1, &afterFirst);
    // "10 200" gives 10 and 200, "10" gives 10 and -1; without a first number both stay -1.
    mLastRow = afterFirst == line ? -1 : ParseInt(afterFirst, -1);
    ReadWholeLine(line, handle);
    mGlyphHeight = ParseInt(line, 0);
    ReadWholeLine(line, handle);
    mSpaceWidth = std::clamp(ParseInt(line, 0), 0, MAX_SPACE_WIDTH);
    ReadWholeLine(line, handle);
    const size_t length = std::min(strlen(line), size_t(MAX_CHARS));
    memcpy(mChars, line, length);
    mChars[length] = 0;
    gFile.Close(handle);
    if (mGlyphHeight <= 0)
    {
        Clear();
        return false;
    }
    return true;
}
