/*
 * Walks the bytes once with a small state machine: NextCommand takes a byte from ReadByte, lets
 * Classify decide its Step, then appends it, drops it or ends the command. The position, line-feed
 * count and held byte carry over between calls, while the line-start, comment and quote flags
 * restart with each command. The bytes are held by reference, so the string must outlive the
 * reader.
 */
#include "framework/graphics/DescCommandReader.h"

namespace Tern
{

namespace
{

// Bit flags that must equal DescParser's CMDSEP_SEMICOLON and CMDSEP_NO_INDENT; with both set,
// either one ends a command.
const int kSeparatorSemicolon = 1;
const int kSeparatorNewLine = 2;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

DescCommandReader::DescCommandReader(const std::string& bytes, int separators)
    : mBytes(bytes), mSeparators(separators), mPos(0), mLineFeeds(0), mHaveHeld(false), mHeld(0)
{
    ResetCommandState();
}

void DescCommandReader::ResetCommandState()
{
    mAtLineStart = true;
    mIndented = false;
    mInComment = false;
    mInSingle = false;
    mInDouble = false;
    mEscape = false;
}

bool DescCommandReader::ReadByte(char& c)
{
    // A held byte was filtered and counted when first read, so it skips the line-feed count.
    if (mHaveHeld)
    {
        mHaveHeld = false;
        c = mHeld;
        return true;
    }
    while (mPos < mBytes.size())
    {
        c = mBytes[mPos++];
        if (c == '\r')
        {
            continue;
        }
        if (c == '\n')
        {
            ++mLineFeeds;
        }
        return true;
    }
    return false;
}

bool DescCommandReader::NextCommand(std::string& command, int& lineNumber)
{
    command.clear();
    lineNumber = 0;
    ResetCommandState();
    char c = 0;
    while (ReadByte(c))
    {
        if (mEscape)
        {
            mEscape = false;
            // Both bytes go in unclassified, so an escaped quote does not close the string; the
            // backslash stays for TokenizeList to remove.
            Add(command, lineNumber, std::string(1, '\\') + c);
            continue;
        }
        const Step step = Classify(c, command);
        if (step == Step::Add)
        {
            Add(command, lineNumber, std::string(1, c));
        }
        else if (step == Step::HoldEnd)
        {
            // The next call reads this byte again with an empty command, so it cannot end that one
            // too.
            mHaveHeld = true;
            mHeld = c;
        }
        if ((step == Step::End || step == Step::HoldEnd) && !command.empty())
        {
            return true;
        }
        if (step == Step::End || step == Step::HoldEnd)
        {
            ResetCommandState();
        }
    }
    return !command.empty();
}

DescCommandReader::Step DescCommandReader::Classify(char c, const std::string& command)
{
    if (mAtLineStart)
    {
        const Step step = LineStartStep(c, command);
        if (step != Step::Add)
        {
            return step;
        }
    }
    if (c == '\n')
    {
        mAtLineStart = true;
        mIndented = false;
        const bool endsComment = mInComment;
        mInComment = false;
        return endsComment ? Step::Keep : Step::Add;
    }
    if (mInComment)
    {
        return Step::Keep;
    }
    return QuoteStep(c);
}

// Blanks before a line's first byte; that byte may begin a new command or a
// comment.
DescCommandReader::Step DescCommandReader::LineStartStep(char c, const std::string& command)
{
    if (IsBlank(c) || c == '\n')
    {
        mIndented = mIndented || IsBlank(c);
        return Step::Keep;
    }
    mAtLineStart = false;
    // Tested before '#', so an unindented comment line also ends the command; the held '#' then
    // starts the comment in the next call.
    if ((mSeparators & kSeparatorNewLine) != 0 && !mIndented && !command.empty())
    {
        return Step::HoldEnd;
    }
    if (c == '#')
    {
        mInComment = true;
        return Step::Keep;
    }
    return Step::Add;
}

DescCommandReader::Step DescCommandReader::QuoteStep(char c)
{
    const bool quoted = mInSingle || mInDouble;
    if (c == '\\' && quoted)
    {
        mEscape = true;
        return Step::Keep;
    }
    if (c == '\'' && !mInDouble)
    {
        mInSingle = !mInSingle;
    }
    else if (c == '"' && !mInSingle)
    {
        mInDouble = !mInDouble;
    }
    else if (c == ';' && !quoted && (mSeparators & kSeparatorSemicolon) != 0)
    {
        return Step::End;
    }
    return Step::Add;
}

void DescCommandReader::Add(std::string& command, int& lineNumber, const std::string& bytes) const
{
    if (command.empty())
    {
        lineNumber = mLineFeeds + 1;
    }
    command += bytes;
}

} // namespace Tern
