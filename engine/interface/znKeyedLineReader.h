#pragma once
// Reads an interface file (.dlg, .itf) through znFile line by line: each
// line's first word is its key, the rest its arguments, line end removed.

#include <initializer_list>

#include "engine/file/znFile.h"

class znKeyedLineReader
{
public:
    static constexpr int LINE_LIMIT = 1024;
    static constexpr int KEY_SIZE = 8;
    // Numbers read from a line are kept within this either way, so sums of
    // places and sizes cannot overflow.
    static constexpr int NUMBER_LIMIT = 100000;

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
    static void ClampNumbers(std::initializer_list<int*> numbers);

private:
    znFileHandle mHandle;
    bool mOpen = false;
    char mLine[LINE_LIMIT] = {};
    char mKey[KEY_SIZE] = {};
    const char* mArguments = mLine;
};
