// Variable-text field: construction (also from a text field), the shown first line, painting and the record.
#include "fields/text/feldvartext.h"

#include "document/docstate.h"
#include "document/fieldbase/feldtypes.h"
#include "platform/gdiplus/gpstateguard.h"
#include "document/layout/layoutbereich.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fields/text/feldtext.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "printing/sdvaluesource.h"
#include "text/formtext/formtext.h"
#include "texteffects/textinfo.h"

namespace {

// Draws a formatted text with record variables on top of an area field. Each constructor runs
// setUp() first, which creates the own font and the text bound to it; the copying ones then fill
// these two from the source. TextFont() picks the area's or the own font, and both paint routes
// end in PaintVarText(), which hands that font to the text just before drawing. Changes that
// affect the cached picture drop it through FreeShowBitmap(). _Write() and _Read() must keep the
// same order of values.
const QString& varTextName()
{
    static const QString name = QStringLiteral("Variabler Text");
    return name;
}

} // namespace

TFeldVarText::TFeldVarText(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftVarText);
    setUp();
    FAbstand = 0;
    InnerFill()->SetDoFill(false);
}

TFeldVarText::TFeldVarText(const TFeldText* FeldText) : TFeldFlaeche(FeldText)
{
    // The base is copied from a text field, so the type is set here; the two copy constructors
    // below leave it to the base.
    SetFeldType(ftVarText);
    setUp();
    // The text field's own font is taken, not the one in effect, so it is still there when
    // UseParentFont is switched off later.
    FFontInfo->Assign(FeldText->DefinedFontInfo());
    FUseParentFont = FeldText->UseParentFont();
    FAbstand = FeldText->Abstand();
    // Alignment is split: the vertical part is kept by the field, the horizontal justification
    // goes into the formatted text.
    FAlignmentV = FeldText->TextInfo()->AlignmentV();
    FVarText->SetText(FeldText->SDText(), FeldText->TextInfo()->AktJustification());
}

TFeldVarText::TFeldVarText(const TFeldVarText* Source) : TFeldFlaeche(Source)
{
    // Must precede assignOwn(), which dereferences both the font and the text object.
    setUp();
    assignOwn(*Source);
}

TFeldVarText::TFeldVarText(const TFeldVarText* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    setUp();
    assignOwn(*Source);
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the full definitions.
TFeldVarText::~TFeldVarText() = default;

void TFeldVarText::setUp()
{
    FFontInfo = std::make_unique<TFontInfo>();
    // The text gets the raw pointer of the own font, so FFontInfo has to outlive it. The
    // declaration order in the class ensures this, as members are destroyed in reverse.
    FVarText = std::make_unique<TMyFormText>(FFontInfo.get());
    // Variables are looked up at the moment the text asks for them. The lambda captures nothing,
    // so it does not depend on the lifetime of this field.
    FVarText->OnVarRequest = [](TMyFormText*, const QString& VarName, QString& VarText) {
        VarText = SDGetValue(VarName);
    };
}

// Copies contents into the objects made by setUp() and keeps the objects themselves. FTextRect is
// left out because the next painting computes it again.
void TFeldVarText::assignOwn(const TFeldVarText& Source)
{
    if (&Source == this)
        return;
    FFontInfo->Assign(Source.FFontInfo.get());
    FVarText->Assign(Source.FVarText.get());
    FUseParentFont = Source.FUseParentFont;
    FAlignmentV = Source.FAlignmentV;
    FreeShowBitmap();
}

void TFeldVarText::CopyValues(const TFeldBasis& Source)
{
    TFeldFlaeche::CopyValues(Source);
    // A source of another type passes on only what the area field copies; font, text and alignment
    // here stay as they are.
    if (const auto* varText = dynamic_cast<const TFeldVarText*>(&Source))
        assignOwn(*varText);
}

QString TFeldVarText::GetTypName() const
{
    return varTextName();
}

TFontInfo* TFeldVarText::ParentFontInfo() const
{
    return FBereich ? FBereich->GetCurrentFontInfo() : nullptr;
}

// Falls back to the own font when no parent font is available, so callers get a usable font after
// setUp(). The result still belongs to the area or to this field.
TFontInfo* TFeldVarText::TextFont() const
{
    if (FUseParentFont)
        if (TFontInfo* parent = ParentFontInfo())
            return parent;
    return FFontInfo.get();
}

void TFeldVarText::SetTextFont(const TFontInfo* Value)
{
    // Assigned in place because FVarText was built with this very object. While the parent font is
    // in use the new value is stored, but TextFont() keeps returning the parent's.
    FFontInfo->Assign(Value);
}

void TFeldVarText::GetUsedFonts()
{
    AddUsedFontName(TextFont());
}

QString TFeldVarText::GetText(int AufnNr, bool Edit) const
{
    Q_UNUSED(AufnNr);
    if (AnzeigeEntwurf)
        return varTextName();
    // As the card shows it: the record's values in the preview.
    const QString first = FVarText->FirstLineShown(!SDShowsNames());
    // An empty line is replaced by the type name so that the field stays recognisable on screen.
    // Only with PrintOutput set and Edit false does the empty string get through.
    if (first.isEmpty() && (Edit || !PrintOutput))
        return varTextName();
    return first;
}

void TFeldVarText::MoveTop(bool Shift)
{
    // Shift extends the move to the contents: the text is then aligned to the same edge as the
    // field. Without it FAlignmentV is untouched.
    TFeldFlaeche::MoveTop(Shift);
    if (Shift)
        FAlignmentV = StringAlignmentNear;
}

void TFeldVarText::MoveVCenter(bool Shift)
{
    TFeldFlaeche::MoveVCenter(Shift);
    if (Shift)
        FAlignmentV = StringAlignmentCenter;
}

void TFeldVarText::MoveBottom(bool Shift)
{
    TFeldFlaeche::MoveBottom(Shift);
    if (Shift)
        FAlignmentV = StringAlignmentFar;
}

// ---- painting

void TFeldVarText::Paint(TMyGraphics& Graphics)
{
    // The area field draws the type name itself in the draft view.
    TFeldFlaeche::Paint(Graphics);
    if (AnzeigeEntwurf)
        return;
    // The guard lives until the end of the function, so the state from BeginPaint() also covers
    // the text drawing.
    const TGraphicsStateGuard frame(&Graphics, BeginPaint(Graphics));
    // A copy is narrowed to the inner area; FRelRect keeps the full field size.
    TGPRectF r = FRelRect;
    CalcInnerRect(r);
    PaintVarText(Graphics, r);
}

void TFeldVarText::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    // There is no BeginPaint() on this route; the text uses whatever transform the bitmap's
    // Graphics already has.
    TGPRectF r = FRelRect;
    CalcInnerRect(r);
    PaintVarText(Graphics, r);
}

void TFeldVarText::PaintVarText(TMyGraphics& Graphics, const TGPRectF& R)
{
    // Negative inflation shrinks each side: with FAbstand 2, a 100 x 40 rectangle becomes 96 x 36.
    // This comes before the empty check so that TextRect() is current even without text.
    FTextRect = InflatedRectF(R, -FAbstand, -FAbstand);
    if (FVarText->IsEmpty())
        return;
    // Set anew for each drawing, since the area's font can change and SetUseParentFont() merely
    // stores its flag.
    FVarText->ChangeDefaultFont(TextFont());
    // Saved and restored around the rotation, so the caller's later drawing is not turned as well.
    const unsigned state = Graphics.Save();
    Graphics.RotateTransform(-FAngle);
    FVarText->DrawText(&Graphics, FTextRect, FAlignmentV, !SDShowsNames());
    Graphics.Restore(state);
}

// ---- record

void TFeldVarText::_Write(TWriter& Writer)
{
    // When the head is refused, none of the field's values may follow it.
    if (!WriteRecordHead(Writer))
        return;
    TFeldFlaeche::_Write(Writer);
    FFontInfo->Write(Writer);
    Writer.WriteBoolean(FUseParentFont);
    Writer.WriteFloat(FAbstand);
    Writer.WriteInteger(int32_t(FAlignmentV));
    FVarText->Write(Writer);
}

void TFeldVarText::_Read(TReader& Reader)
{
    TFeldFlaeche::_Read(Reader);
    FFontInfo->Read(Reader);
    FUseParentFont = Reader.ReadBoolean();
    // The stored distance is forced into the permitted range instead of being rejected, unlike the
    // alignment below.
    FAbstand = ClampStored(float(Reader.ReadFloat()), TextAbstandRange);
    const int32_t alignment = Reader.ReadInteger();
    // Checked as an integer before the cast, so FAlignmentV cannot take a value outside Near (0)
    // to Far (2); a stored 3 raises the read error.
    if (alignment < StringAlignmentNear || alignment > StringAlignmentFar)
        throw EReadError(errmsg::InvalidPropertyValue());
    FAlignmentV = TStringAlignment(alignment);
    // A text that cannot be read leaves the stream at an unknown place: the rest of the section would be garbage.
    if (!FVarText->Read(Reader))
        throw EReadError(errmsg::InvalidPropertyValue());
    FreeShowBitmap();
}
