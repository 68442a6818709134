/*
 * Picks a special type at random in proportion to the level's weights.
 */
#include "game/LevelDef.h"

#include "engine/math/znMath.h"

int LevelDef::DrawMatchSpecial() const
{
    float sum = 0.0f;
    for (float weight : mMatchWeights)
    {
        sum += weight;
    }
    float a = znMath::RandFloat(0.0f, sum);
    for (int i = 0; i < SPECIALS; i++)
    {
        // With weights 1 and 3 and a at 2.5, the first fails, then 1.5 < 3 gives type 9. All-zero
        // weights give NO_SPECIAL.
        if (a < mMatchWeights[i])
        {
            return FIRST_SPECIAL + i;
        }
        a -= mMatchWeights[i];
    }
    return NO_SPECIAL;
}
