// The card layout: one sheet with the outside and the inside page, laid out by the card kind.
#pragma once

#include "document/layout/layoutbasis.h"
#include "fields/card/kartenseite.h"
#include "fields/card/kartentypes.h"

#include <QList>

#include <functional>

class QPainter;
class TMyGraphics;
class TReader;
class TWriter;
class TFWKBereich;
class TPreviewBasis;

using TIntegers = QList<int>;

class TLayoutKarte : public TLayoutBasis {
public:
    // Sheet kind 0 with the outside page "Außenseite" and the inside page "Innenseite"; kind kaUnbekannt.
    explicit TLayoutKarte(TPreviewBasis* Preview);

    std::unique_ptr<TLayoutBereich> CreateBereich() override;
    // A new value also sets the format in effect: the value itself, or for ssUnknown the one the card kind needs.
    void SetSelBlattFormat(TSheetSize Value) override;
    // The areas of the pages in use.
    void FillBereiche(TBereichStrings& Strings) const override;
    using TLayoutBasis::FillBereiche;
    std::unique_ptr<TLayoutBasis> Clone() const override;
    // The area of an old card's area number (1 to 4).
    TLayoutBereich* GetBereichAlt(int Bereich) const override;

    // Lays the card out for a kind: printer orientation, layout size, pages, areas and fold separators.
    void SetDefault(TKartenArt KartenArt);
    using TLayoutBasis::SetDefault;
    TPrinterOrientation GetOrientation() const;

    // The outside (0) or inside (1) page; another index raises EListError.
    TKartenSeite* GetSeite(int Index) const;
    TKartenSeite* AussenS() const { return GetSeite(0); }
    TKartenSeite* InnenS() const { return GetSeite(1); }
    // The area that shows a card panel for a kind (kaUnbekannt: the card's own).
    TFWKBereich* GetBereich(TSeitenTyp SeitenTyp, TKartenArt KartenArt = kaUnbekannt) const;
    // The area of the inside page (stInnenS) or else the outside page under a point.
    TFWKBereich* GetBereich(TSeitenTyp SeitenTyp, int X, int Y) const;
    using TLayoutBasis::GetBereich;
    TFWKBereich* Seite1() const { return GetBereich(stSeite1); }
    TFWKBereich* Seite2() const { return GetBereich(stSeite2); }
    TFWKBereich* Seite3() const { return GetBereich(stSeite3); }
    TFWKBereich* Seite4() const { return GetBereich(stSeite4); }

    // The tabs of the layout window: one per card panel or page, with what it shows.
    void GetPreviewTabs(TPreviewTabs& Strings) const;

    bool HatFuellungAS() const;
    bool HatFuellungIS() const;
    void PaintHintergrund(TMyGraphics& Graphics, bool Aussenseite);
    void PaintHintergrund(TMyGraphics& Graphics, const TLayoutBereich* Bereich, bool Aussenseite);
    void PaintHintergrundAS(TMyGraphics& Graphics);
    void PaintHintergrundAS(TMyGraphics& Graphics, const TLayoutBereich* Bereich);
    // The inside page's, only while the card uses two pages.
    void PaintHintergrundIS(TMyGraphics& Graphics);
    void PaintHintergrundIS(TMyGraphics& Graphics, const TLayoutBereich* Bereich);
    // The fold separators on the outside or inside page: navy dashes across the page.
    void PaintTrenner(QPainter& Canvas, TSeitenTyp SeitenTyp) const;

    // Every page empties its layers and resets grid and guide lines.
    void Clear();
    // Every area of every page takes the source's fill-off flag, margins, fill and font; each keeps the bleed sides
    // its card kind gives it.
    void CopyToAllPages(const TLayoutBereich* Source);

    TPreviewBasis* Preview() const { return FPreview; }
    TLayoutBlatt* Blatt() const { return FBlatt; }
    bool Doppelseitig() const { return FDoppelseitig; }
    TKartenArt KartenArt() const { return FKartenArt; }
    // Stores the kind without laying the card out.
    void SetKartenArt(TKartenArt Value) { FKartenArt = Value; }
    int LayoutArt() const override { return int(FKartenArt); }
    void SetLayoutArt(int Value) override;
    int SeitenAnz() const { return FSeitenAnz; }
    const TIntegers& TrennerH() const { return FTrennerH; }
    const TIntegers& TrennerV() const { return FTrennerV; }

    // The preview picture block behind the file header: True and the card's front (its stSeite1 area) painted
    // by PaintProc as a PNG, one pixel per 0.2 mm on white; False when the front has no size.
    using TPaintProc = std::function<void(TMyGraphics& Graphics)>;
    void WritePreview(TWriter& Writer, const TPaintProc& PaintProc) const;

protected:
    // Card kind, then (newer files) the font and the layout values or (old cards) the page fills and areas, then
    // the program's mail-merge settings; a sheet format left unknown follows the kind and the stored bleed.
    void ReadValues(TReader& Reader) override;
    void WriteValues(TWriter& Writer) override;
    // A card without a sheet format in effect stores the one reading the file back settles, so a new layout
    // saves the same bytes before and after it was opened again.
    TSheetSize StoredAktBlattFormat() const override;
    // Pages and areas follow the restored kind, bleed and sizes; the fields go to their page types' areas.
    void ValuesRestored() override;

private:
    void readOldCard(TReader& Reader);
    // The sheet that holds a card of the kind with the stored bleeds added.
    TSheetSize BleedSheetSize(TKartenArt KartenArt) const;

    TPreviewBasis* FPreview;
    TLayoutBlatt* FBlatt = nullptr;
    bool FDoppelseitig = false;
    TKartenArt FKartenArt = kaUnbekannt;
    int FSeitenAnz = 1;
    TIntegers FTrennerH;
    TIntegers FTrennerV;
};

// The program's card layout, nil until the main window made it.
TLayoutKarte* GetLayoutKarte();
void SetLayoutKarte(TLayoutKarte* Layout);

// The sheet format a kind needs with the given additions to its base sheet (A4 or A5); ssUnknown for others.
TSheetSize SheetSizeForKarte(TKartenArt KartenArt, int ZusatzBreite, int ZusatzHoehe);
// The first format, smallest first, that holds the size upright or turned; ssUnknown when none does.
TSheetSize FindSheetSize(int Breite, int Hoehe);
// Draws the kind's scheme picture, 160 × 72 pixels at the canvas origin: each panel numbered by its page and placed
// around its area's mark position, outside panels cream, inside panels blue.
void DrawKartenArtBitmap(QPainter& Canvas, TKartenArt KartenArt);
// The resource name of a kind's scheme picture; empty for kaUnbekannt and values beyond the kinds.
QString KartenArtBitmapName(TKartenArt KartenArt);
// The kind's display name ("DIN A4 Hochformat", ...); "unbekannt" for kaUnbekannt and values beyond the kinds.
QString KartenArtName(TKartenArt KartenArt);
