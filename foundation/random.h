// The program's pseudo-random generator: one 32-bit linear congruential state.
#pragma once

#include <cstdint>

class TRandomGenerator {
public:
    explicit TRandomGenerator(uint32_t seed = 0) : FState(seed) {}

    // A draw below n: 0 .. n - 1, and 0 when n is 0 or negative.
    int Random(int n)
    {
        Step();
        if (n <= 0)
            return 0;
        return int((uint64_t(FState) * uint32_t(n)) >> 32);
    }

    // A draw in [0, 1).
    double RandomFloat()
    {
        Step();
        return double(FState) / 4294967296.0;
    }

    uint32_t Seed() const { return FState; }
    void SetSeed(uint32_t seed) { FState = seed; }
    void Randomize();  // seeds from the clock

private:
    void Step() { FState = FState * 134775813u + 1u; }
    uint32_t FState;
};

// The program-wide generator, seeded from the clock at start-up; tests seed it with SetSeed.
TRandomGenerator& ProgramRandom();

// Shorthand for ProgramRandom().Random(n).
inline int Random(int n) { return ProgramRandom().Random(n); }
