/*
 * Shows message boxes through a replaceable provider and returns the answer. The public calls
 * replace null texts and limit the button count, then hand over to the current provider. The SDL
 * provider draws the box and passes the question to the stderr provider when SDL fails, which
 * writes a line and answers at once. Both take the standard button sets from GetMessageBoxLayout,
 * so the default answer is the same with or without a display.
 */
#include "platform/win32/MessageBox.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/Windows1252.h"
#include "platform/win32/internal/DriverTable.h"
#include "platform/win32/internal/MessageBoxProvider.h"

namespace
{

const char* AnswerName(int answer)
{
    switch (answer)
    {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "Abort";
    case IDRETRY:
        return "Retry";
    case IDIGNORE:
        return "Ignore";
    case IDYES:
        return "Yes";
    case IDNO:
        return "No";
    default:
        return "?";
    }
}

// Caption and text are converted from Windows-1252 here, so callers must pass them unconverted;
// the answer is written as it is. The line is built first and written in one call, then flushed so
// that it is out even if the program ends right after.
void WriteBoxLine(const char* caption, const char* text, const char* answer)
{
    std::string line = "[";
    line += Platform::Windows1252ToUtf8(caption);
    line += "] ";
    line += Platform::Windows1252ToUtf8(text);
    line += " -> ";
    line += answer;
    line += "\n";
    fwrite(line.data(), 1, line.size(), stderr);
    fflush(stderr);
}

// The next of KESTROVA_MESSAGEBOX_ANSWERS's names, empty when they are used up.
std::string NextScriptedAnswer()
{
    // Counts the names handed out so far in this process. The variable is read afresh each time
    // and the count decides how many names to skip.
    static size_t used = 0;
    const char* const answers = std::getenv("KESTROVA_MESSAGEBOX_ANSWERS");
    if (answers == nullptr)
    {
        return std::string();
    }
    const std::string all = answers;
    size_t start = 0;
    // With "Yes|No" and used at 1, the bar is found at 3 and start becomes 4, giving "No". With
    // used at 2 no further bar is found, start becomes npos and the loop stops, which means the
    // names are used up.
    for (size_t i = 0; i < used && start != std::string::npos; ++i)
    {
        start = all.find('|', start);
        start = start == std::string::npos ? start : start + 1;
    }
    if (start == std::string::npos || start >= all.size())
    {
        return std::string();
    }
    ++used;
    // For the last name find gives npos; the length is then still huge after subtracting start,
    // and substr cuts it at the end of the string. An empty name between two bars is returned as
    // empty but still uses up its turn.
    return all.substr(start, all.find('|', start) - start);
}

class HeadlessMessageBox : public Platform::MessageBoxProvider
{
public:
    int ShowNamed(HWND, const char* text, const char* caption, const char* const* buttons, int count) override
    {
        const std::string wanted = NextScriptedAnswer();
        // Starting from the last button covers an unknown or empty name. The comparison is
        // case-sensitive, and if two buttons share a name the later one wins. Needs a count of at
        // least 1.
        int chosen = count - 1;
        for (int i = 0; i < count; ++i)
        {
            chosen = wanted == buttons[i] ? i : chosen;
        }
        WriteBoxLine(caption, text, buttons[chosen]);
        return chosen;
    }

    int Show(HWND, const char* text, const char* caption, UINT type) override
    {
        // Standard boxes take no scripted answer, so they leave the script's position alone.
        const int answer = Platform::GetMessageBoxDefaultAnswer(type);
        WriteBoxLine(caption, text, AnswerName(answer));
        return answer;
    }
};

class SdlMessageBox : public Platform::MessageBoxProvider
{
public:
    explicit SdlMessageBox(Platform::MessageBoxProvider& fallback) : mFallback(fallback) {}

    int ShowNamed(HWND owner, const char* text, const char* caption, const char* const* buttons,
                  int count) override
    {
        // Room for four buttons, the limit MessageBoxNamedA enforces; a count below 1 would also
        // break the index count - 1 used further down.
        SDL_MessageBoxButtonData data[4] = {};
        for (int i = 0; i < count; ++i)
        {
            // The id is the index, so what SDL reports can be returned directly.
            data[i].buttonid = i;
            data[i].text = buttons[i];
        }
        data[0].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // With a single button both flags land on the same entry, hence |= and not a plain
        // assignment.
        data[count - 1].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // SDL gets pointers into these strings, so they have to live until SDL_ShowMessageBox
        // returns.
        const std::string utf8Text = Platform::Windows1252ToUtf8(text);
        const std::string utf8Caption = Platform::Windows1252ToUtf8(caption);
        SDL_MessageBoxData box = {};
        box.flags = SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
        box.title = utf8Caption.c_str();
        box.message = utf8Text.c_str();
        box.numbuttons = count;
        box.buttons = data;
        int chosen = -1;
        if (SDL_ShowMessageBox(&box, &chosen) != 0)
        {
            // The fallback gets the original texts, since it converts them itself; the UTF-8 ones
            // would be converted twice.
            return mFallback.ShowNamed(owner, text, caption, buttons, count);
        }
        // SDL reports -1 when the box was closed without a button, which counts as the last one.
        return chosen < 0 ? count - 1 : chosen;
    }

    int Show(HWND owner, const char* text, const char* caption, UINT type) override
    {
        const Platform::MessageBoxLayout layout = Platform::GetMessageBoxLayout(type);
        SDL_MessageBoxButtonData buttons[3] = {};
        for (int i = 0; i < layout.count; ++i)
        {
            buttons[i].buttonid = layout.buttons[i].id;
            buttons[i].text = layout.buttons[i].text;
            if (i == layout.defaultIndex)
            {
                buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            }
            // An escapeIndex of -1 matches no button, so Abort/Retry/Ignore has no Escape key
            // answer.
            if (i == layout.escapeIndex)
            {
                buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            }
        }

        Uint32 flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
        switch (type & MB_ICONMASK)
        {
        case MB_ICONERROR:
            flags |= SDL_MESSAGEBOX_ERROR;
            break;
        case MB_ICONWARNING:
            flags |= SDL_MESSAGEBOX_WARNING;
            break;
        // Questions and boxes without an icon come here too, as SDL has just these three kinds.
        default:
            flags |= SDL_MESSAGEBOX_INFORMATION;
            break;
        }

        const std::string utf8Text = Platform::Windows1252ToUtf8(text);
        const std::string utf8Caption = Platform::Windows1252ToUtf8(caption);
        SDL_MessageBoxData data = {};
        data.flags = flags;
        data.window = nullptr; // the box is modal to the whole program anyway
        data.title = utf8Caption.c_str();
        data.message = utf8Text.c_str();
        data.numbuttons = layout.count;
        data.buttons = buttons;

        int chosen = -1;
        if (SDL_ShowMessageBox(&data, &chosen) != 0)
        {
            // No box could be shown (no X server, no Wayland helper): the
            // question still needs an answer.
            return mFallback.Show(owner, text, caption, type);
        }
        if (chosen < 0)
        {
            // Closed through the window manager.
            return layout.escapeIndex >= 0 ? layout.buttons[layout.escapeIndex].id
                                           : layout.buttons[layout.defaultIndex].id;
        }
        return chosen;
    }

private:
    Platform::MessageBoxProvider& mFallback;
};

// Must be defined before gSdl, which keeps a reference to it.
HeadlessMessageBox gHeadless;
SdlMessageBox gSdl(gHeadless);

const Platform::DriverTable<Platform::MessageBoxProvider>::Driver kDrivers[] = {
    {"sdl", Platform::StaticDriver<Platform::MessageBoxProvider, gSdl>},
    {"stderr", Platform::StaticDriver<Platform::MessageBoxProvider, gHeadless>},
};

Platform::DriverTable<Platform::MessageBoxProvider> gProviders("KESTROVA_MESSAGEBOX", kDrivers);

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return gProviders.Get().Show(owner, text ? text : "", caption ? caption : "Error", type);
}

int MessageBoxNamedA(HWND owner, LPCSTR text, LPCSTR caption, const char* const* buttons, int count)
{
    // Five names show the first four, and closing the box then gives index 3. A count below 1
    // shows a lone OK and doesn't touch the caller's array, which may then be null.
    const int shown = count < 1 ? 1 : (count > 4 ? 4 : count);
    static const char* const kOk[] = {"OK"};
    return gProviders.Get().ShowNamed(owner, text ? text : "", caption ? caption : "Error",
                                      count < 1 ? kOk : buttons, shown);
}

namespace Platform
{

void SetMessageBoxProvider(MessageBoxProvider* provider)
{
    gProviders.Install(provider);
}

MessageBoxLayout GetMessageBoxLayout(UINT type)
{
    const MessageBoxButton ok = {IDOK, "OK"};
    const MessageBoxButton cancel = {IDCANCEL, "Cancel"};
    const MessageBoxButton abort = {IDABORT, "Abort"};
    const MessageBoxButton retry = {IDRETRY, "Retry"};
    const MessageBoxButton ignore = {IDIGNORE, "Ignore"};
    const MessageBoxButton yes = {IDYES, "Yes"};
    const MessageBoxButton no = {IDNO, "No"};

    // Each layout below lists the buttons left to right, their count, the default's index and the
    // index that Escape or closing the box picks, -1 for none.
    MessageBoxLayout layout = {};
    switch (type & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        layout = {{ok, cancel, {}}, 2, 0, 1};
        break;
    case MB_ABORTRETRYIGNORE:
        layout = {{abort, retry, ignore}, 3, 0, -1};
        break;
    case MB_YESNOCANCEL:
        layout = {{yes, no, cancel}, 3, 0, 2};
        break;
    case MB_YESNO:
        layout = {{yes, no, {}}, 2, 0, 1};
        break;
    case MB_RETRYCANCEL:
        layout = {{retry, cancel, {}}, 2, 0, 1};
        break;
    default:
        // MB_OK, and types this program never asks for.
        layout = {{ok, {}, {}}, 1, 0, 0};
        break;
    }

    // A default beyond the last button falls back to the first.
    const int wanted = static_cast<int>((type & MB_DEFMASK) >> 8);
    if (wanted < layout.count)
    {
        layout.defaultIndex = wanted;
    }
    return layout;
}

int GetMessageBoxDefaultAnswer(UINT type)
{
    const MessageBoxLayout layout = GetMessageBoxLayout(type);
    return layout.buttons[layout.defaultIndex].id;
}

} // namespace Platform
