// Frame field: construction with its defaults, copying, resources and the record in all its file forms.
#include "fields/frames/feldrahmen.h"

#include "drawing/blendfill.h"
#include "drawing/hatchfill.h"
#include "drawing/imagefilter/imageinfos.h"
#include "fields/fieldreading.h"
#include "fills/fillinfo.h"
#include "fills/fillkinds.h"
#include "fills/passepartout/shapeinfo.h"
#include "fills/textures/textures.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/fonthelpers.h"
#include "foundation/zentral.h"
#include "outlines/frames/rahmeninfos.h"

// Builds, copies, loads and saves the frame field, which holds the values of all its frame kinds
// side by side while FRahmenType picks the one in force. Each constructor first creates the owned
// objects, since defaults, copying and reading write through those pointers. A record consists of
// the common part, the inside with its fill and picture, and a section for the current kind alone.
// Reading chooses one of three layouts by FileVersion and meets again in the kind section. Copying
// and reading both end in ResetPaths, so painting can't use caches made from former values.
TFeldRahmen::TFeldRahmen(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftDynRahmen);
    createOwnedObjects();
    FCanRotate = true;
    // Three lines make up the default frame: blue, red, blue. They can be added only once
    // FRahmenInfos exists.
    FRahmenInfos->Add(rletEckig, 0xFF0000FF, 2.0f, 5.0f, 20.0f);
    FRahmenInfos->Add(rletEckig, 0xFFFF0000, 4.0f, 5.0f, 20.0f);
    FRahmenInfos->Add(rletEckig, 0xFF0000FF, 2.0f, 5.0f, 20.0f);
}

TFeldRahmen::TFeldRahmen(const TFeldRahmen* Source) : TFeldBasis(Source)
{
    // The base copy knows nothing of the frame's objects, so they are created first; AssignValues
    // copies into them and does not create them, apart from the metafile infos.
    createOwnedObjects();
    AssignValues(*Source);
}

TFeldRahmen::TFeldRahmen(const TFeldRahmen* Source, float OffsetX, float OffsetY) : TFeldBasis(Source, OffsetX, OffsetY)
{
    createOwnedObjects();
    AssignValues(*Source);
}

// Defined here and not in the header, where the fill, picture, line and shape types are only
// declared: unique_ptr needs the complete types to delete them.
TFeldRahmen::~TFeldRahmen() = default;

// Leaves the two metafile infos null, which stands for no symbol chosen. The other objects exist
// from here on and are used without a null check.
void TFeldRahmen::createOwnedObjects()
{
    FRahmenInfos = std::make_unique<TRahmenInfos>(ftRechteck);
    FRMusterInfos = std::make_unique<TRMusterInfos>();
    FInnerFill = std::make_unique<TFillInfo>(bfVert, 0xFFFFFF00, 0xFF008000, false, frtReadFirst);
    FInnerBild = std::make_unique<TImageInfos>();
    FRSFontCharH = std::make_unique<TRSFontChar>();
    FRSFontCharV = std::make_unique<TRSFontChar>();
    FRSShapeInfoH = std::make_unique<TShapeInfo>();
    FRSShapeInfoV = std::make_unique<TShapeInfo>();
}

void TFeldRahmen::AssignValues(const TFeldRahmen& Source)
{
    // Without this check a self-assignment would copy the owned objects onto themselves and throw
    // away the caches.
    if (&Source == this)
        return;
    FRahmenType = Source.FRahmenType;
    FFuellInnen = Source.FFuellInnen;
    FInnerFill->Copy(Source.FInnerFill.get());
    FInnerBild->Assign(*Source.FInnerBild);
    FZeigeBild = Source.FZeigeBild;
    FRahmenAnBild = Source.FRahmenAnBild;
    FHBildAusr = Source.FHBildAusr;
    FVBildAusr = Source.FVBildAusr;
    FRahmenInfos->Copy(*Source.FRahmenInfos);
    FRMusterInfos->Copy(*Source.FRMusterInfos);
    FRBRahmenType = Source.FRBRahmenType;
    FRahmenBreite = Source.FRahmenBreite;
    FRFuellung = Source.FRFuellung;
    FRFarbe = Source.FRFarbe;
    FRMusterName = Source.FRMusterName;
    // The image is shared with the source, not duplicated. SetBilderRahmenName replaces the
    // pointer, so a new name in one field leaves the other's image alone.
    FRMusterImage = Source.FRMusterImage;
    FRSymbolArt = Source.FRSymbolArt;
    FRSFontVert = Source.FRSFontVert;
    FRSFontCharH->Assign(Source.FRSFontCharH.get());
    FRSFontCharV->Assign(Source.FRSFontCharV.get());
    // These may be null, so a missing one in the source also removes the one held here.
    FRSMetaInfoH = Source.FRSMetaInfoH ? std::make_unique<TRSMetaInfo>(Source.FRSMetaInfoH.get()) : nullptr;
    FRSMetaInfoV = Source.FRSMetaInfoV ? std::make_unique<TRSMetaInfo>(Source.FRSMetaInfoV.get()) : nullptr;
    FRSShapeVert = Source.FRSShapeVert;
    FRSShapeInfoH->Assign(Source.FRSShapeInfoH.get());
    FRSShapeInfoV->Assign(Source.FRSShapeInfoV.get());
    FRSSpiegeln = Source.FRSSpiegeln;
    FRSMinAbstand = Source.FRSMinAbstand;
    FRSFixAbstand = Source.FRSFixAbstand;
    FRSVarGroesse = Source.FRSVarGroesse;
    FRSMinGroesse = Source.FRSMinGroesse;
    ResetPaths();
}

void TFeldRahmen::CopyValues(const TFeldBasis& Source)
{
    TFeldBasis::CopyValues(Source);
    // A source of another field type hands over only the common values; the frame keeps its own.
    if (const auto* rahmen = dynamic_cast<const TFeldRahmen*>(&Source))
        AssignValues(*rahmen);
}

QString TFeldRahmen::GetTypName() const
{
    switch (FRahmenType) {
    case rtLinien: return QStringLiteral("Linien-Rahmen");
    case rtBild: return QStringLiteral("Bilder-Rahmen");
    case rtSymbol: return QStringLiteral("Symbol-Rahmen");
    case rtMuster: return QStringLiteral("Muster-Rahmen");
    case rtSchmuck: return QStringLiteral("Schmuck-Rahmen");
    }
    // Reached only by a kind outside the enumeration.
    return TFeldBasis::GetTypName();
}

void TFeldRahmen::SetBilderRahmenName(const QString& Value)
{
    // An unchanged name keeps the loaded image and saves loading it again.
    if (Value == FRMusterName)
        return;
    FRMusterName = Value;
    FRMusterImage.reset();
    if (!Value.isEmpty()) {
        FRMusterImage = GetTextureImage(Value);
        // A texture that can't be found leaves no name behind, so name and image stay in step.
        // Setting the same name later tries again, as it then differs from the empty one.
        if (!FRMusterImage)
            FRMusterName.clear();
    }
}

void TFeldRahmen::CreateMetaInfoH(const QByteArray& EMF, int Width, int Height)
{
    FRSMetaInfoH = std::make_unique<TRSMetaInfo>(EMF, Width, Height);
}

void TFeldRahmen::CreateMetaInfoV(const QByteArray& EMF, int Width, int Height)
{
    FRSMetaInfoV = std::make_unique<TRSMetaInfo>(EMF, Width, Height);
}

// Reports the symbol fonts whatever the frame kind is, and the second one only when its name
// differs from the first.
void TFeldRahmen::GetUsedFonts()
{
    TFontDesc font;
    font.Name = FRSFontCharH->FontName();
    AddUsedFontNameOfFont(font, UsedFontNames);
    if (FRSFontCharV->FontName() != FRSFontCharH->FontName()) {
        font.Name = FRSFontCharV->FontName();
        AddUsedFontNameOfFont(font, UsedFontNames);
    }
}

bool TFeldRahmen::HasFilling() const
{
    return FInnerFill->DoFill();
}

void TFeldRahmen::NewFilling(const QString& Filename)
{
    FInnerFill->ChangeBGToImage(Filename);
    // Switched on explicitly, as the field may have had its fill turned off.
    FInnerFill->SetDoFill(true);
    // The cached picture still shows the former fill.
    FreeShowBitmap();
}

void TFeldRahmen::ResetPaths()
{
    FRahmenInfos->VoidPaths();
    // A null path marks a slot as empty; its character and zoom stay but no longer count.
    for (TSymbolPathCache& cache : FSymbolPaths)
        cache.Path.reset();
    FMusterBitmaps.clear();
}

void TFeldRahmen::UpdateUsedResources()
{
    FInnerFill->UpdateUsedStruktur();
}

// ---- record

void TFeldRahmen::_Write(TWriter& Writer)
{
    // When the head is refused, nothing of the record may follow. Otherwise the order below is the
    // one _Read expects for versions above 35, and a change to one side needs the same change to
    // the other.
    if (!WriteRecordHead(Writer))
        return;
    TFeldBasis::_Write(Writer);
    Writer.WriteInteger(int32_t(FRahmenType));
    FInnerFill->Write(Writer);
    FInnerBild->Write(Writer);
    Writer.WriteBoolean(FZeigeBild);
    Writer.WriteBoolean(FRahmenAnBild);
    Writer.WriteInteger(int32_t(FHBildAusr));
    Writer.WriteInteger(int32_t(FVBildAusr));
    Writer.WriteBoolean(FFuellInnen);
    // Values of the other kinds are not saved: after a switch from symbols to lines, the stored
    // record no longer holds the symbols.
    writeKindSection(Writer);
}

void TFeldRahmen::writeKindSection(TWriter& Writer) const
{
    switch (FRahmenType) {
    case rtLinien: FRahmenInfos->Write(Writer); break;
    case rtBild:
        Writer.WriteInteger(int32_t(FRBRahmenType));
        Writer.WriteInteger(int32_t(FRahmenBreite));
        Writer.WriteInteger(int32_t(FRFuellung));
        Writer.WriteInteger(int32_t(FRFarbe));
        Writer.WriteString(FRMusterName);
        break;
    case rtSymbol:
        Writer.WriteInteger(int32_t(FRSymbolArt));
        Writer.WriteBoolean(FRSFontVert);
        FRSFontCharH->Write(Writer);
        FRSFontCharV->Write(Writer);
        // The horizontal symbol comes first, then the vertical one. A missing one is a single
        // false; readMetaInfo takes that flag off before it constructs the info from the rest.
        for (const TRSMetaInfo* meta : {FRSMetaInfoH.get(), FRSMetaInfoV.get()}) {
            if (meta)
                meta->Write(Writer);
            else
                Writer.WriteBoolean(false);
        }
        Writer.WriteBoolean(FRSShapeVert);
        FRSShapeInfoH->Write(Writer);
        FRSShapeInfoV->Write(Writer);
        Writer.WriteBoolean(FRSSpiegeln);
        Writer.WriteInteger(int32_t(FRSMinAbstand));
        Writer.WriteBoolean(FRSFixAbstand);
        Writer.WriteInteger(int32_t(FRSVarGroesse));
        Writer.WriteInteger(int32_t(FRSMinGroesse));
        break;
    case rtMuster: FRMusterInfos->Write(Writer); break;
    case rtSchmuck: break;
    }
}

std::unique_ptr<TRSMetaInfo> TFeldRahmen::readMetaInfo(TReader& Reader)
{
    if (!Reader.ReadBoolean())
        return nullptr;
    return std::make_unique<TRSMetaInfo>(Reader);
}

void TFeldRahmen::_Read(TReader& Reader)
{
    TFeldBasis::_Read(Reader);
    // Cleared up front, because a record of another kind has no symbol section that would replace
    // them.
    FRSMetaInfoH.reset();
    FRSMetaInfoV.reset();
    // Versions from 36 use the current layout, 13 to 35 go to readV35 and anything older to
    // readV12.
    if (FileVersion > 35) {
        FRahmenType = ReadOrdinal<TRahmenType>(Reader, RahmenTypeLast);
        FInnerFill->Read(Reader);
        FInnerBild->Read(Reader, FileVersion, false, false);
        FZeigeBild = Reader.ReadBoolean();
        FRahmenAnBild = Reader.ReadBoolean();
        FHBildAusr = ReadOrdinal<THAlignment>(Reader, halRight);
        FVBildAusr = ReadOrdinal<TVAlignment>(Reader, valBottom);
        FFuellInnen = Reader.ReadBoolean();
        readKindSection(Reader, true);
    } else if (FileVersion >= 13) {
        readV35(Reader);
    } else {
        readV12(Reader);
    }
    // Applied to the line form of each record up to version 35, whichever of the two older readers
    // ran, and before the paths are dropped.
    if (FileVersion <= 35)
        FRahmenInfos->Form().SetAlt6EckForm(true);
    ResetPaths();
}

// The order of the current layout, but with the picture in its older form and a symbol section
// without the vertical and shape values.
void TFeldRahmen::readV35(TReader& Reader)
{
    FRahmenType = ReadOrdinal<TRahmenType>(Reader, RahmenTypeLast);
    FInnerFill->Read(Reader);
    FInnerBild->ReadBis35(Reader, FileVersion, false, false);
    FZeigeBild = Reader.ReadBoolean();
    FRahmenAnBild = Reader.ReadBoolean();
    FHBildAusr = ReadOrdinal<THAlignment>(Reader, halRight);
    FVBildAusr = ReadOrdinal<TVAlignment>(Reader, valBottom);
    FFuellInnen = Reader.ReadBoolean();
    readKindSection(Reader, false);
}

void TFeldRahmen::readV12(TReader& Reader)
{
    FRahmenType = ReadOrdinal<TRahmenType>(Reader, RahmenTypeLast);
    const int32_t oldFill = Reader.ReadInteger();
    // Colours, texture name and, from version 10, the hatch are in the record whatever the fill
    // type is. All are read to keep the position, and only the matching one is used.
    TColorInfo colors;
    if (FileVersion < 10)
        ReadColorInfoV3(Reader, colors);
    else
        ReadColorInfoV10(Reader, colors);
    const QString texture = Reader.ReadString();
    THatchInfo hatch;
    if (FileVersion >= 10)
        ReadHatchInfo(Reader, hatch);
    const TFillType fillType = ConvertOldFillType(oldFill);
    bool filled = true;
    switch (fillType) {
    case ftBlending: FInnerFill->ChangeBGTo(TFillBlending(colors)); break;
    case ftTexture: FInnerFill->ChangeBGTo(TFillTexture(texture)); break;
    case ftHatched: FInnerFill->ChangeBGTo(TFillHatch(hatch)); break;
    // Other types, the image among them, leave the inside unfilled; an image is shown through
    // FInnerBild instead.
    default:
        FInnerFill->SetFillBG(nullptr);
        filled = false;
        break;
    }
    FInnerFill->SetDoFill(filled);
    FInnerBild->Read(Reader, FileVersion, false, false);
    if (FileProgVersion > 7) {
        FZeigeBild = Reader.ReadBoolean();
        FRahmenAnBild = Reader.ReadBoolean();
        FHBildAusr = ReadOrdinal<THAlignment>(Reader, halRight);
        FVBildAusr = ReadOrdinal<TVAlignment>(Reader, valBottom);
    } else {
        // Such records carry no picture flags, so the picture shows exactly when the old fill was
        // an image. Its alignment and the frame's tie to it keep their present values.
        FZeigeBild = fillType == ftImage;
    }
    FFuellInnen = Reader.ReadBoolean();
    // Up to version 8 no section is read for symbols and pattern lines, and their values stay as
    // they are. A version 8 line frame has its section read, as does a version 9 symbol frame.
    if (FileVersion > 8 || (FRahmenType != rtSymbol && FRahmenType != rtMuster))
        readKindSection(Reader, false);
}

void TFeldRahmen::readKindSection(TReader& Reader, bool current)
{
    switch (FRahmenType) {
    case rtLinien: FRahmenInfos->Read(Reader); break;
    case rtBild: {
        FRBRahmenType = ReadOrdinal<TRBRahmenType>(Reader, RBRahmenTypeLast);
        FRahmenBreite = ClampStored(Reader.ReadInteger(), RahmenBreiteRange);
        FRFuellung = Reader.ReadInteger();
        FRFarbe = TColor(Reader.ReadInteger());
        // Goes through the setter so that the image is loaded with the name; an unknown texture
        // ends as an empty name.
        SetBilderRahmenName(Reader.ReadString());
        break;
    }
    case rtSymbol: readSymbolSection(Reader, current); break;
    case rtMuster: FRMusterInfos->Read(Reader); break;
    case rtSchmuck: break;
    }
}

void TFeldRahmen::readSymbolSection(TReader& Reader, bool current)
{
    // With current false there is one character only and no shapes. The vertical character, its
    // switch and the shape values then keep what the field held before.
    FRSymbolArt = ReadOrdinal<TRSymbolArt>(Reader, RSymbolArtLast);
    if (current) {
        FRSFontVert = Reader.ReadBoolean();
        FRSFontCharH->Read(Reader);
        FRSFontCharV->Read(Reader);
    } else {
        FRSFontCharH->Read(Reader);
    }
    FRSMetaInfoH = readMetaInfo(Reader);
    FRSMetaInfoV = readMetaInfo(Reader);
    if (current) {
        FRSShapeVert = Reader.ReadBoolean();
        FRSShapeInfoH->Read(Reader);
        FRSShapeInfoV->Read(Reader);
    }
    FRSSpiegeln = Reader.ReadBoolean();
    // A stored distance of 150 becomes 100, and a stored smallest size of 10 becomes 20 below.
    FRSMinAbstand = ClampStored(Reader.ReadInteger(), SymbolAbstandRange);
    FRSFixAbstand = Reader.ReadBoolean();
    FRSVarGroesse = ReadOrdinal<TRSVarGroesse>(Reader, RSVarGroesseLast);
    FRSMinGroesse = ClampStored(Reader.ReadInteger(), SymbolGroesseRange);
}
