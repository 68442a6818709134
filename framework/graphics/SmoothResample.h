#pragma once
// The smooth (box / linear) resample of a memory image, row by row: taps
// per axis, horizontally resampled source rows kept in a small ring, and the
// vertical sum of each destination row on request. Every wide step has a
// one-pixel form that gives the very same values; the tests hold them to it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tern
{

class SourcePixels;

// One source pixel's share of a destination pixel along one axis; the taps
// of each destination pixel sum to 256.
struct ResampleTap
{
    int index;
    int weight;
};

// Taps for count destination pixels showing source pixels start ..
// start + length on an axis of the given size.
void BuildResampleTaps(double start, double length, int count, int size, std::vector<int>& first,
                       std::vector<ResampleTap>& taps);

// How wide the resampler's steps may be: one pixel, SSE2's four, or the
// widest the processor has (AVX2's eight).
enum class ResampleSteps
{
    OnePixel,
    Sse2,
    Widest
};

class SmoothResampler
{
public:
    // Sets up the resample of the source area into width x height straight
    // ARGB pixels. Rows are then asked for in rising order.
    void Start(const SourcePixels& source, double srcX, double srcY, double srcWidth, double srcHeight,
               int width, int height, ResampleSteps steps = ResampleSteps::Widest);

    // Destination row y, GetWidth() pixels; valid until the next call.
    const uint32_t* Row(int y);

    int GetWidth() const { return mWidth; }

    // Row y's columns first .. first + count - 1 blended over d[0 ..
    // count - 1] as SmoothOverRow and SmoothOverRow888 would blend them.
    void OverRow(int y, int first, int count, uint32_t* d);
    void OverRow888(int y, int first, int count, uint32_t* d);

private:
    // What Start was last asked: asked again, its tables stand.
    struct Geometry
    {
        int sourceWidth;
        int sourceHeight;
        bool palettised;
        double srcX;
        double srcY;
        double srcWidth;
        double srcHeight;
        int width;
        int height;
        ResampleSteps steps;
        bool operator==(const Geometry&) const = default;
    };

    void StartWide(bool columnsFirst);
    void StartColumnsFirst();
    void StartWindows();
    void SumColumns(int y);
    const uint32_t* RowScalar(int y);
    const uint32_t* RowWide(int y);
    const uint32_t* RowWidest(int y);
    template <typename Body> void WidestBlocks(int y, Body body);
    int PrepareWideRow(int y);
    template <typename Lanes, typename Scalar>
    void BlendWide(int y, int first, int count, uint32_t* d, Lanes lanes, Scalar scalar);
    const uint32_t* SourceRow(int y);
    const uint32_t* ScalarSums(int sourceRow);
    const int16_t* WideSums(int sourceRow);

    const SourcePixels* mSource = nullptr;
    bool mStarted = false;
    Geometry mGeometry{};
    int mWidth = 0;
    int mHeight = 0;
    bool mWide = false;
    bool mWidest = false;
    std::vector<int> mFirstX;
    std::vector<ResampleTap> mTapsX;
    std::vector<int> mFirstY;
    std::vector<ResampleTap> mTapsY;
    // Rows of horizontal sums, a ring keyed by source row.
    int mSlots = 0;
    std::vector<int> mSlotRow;
    std::vector<uint32_t> mScalarSums;
    std::vector<int16_t> mWideSums;
    std::vector<uint32_t> mColumnSums;
    // The wide horizontal step: per destination pixel, pairs of neighbouring
    // source pixels (their offset) and their eight weights.
    int mPairsX = 0;
    int mPadded = 0;
    std::vector<int> mPairOffset;
    std::vector<uint16_t> mPairWeights;
    std::vector<uint16_t> mPairWeights8;
    std::vector<ResampleTap> mJoined;
    std::vector<const int16_t*> mPairRows;
    std::vector<uint32_t> mPairRowWeights;
    std::vector<uint32_t> mGathered;
    // Columns first: each destination row's source rows summed per column
    // (less 32768, as WideSums), then resampled along the row two pixels at
    // a time.
    bool mColumnsFirst = false;
    int mColumnLow = 0;
    int mColumnHigh = 0;
    std::vector<int> mSideOffset;
    std::vector<uint32_t> mSideWeights;
    bool mWindows = false;
    std::vector<int> mWindowOffset;
    std::vector<uint32_t> mWindowWeights;
    std::vector<int16_t> mColumnSumsWide;
    std::vector<const uint32_t*> mTapRows;
    std::vector<int16_t> mTapWeights;
    std::vector<uint32_t> mOut;
};

// The resampler of this thread, its buffers kept from call to call.
SmoothResampler& ThreadSmoothResampler();

// Resampled straight pixels over a memory image row (white, normal).
void SmoothOverRowScalar(uint32_t* d, const uint32_t* s, int count);
void SmoothOverRow(uint32_t* d, const uint32_t* s, int count);

// Resampled straight pixels over a 32-bit surface row whose channels are
// the low bytes (red 16, green 8, blue 0), through their native form as a
// blit of the resampled picture would.
void SmoothOverRow888Scalar(uint32_t* d, const uint32_t* s, int count);
void SmoothOverRow888(uint32_t* d, const uint32_t* s, int count);

// The same for a 565 surface row.
void SmoothOverRow565(uint16_t* d, const uint32_t* s, int count);

} // namespace Tern
