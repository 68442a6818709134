#include "engine/resource/znListReader.h"

#include <cctype>
#include <cstring>

znListReader::znListReader(const char* fileName) : mOpen(false), mLength(0)
{
    mLine[0] = 0;
    mOpen = fileName != nullptr && gFile.OpenRead(mHandle, fileName);
}

int32_t znListReader::GetSize()
{
    return mOpen ? gFile.Size(mHandle) : 0;
}

bool znListReader::NextLine()
{
    while (mOpen && !gFile.Eof(mHandle))
    {
        if (!ReadPiece(mLine))
        {
            DropRestOfLine();
        }
        mLength = int(strlen(mLine));
        StripLineEnd();
        if (IsUsed())
        {
            return true;
        }
    }
    mLine[0] = 0;
    mLength = 0;
    return false;
}

bool znListReader::IsUsed() const
{
    const unsigned char first = static_cast<unsigned char>(mLine[0]);
    return first != 0 && first != '#' && !isspace(first) && mLength >= ID_LENGTH;
}

void znListReader::DropRestOfLine()
{
    char rest[LINE_LIMIT];
    while (!gFile.Eof(mHandle) && !ReadPiece(rest))
    {
    }
}

// ReadLine writes its NUL into the last byte only when it filled the buffer,
// which tells a cut line even when the line holds NULs of its own.
bool znListReader::ReadPiece(char* buffer)
{
    buffer[LINE_LIMIT - 1] = 1;
    gFile.ReadLine(buffer, LINE_LIMIT, mHandle);
    return buffer[LINE_LIMIT - 1] != 0 || buffer[LINE_LIMIT - 2] == '\n';
}

// Lists may come with LF or CR LF line ends.
void znListReader::StripLineEnd()
{
    if (mLength > 0 && mLine[mLength - 1] == '\n')
    {
        mLine[--mLength] = 0;
    }
    if (mLength > 0 && mLine[mLength - 1] == '\r')
    {
        mLine[--mLength] = 0;
    }
}
