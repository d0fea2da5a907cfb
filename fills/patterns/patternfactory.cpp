// Reading a pattern: the type number picks the class whose reader takes the values.
#include "fills/patterns/patternbasic.h"

#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternkonfetti.h"
#include "fills/patterns/patternquadrate.h"
#include "fills/patterns/patternrays.h"
#include "fills/patterns/patternshapes.h"
#include "fills/patterns/patternstripes.h"
#include "fills/patterns/patterntartan.h"
#include "fills/patterns/patterntexture.h"
#include "fills/patterns/patternthreads.h"
#include "fills/patterns/patterntiles.h"
#include "fills/patterns/patternvichy.h"
#include "fills/patterns/patternxmasstar.h"
#include "foundation/errors.h"
#include "foundation/filer.h"

// Turns a stored type number into a pattern object. The number is read first; the same reader, now
// standing just behind it, then goes to the constructor of the matching class. Since the number
// alone decides which class reads on, each case has to stay paired with the class that writes that
// type.
TPatternPtr TPatternBasic::Load(TReader& Reader)
{
    // Numbers outside the enum, such as -1 or 16 (ptTexturen is 15), match no case and end in the
    // exception.
    const int32_t type = Reader.ReadInteger();
    switch (type) {
    // Nothing more is read here because Write stops after the type for ptNone. The returned
    // pointer holds the shared object, which TPatternDeleter does not free.
    case ptNone: return TPatternPtr(EmptyPattern());
    case ptFlower: return TPatternPtr(new TPatternFlower(Reader));
    case ptStar: return TPatternPtr(new TPatternStar(Reader));
    case ptCircles: return TPatternPtr(new TPatternCircles(Reader));
    case ptRays: return TPatternPtr(new TPatternRays(Reader));
    case ptStripes: return TPatternPtr(new TPatternStripes(Reader));
    case ptThreads: return TPatternPtr(new TPatternThreads(Reader));
    case ptTiles: return TPatternPtr(new TPatternTiles(Reader));
    case ptVichy: return TPatternPtr(new TPatternVichy(Reader));
    case ptTartan: return TPatternPtr(new TPatternTartan(Reader));
    case ptKonfetti: return TPatternPtr(new TPatternKonfetti(Reader));
    case ptQuadrate: return TPatternPtr(new TPatternQuadrate(Reader));
    case ptShapes: return TPatternPtr(new TPatternShapes(Reader));
    case ptRauten: return TPatternPtr(new TPatternRauten(Reader));
    case ptXmasStar: return TPatternPtr(new TPatternXmasStar(Reader));
    case ptTexturen: return TPatternPtr(new TPatternTexture(Reader));
    default:
        // The values of an unknown kind could not be skipped, so reading on would take them for what follows.
        throw EReadError(errmsg::InvalidPropertyValue());
    }
}
