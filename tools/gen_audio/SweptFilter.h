#pragma once
// A two-pole state-variable filter whose corner may move every sample and
// stays stable at any corner below the Nyquist frequency.

class SweptFilter
{
public:
    struct Output
    {
        float low;
        float band;
        float high;
    };

    SweptFilter(int sampleRate, double resonance) : mSampleRate(sampleRate), mDamping(1.0 / resonance) {}

    void SetCorner(double hz);
    Output Process(float input);

private:
    int mSampleRate;
    double mDamping;
    double mA1 = 0.0;
    double mA2 = 0.0;
    double mA3 = 0.0;
    double mState1 = 0.0;
    double mState2 = 0.0;
};
