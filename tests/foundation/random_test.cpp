// The program-wide generator's recurrence and draw.
#include "foundation/random.h"

#include <gtest/gtest.h>

// Pins the generator to fixed numbers: each draw first advances the 32-bit state, then returns the
// high word of state times limit, so a limit of 0 gives 0.
TEST(Random, FollowsTheRecurrenceAndTakesTheHighWord)
{
    TRandomGenerator g(0);
    // state 1: (1 * 100) >> 32 = 0
    EXPECT_EQ(g.Random(100), 0);
    EXPECT_EQ(g.Seed(), 1u);
    // state 134775814: 134775814 * 1000 >> 32 = 31
    EXPECT_EQ(g.Random(1000), 31);
    EXPECT_EQ(g.Seed(), 134775814u);
    EXPECT_EQ(g.Random(0), 0);
}

TEST(Random, DrawsStayBelowN)
{
    TRandomGenerator g(12345);
    // One generator runs through all the draws, so the bound is tried on 10000 successive states.
    for (int i = 0; i < 10000; ++i) {
        const int v = g.Random(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
    }
}
