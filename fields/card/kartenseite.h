// A page of the card (outside or inside): three card areas, the part of them the kind uses, its place on the sheet.
#pragma once

#include "document/layout/layoutseite.h"
#include "fields/card/kartentypes.h"

class TFWKBereich;
class TLayoutKarte;

// Page tab entries: a name with the card panel or page it shows.
using TPreviewTabs = QList<QPair<QString, TSeitenTyp>>;

class TKartenSeite : public TLayoutSeite {
public:
    // Three card areas of types 0, 1 and 2 for the page type; the creator adds the page to the sheet.
    TKartenSeite(TLayoutKarte* Layout, TSeitenTyp SeitenTyp, int Index, const QString& Name);

    // Lays the page out for a card kind: the bleed of its sides added to the size, the position as given.
    void SetDefault(const QString& Name, TBereichTyp MaxBereich, TSeiten Seiten, float Breite, float Hoehe, float Links,
                    float Oben, bool Flip, TAnschnSeiten AnschnSeiten);

    TFWKBereich* Bereich(int Index) const;
    // The first of the areas in use whose paint rectangle holds the point; area 0 when none does.
    TLayoutBereich* GetBereich(int X, int Y) const;
    // Appends the areas in use with their names (the list is not cleared).
    void FillBereiche(TStringObjects<TLayoutBereich>& Strings) const override;
    // Appends the areas in use with the card panel each shows.
    void GetPreviewTabs(TPreviewTabs& Strings) const;
    // The area records of the areas in use (old one-page cards).
    void _ReadV12(TReader& Reader);

    // The page fill only (the areas paint their own); nothing in draft view.
    void PaintHintergrund(TMyGraphics& Graphics) override;
    // The bleed lines of the whole page.
    void PaintAnschnitte(TMyGraphics& Graphics) const;
    // Hatches the parts of the page that fall into the printer's unprintable borders.
    void PaintDruckbereich(TMyGraphics& Graphics) const;
    // The fields of one area (placed, and turned when printed turned, by the caller) as the screen stacks them:
    // layer by layer, each in its own order; while output runs, layers not printed are left out. The print runs,
    // the sheet picture, the card picture and the layout file's preview all paint their fields through it.
    void Print(TMyGraphics& Graphics, TLayoutBereich* AktBereich);

    TBereiche HatBereiche() const { return FHatBereiche; }
    TBereichTyp MaxBereich() const { return FMaxBereich; }
    TSeiten Seiten() const { return FSeiten; }
    float Breite() const { return FBreite; }
    float Hoehe() const { return FHoehe; }
    float Links() const { return FLinks; }
    float Oben() const { return FOben; }
    // Where the print puts the page in the layout's rectangle: at Links, Oben, and where the page lies beside or below
    // another and has no bleed of its own on that side, after the layout's bleed there.
    TGPPointF LageImLayout() const;
    bool PrintFlip() const { return FPrintFlip; }

private:
    TBereiche FHatBereiche;
    TBereichTyp FMaxBereich = 0;
    TSeiten FSeiten;
    float FBreite = 0;
    float FHoehe = 0;
    float FLinks = 0;
    float FOben = 0;
    bool FPrintFlip = false;
};
