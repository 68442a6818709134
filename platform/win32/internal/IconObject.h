#pragma once
// What an HICON (and so an HCURSOR) is: a system cursor, a cursor made from
// planes, or an icon made from pixels.

#include <SDL.h>
#include <cstdint>
#include <vector>

#include "platform/win32/Window.h"

struct HICON__
{
    uintptr_t systemId = 0; // IDC_ value, 0 for a made cursor
    SDL_SystemCursor sdlSystem = SDL_SYSTEM_CURSOR_ARROW;
    std::vector<BYTE> data;
    std::vector<BYTE> mask;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    SDL_Cursor* sdl = nullptr;
    bool tried = false; // SDL was asked once; dummy video has no cursors
    // An icon's picture, 0xAARRGGBB, rows from the top.
    std::vector<uint32_t> pixels;
};
