#pragma once
// A data file's text read through the engine's file module, so it comes
// from the pack or the loose folder as the game would find it; its lines
// give faults their line numbers.

#include <string>
#include <vector>

class DataText
{
public:
    // Empty and not found when the engine cannot open the name.
    explicit DataText(const std::string& name);
    // The text itself, for fixtures.
    DataText(const std::string& name, const std::string& text);

    bool Found() const { return mFound; }
    const std::string& Name() const { return mName; }
    const std::string& Text() const { return mText; }
    // Every line without its line end; line n is at n - 1.
    const std::vector<std::string>& Lines() const { return mLines; }
    // The number of the first line that starts with the words; 0 when none does.
    int LineStarting(const std::string& words) const;
    // The number of the first line whose word at the position (0 = the
    // first) is the given one; 0 when none has it.
    int LineWithWord(const std::string& word, size_t position) const;
    // The number of the first line that holds the words anywhere; 0 when none does.
    int LineHolding(const std::string& words) const;

private:
    void Split();

    std::string mName;
    bool mFound = false;
    std::string mText;
    std::vector<std::string> mLines;
};
