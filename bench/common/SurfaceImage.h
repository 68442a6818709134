#pragma once
// The draw target the surface benchmarks share: a surface image over a new
// surface of a headless display's format.

#include <memory>

#include "framework/graphics/DDImage.h"
#include "tests/support/HeadlessDisplay.h"

namespace BenchScenes
{

// An image over an adopted system-memory surface of the display's format,
// opaque by force as the screen is; null when the surface cannot be made.
inline std::unique_ptr<Tern::DDImage> MakeSurfaceImage(TestSupport::HeadlessDisplay& display, int width,
                                                       int height)
{
    IDirectDrawSurface* const surface = display.MakeSurface(width, height);
    if (surface == nullptr)
    {
        return nullptr;
    }
    auto image = std::make_unique<Tern::DDImage>(display.Get());
    image->SetSurface(surface);
    surface->Release();
    image->SetForcedAlphaFlags(false, false);
    return image;
}

} // namespace BenchScenes
