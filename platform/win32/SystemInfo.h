#pragma once
// What the program asks about the desktop: the screen size, the work area
// (the desktop without panels), double-click limits, the screen saver and
// the time of the last input.

#include "platform/win32/Window.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;

// The primary display's size; SM_CXFULLSCREEN/SM_CYFULLSCREEN the work
// area's, since window frames lie outside the client here. Without any
// video 800 x 600. 0 for other indexes.
int GetSystemMetrics(int index);

constexpr UINT SPI_GETSCREENSAVETIMEOUT = 0x000E;
constexpr UINT SPI_GETSCREENSAVEACTIVE = 0x0010;
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_SETSCREENSAVERRUNNING = 0x0061;
constexpr UINT SPI_GETSCREENSAVERRUNNING = 0x0072;

// SPI_GETWORKAREA fills a RECT; SPI_GETSCREENSAVEACTIVE and
// SPI_GETSCREENSAVERRUNNING a BOOL (the desktop's screen saver is held off
// while the program runs, so active only when SDL lets it run, and never
// known to be running); SPI_GETSCREENSAVETIMEOUT an int of seconds;
// SPI_SETSCREENSAVERRUNNING is accepted and does nothing.
BOOL SystemParametersInfoA(UINT action, UINT param, void* data, UINT winIni);

struct LASTINPUTINFO
{
    UINT cbSize;
    DWORD dwTime;
};
// The clock's milliseconds at the last key, button or mouse movement the
// pump saw (the time the pump started when there was none).
BOOL GetLastInputInfo(LASTINPUTINFO* info);

UINT GetDoubleClickTime();
