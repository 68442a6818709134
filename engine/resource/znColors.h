#pragma once
// The engine's colour constants, packed 0xAARRGGBB.

#include <cstdint>

constexpr uint32_t ZN_WHITE = 0xFFFFFFFF;
constexpr uint32_t ZN_BLACK = 0xFF000000;
constexpr uint32_t ZN_BLUE = 0xFF0000FF;
constexpr uint32_t ZN_GREEN = 0xFF00FF00;
constexpr uint32_t ZN_RED = 0xFFFF0000;
