/*
 * Opens a file in the constructor and closes it in the destructor; in between, NextLine splits one
 * line after another into a key and its arguments. Callers loop on NextLine until it returns
 * false, which it also does at once when the file did not open.
 */
#include "engine/interface/znKeyedLineReader.h"

#include <cstring>

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

znKeyedLineReader::znKeyedLineReader(const char* fileName)
{
    mOpen = fileName != nullptr && gFile.OpenRead(mHandle, fileName);
}

znKeyedLineReader::~znKeyedLineReader()
{
    if (mOpen)
    {
        gFile.Close(mHandle);
    }
}

bool znKeyedLineReader::NextLine()
{
    while (mOpen && !gFile.Eof(mHandle))
    {
        gFile.ReadLine(mLine, LINE_LIMIT, mHandle);
        mLine[strcspn(mLine, "\r\n")] = 0;
        const char* start = mLine;
        while (IsBlank(*start))
        {
            ++start;
        }
        const size_t keyLength = strcspn(start, " \t");
        if (keyLength == 0)
        {
            continue;
        }
        // An over-long word is cut, still longer than every key.
        const size_t kept = keyLength < KEY_SIZE ? keyLength : KEY_SIZE - 1;
        memcpy(mKey, start, kept);
        mKey[kept] = 0;
        // Points into mLine rather than a copy, so the arguments last until the next NextLine; a
        // lone key leaves an empty string.
        mArguments = start + keyLength;
        while (IsBlank(*mArguments))
        {
            ++mArguments;
        }
        return true;
    }
    return false;
}

void znKeyedLineReader::ClampNumbers(std::initializer_list<int*> numbers)
{
    for (int* number : numbers)
    {
        *number = *number < -NUMBER_LIMIT ? -NUMBER_LIMIT : (*number > NUMBER_LIMIT ? NUMBER_LIMIT : *number);
    }
}
