#pragma once

namespace Tern
{

// How an image draw combines with the destination. Other values draw nothing.
enum class DrawMode : int
{
    Normal = 0,   // alpha blend
    Additive = 1, // saturating add
};

} // namespace Tern
