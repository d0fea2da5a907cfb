// Pattern base: the record frame, the factory, cloning and the shared empty pattern.
#include "fills/patterns/patternbasic.h"

#include "foundation/filer.h"

// Keeps one static object of type ptNone to represent "no pattern". Clone hands out that object
// instead of a copy and the deleter spares it, so a TPatternPtr can hold it just like an owned
// pattern.
bool PatternCanFillByDefault(TPatternType Type)
{
    switch (Type) {
    case ptFlower:
    case ptStar:
    case ptCircles:
    case ptRays:
    case ptShapes:
    case ptRauten:
    case ptXmasStar: return true;
    default: return false;
    }
}

void TPatternDeleter::operator()(TPatternBasic* Pattern) const
{
    if (Pattern != EmptyPattern())
        delete Pattern;
}

TPatternBasic* EmptyPattern()
{
    static TPatternBasic empty(ptNone, false);
    return &empty;
}

TPatternPtr TPatternBasic::Clone() const
{
    if (this == EmptyPattern() || FPatternType == ptNone)
        return TPatternPtr(EmptyPattern());
    auto copy = TPatternPtr(new TPatternBasic(FPatternType, FCanPatternFill));
    copy->CopyValues(this);
    return copy;
}

void TPatternBasic::CopyValues(const TPatternBasic* Source)
{
    if (Source)
        FCanPatternFill = Source->FCanPatternFill;
}

void TPatternBasic::ReadValues(TReader& Reader)
{
    FCanPatternFill = Reader.ReadBoolean();
}

void TPatternBasic::Write(TWriter& Writer) const
{
    Writer.WriteInteger(int32_t(FPatternType));
    // Load returns directly after reading type 0, so a flag written for ptNone would be taken for
    // the next value in the stream.
    if (FPatternType != ptNone)
        Writer.WriteBoolean(FCanPatternFill);
}
