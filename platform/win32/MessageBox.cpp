#include "platform/win32/MessageBox.h"

#include <SDL.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

bool EqualsNoCase(const char* a, size_t aLength, const char* b)
{
    const size_t bLength = strlen(b);
    if (aLength != bLength)
    {
        return false;
    }
    for (size_t i = 0; i < aLength; ++i)
    {
        char ca = a[i];
        char cb = b[i];
        if (ca >= 'A' && ca <= 'Z')
        {
            ca = static_cast<char>(ca - 'A' + 'a');
        }
        if (cb >= 'A' && cb <= 'Z')
        {
            cb = static_cast<char>(cb - 'A' + 'a');
        }
        if (ca != cb)
        {
            return false;
        }
    }
    return true;
}

// SDL accepts a comma-separated list of video drivers; it is headless only
// when every one named is.
bool IsHeadlessDriverList(const char* drivers)
{
    const char* p = drivers;
    bool any = false;
    while (*p != '\0')
    {
        const char* end = strchr(p, ',');
        const size_t length = end ? static_cast<size_t>(end - p) : strlen(p);
        if (length > 0)
        {
            any = true;
            if (!EqualsNoCase(p, length, "dummy") && !EqualsNoCase(p, length, "offscreen"))
            {
                return false;
            }
        }
        p += length;
        if (*p == ',')
        {
            ++p;
        }
    }
    return any;
}

bool IsSet(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr && value[0] != '\0';
}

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

class HeadlessMessageBox : public Platform::MessageBoxProvider
{
public:
    int Show(HWND, const char* text, const char* caption, UINT type) override
    {
        const int answer = Platform::GetMessageBoxDefaultAnswer(type);
        std::string line = "[";
        line += Platform::Windows1252ToUtf8(caption);
        line += "] ";
        line += Platform::Windows1252ToUtf8(text);
        line += " -> ";
        line += AnswerName(answer);
        line += "\n";
        fwrite(line.data(), 1, line.size(), stderr);
        fflush(stderr);
        return answer;
    }
};

class SdlMessageBox : public Platform::MessageBoxProvider
{
public:
    explicit SdlMessageBox(Platform::MessageBoxProvider& fallback) : mFallback(fallback) {}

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

HeadlessMessageBox gHeadless;
SdlMessageBox gSdl(gHeadless);
std::atomic<Platform::MessageBoxProvider*> gInstalled{nullptr};

Platform::MessageBoxProvider& ChooseProvider()
{
    Platform::MessageBoxProvider* const installed = gInstalled.load();
    if (installed != nullptr)
    {
        return *installed;
    }
    const char* const choice = getenv("KESTROVA_MESSAGEBOX");
    if (choice != nullptr && strcmp(choice, "sdl") == 0)
    {
        return gSdl;
    }
    if (choice != nullptr && strcmp(choice, "stderr") == 0)
    {
        return gHeadless;
    }
    return Platform::IsDisplayAvailable() ? static_cast<Platform::MessageBoxProvider&>(gSdl) : gHeadless;
}

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return ChooseProvider().Show(owner, text ? text : "", caption ? caption : "Error", type);
}

namespace Platform
{

void SetMessageBoxProvider(MessageBoxProvider* provider)
{
    gInstalled.store(provider);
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

bool IsDisplayAvailable()
{
    const char* driver = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        driver = SDL_GetCurrentVideoDriver();
    }
    if (driver == nullptr)
    {
        // Reads SDL_VIDEODRIVER from the environment when no hint was set.
        driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    }
    if (driver != nullptr && IsHeadlessDriverList(driver))
    {
        return false;
    }
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

} // namespace Platform
