/*
 * Receives the call that a timed fade has ended, with the starter's param.
 */
#pragma once

class znFadeListener
{
public:
    virtual ~znFadeListener() {}

    virtual void OnFadeDone(bool fadedIn, int param) = 0;
};
