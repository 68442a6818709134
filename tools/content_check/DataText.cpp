/*
 * Reads a whole file into memory once, or takes a given text, and splits it into lines; the
 * searches then walk those lines and return a number counted from 1, leaving 0 free for no match.
 */
#include "tools/content_check/DataText.h"

#include <sstream>

#include "engine/file/znFile.h"

DataText::DataText(const std::string& name) : mName(name)
{
    znFileHandle handle;
    if (!gFile.OpenRead(handle, name.c_str()))
    {
        return;
    }
    const int32_t size = gFile.Size(handle);
    mText.resize(size > 0 ? size_t(size) : 0);
    // An empty file counts as found without a read.
    mFound = size == 0 || gFile.Read(mText.data(), size, handle) == 1;
    gFile.Close(handle);
    Split();
}

DataText::DataText(const std::string& name, const std::string& text) : mName(name), mFound(true), mText(text)
{
    Split();
}

void DataText::Split()
{
    std::istringstream in(mText);
    std::string line;
    while (std::getline(in, line))
    {
        mLines.push_back(line);
    }
}

int DataText::LineStarting(const std::string& words) const
{
    for (size_t i = 0; i < mLines.size(); ++i)
    {
        if (mLines[i].compare(0, words.size(), words) == 0)
        {
            return int(i) + 1;
        }
    }
    return 0;
}

int DataText::LineWithWord(const std::string& word, size_t position) const
{
    for (size_t i = 0; i < mLines.size(); ++i)
    {
        std::istringstream words(mLines[i]);
        std::string one;
        // Runs of blanks count as one break, and a line with too few words is passed over: in "a
        // b c", position 1 is "b".
        for (size_t at = 0; at <= position && words >> one; ++at)
        {
            if (at == position && one == word)
            {
                return int(i) + 1;
            }
        }
    }
    return 0;
}

int DataText::LineHolding(const std::string& words) const
{
    for (size_t i = 0; i < mLines.size(); ++i)
    {
        // find matches an empty string in any line, so empty words are refused here.
        if (!words.empty() && mLines[i].find(words) != std::string::npos)
        {
            return int(i) + 1;
        }
    }
    return 0;
}
