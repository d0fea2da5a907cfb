// The program-wide pseudo-random generator.
#include "foundation/random.h"

#include <QDateTime>

// Seeds from the low 32 bits of the millisecond clock; the shared generator is created and seeded
// on the first call.
void TRandomGenerator::Randomize()
{
    FState = uint32_t(QDateTime::currentMSecsSinceEpoch());
}

TRandomGenerator& ProgramRandom()
{
    static TRandomGenerator generator = [] {
        TRandomGenerator g;
        g.Randomize();
        return g;
    }();
    return generator;
}
