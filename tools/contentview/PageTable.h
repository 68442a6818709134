#pragma once
// The viewer's pages in the order Right steps through them, each with what
// it shows: a screen's .itf, a dialog over its screen, or a page of its own.

#include <cstdint>
#include <string>

enum class PageKind
{
    Screen,
    // The main menu with its ticker and greeting.
    MenuScreen,
    // The help page with its samples.
    TutorialScreen,
    // The end screen with its fireworks.
    EndScreen,
    Dialog,
    Board,
    CityMap,
    AwardPage,
    Fonts,
    Particles,
    ContactSheet,
};

struct PageInfo
{
    const char* name;
    PageKind kind;
    // The screen under the page; null for pages that draw their own.
    const char* itf;
    // Dialog pages only.
    const char* dlg;
    // Where the dialog is centred; -1 = the screen's centre.
    int centreX;
    int centreY;
    // Under the screen's picture: a plain colour (0 = none) or the play
    // screen's moving backdrop.
    uint32_t ground;
    bool backdrop;
};

class PageTable
{
public:
    static int Count();
    // Index wraps both ways.
    static const PageInfo& At(int index);
    // -1 when no page has the name; names compare without case.
    static int Find(const std::string& name);
    static int Next(int index);
    static int Previous(int index);
    // "contentview - <name>".
    static std::string Title(int index);
};
