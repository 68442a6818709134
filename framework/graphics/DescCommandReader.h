#pragma once

#include <cstddef>
#include <string>

namespace Tern
{

// Cuts a descriptor's bytes into command texts: comments, carriage returns
// and the blanks that start a line go; line feeds stay as separators. The
// separator flags are the parser's.
class DescCommandReader
{
public:
    DescCommandReader(const std::string& bytes, int separators);

    // The next non-empty command and the 1-based line of its first byte;
    // false at the end of the bytes.
    bool NextCommand(std::string& command, int& lineNumber);

private:
    enum class Step
    {
        Keep,   // the byte was used up (added or dropped)
        Add,    // the byte belongs to the command
        End,    // the command ends; the byte is dropped
        HoldEnd // the command ends; the byte begins the next one
    };

    const std::string& mBytes;
    int mSeparators;
    size_t mPos;
    int mLineFeeds;
    bool mHaveHeld;
    char mHeld;

    bool mAtLineStart;
    bool mIndented;
    bool mInComment;
    bool mInSingle;
    bool mInDouble;
    bool mEscape;

    void ResetCommandState();
    bool ReadByte(char& c);
    Step Classify(char c, const std::string& command);
    Step LineStartStep(char c, const std::string& command);
    Step QuoteStep(char c);
    void Add(std::string& command, int& lineNumber, const std::string& bytes) const;
};

} // namespace Tern
