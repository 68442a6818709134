#pragma once
// Seconds summed frame by frame in double beside a float field that keeps
// them: a float sum of 1/60 s steps runs almost twice too fast from 2^18 s
// and stops at 2^19 s. The field stays the truth: a value written into it
// from elsewhere (a load, another profile) is taken over at the next Add.

class znTimeSum
{
public:
    // The field's new value.
    float Add(float field, float dt)
    {
        if (float(mSum) != field)
        {
            mSum = field;
        }
        mSum += dt;
        return float(mSum);
    }

private:
    double mSum = 0.0;
};
