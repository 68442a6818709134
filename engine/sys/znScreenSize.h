#pragma once
// The engine's screen size, set by the entry point before anything else;
// full-screen rectangles and centring read it.

extern int gScreenWidth;
extern int gScreenHeight;
