#pragma once
// A visible test window on the dummy video driver, a procedure that logs what
// it is sent, and a queue drained into a list. Time runs on a fake clock.

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

#include "platform/win32/Cursor.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/EventTranslator.h"
#include "platform/win32/internal/WindowBridge.h"
#include "tests/support/FakeClock.h"

namespace WindowTest
{

struct Logged
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LPVOID createParam; // WM_CREATE's parameter, read while it lives
};

std::vector<Logged>& ProcedureLog();
LRESULT CALLBACK LoggingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the class once: double clicks on, the logging procedure.
LPCSTR TestClassName();

class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Every waiting message, removed, in order.
    std::vector<MSG> Drain();
    // Only those with this message id.
    static std::vector<MSG> Only(const std::vector<MSG>& messages, UINT message);
    uint32_t SdlId() const { return SDL_GetWindowID(Platform::GetSDLWindow(mWindow)); }

    Platform::ScopedFakeClock mClock;
    HWND mWindow = nullptr;
};

} // namespace WindowTest
