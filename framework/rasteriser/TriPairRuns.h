#pragma once

#include <cstdint>

#include "framework/rasteriser/FixedTriVertex.h"
#include "framework/rasteriser/TriClip.h"
#include "framework/rasteriser/TriEdgeWalker.h"

namespace Tern
{

// A strip's pair of triangles, (0, 1, 2) and (1, 3, 2) of four corners, as
// runs of pixels: the spans the edge walk gives each triangle, a row's two
// spans joined into one where they meet and the joined span reads the very
// texels each would read alone. A pair moved by whole pixels walks the same
// spans moved along, and a clip cuts them as it would cut the walk, so the
// runs of a shape are worked out once and kept: sprites of one size cost one
// walk, however many are drawn.

// Pixels x .. x + count - 1 of row y (both from the pair's origin), the
// texel coordinates at the first of them and whose steps they take (0: the
// first triangle's, 1: the second's).
struct TriPairRun
{
    int32_t y;
    int32_t x;
    int32_t count;
    uint32_t u;
    uint32_t v;
    int32_t steps;
    // Where texelRows holds: the first texel's column and row.
    int32_t column;
    int32_t row;
};

// Taller pairs are not kept.
inline constexpr int32_t kTriPairRows = 128;

// What a shape's runs have in common, for drawing them without a check per
// run: the box around them (from the origin, last column and row
// excluded), and whether every run reads one texel per pixel along one
// texture row, each read within texture columns 0 .. columnEnd - 1 and rows
// 0 .. rowEnd - 1 (indices in the runs' own column and row fields).
struct TriPairBounds
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    bool texelRows;
    int32_t columnEnd;
    int32_t rowEnd;
};

struct TriPairRuns
{
    int32_t originX; // whole pixels
    int32_t originY;
    int32_t count;
    const TriPairRun* runs;
    int32_t steps[2][TriInterpolant_Count];
    TriPairBounds bounds;
};

// The runs of the pair, valid until the calling thread's next call; false
// when the pair is too tall to keep. pointSampled lets spans join whose texel
// coordinates differ only within the texels read.
bool FindTriPairRuns(const FixedTriVertex* corners, bool pointSampled, TriPairRuns& out);

// A run placed and cut to the clip as the walk would cut its span; false
// when nothing of it is left.
inline bool ClipTriPairRun(const TriPairRuns& pair, const TriPairRun& run, const TriClip& clip, int32_t& y,
                           int32_t& x, int32_t& count, uint32_t& u, uint32_t& v)
{
    const int64_t row = int64_t(pair.originY) + run.y;
    if (row < clip.top || row >= clip.bottom)
    {
        return false;
    }
    int64_t first = int64_t(pair.originX) + run.x;
    int64_t end = first + run.count;
    u = run.u;
    v = run.v;
    if (first < clip.left)
    {
        // The walk starts a cut span at the clip with the same wrapping sums.
        const uint32_t skipped = static_cast<uint32_t>(clip.left - first);
        u += static_cast<uint32_t>(pair.steps[run.steps][TriInterpolant_U]) * skipped;
        v += static_cast<uint32_t>(pair.steps[run.steps][TriInterpolant_V]) * skipped;
        first = clip.left;
    }
    if (end > clip.right)
    {
        end = clip.right;
    }
    if (end <= first)
    {
        return false;
    }
    y = static_cast<int32_t>(row);
    x = static_cast<int32_t>(first);
    count = static_cast<int32_t>(end - first);
    return true;
}

} // namespace Tern
