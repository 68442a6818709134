#pragma once
// The command codes of the demo stream. A record is a 4-bit head (updates
// since the previous record), one bit short (1) or long (0), then the code:
// 1 bit for a short command, 5 bits for a long one.

#include <cstdint>

namespace Tern
{

enum DemoShortCommand : int32_t
{
    DEMO_SHORT_MOVE = 0,
    DEMO_SHORT_BUTTON = 1
};

enum DemoCommand : int32_t
{
    DEMO_MOUSE_MOVE = 0,
    DEMO_ACTIVATE = 1,
    DEMO_MINIMIZE = 2,
    DEMO_KEY_DOWN = 3,
    DEMO_KEY_UP = 4,
    DEMO_CHAR = 5,
    DEMO_CLOSE = 6,
    DEMO_MOUSE_ENTER = 7,
    DEMO_MOUSE_LEAVE = 8,
    DEMO_LOADING_COMPLETE = 9,
    DEMO_REGISTRY_READ = 11,
    DEMO_REGISTRY_WRITE = 12,
    DEMO_FILE_READ = 15,
    DEMO_HTTP_RESULT = 17,
    DEMO_DATA_SYNC = 18,
    DEMO_MOUSE_WHEEL = 21,
    DEMO_DISPLAY_STATE = 23,
    DEMO_FILLER = 31
};

// Field widths of the stream.
constexpr int kDemoHeadBits = 4;
constexpr int kDemoLongCommandBits = 5;
constexpr int kDemoDeltaBits = 6;
constexpr int kDemoPositionBits = 12;
constexpr int kDemoButtonBits = 3;
constexpr int32_t kDemoMaxGap = 15;
// Moves closer than this to the last recorded position go as deltas.
constexpr int32_t kDemoDeltaLimit = 32;
// The smallest record is 10 bits: fewer left are the last byte's padding.
constexpr int kDemoShortestRecordBits = 10;

} // namespace Tern
