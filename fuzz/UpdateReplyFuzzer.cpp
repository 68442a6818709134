// An update server's reply as the HTTP buffer hands it over: at most 1023
// bytes, ended at the first NUL, shown in a message box as the options
// dialog shows it. Whatever it holds: only a reply starting with '+' has
// news, the news is the rest as sent, and the box keeps its lines within
// their count and size, loses nothing of the news but blanks and what did
// not fit, and can be driven and drawn.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/interface/znInterface.h"
#include "engine/interface/znMessageBox.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzReply.h"
#include "game/UpdateReply.h"

namespace
{

std::string WithoutBlanks(const std::string& text)
{
    std::string kept;
    for (char c : text)
    {
        if (c != ' ')
        {
            kept += c;
        }
    }
    return kept;
}

void CheckBox(const std::string& news)
{
    znMessageBox box;
    box.Show("Updates", news.c_str(), znMessageBox::TYPE_OK, nullptr, 0, -1, -1);
    FuzzCheck(box.mTextCount >= 0 && box.mTextCount <= znScreen::TEXT_COUNT, "the lines fit the box");
    std::string shown;
    for (int i = 0; i < box.mTextCount; ++i)
    {
        FuzzCheck(memchr(box.mTexts[i].mText, 0, znTextLine::TEXT_SIZE) != nullptr, "a line ends");
        shown += box.mTexts[i].mText;
    }
    const std::string kept = WithoutBlanks(shown);
    FuzzCheck(WithoutBlanks(news).compare(0, kept.size(), kept) == 0, "the lines are the news, in order");
    FuzzCheck(box.mTextCount == znScreen::TEXT_COUNT || kept.size() == WithoutBlanks(news).size(),
              "only a full box leaves news out");
    box.Update(0.5f, box.mX + 10, box.mY + 10, true, '\r');
    box.Draw();
    gInterface.mFront.Clear();
    gInterface.SetModal(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = gInterface.Init();
    FuzzCheck(ready, "the interface starts");
    const std::string reply = FuzzReply(data, size);
    const char* const news = UpdateReply::NewsOf(reply.c_str());
    FuzzCheck((news != nullptr) == (!reply.empty() && reply[0] == '+'), "only a reply with '+' has news");
    if (news != nullptr)
    {
        FuzzCheck(reply.substr(1) == news, "the news is the rest, as sent");
        CheckBox(news);
    }
    return 0;
}
