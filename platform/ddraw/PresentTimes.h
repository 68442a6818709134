#pragma once
// How long the pictures took to show: each present from taking the screen to
// the presenter being done with it, and when the first one was shown. Kept
// for every run (two clock reads a picture), read by programs that report
// them. Main thread only.

namespace Platform
{

struct PresentTimes
{
    // Pictures shown so far.
    int count;
    // The median time a picture took, in milliseconds; 0 without pictures.
    double medianMs;
    // When the first picture was shown, in seconds since the Unix epoch; 0
    // without pictures.
    double firstShownUnixSeconds;
};

// Notes one picture shown, `ms` milliseconds after its present began.
void RecordPresent(double ms);

PresentTimes GetPresentTimes();

} // namespace Platform
