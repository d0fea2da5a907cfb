// The layout document: sheet kinds, sheet size and the bleed arithmetic every area rests on.
#pragma once

#include "document/layout/layouttypes.h"
#include "foundation/objpool.h"
#include "foundation/pointerlist.h"
#include "platform/gdiplus/gptypes.h"
#include "platform/sheetsize.h"
#include "platform/wintypes.h"

#include <QString>

#include <memory>

class TFontInfo;
class TGPGraphicsPath;
class TLayoutBlatt;
class TLayoutBasisSeite;
class TLayoutBereich;
class TMyGraphics;
class TReader;
class TWriter;

// Area names with their areas, as lists and tabs show them.
using TBereichStrings = TStringObjects<TLayoutBereich>;

class TLayoutBasis {
public:
    TLayoutBasis();
    virtual ~TLayoutBasis();
    TLayoutBasis(const TLayoutBasis&) = delete;
    TLayoutBasis& operator=(const TLayoutBasis&) = delete;

    // Turns an area's paint rectangle into its outer rectangle; nothing here.
    virtual void AdjustOuterRect(TGPRectF& Rect, TAnschnSeiten Seiten) const;
    virtual TLayoutBlatt* CreateBlatt(TBlattArt BlattArt);
    // A temporary area for the old-format readers: type 0 on page 0 of sheet kind 0, without icon and name.
    virtual std::unique_ptr<TLayoutBereich> CreateBereich();
    // The sheet format chosen by the user; a new value is also the one in effect.
    virtual void SetSelBlattFormat(TSheetSize Value);
    // The areas the user can choose; none here.
    virtual void FillBereiche(TBereichStrings& Strings) const;
    // Every area of page 0 of a sheet kind, the list cleared first.
    void FillBereiche(TBlattArt BlattArt, TBereichStrings& Strings) const;
    // The layout values (sizes, bleed, crop marks, printer and formats, font, outline path); not sheets or pages.
    virtual void Assign(const TLayoutBasis& Source);
    virtual std::unique_ptr<TLayoutBasis> Clone() const = 0;
    // Takes Source's layout values back (undo) and lays pages and areas out again for them.
    void RestoreValues(const TLayoutBasis& Source);
    // The layout's kind as a number (a card's card kind, 0 here); undo snapshots keep it with the values.
    virtual int LayoutArt() const { return FLayoutArt; }
    virtual void SetLayoutArt(int Value) { FLayoutArt = Value; }
    // The area of that type on a page of a sheet kind; nil when the sheet, page or area does not exist. The
    // arguments may come from a file, so every one of them is checked.
    virtual TLayoutBereich* GetBereich(int Bereich) const;
    virtual TLayoutBereich* GetBereich(int SeitenIdx, int Bereich) const;
    virtual TLayoutBereich* GetBereich(int BlattArt, int SeitenIdx, int Bereich) const;
    // The area of an old layout's area number (files up to version 12); the card layout knows the numbering.
    virtual TLayoutBereich* GetBereichAlt(int Bereich) const = 0;
    // True while no sheet is chosen (width or height 0).
    virtual bool IsDefault() const;
    virtual void SetDefault();
    // Every page of every sheet back to its default values.
    virtual void Reset();
    // The layout block of the layout file: layout values, then every sheet with its pages. Reading turns any
    // failure into False (what was read stays); the print form reads the newest form whatever the version and
    // reports the position to the progress line.
    bool _Read(TReader& Reader);
    bool _ReadPrint(TReader& Reader);
    void _Write(TWriter& Writer);
    void _WritePrint(TWriter& Writer);
    // Steps over the optional preview picture behind the file header: a Boolean, and when True one value.
    static void SkipPreview(TReader& Reader);
    // The layer blocks of every sheet's pages in order.
    void ReadLayer(TReader& Reader);
    void WriteLayer(TWriter& Writer);
    // Every page and area drops the file paths of the pictures in its fill.
    void RemoveImagePathInfos();
    // Empties the sheet list, freeing sheets, pages and areas.
    void Clear();
    // The number of layers of all pages of all sheets.
    int AnzAlleLayer() const;

    TLayoutBlatt* AddBlattArt(TBlattArt BlattArt);
    // The first sheet of that kind, nil when none.
    TLayoutBlatt* GetBlatt(int BlattArt) const;
    // A page of a sheet kind; an index outside the sheet's pages (or a missing sheet) raises EListError.
    TLayoutBasisSeite* GetSeite(int SeitenIdx) const { return GetSeite(0, SeitenIdx); }
    TLayoutBasisSeite* GetSeite(int BlattArt, int SeitenIdx) const;
    int BlattCount() const { return FBlattArten.Count(); }

    bool Schnittmarken() const { return FSchnittmarken; }
    void SetSchnittmarken(bool Value) { FSchnittmarken = Value; }
    TARGB SchnittmFarbe() const { return FSchnittmFarbe; }
    void SetSchnittmFarbe(TARGB Value) { FSchnittmFarbe = Value; }
    bool AvailSheetSizes() const { return FAvailSheetSizes; }
    void SetAvailSheetSizes(bool Value) { FAvailSheetSizes = Value; }
    const QString& SelDrucker() const { return FSelDrucker; }
    void SetSelDrucker(const QString& Value) { FSelDrucker = Value; }
    TSheetSize SelBlattFormat() const { return FSelBlattFormat; }
    TSheetSize AktBlattFormat() const { return FAktBlattFormat; }
    void SetAktBlattFormat(TSheetSize Value) { FAktBlattFormat = Value; }
    TFontInfo* FontInfo() const { return FFontInfo.get(); }
    void SetFontInfo(const TFontInfo* Value);
    TGPGraphicsPath* Raender() const { return FRaender.get(); }

    // The sheet less its bleed (bleed on), else the whole sheet.
    TGPRectF GetBlattRect() const;
    TGPRectF GetPrintRect() const;
    TGPRectF GetPageRect() const;
    TGPRectF SeitenHaelfteOben() const;
    TGPRectF SeitenHaelfteUnten() const;

    // Crop marks around a page rectangle on the printer's canvas; Center: the page is centred on a larger sheet.
    // Room: the part of the sheet (in the same coordinates) that the page's marks may take with bleed on: where
    // the printer reaches, in the page's own share of the sheet.
    void PrintSchnittmarken(TMyGraphics& Graphics, const TGPRectF& PageRect, bool Center, const TGPRectF& Room) const;

    float Breite() const { return FBreite; }
    void SetBreite(float Value) { FBreite = Value; }
    float Hoehe() const { return FHoehe; }
    void SetHoehe(float Value) { FHoehe = Value; }
    bool Anschnitte() const { return FAnschnitte; }
    void SetAnschnitte(bool Value) { FAnschnitte = Value; }
    bool AddAnschnitte() const { return FAddAnschnitte; }
    void SetAddAnschnitte(bool Value) { FAddAnschnitte = Value; }
    // The bleed at each sheet edge as set, in layout units, whether bleed is on or not.
    float AnschnLinks() const { return FAnschnLinks; }
    float AnschnRechts() const { return FAnschnRechts; }
    float AnschnOben() const { return FAnschnOben; }
    float AnschnUnten() const { return FAnschnUnten; }
    void SetAnschnitt(float Links, float Oben, float Rechts, float Unten);

    // Bleed arithmetic (see the layout dialog): widths and heights with the bleed of the given sides added, and
    // rectangles with it removed; Gedreht swaps the sides of an area turned by 180 degrees.
    float AddAnschnittBreite(float X, TAnschnSeiten Seiten) const;
    float AddAnschnittHoehe(float Y, TAnschnSeiten Seiten) const;
    void InsetAnschnitt(TGPRectF& Rect, TAnschnSeiten Seiten, bool Gedreht) const;
    bool AktAddAnschnitte() const { return FAnschnitte && FAddAnschnitte; }
    float DruckBreite() const;
    float DruckHoehe() const;
    float GetAnschnittLinks() const { return FAnschnitte ? FAnschnLinks : 0; }
    float GetAnschnittRechts() const { return FAnschnitte ? FAnschnRechts : 0; }
    float GetAnschnittOben() const { return FAnschnitte ? FAnschnOben : 0; }
    float GetAnschnittUnten() const { return FAnschnitte ? FAnschnUnten : 0; }

protected:
    // After RestoreValues assigned the values: a layout whose pages and areas follow from its values (bleed,
    // sizes) recomputes them here.
    virtual void ValuesRestored() {}
    // The sheet format a file stores: the one in effect (a card stores what reading it back would settle).
    virtual TSheetSize StoredAktBlattFormat() const { return FAktBlattFormat; }
    // The layout values and sheets; files before version 13 through the old area form.
    virtual void ReadValues(TReader& Reader);
    virtual void WriteValues(TWriter& Writer);
    // Files of versions 1 and 2 hold no layout values.
    virtual void ReadV2(TReader& Reader);
    void ReadV12(TReader& Reader);
    void WriteBlaetter(TWriter& Writer);
    void ReadBlaetter(TReader& Reader);
    // Files before version 28: the pages of sheet kind 0 follow without sheet framing.
    void ReadSeitenV27(TReader& Reader);

    // Stores the format chosen and the one in effect without asking the card kind.
    void StoreBlattFormat(TSheetSize Sel, TSheetSize Akt)
    {
        FSelBlattFormat = Sel;
        FAktBlattFormat = Akt;
    }

private:
    int FLayoutArt = 0;
    float FBreite = 0;
    float FHoehe = 0;
    bool FAnschnitte = false;
    float FAnschnLinks = 0;
    float FAnschnRechts = 0;
    float FAnschnOben = 0;
    float FAnschnUnten = 0;
    bool FAddAnschnitte = true;
    bool FSchnittmarken = true;
    TARGB FSchnittmFarbe = 0xFFC0C0C0;
    bool FAvailSheetSizes = true;
    QString FSelDrucker;
    TSheetSize FSelBlattFormat = ssUnknown;
    TSheetSize FAktBlattFormat = ssUnknown;
    std::unique_ptr<TFontInfo> FFontInfo;
    std::unique_ptr<TGPGraphicsPath> FRaender;
    TObjPool<TLayoutBlatt> FBlattArten;
};
