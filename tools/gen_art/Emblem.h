#pragma once
// The game's badge: a glossy orange gem with a sparkle on a blue disc in a
// gold ring. The window icon and the loading picture show it.

class PictureCanvas;

class Emblem
{
public:
    static void Draw(PictureCanvas& canvas, double centerX, double centerY, double radius);
};
