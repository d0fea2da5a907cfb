// Quantity-text field: construction, painting through the RTF renderer and the record with its old alignment.
#include "fields/text/feldmengentext.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "document/fieldbase/feldtypes.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/codepage.h"
#include "text/richtext/rtflayout.h"

// Paints rich text, held as ANSI bytes of RTF, over the area drawn by the base class. PaintText
// draws area and text, drawText the text alone, in the rectangle that CalcInnerRect leaves. The
// record holds the text as a string, so _Write and _Read convert through the code page.
// SetMengenText and _Read free the show bitmap, which would otherwise keep the old text. A new
// field starts with this constant, an empty paragraph in Arial; RTF counts sizes in half points,
// so fs20 is 10 point.
const char* const DefaultMengenText =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20\\par}";

TFeldMengenText::TFeldMengenText(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftMengenText);
    FAbstand = 0;
    FMengenText = DefaultMengenText;
    InnerFill()->SetDoFill(false);
}

TFeldMengenText::TFeldMengenText(const TFeldFlaeche& Source, const QString& Text, TStringAlignment AlignmentV)
    : TFeldFlaeche(Source.Bereich(), Source.Preview(), Source.PosX(), Source.PosY())
{
    // Copied before the type is set, so that the type of the source field cannot remain.
    TFeldFlaeche::CopyValues(Source);
    SetFeldType(ftMengenText);
    // The area values only: a converted text field starts without inner margin, as old layouts show it.
    FAbstand = 0;
    FMengenText = codepage::toAnsi(Text);
    FAlignmentV = AlignmentV;
}

TFeldMengenText::TFeldMengenText(const TFeldMengenText* Source) : TFeldFlaeche(Source)
{
    assignOwn(*Source);
}

TFeldMengenText::TFeldMengenText(const TFeldMengenText* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    assignOwn(*Source);
}

TFeldMengenText::~TFeldMengenText() = default;

void TFeldMengenText::assignOwn(const TFeldMengenText& Source)
{
    FMengenText = Source.FMengenText;
    FAlignmentV = Source.FAlignmentV;
}

void TFeldMengenText::CopyValues(const TFeldBasis& Source)
{
    TFeldFlaeche::CopyValues(Source);
    if (const auto* mengenText = dynamic_cast<const TFeldMengenText*>(&Source))
        assignOwn(*mengenText);
}

QString TFeldMengenText::GetTypName() const
{
    return QStringLiteral("Mengentextfeld");
}

void TFeldMengenText::SetMengenText(const QByteArray& Value)
{
    FMengenText = Value;
    FreeShowBitmap();
}

void TFeldMengenText::CalcInnerRect(TGPRectF& Rect) const
{
    // The margin comes off before the base takes its part: with FAbstand 4, 100 by 50 reaches the
    // base as 92 by 42. Callers must not deduct it again.
    InflateRectF(Rect, -FAbstand, -FAbstand);
    TFeldFlaeche::CalcInnerRect(Rect);
}

// ---- painting

void TFeldMengenText::Paint(TMyGraphics& Graphics)
{
    PaintFramed(Graphics, {.Draft = GetTypName(), .AlwaysLive = true}, [&] { PaintText(Graphics, FRelRect); });
}

void TFeldMengenText::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    // Only the text is added here, since PaintText would also paint the area, which is left to the
    // base call.
    drawText(Graphics, FRelRect);
}

void TFeldMengenText::PaintText(TMyGraphics& Graphics, const TGPRectF& R)
{
    PaintFlaeche(Graphics, R, FAngle);
    drawText(Graphics, R);
}

void TFeldMengenText::drawText(TMyGraphics& Graphics, const TGPRectF& R) const
{
    TGPRectF t = R;
    CalcInnerRect(t);
    DrawRTFText(&Graphics, FMengenText, t, -FAngle, int(FAlignmentV));
}

// ---- record

void TFeldMengenText::_Write(TWriter& Writer)
{
    if (!WriteRecordHead(Writer))
        return;
    TFeldFlaeche::_Write(Writer);
    Writer.WriteString(codepage::fromAnsi(FMengenText));
    Writer.WriteFloat(FAbstand);
    Writer.WriteInteger(int32_t(FAlignmentV));
}

void TFeldMengenText::_Read(TReader& Reader)
{
    TFeldFlaeche::_Read(Reader);
    FMengenText = codepage::toAnsi(Reader.ReadString());
    // A margin out of range is brought back into it, whereas a wrong alignment below stops the
    // reading.
    FAbstand = ClampStored(float(Reader.ReadFloat()), TextAbstandRange);
    // The older alignment (top, centre, bottom) has the same order as the string alignment.
    const int32_t alignment = Reader.ReadInteger();
    // Tested before the cast, so 3 or -1 raises the error and FAlignmentV keeps its former value.
    if (alignment < 0 || alignment > 2)
        throw EReadError(errmsg::InvalidPropertyValue());
    FAlignmentV = TStringAlignment(alignment);
    FreeShowBitmap();
}
