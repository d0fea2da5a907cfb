// A test-side element pattern on the repeat grid: squares whose plain draw fills them in one colour.
#pragma once

#include "fills/patterns/patternrepeat.h"

#include "drawing/mygraphics.h"
#include "foundation/filer.h"

#include <set>

namespace fillstest {

// Gives tests a repeat pattern with a very simple element, a square of side FSize centred on the
// point it is handed. TPatternRepeat brings the grid values, which are copied, read and written
// before the square's own. DrawElement rebuilds the path it is given through AddElementPath,
// counts the call in Drawn and notes the path's address in Scratch, so a test can tell how many
// elements were drawn and with how many different path objects.
class TestSquares : public TPatternRepeat {
public:
    explicit TestSquares(float Size = 10, TARGB Color = 0xFF00FF00, TPatternType Type = ptFlower)
        : TPatternRepeat(Type, PatternCanFillByDefault(Type)), FSize(Size), FColor(Color)
    {
    }
    // The type has been read; then the frame's Boolean, the grid and the square's size.
    TestSquares(TReader& Reader, TPatternType Type) : TPatternRepeat(Type, PatternCanFillByDefault(Type))
    {
        ReadValues(Reader);
        FSize = float(Reader.ReadFloat());
    }

    TPatternPtr Clone() const override
    {
        auto* copy = new TestSquares(FSize, FColor, FPatternType);
        // Brings over the base values too. Drawn and Scratch are not copied, so a clone starts
        // counting from zero.
        copy->CopyValues(this);
        return TPatternPtr(copy);
    }
    void CopyValues(const TPatternBasic* Source) override
    {
        TPatternRepeat::CopyValues(Source);
        if (const auto* squares = dynamic_cast<const TestSquares*>(Source)) {
            FSize = squares->FSize;
            FColor = squares->FColor;
        }
    }
    void Write(TWriter& Writer) const override
    {
        TPatternRepeat::Write(Writer);
        Writer.WriteFloat(FSize);
    }
    TGPRectF GetElementRect() const override { return TGPRectF(0, 0, FSize, FSize); }
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override
    {
        Path->AddRectangle(TGPRectF(Center.X - FSize / 2, Center.Y - FSize / 2, FSize, FSize));
    }
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override
    {
        Scratch.insert(Path);
        Path->Reset();
        AddElementPath(Center, Path);
        const TGPSolidBrush brush(FColor);
        Graphics->FillPath(&brush, Path);
        ++Drawn;
    }

    float FSize;
    TARGB FColor;
    std::set<const TGPGraphicsPath*> Scratch;
    int Drawn = 0;
};

} // namespace fillstest
