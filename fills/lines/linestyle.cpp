// Line styles: pens, drawing and the record.
#include "fills/lines/linestyle.h"

#include "drawing/mygraphics.h"
#include "fills/fillfiler.h"
#include "foundation/filer.h"

TLineStyle::TLineStyle(TARGB Color, float Width, TExtDashStyle Style, bool Used)
    : FUsed(Used), FColor(Color), FWidth(Width), FStyle(Style)
{
}

// Starting from the plain values gives every field a defined content before Read replaces all
// four.
TLineStyle::TLineStyle(TReader& Reader) : TLineStyle(0, 0, edsSolid, false)
{
    Read(Reader);
}

TLineStyle::TLineStyle(const TLineStyle* Source) : TLineStyle(0, 0, edsSolid, false)
{
    // A null Source leaves the starting values: colour 0, width 0, solid, not used.
    Assign(Source);
}

TExtDashStyle TLineStyle::Style() const
{
    // The stored number is checked here, not when it is read: with the styles 0 to 16, a stored 17
    // or -1 is handed out as edsSolid.
    return FStyle >= 0 && FStyle < ExtDashStyleCount ? TExtDashStyle(FStyle) : edsSolid;
}

void TLineStyle::Assign(const TLineStyle* Source)
{
    if (!Source)
        return;
    FUsed = Source->FUsed;
    FColor = Source->FColor;
    FWidth = Source->FWidth;
    // The raw number is copied, not Style(), so a copy also writes back what was read.
    FStyle = Source->FStyle;
}

std::unique_ptr<TGPExtPen> TLineStyle::CreatePen() const
{
    auto pen = std::make_unique<TGPExtPen>(FColor, FWidth);
    pen->SetExtDashStyle(Style());
    return pen;
}

void TLineStyle::SetPen(TGPExtPen* Pen) const
{
    if (!Pen)
        return;
    Pen->SetColor(FColor);
    Pen->SetWidth(FWidth);
    Pen->SetExtDashStyle(Style());
}

void TLineStyle::Draw(TMyGraphics* Graphics, const TGPGraphicsPath* Path) const
{
    if (!Graphics || !Path)
        return;
    const auto pen = CreatePen();
    Graphics->DrawPath(pen.get(), Path);
}

void TLineStyle::Read(TReader& Reader)
{
    // The order of the four values must stay that of Write.
    FUsed = Reader.ReadBoolean();
    FColor = ReadUnsigned(Reader);
    // Only reading limits the width to 1 to 50; the constructor and SetWidth take any value.
    FWidth = ClampStored(float(Reader.ReadFloat()), LineStyleWidthRange);
    FStyle = Reader.ReadInteger();
}

void TLineStyle::Write(TWriter& Writer) const
{
    Writer.WriteBoolean(FUsed);
    WriteUnsigned(Writer, FColor);
    Writer.WriteFloat(FWidth);
    Writer.WriteInteger(FStyle);
}
