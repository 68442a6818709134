#pragma once
// The optional text log, opened with "-log" on the command line. On-screen
// text output is a no-op in the shipped program.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/kernel/znModule.h"

typedef std::vector<std::pair<std::string, std::string>> znStringTable;

class znConsole : public znModule
{
public:
    znConsole();

    // With "-log": starts "Kestrova.log" holding the version line.
    bool Init() override;
    // Frees the attached string table.
    bool Term() override;
    const char* GetName() override { return "znConsole"; }

    // Formats into a bounded buffer and drops the text.
    void Printf(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));

    bool IsLogging() const { return mLog; }
    // The console keeps the table until Term.
    void AttachStringTable(std::unique_ptr<znStringTable> table) { mStrings = std::move(table); }
    const znStringTable* GetStringTable() const { return mStrings.get(); }

private:
    bool mLog;
    std::unique_ptr<znStringTable> mStrings;
};

extern znConsole gConsole;
