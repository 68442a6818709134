/*
 * Checks how seeding fills the state words and the index, against fixed values and by comparing
 * whole generators. No random number is drawn. The global generator is shared, so the test that
 * seeds it sets a fixed seed again at the end.
 */
#include "framework/app/RandomGenerator.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace
{

bool SameState(const Tern::RandomGenerator& a, const Tern::RandomGenerator& b)
{
    return a.mIndex == b.mIndex &&
           std::equal(a.mState, a.mState + Tern::RandomGenerator::kStateSize, b.mState);
}

TEST(RandomGenerator, SeedFollowsTheRecurrenceModulo2To32)
{
    struct Case
    {
        uint32_t seed;
        uint32_t first;
        uint32_t second;
        uint32_t last;
    };
    // Expected words worked out independently of the code under test.
    const Case cases[] = {
        {4357, 4357, 300933633u, 0xFEC26BD9u},
        {0, 4357, 300933633u, 0xFEC26BD9u}, // 0 stands for 4357
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFEF233u, 0x3AA3883Bu},
    };
    auto generator = std::make_unique<Tern::RandomGenerator>();
    for (const Case& c : cases)
    {
        // One generator serves all the cases, so Seed has to overwrite everything the previous
        // seed left.
        generator->Seed(c.seed);
        EXPECT_EQ(generator->mState[0], c.first) << c.seed;
        EXPECT_EQ(generator->mState[1], c.second) << c.seed;
        // Each word builds on the one before, so the last word confirms the whole chain. The index
        // then stands at 624, one past it.
        EXPECT_EQ(generator->mState[623], c.last) << c.seed;
        EXPECT_EQ(generator->mIndex, 624);
    }
}

TEST(RandomGenerator, NewAndGlobalGeneratorsSeedLikeSeed)
{
    auto made = std::make_unique<Tern::RandomGenerator>();
    auto seeded = std::make_unique<Tern::RandomGenerator>();
    seeded->Seed(0);
    EXPECT_TRUE(SameState(*made, *seeded));

    seeded->Seed(123456789u);
    Tern::SeedRandom(123456789u);
    EXPECT_TRUE(SameState(Tern::gRandom, *seeded));
    Tern::SeedRandom(4357);
}

} // namespace
