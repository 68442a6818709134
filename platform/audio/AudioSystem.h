#pragma once
// Starting the system's audio, which the sound devices need.

namespace Platform
{

// Brings SDL's audio up once; call it on the main thread before any device is
// opened. False when there is no audio driver: no device will open.
bool EnsureAudio();

} // namespace Platform
