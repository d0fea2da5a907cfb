// Form field: construction with its defaults, the form list, copying and the record in its file forms.
#include "fields/forms/feldform.h"

#include "drawing/fontinfopersistent.h"
#include "drawing/gpextpen.h"
#include "fields/fieldreading.h"
#include "fills/fillinfo.h"
#include "fills/fillkinds.h"
#include "fills/fillline.h"
#include "fills/lines/lineinfo.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/shapeparams.h"
#include "foundation/zentral.h"
#include "outlines/frames/rahmeninfos.h"
#include "platform/colors.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"

namespace {

// Builds form fields, copies them and moves their record to and from a stream. The outline lives
// in FFormInfos, the board and stripe values in the field itself, and text and fills come from the
// base class. Reading picks one reader by FileVersion, and all of them end in the same clamping
// and resetting, while writing knows only the newest layout. Since values are stored without
// names, the order of reads in each reader is the file format and must not change. The table of
// type names is indexed by the form type's ordinal.
struct TFormRow {
    TFormTyp Typ;
    const char* TypName;
    const char* Caption;
};

// Type name and form-list caption of every form type, by ordinal.
const TFormRow FormRows[] = {
    {ftRechteck, "Rechteck", "Rechteck"},
    {ftRoundRect, "Abgr. Rechteck", "Abgerundestes Rechteck"},
    {ftAchteck, "Achteck", "Abgeflachtes Rechteck (Achteck)"},
    {ftOval, "Oval", "Oval"},
    {ftEllipse, "Ellipse", "Ellipse"},
    {ftRaute, "Raute", "Raute"},
    {ftSechseckH, "Lieg. Sechseck", "Sechseck, liegend"},
    {ftSechseckV, "Steh. Sechseck", "Sechseck, stehend"},
    {ftPolygon, "Polygon", "Polygon"},
    {ftStern, "Stern", "Stern"},
    {ftSternPoly, "Stern-Polygon", "Polygon als Stern"},
    {ftKreuz1, "Kreuz (eckig)", "Kreuz (eckig)"},
    {ftKreuz2, "Kreuz (konkav)", "Kreuz (konkav)"},
    {ftKreuz3, "Kreuz (abgerundet)", "Kreuz (abgerundet)"},
    {ftParallel, "Parallelogramm", "Parallelogramm"},
    {ftTrapez, "Trapez", "Trapez"},
    {ftErhTafel, "Erhöhte Tafel", "Tafel, erhöht"},
    {ftVertTafel, "Vertiefte Tafel", "Tafel, vertieft"},
    {ftDiagStreifen, "Diag. Streifen", "Diagonaler Streifen"},
    {ftSternAbger, "Abger. Stern", "Abgerunderter Stern"},
    {ftSternKonkav, "Konkaver Stern", "Konkaver Stern"},
    {ftStern3D, "3D-Stern", nullptr},
    {ftSternWeihn, "Weihnachststern", "Weihnachststern"},
    {ftKissen, "Kissen", "Kissen (Seiten mit. Aus-/Einbuchtungen)"},
    {ftZylinder, "Zylinder (2D)", "Zylinder (2D)"},
};
// The highest valid ordinal, 24, for the 25 rows above. It bounds both the name lookup and the
// ordinals accepted from a record, so it must move along with the table.
constexpr int FormTypLast = ftZylinder;

} // namespace

void FillFormTypList(TFormTypList& List)
{
    List.clear();
    // The order shown to the user, not the ordinal order: 23 and 24 follow the rectangles, and 19,
    // 20 and 22 follow the other stars. 21 is left out, as its row has a null caption.
    for (int typ : {0, 1, 2, 23, 24, 3, 4, 5, 6, 7, 8, 9, 10, 19, 20, 22, 11, 12, 13, 14, 15, 16, 17, 18})
        List.append({QString::fromUtf8(FormRows[typ].Caption), TFormTyp(typ)});
}

QString FormTypName(TFormTyp Typ)
{
    // Guards the array access; GetTypName answers the empty result with the base class's name.
    if (int(Typ) < 0 || int(Typ) > FormTypLast)
        return {};
    return QString::fromUtf8(FormRows[Typ].TypName);
}

TFeldForm::TFeldForm(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldTextBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftForm);
    // Has to exist before anything asks for FormTyp or calls ResetPaths, as both use the pointer
    // unchecked.
    FFormInfos = std::make_unique<TRahmenInfos>(ftRechteck);
    FCanRotate = true;
    SetGleichseitig(false);
    SetDoOuterFill(true);
    OuterFill()->SetLineWidth(3);
    OuterFill()->FillLine()->SetDoFill(true);
    // A new form starts with a red outer line, 3 wide, and an inner fill from green to dark green.
    OuterFill()->FillLine()->FillBlending()->BlendInfo() = TBlendInfo(bfColor1, 0xFFFF0000, 0xFFFFFF00);
    InnerFill()->SetDoFill(true);
    InnerFill()->ChangeBGTo(bfVert, 0xFF00FF00, 0xFF008000);
}

TFeldForm::TFeldForm(const TFeldForm* Source) : TFeldTextBasis(Source)
{
    AssignFormValues(*Source);
}

TFeldForm::TFeldForm(const TFeldForm* Source, float OffsetX, float OffsetY) : TFeldTextBasis(Source, OffsetX, OffsetY)
{
    AssignFormValues(*Source);
}

// Show bitmaps are painted from clones, which share no path with their field, so no lock is needed.
TFeldForm::~TFeldForm() = default;

// Shared by both copy constructors and CopyValues. It covers only what this class adds; the base
// class must have copied its own part first.
void TFeldForm::AssignFormValues(const TFeldForm& Source)
{
    if (&Source == this)
        return;
    // An existing object is overwritten in place; a field still under copy construction has none
    // yet and gets its own copy, so two fields never share one.
    if (FFormInfos)
        FFormInfos->Copy(*Source.FFormInfos);
    else
        FFormInfos = std::make_unique<TRahmenInfos>(*Source.FFormInfos);
    SetGleichseitig(Source.Gleichseitig());
    FRahmenBreite = Source.FRahmenBreite;
    FRahmenAuto = Source.FRahmenAuto;
    FRahmenHell = Source.FRahmenHell;
    FRahmenDunkel = Source.FRahmenDunkel;
    FDStrPosition = Source.FDStrPosition;
    FDStrHoehe = Source.FDStrHoehe;
    FDStrWinkel = Source.FDStrWinkel;
    FTafelLinien = Source.FTafelLinien;
    FTLDicke = Source.FTLDicke;
    FTLColor = Source.FTLColor;
    FTLDashStyle = Source.FTLDashStyle;
    ResetPaths();
}

void TFeldForm::CopyValues(const TFeldBasis& Source)
{
    TFeldTextBasis::CopyValues(Source);
    // A source of another class gives only its base values, and the form keeps its own outline.
    if (const auto* form = dynamic_cast<const TFeldForm*>(&Source))
        AssignFormValues(*form);
}

QString TFeldForm::GetTypName() const
{
    const QString name = FormTypName(FormTyp());
    return name.isEmpty() ? TFeldTextBasis::GetTypName() : name;
}

TFormTyp TFeldForm::FormTyp() const
{
    return FFormInfos->Form().Form();
}

void TFeldForm::SetFormTyp(TFormTyp Value)
{
    FFormInfos->Form().SetForm(Value);
    // The outline has changed, so paths built for the old one and the text characters are both
    // reset.
    ResetPaths();
    ResetTextChars();
}

TRahmenForm& TFeldForm::RahmenForm() const
{
    // Hands out the live form, changeable even through a const field. Changes made this way do not
    // run the resets of SetFormTyp.
    return FFormInfos->Form();
}

void TFeldForm::ResetPaths()
{
    FFormInfos->VoidPaths();
}

void TFeldForm::FreeDrawCaches()
{
    // Empties only the field's own cache; the paths inside FFormInfos are dropped by ResetPaths.
    FPathCache = {};
}

// ---- record

void TFeldForm::_Write(TWriter& Writer)
{
    // When the head reports false, nothing of the field may follow it.
    if (!WriteRecordHead(Writer))
        return;
    TFeldTextBasis::_Write(Writer);
    FFormInfos->Write(Writer);
    Writer.WriteBoolean(Gleichseitig());
    WriteFiniteSingle(Writer, FRahmenBreite);
    Writer.WriteBoolean(FRahmenAuto);
    Writer.WriteInteger(int32_t(FRahmenHell));
    Writer.WriteInteger(int32_t(FRahmenDunkel));
    // These three values exist only for the diagonal stripe. The reader decides by the form type
    // too, so FFormInfos has to be written before this point.
    if (FormTyp() == ftDiagStreifen) {
        Writer.WriteInteger(int32_t(FDStrPosition));
        Writer.WriteInteger(int32_t(FDStrHoehe));
        Writer.WriteInteger(int32_t(FDStrWinkel));
    }
    Writer.WriteBoolean(FTafelLinien);
    WriteFiniteSingle(Writer, FTLDicke);
    // Needs 64 bits: an opaque colour such as 0xFFFF0000 is 4294901760, beyond a signed 32-bit
    // integer. The reader uses ReadInt64 to match.
    Writer.WriteInteger(int64_t(FTLColor));
    Writer.WriteInteger(int32_t(FTLDashStyle));
}

void TFeldForm::_Read(TReader& Reader)
{
    // Tested from the newest down, each older reader being named after the last version it
    // handles: version 25 goes to readV32, 13 to readV22, 12 to readV12 and 2 to readV2.
    if (FileVersion >= 33) {
        TFeldTextBasis::_Read(Reader);
        FFormInfos->Read(Reader);
        SetGleichseitig(Reader.ReadBoolean());
        FRahmenBreite = ReadFiniteSingle(Reader);
        FRahmenAuto = Reader.ReadBoolean();
        FRahmenHell = TColor(Reader.ReadInteger());
        FRahmenDunkel = TColor(Reader.ReadInteger());
        if (FormTyp() == ftDiagStreifen) {
            FDStrPosition = ReadOrdinal<TFormDStrPos>(Reader, FormDStrPosLast);
            FDStrHoehe = Reader.ReadInteger();
            FDStrWinkel = Reader.ReadInteger();
        }
        FTafelLinien = Reader.ReadBoolean();
        FTLDicke = ReadFiniteSingle(Reader);
        FTLColor = TARGB(Reader.ReadInt64());
        FTLDashStyle = Reader.ReadInteger();
    } else if (FileVersion >= 23) {
        readV32(Reader);
    } else if (FileVersion >= 13) {
        readV22(Reader);
    } else if (FileVersion >= 3) {
        readV12(Reader);
    } else {
        readV2(Reader);
    }
    // The older records set the form's values one by one.
    FFormInfos->Form().ClampStored();
    // Clamping comes before the resets, since it may still change values that the paths depend on.
    clampStored();
    ResetPaths();
    ResetTextChars();
}

void TFeldForm::clampStored()
{
    // Runs after every record version, so the readers can store numbers as they come. FAbstand is
    // included because some older readers set it directly.
    FRahmenBreite = ClampStored(FRahmenBreite, FormRahmenBreiteRange);
    FTLDicke = ClampStored(FTLDicke, FormTLDickeRange);
    FTLDashStyle = ClampStored(FTLDashStyle, FormTLStilRange);
    FDStrHoehe = ClampStored(FDStrHoehe, FormDStrHoeheRange);
    FAbstand = ClampStored(FAbstand, TextAbstandRange);
}

// Form type, equal sides, rounding and the polygon's corners, rotation and sharpness.
void TFeldForm::readPolygonBlock(TReader& Reader)
{
    TRahmenForm& form = FFormInfos->Form();
    // Sets the type on the form itself instead of through SetFormTyp; _Read does the resets once
    // at the end.
    form.SetForm(ReadOrdinal<TFormTyp>(Reader, FormTypLast));
    SetGleichseitig(Reader.ReadBoolean());
    form.Rundungen().SetRundungA(float(Reader.ReadInteger()));
    TPolygonInfos& polygon = form.FormInfos();
    polygon.SetEcken(Reader.ReadInteger());
    polygon.SetDrehung(float(Reader.ReadInteger()));
    polygon.SetSchaerfe(float(Reader.ReadInteger()));
}

// Form type, equal sides, the polygon values, the board values and (stripes only) the stripe values.
void TFeldForm::readFormBlock(TReader& Reader, bool floatWidth)
{
    readPolygonBlock(Reader);
    TRahmenForm& form = FFormInfos->Form();
    TPolygonInfos& polygon = form.FormInfos();
    polygon.SetRelativ(Reader.ReadBoolean());
    polygon.SetRelValue(Reader.ReadInteger());
    // Versions 13 to 32 store the width as a float, versions 3 to 12 as a whole number. Reading
    // the wrong kind would upset everything behind it.
    FRahmenBreite = floatWidth ? ReadFiniteSingle(Reader) : float(Reader.ReadInteger());
    FRahmenAuto = Reader.ReadBoolean();
    FRahmenHell = TColor(Reader.ReadInteger());
    FRahmenDunkel = TColor(Reader.ReadInteger());
    // Relies on the type that readPolygonBlock has just read.
    if (form.Form() == ftDiagStreifen) {
        FDStrPosition = ReadOrdinal<TFormDStrPos>(Reader, FormDStrPosLast);
        FDStrHoehe = Reader.ReadInteger();
        FDStrWinkel = Reader.ReadInteger();
    }
}

void TFeldForm::readRundungen(TReader& Reader)
{
    // Seven values, present from version 16 on. Earlier records bring only the single rounding in
    // the polygon block.
    TRundungenInfos& r = FFormInfos->Form().Rundungen();
    r.SetRundungG(Reader.ReadBoolean());
    r.SetRundungH(float(Reader.ReadInteger()));
    r.SetRundungV(float(Reader.ReadInteger()));
    r.SetEckeOL(Reader.ReadBoolean());
    r.SetEckeOR(Reader.ReadBoolean());
    r.SetEckeUL(Reader.ReadBoolean());
    r.SetEckeUR(Reader.ReadBoolean());
}

void TFeldForm::readV32(TReader& Reader)
{
    TFeldTextBasis::_Read(Reader);
    readFormBlock(Reader, true);
    FTafelLinien = Reader.ReadBoolean();
    FTLDicke = ReadFiniteSingle(Reader);
    FTLColor = TARGB(Reader.ReadInt64());
    FTLDashStyle = Reader.ReadInteger();
    readRundungen(Reader);
    // Set by every reader up to version 32; from 33 on, FFormInfos reads its values itself.
    FFormInfos->Form().SetAlt6EckForm(true);
    // Versions 23 to 28 end before this value.
    if (FileVersion >= 29)
        FFormInfos->Form().FormInfos().SetAbrundung(ReadFiniteSingle(Reader));
}

void TFeldForm::readV22(TReader& Reader)
{
    // Calls TFeldBasis directly, skipping TFeldTextBasis: here the text values stand behind the
    // form block, so they are read one by one below.
    TFeldBasis::_Read(Reader);
    readFormBlock(Reader, true);
    FFontInfo->Read(Reader);
    FUseParentFont = Reader.ReadBoolean();
    FSchriftInfo->Read(Reader);
    SetText(Reader.ReadString());
    FAbstand = ReadFiniteSingle(Reader);
    FTextInfo->Read(Reader);
    FTafelLinien = Reader.ReadBoolean();
    FTLDicke = ReadFiniteSingle(Reader);
    FTLColor = TARGB(Reader.ReadInt64());
    FTLDashStyle = Reader.ReadInteger();
    SetDoOuterFill(Reader.ReadBoolean());
    OuterFill()->Read(Reader);
    InnerFill()->SetDoFill(Reader.ReadBoolean());
    InnerFill()->Read(Reader);
    if (FileVersion >= 16)
        readRundungen(Reader);
    FFormInfos->Form().SetAlt6EckForm(true);
}

void TFeldForm::readV12(TReader& Reader)
{
    TFeldBasis::_Read(Reader);
    readFormBlock(Reader, false);
    FFontInfo->ReadAsFont(Reader);
    FUseParentFont = Reader.ReadBoolean();
    FSchriftInfo->Read(Reader);
    SetText(Reader.ReadString());
    FAbstand = float(Reader.ReadInteger());
    FTextInfo->Read(Reader);
    FTafelLinien = Reader.ReadBoolean();
    FTLDicke = float(Reader.ReadInteger());
    // Colour and style are read into locals first, because C++ leaves the order in which call
    // arguments are evaluated open.
    const TColor color = TColor(Reader.ReadInteger());
    const bool hasStyle = FileVersion >= 10;
    // Versions 3 to 9 hold no line style, and reading one would swallow the start of the inner
    // fill.
    const int style = hasStyle ? Reader.ReadInteger() : 0;
    rebuildOuterLine(color, style, hasStyle);
    InnerFill()->ReadV12(Reader);
    // This record has no fill flag, so it is derived: any background other than the empty fill
    // counts as filled.
    InnerFill()->SetDoFill(InnerFill()->FillBG() != EmptyFill());
    FFormInfos->Form().SetAlt6EckForm(true);
}

void TFeldForm::readV2(TReader& Reader)
{
    TFeldBasis::_Read(Reader);
    readPolygonBlock(Reader);
    FFontInfo->ReadAsFont(Reader);
    FUseParentFont = Reader.ReadBoolean();
    SetText(Reader.ReadString());
    // Stored in tenths here, so 25 becomes 2.5, whereas readV12 takes the number as it is.
    FAbstand = float(Reader.ReadInteger()) / 10.0f;
    // Word break and angle are the only text settings read here, in place of a full text info
    // record.
    FTextInfo->SetWordBreak(Reader.ReadBoolean());
    FTextInfo->SetAngle(Reader.ReadInteger());
    FTafelLinien = Reader.ReadBoolean();
    FTLDicke = float(Reader.ReadInteger());
    rebuildOuterLine(TColor(Reader.ReadInteger()), 0, false);
    InnerFill()->SetDoFill(Reader.ReadBoolean());
    InnerFill()->ReadV2(Reader);
    FFormInfos->Form().SetAlt6EckForm(true);
}

void TFeldForm::rebuildOuterLine(TColor OldColor, int OldLineStyle, bool HasLineStyle)
{
    // The markers for no colour and transparent become a fully transparent line.
    FTLColor = ColorToARGB(OldColor);
    // Needs the form type, FTafelLinien and FTLDicke already read. For the two board types the
    // outer fill's flag stays as it was.
    if (FormTyp() != ftErhTafel && FormTyp() != ftVertTafel)
        SetDoOuterFill(FTafelLinien);
    OuterFill()->SetLineWidth(FTLDicke);
    OuterFill()->FillLine()->FillBlending()->BlendInfo().SetColor1(FTLColor);
    OuterFill()->FillLine()->SetDoFill(true);
    if (HasLineStyle) {
        // The field keeps the old style number, while the outer fill gets its converted dash
        // style. Without a stored style both stay unchanged.
        FTLDashStyle = OldLineStyle;
        OuterFill()->SetDashStyle(PenStyleToExtDashStyle(OldLineStyle));
    }
}
