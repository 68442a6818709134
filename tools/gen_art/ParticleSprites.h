#pragma once
// The particle effects' sprites: white so the effects' colours tint them,
// each centred in a 48 x 48 cell with a clear border, so scaled and turned
// particles show no cut edge.

class PictureCanvas;

class ParticleSprites
{
public:
    static void PaintStar(PictureCanvas& cell);
    static void PaintGlow(PictureCanvas& cell);
    static void PaintRing(PictureCanvas& cell);
};
