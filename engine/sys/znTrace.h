#pragma once
// The event trace for tests that drive the running program: with
// KESTROVA_TRACE naming a file, each Line is one line of it, written and
// flushed at once, so a watcher reads what happened without guessing or
// sleeping. Fields are separated by blanks, the kind of event first.
// Any thread may write; lines never mix.

class znTrace
{
public:
    // Opens the file KESTROVA_TRACE names (emptied first); nothing when it is
    // unset or empty. A file that cannot be written gives one warning on
    // stderr and no trace.
    static void Open();
    static void Close();
    // Callers that gather a line's fields in a loop ask first.
    static bool IsOn();
    // printf-like; the newline is added. Returns at once while off.
    static void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
};
