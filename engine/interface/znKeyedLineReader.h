#pragma once
// Reads an interface file (.dlg, .itf) through znFile line by line: each
// line's first word is its key, the rest its arguments, line end removed.

#include "engine/file/znFile.h"

class znKeyedLineReader
{
public:
    static constexpr int LINE_LIMIT = 1024;
    static constexpr int KEY_SIZE = 8;

    explicit znKeyedLineReader(const char* fileName);
    ~znKeyedLineReader();
    znKeyedLineReader(const znKeyedLineReader&) = delete;
    znKeyedLineReader& operator=(const znKeyedLineReader&) = delete;

    bool IsOpen() const { return mOpen; }
    // False at the end; blank lines are skipped.
    bool NextLine();
    // The whole first word, cut to KEY_SIZE - 1 characters.
    const char* GetKey() const { return mKey; }
    // After the key and the blanks that follow it.
    const char* GetArguments() const { return mArguments; }

private:
    znFileHandle mHandle;
    bool mOpen = false;
    char mLine[LINE_LIMIT] = {};
    char mKey[KEY_SIZE] = {};
    const char* mArguments = mLine;
};
