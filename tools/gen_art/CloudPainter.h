#pragma once
// Fluffy cartoon clouds: a few overlapping puffs over a soft blue underside.

class PictureCanvas;

struct CloudSpot
{
    double x, y; // the cloud's centre
    double scale;
};

class CloudPainter
{
public:
    static void Draw(PictureCanvas& canvas, const CloudSpot& spot);
};
