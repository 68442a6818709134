#pragma once
// Reads the used lines of a resource list: lines of up to 255 characters,
// each starting with a four-character id. Comments ('#'), lines that start
// with white space and lines too short for an id are passed over.

#include <cstdint>

#include "engine/file/znFile.h"

class znListReader
{
public:
    static constexpr int LINE_LIMIT = 256;
    static constexpr int ID_LENGTH = 4;
    // Where the text behind the id and its separator starts.
    static constexpr int FIELD_START = ID_LENGTH + 1;

    // Through gFile: the pack first, then a loose file.
    explicit znListReader(const char* fileName);

    bool IsOpen() const { return mOpen; }
    // The list's size in bytes; call it before the first line, as it
    // rewinds a loose file.
    int32_t GetSize();

    // The next used line without its line end; false at the end of the file.
    bool NextLine();
    const char* GetLine() const { return mLine; }
    int GetLength() const { return mLength; }
    // The text from the given character on; empty when the line is shorter.
    const char* FieldAt(int start) const { return start <= mLength ? mLine + start : mLine + mLength; }

private:
    // True when the line just read is one the tables use.
    bool IsUsed() const;
    // Passes over what a line longer than the buffer has left.
    void DropRestOfLine();
    // One ReadLine into a LINE_LIMIT buffer; false when the line goes on
    // behind it.
    bool ReadPiece(char* buffer);
    void StripLineEnd();

    znFileHandle mHandle;
    bool mOpen;
    char mLine[LINE_LIMIT];
    int mLength;
};
