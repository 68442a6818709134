/*
 * Turns drawing calls on an image into lines of text, so a test can check what was drawn without
 * looking at pixels. Each drawing override builds a line from the call's name and its arguments,
 * using the Str overloads for rectangles, colours, fractions, sources and modes, and appends it to
 * one shared list. The order of the list is therefore the order of the calls. Arrays of points,
 * spans and vertices are reduced to their count, so two shapes of equal count give the same line.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "framework/graphics/Image.h"

namespace Tern
{

// An image that draws nothing and logs every drawing call with its
// arguments, one line per call, so a test can compare the whole sequence.
// Sources are logged by size; colours as 0xAARRGGBB; modes as 0 or 1.
class RecordingImage : public Image
{
public:
    // Grows by one entry per call and is not emptied by any method here; a test that checks a
    // later phase on its own has to clear it first.
    std::vector<std::string> mCalls;

    // Sets only the inherited size, which is also what Str prints when this image is the source of
    // a blit.
    RecordingImage(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }

    static std::string Str(const Rect& r)
    {
        return "(" + std::to_string(r.mX) + "," + std::to_string(r.mY) + "," + std::to_string(r.mWidth) +
               "," + std::to_string(r.mHeight) + ")";
    }
    static std::string Str(const Color& c)
    {
        // Eight hex digits and the ending zero take 9 of the 16 bytes. There is no 0x in front:
        // opaque red reads FFFF0000.
        char text[16];
        std::snprintf(text, sizeof(text), "%08X", unsigned(c.ToInt()));
        return text;
    }
    // Floats arrive here too, by promotion. %g keeps six significant digits and drops trailing
    // zeros, so 10.0 logs as 10 and 0.1f as 0.1, but 1234567 becomes 1.23457e+06. Integer
    // arguments go through std::to_string instead, which keeps every digit.
    static std::string Str(double v)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", v);
        return text;
    }
    // Tells sources apart by size alone: two different 8x5 images log the same. A null source is
    // logged, not followed.
    static std::string Str(const Image* source)
    {
        return source == nullptr ? std::string("null")
                                 : std::to_string(source->mWidth) + "x" + std::to_string(source->mHeight);
    }
    static std::string Str(DrawMode mode) { return std::to_string(int(mode)); }

    // The points and the last flag leave no trace in the line. The result is true whatever the
    // arguments, even for a count of 0.
    bool FillPolygon(const Point*, int count, const Rect& clip, const Color& color, DrawMode mode,
                     int offsetX, int offsetY, bool) override
    {
        mCalls.push_back("FillPolygon " + std::to_string(count) + " " + Str(clip) + " " + Str(color) + " " +
                         Str(mode) + " " + std::to_string(offsetX) + "," + std::to_string(offsetY));
        return true;
    }
    void FillRect(const Rect& rect, const Color& color, DrawMode mode) override
    {
        mCalls.push_back("FillRect " + Str(rect) + " " + Str(color) + " " + Str(mode));
    }
    void DrawRect(const Rect& rect, const Color& color, DrawMode mode) override
    {
        mCalls.push_back("DrawRect " + Str(rect) + " " + Str(color) + " " + Str(mode));
    }
    void ClearRect(const Rect& rect) override { mCalls.push_back("ClearRect " + Str(rect)); }
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                  DrawMode mode) override
    {
        mCalls.push_back("DrawLine " + Str(startX) + "," + Str(startY) + " " + Str(endX) + "," + Str(endY) +
                         " " + Str(color) + " " + Str(mode));
    }
    // The number is how many spans were passed, not how many pixels they cover.
    void FillSpans(const Span*, int count, const Color& color, DrawMode mode) override
    {
        mCalls.push_back("FillSpans " + std::to_string(count) + " " + Str(color) + " " + Str(mode));
    }
    void Blit(Image* source, int x, int y, const Rect& srcRect, const Color& color, DrawMode mode) override
    {
        mCalls.push_back("Blit " + Str(source) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                         Str(srcRect) + " " + Str(color) + " " + Str(mode));
    }
    void BlitF(Image* source, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
               DrawMode mode) override
    {
        mCalls.push_back("BlitF " + Str(source) + " " + Str(x) + "," + Str(y) + " " + Str(srcRect) + " " +
                         Str(clip) + " " + Str(color) + " " + Str(mode));
    }
    // The angle is logged as passed, with no change of unit, and the centre comes last.
    void BlitRotated(Image* source, float x, float y, const Rect& srcRect, const Rect& clip,
                     const Color& color, DrawMode mode, double angle, float centerX, float centerY) override
    {
        mCalls.push_back("BlitRotated " + Str(source) + " " + Str(x) + "," + Str(y) + " " + Str(srcRect) +
                         " " + Str(clip) + " " + Str(color) + " " + Str(mode) + " " + Str(angle) + " " +
                         Str(centerX) + "," + Str(centerY));
    }
    void BlitStretched(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                       const Color& color, DrawMode mode, bool fastStretch) override
    {
        mCalls.push_back("BlitStretched " + Str(source) + " " + Str(destRect) + " " + Str(srcRect) + " " +
                         Str(clip) + " " + Str(color) + " " + Str(mode) + " " +
                         (fastStretch ? "fast" : "smooth"));
    }
    void BlitWithMatrix(Image* source, float x, float y, const Matrix3& matrix, const Rect& clip,
                        const Color& color, DrawMode mode, const Rect& srcRect, bool blend) override
    {
        std::string numbers;
        // Only the top two rows are logged, row by row, so an identity matrix reads [1,0,0,0,1,0]
        // and a change in the third row does not show.
        for (int row = 0; row < 2; ++row)
        {
            for (int col = 0; col < 3; ++col)
            {
                numbers += (numbers.empty() ? "" : ",") + Str(matrix.m[row][col]);
            }
        }
        // The source rectangle follows the mode here, as in the parameter list, while the other
        // blits log it before the colour.
        mCalls.push_back("BlitWithMatrix " + Str(source) + " " + Str(x) + "," + Str(y) + " [" + numbers +
                         "] " + Str(clip) + " " + Str(color) + " " + Str(mode) + " " + Str(srcRect) + " " +
                         (blend ? "linear" : "nearest"));
    }
    void BlitTriangles(Image* texture, const TexturedVertex*, int triangleCount, const Rect& clip,
                       const Color& color, DrawMode mode, float offsetX, float offsetY, bool blend) override
    {
        mCalls.push_back("BlitTriangles " + Str(texture) + " " + std::to_string(triangleCount) + " " +
                         Str(clip) + " " + Str(color) + " " + Str(mode) + " " + Str(offsetX) + "," +
                         Str(offsetY) + " " + (blend ? "linear" : "nearest"));
    }
    void BlitMirrored(Image* source, int x, int y, const Rect& srcRect, const Color& color,
                      DrawMode mode) override
    {
        mCalls.push_back("BlitMirrored " + Str(source) + " " + std::to_string(x) + "," + std::to_string(y) +
                         " " + Str(srcRect) + " " + Str(color) + " " + Str(mode));
    }
    // Same fields in the same order as BlitStretched; only the leading name tells the two lines
    // apart.
    void BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, DrawMode mode, bool fastStretch) override
    {
        mCalls.push_back("BlitStretchedMirrored " + Str(source) + " " + Str(destRect) + " " + Str(srcRect) +
                         " " + Str(clip) + " " + Str(color) + " " + Str(mode) + " " +
                         (fastStretch ? "fast" : "smooth"));
    }
};

} // namespace Tern
