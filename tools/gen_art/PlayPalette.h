#pragma once
// The colours the play screen, the city map and the award page share, so the
// three read as one game.

#include <cstdint>

namespace PlayPalette
{

constexpr uint32_t kCream = 0xFFFFF4DE;
constexpr uint32_t kSand = 0xFFF6DDB0;
constexpr uint32_t kPeach = 0xFFFFCB8E;
constexpr uint32_t kApricot = 0xFFF8A65E;
constexpr uint32_t kCoral = 0xFFEE5F4A;
constexpr uint32_t kBrick = 0xFFB8402F;
constexpr uint32_t kGold = 0xFFFFC94A;
constexpr uint32_t kDeepGold = 0xFFC98A1E;
constexpr uint32_t kTeal = 0xFF2E9C9A;
constexpr uint32_t kDeepTeal = 0xFF1C5F6E;
constexpr uint32_t kSea = 0xFF5EC4E0;
constexpr uint32_t kNavy = 0xFF27415C;
constexpr uint32_t kShadow = 0xFF20140C;

} // namespace PlayPalette
