/*
 * Tests MessageBoxA in two ways: with a scripted provider that answers from a queue and records
 * each call, and with the headless box that prints to stderr and picks the default button. The
 * scripted provider is in force while its object lives, and the headless box is selected through
 * environment variables set for one scope. The button layout and the Windows-1252 conversion are
 * also tested directly, without opening a box.
 */
#include "platform/win32/MessageBox.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "platform/win32/Windows1252.h"
#include "platform/win32/internal/DriverTable.h"
#include "platform/win32/internal/MessageBoxProvider.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedMessageBox.h"

namespace
{

TEST(MessageBox, ScriptedAnswersComeInOrderAndEveryCallIsRecorded)
{
    Platform::ScriptedMessageBox script;
    script.QueueAnswer(IDNO);
    script.QueueAnswer(IDCANCEL);

    // A made-up handle, used only to compare with the recorded owner.
    HWND const owner = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(IDNO, MessageBoxA(owner, "Keep it?", "Question", MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(IDCANCEL, MessageBoxA(nullptr, "Retry?", "Disk", MB_RETRYCANCEL));
    // Queue used up: the default button answers.
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, nullptr, nullptr, MB_YESNOCANCEL | MB_DEFBUTTON2));

    const std::vector<Platform::ScriptedMessageBox::Call> calls = script.GetCalls();
    // Checked before indexing, since calls[2] would otherwise read past the end.
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(owner, calls[0].owner);
    EXPECT_EQ("Keep it?", calls[0].text);
    EXPECT_EQ("Question", calls[0].caption);
    EXPECT_EQ(MB_YESNO | MB_ICONQUESTION, calls[0].type);
    EXPECT_EQ("Disk", calls[1].caption);
    // Null text and caption reach the provider as the system shows them.
    EXPECT_EQ("", calls[2].text);
    EXPECT_EQ("Error", calls[2].caption);
}

TEST(MessageBox, UninstallingTheScriptGoesBackToTheHeadlessBox)
{
    // Set first, so that no real box can open and wait for a click once the script is gone.
    const ScopedEnv choice("KESTROVA_MESSAGEBOX", "stderr");
    {
        Platform::ScriptedMessageBox script;
        // This answer is never used. If it outlived the script, the call below would return IDNO
        // and not the default IDYES.
        script.QueueAnswer(IDNO);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(IDYES, MessageBoxA(nullptr, "text", "caption", MB_YESNO));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("caption"));
}

struct DefaultAnswerCase
{
    UINT type;
    int answer;
    // The button label expected after the arrow in the printed text, while answer is the id
    // returned to the caller.
    const char* shown;
};

TEST(MessageBox, HeadlessBoxAnswersWithTheDefaultButton)
{
    // Icon and modality flags share the type value with the buttons, so some rows add them to show
    // that they do not disturb the choice.
    const DefaultAnswerCase cases[] = {
        {MB_OK, IDOK, "OK"},
        {MB_OK | MB_ICONERROR | MB_SYSTEMMODAL, IDOK, "OK"},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL, "Cancel"},
        {MB_YESNO, IDYES, "Yes"},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO, "No"},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, "Cancel"},
        {MB_RETRYCANCEL, IDRETRY, "Retry"},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE, "Ignore"},
        // A default past the last button falls back to the first.
        {MB_YESNO | MB_DEFBUTTON3, IDYES, "Yes"},
        {MB_OK | MB_DEFBUTTON2, IDOK, "OK"},
    };
    const ScopedEnv choice("KESTROVA_MESSAGEBOX", "stderr");
    for (const DefaultAnswerCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
        // Capture starts anew for each case, so text printed for an earlier box cannot satisfy
        // this one.
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.answer, MessageBoxA(nullptr, "Body", "Title", c.type));
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, printed.find("Title"));
        EXPECT_NE(std::string::npos, printed.find("Body"));
        EXPECT_NE(std::string::npos, printed.find(std::string("-> ") + c.shown));
    }
}

TEST(MessageBox, WithoutADisplayTheHeadlessBoxIsChosen)
{
    // Whatever the machine running the tests has, a dummy video driver or a
    // missing display must never lead to a window waiting for a click.
    const ScopedEnv choice("KESTROVA_MESSAGEBOX", nullptr);
    const ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    EXPECT_FALSE(Platform::IsDisplayAvailable());
    {
        // A driver that needs a display counts for nothing when neither DISPLAY nor
        // WAYLAND_DISPLAY is set.
        const ScopedEnv realDriver("SDL_VIDEODRIVER", "x11");
        const ScopedEnv display("DISPLAY", nullptr);
        const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        EXPECT_FALSE(Platform::IsDisplayAvailable());
    }
    {
        // The reverse case: a display is named, but neither driver in the list can show a window
        // on it.
        const ScopedEnv listed("SDL_VIDEODRIVER", "offscreen,dummy");
        const ScopedEnv display("DISPLAY", ":0");
        EXPECT_FALSE(Platform::IsDisplayAvailable());
    }
    testing::internal::CaptureStderr();
    // The inner scopes have ended, so the dummy driver is in force again. The single byte 0xE9
    // must come out as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, "Caf\xE9", "Start-up", MB_YESNO | MB_DEFBUTTON2));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, printed.find("Start-up"));
    EXPECT_NE(std::string::npos, printed.find("Caf\xC3\xA9"));
}

TEST(MessageBox, EscapePicksCancelOrNoAndNothingWhereTheBoxHasNeither)
{
    struct Case
    {
        UINT type;
        int count;
        int escapeAnswer; // 0: Escape does nothing
    };
    // A box with only OK lets Escape press OK. Abort, Retry, Ignore has neither Cancel nor No, so
    // Escape has no button there.
    const Case cases[] = {
        {MB_OK, 1, IDOK},
        {MB_OKCANCEL, 2, IDCANCEL},
        {MB_YESNO, 2, IDNO},
        {MB_YESNOCANCEL, 3, IDCANCEL},
        {MB_RETRYCANCEL, 2, IDCANCEL},
        {MB_ABORTRETRYIGNORE, 3, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        // The icon flag is added to each type to show that the layout looks only at the button
        // bits.
        const Platform::MessageBoxLayout layout = Platform::GetMessageBoxLayout(c.type | MB_ICONWARNING);
        ASSERT_EQ(c.count, layout.count);
        if (c.escapeAnswer == 0)
        {
            EXPECT_EQ(-1, layout.escapeIndex);
        }
        else
        {
            // escapeIndex is a position in buttons, not a button id, and -1 means none, so it is
            // checked before it is used as an index.
            ASSERT_GE(layout.escapeIndex, 0);
            EXPECT_EQ(c.escapeAnswer, layout.buttons[layout.escapeIndex].id);
        }
    }
}

TEST(MessageBox, Windows1252BecomesUtf8)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Bytes from 0xA0 up equal their code points, so 0xFF becomes U+00FF and C3 BF. Bytes 0x80 to
    // 0x9F need a table: 0x80 is U+20AC, which takes three bytes.
    const Case cases[] = {
        {"", ""},
        {"Plain ASCII ~", "Plain ASCII ~"},
        {"\xE9", "\xC3\xA9"},             // é
        {"\x80", "\xE2\x82\xAC"},         // €
        {"\x99", "\xE2\x84\xA2"},         // ™
        {"\x9F", "\xC5\xB8"},             // Ÿ
        {"\x81", "\xC2\x81"},             // unassigned: kept as its own code point
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"}, // no-break space, ÿ
        {"\x93Hi\x94 \x85", "\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\xA6"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.out, Platform::Windows1252ToUtf8(c.in)) << "input " << c.in;
    }
    // Null gives an empty string, the same as empty input.
    EXPECT_EQ("", Platform::Windows1252ToUtf8(nullptr));
}

} // namespace
