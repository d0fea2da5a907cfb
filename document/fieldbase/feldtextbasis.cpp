// Text field base: construction and copying, the text and its fonts, the character cache and the class record.
#include "document/fieldbase/feldtextbasis.h"

#include "document/layout/layoutbereich.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/gphelpers.h"
#include "foundation/filer.h"
#include "platform/gdiplus/gppath.h"
#include "text/glyphs/charpaths.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"

namespace {

// A new text field keeps 1 mm between its rectangle and the text.
constexpr float DefaultTextAbstand = 10.0f;

} // namespace

TFeldTextBasis::TFeldTextBasis(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY)
{
    createTextObjects();
    if (Bereich)
        if (const TFontInfo* current = Bereich->GetCurrentFontInfo())
            FFontInfo->Assign(current);
    FAbstand = DefaultTextAbstand;
    FUseParentFont = true;
}

TFeldTextBasis::TFeldTextBasis(const TFeldTextBasis* Source) : TFeldFlaeche(Source)
{
    createTextObjects();
    AssignText(*Source);
}

TFeldTextBasis::TFeldTextBasis(const TFeldTextBasis* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    createTextObjects();
    AssignText(*Source);
}

TFeldTextBasis::~TFeldTextBasis() = default;

void TFeldTextBasis::createTextObjects()
{
    FFontInfo = std::make_unique<TFontInfo>();
    FSchriftInfo = std::make_unique<TSchriftInfo>();
    FTextInfo = std::make_unique<TTextInfo>();
    FTextPath = std::make_unique<TGPGraphicsPath>();
    FDrawText = true;
}

void TFeldTextBasis::AssignText(const TFeldTextBasis& Source)
{
    if (&Source == this)
        return;
    FFontInfo->Assign(Source.FFontInfo.get());
    FUseParentFont = Source.FUseParentFont;
    FSchriftInfo->Assign(Source.FSchriftInfo.get());
    FText = Source.FText;
    FAbstand = Source.FAbstand;
    FDrawText = Source.FDrawText;
    FTextInfo->Assign(Source.FTextInfo.get());
    ResetTextChars();
}

void TFeldTextBasis::CopyValues(const TFeldBasis& Source)
{
    TFeldFlaeche::CopyValues(Source);
    if (const auto* text = dynamic_cast<const TFeldTextBasis*>(&Source))
        AssignText(*text);
}

void TFeldTextBasis::CopyValuesKeepingPicture(const TFeldBasis& Source)
{
    // The laid-out glyphs are the text's picture: drawn directly at every paint, laying them out again is the cost.
    std::unique_ptr<TGPTextCharPaths> chars = std::move(FTextChars);
    TFeldFlaeche::CopyValuesKeepingPicture(Source);
    FTextChars = std::move(chars);
}

void TFeldTextBasis::SetText(const QString& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    FTextInfo->SetMultiLines(FText.contains(QLatin1Char('\r')));
    // The overview shows the field by its text.
    UpdateInspektorNode();
}

QString TFeldTextBasis::GetText(int AufnNr, bool Edit) const
{
    Q_UNUSED(AufnNr);
    Q_UNUSED(Edit);
    return FText;
}

void TFeldTextBasis::SetHorzAlignment(TStringAlignment Alignment)
{
    FTextInfo->SetHorzAlignment(Alignment);
    ResetTextChars();
}

TFontInfo* TFeldTextBasis::ParentFontInfo() const
{
    return FBereich ? FBereich->GetCurrentFontInfo() : nullptr;
}

TFontInfo* TFeldTextBasis::TextFont() const
{
    if (FUseParentFont)
        if (TFontInfo* parent = ParentFontInfo())
            return parent;
    return FFontInfo.get();
}

void TFeldTextBasis::SetTextFont(const TFontInfo* Value)
{
    FFontInfo->Assign(Value);
}

void TFeldTextBasis::ResetTextChars()
{
    FTextChars.reset();
    FreeShowBitmap();
}

void TFeldTextBasis::GetUsedFonts()
{
    AddUsedFontName(TextFont());
}

void TFeldTextBasis::UpdateUsedResources()
{
    TFeldFlaeche::UpdateUsedResources();
    FSchriftInfo->UpdateUsedResources();
}

bool TFeldTextBasis::CanEditTextPath() const
{
    return FTextInfo->CanEditTextPath();
}

// ---- character cache

void TFeldTextBasis::CreateTextChars(TMyGraphics& Graphics, const TGPGraphicsPath* FormPath)
{
    if (FTextChars)
        return;
    const QString text = GetText(0, false);
    if (text.trimmed().isEmpty())
        return;
    FTextPathUnmerged = false;
    if (FormPath && FTextInfo->TextRichtung() == trFormFuellung) {
        FTextChars = FSchriftInfo->CreateTextChars(&Graphics, text, FTextRect, FormPath, TextFont(), FTextInfo.get(),
                                                   FAngle, FTextPath.get(), FTextBounds);
        return;
    }
    // Only the lines within reach of the form, which clips the text (else of the text rectangle), become glyphs,
    // unless the field is turned, a background or a mask reaches beyond the form or the text is deformed as a whole.
    const bool bounded = FAngle == 0 && FSchriftInfo->FTextHG == thOhne && FSchriftInfo->FTextFuellung != tfMaske
                         && FTextInfo->TextRichtung() != trDeformiert;
    const float margin = FSchriftInfo->ShownMargin(TextFont());
    TGPRectF clip = FTextRect;
    if (FormPath)
        FormPath->GetBounds(clip);
    const TGPRectF shown = InflatedRectF(clip, margin, margin);
    FTextChars = FSchriftInfo->CreateTextChars(&Graphics, text, FTextRect, TextFont(), FTextInfo.get(), FAngle,
                                               FTextPath.get(), RectFCenter(FRelRect), FTxtRotCenter, FTextBounds,
                                               bounded ? &shown : nullptr, bounded ? &clip : nullptr);
    FTextPathUnmerged = bounded && !FSchriftInfo->MergesOutline() && FSchriftInfo->FTextFuellung != tfMehrfarbig
                        && FSchriftInfo->FTextOutline != toMultiColor;
}

void TFeldTextBasis::CreateTextChars(TMyGraphics& Graphics, const TGPGraphicsPath* Path, float TextRotation)
{
    Q_UNUSED(Path);
    if (FTextChars)
        return;
    QString text = GetText(0, false);
    if (text.trimmed().isEmpty())
        return;
    if (FTextInfo->TextRichtung() == trSenkrecht && FTextInfo->OnlyOneLine(text))
        text = MakeVerticalText(text);
    FTextChars =
        FSchriftInfo->CreateTextChars(&Graphics, text, FTextRect, TextFont(), FTextInfo.get(), FAngle, TextRotation,
                                      FTextPath.get(), RectFCenter(FRelRect), FTxtRotCenter, FTextBounds);
}

// ---- record

void TFeldTextBasis::_Read(TReader& Reader)
{
    TFeldFlaeche::_Read(Reader);
    FFontInfo->Read(Reader);
    FUseParentFont = Reader.ReadBoolean();
    FSchriftInfo->Read(Reader);
    SetText(Reader.ReadString());
    FAbstand = ClampStored(float(Reader.ReadFloat()), TextAbstandRange);
    FTextInfo->Read(Reader);
    // Older files stored no line height: take the one the older layout computed.
    if (FTextInfo->Zeilenhoehe() == 0)
        FTextInfo->SetZeilenhoehe(FFontInfo->GetOldLineHeight());
}

void TFeldTextBasis::_Write(TWriter& Writer)
{
    // Like the area, a field that cannot be edited writes nothing of its own.
    if (!CanEdit())
        return;
    TFeldFlaeche::_Write(Writer);
    FFontInfo->Write(Writer);
    Writer.WriteBoolean(FUseParentFont);
    FSchriftInfo->Write(Writer);
    Writer.WriteString(FText);
    Writer.WriteFloat(FAbstand);
    FTextInfo->Write(Writer);
}
