// The program's pseudo-random generator: one 32-bit linear congruential state.
#pragma once

#include <atomic>
#include <cstdint>

class TRandomGenerator {
public:
    explicit TRandomGenerator(uint32_t seed = 0) : FState(seed) {}

    // A draw below n: 0 .. n - 1, and 0 when n is 0 or negative.
    int Random(int n)
    {
        const uint32_t state = Step();
        if (n <= 0)
            return 0;
        return int((uint64_t(state) * uint32_t(n)) >> 32);
    }

    // A draw in [0, 1).
    double RandomFloat() { return double(Step()) / 4294967296.0; }

    uint32_t Seed() const { return FState; }
    void SetSeed(uint32_t seed) { FState = seed; }
    void Randomize(); // seeds from the clock

private:
    // One step as a single atomic update: pictures rendered on a worker thread draw from the program-wide
    // generator too, and no draw may be lost or repeated.
    uint32_t Step()
    {
        std::atomic_ref<uint32_t> state(FState);
        uint32_t old = state.load(std::memory_order_relaxed);
        uint32_t next;
        do
            next = old * 134775813u + 1u;
        while (!state.compare_exchange_weak(old, next, std::memory_order_relaxed));
        return next;
    }
    uint32_t FState;
};

// The program-wide generator, seeded from the clock at start-up; tests seed it with SetSeed.
TRandomGenerator& ProgramRandom();

// Shorthand for ProgramRandom().Random(n).
inline int Random(int n)
{
    return ProgramRandom().Random(n);
}
