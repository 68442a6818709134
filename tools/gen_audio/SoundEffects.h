#pragma once
// The game's seven short sounds, synthesised at 22,050 Hz mono: a click, a
// tick, a bell, a thud, a fanfare, a rocket's whoosh and a firework's burst.

#include <string>
#include <vector>

class SoundEffects
{
public:
    static constexpr int kSampleRate = 22050;

    // Writes every sound into <data>/sfx; false, with a message, on failure.
    static bool WriteAll(const std::string& dataFolder);

    static std::vector<float> Click();
    static std::vector<float> Tick();
    static std::vector<float> Bell();
    static std::vector<float> Thud();
    static std::vector<float> Fanfare();
    static std::vector<float> Whoosh();
    static std::vector<float> Burst();

private:
    // A straight rise from silence and a smooth fall back to it, so the
    // sound starts and ends without a click.
    static void ShapeEdges(std::vector<float>& samples, double attackSeconds, double fadeSeconds);
};
