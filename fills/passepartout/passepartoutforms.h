// Passe-partout forms: the 234 cut-out outlines of mats, each form's outline and preview, and the list of all.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "vectorshapes/shapeforms.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

class TGPExtPolygon;
class TPassepartoutInfo;

// Stored in layout files as an Integer: the ordinals are fixed. The first 17 are drawn by the frame form
// routines, the others are preset outlines.
enum TPassepartoutTyp : uint8_t {
    pptRechteck,
    pptRoundRect,
    pptAchteck,
    pptOval,
    pptEllipse,
    pptRaute,
    pptSechseckH,
    pptSechseckV,
    pptPolygon,
    pptSternPoly,
    pptSternKonkav,
    pptSternWeihn,
    pptKreuz1,
    pptKreuz2,
    pptKreuz3,
    pptKissen,
    pptZylinder,
    pptRectHKoncav,
    pptRectVKoncav,
    pptRectKoncav,
    pptRectHKonvex,
    pptRectVKonvex,
    pptRectKonvex,
    pptRectRundO,
    pptRectRundR,
    pptRectRundU,
    pptRectRundL,
    pptRectBogenO,
    pptRectBogenR,
    pptRectBogenU,
    pptRectBogenL,
    pptEi1Oben,
    pptEi1Rechts,
    pptEi1Unten,
    pptEi1Links,
    pptEi2Oben,
    pptEi2Rechts,
    pptEi2Unten,
    pptEi2Links,
    pptEi3Oben,
    pptEi3Rechts,
    pptEi3Unten,
    pptEi3Links,
    pptFahne1,
    pptFahne2,
    pptFahne3,
    pptFahne4,
    pptForm1,
    pptForm2,
    pptTrapezO,
    pptTrapezU,
    pptTrapezR,
    pptTrapezL,
    pptParalleloR,
    pptParalleloL,
    pptParalleloO,
    pptParalleloU,
    pptVerjuengendRO,
    pptVerjuengendLO,
    pptVerjuengendRU,
    pptVerjuengendLU,
    pptDoppelpfeilO,
    pptDoppelpfeilR,
    pptDoppelpfeilU,
    pptDoppelpfeilL,
    pptZickZack1,
    pptZickZack2,
    pptZickZack3,
    pptZickZack4,
    pptZickZack5,
    pptZickZack6,
    pptZickZack7,
    pptZickZack8,
    pptForm3,
    pptForm4,
    pptForm5,
    pptForm6,
    pptForm7,
    pptForm8,
    pptForm9,
    pptForm10,
    pptHaus1O,
    pptHaus1R,
    pptHaus1U,
    pptHaus1L,
    pptHaus2O,
    pptHaus2R,
    pptHaus2U,
    pptHaus2L,
    pptGekruemmt1,
    pptGekruemmt2,
    pptGekruemmt3,
    pptGekruemmt4,
    pptZylinderO,
    pptZylinderU,
    pptZylinderR,
    pptZylinderL,
    pptWelle1,
    pptWelle2,
    pptWelle3,
    pptWelle4,
    pptForm11,
    pptForm18,
    pptForm19,
    pptForm20,
    pptForm22,
    pptForm23,
    pptForm24,
    pptForm25,
    pptKreuzRund,
    pptEisernesKreuz,
    pptMalteserKreuz,
    pptKreuz02,
    pptKreuzX,
    pptKreuz03,
    pptKreuz04,
    pptKreuz05,
    pptStern03,
    pptStern04,
    pptStern05,
    pptStern06,
    pptStern07,
    pptStern08,
    pptStern10,
    pptStern12,
    pptStern20,
    pptStern30,
    pptStern40,
    pptStern50,
    pptStern60,
    pptStern106,
    pptStern107,
    pptStern108,
    pptStern109,
    pptStern110,
    pptStern114,
    pptStern115,
    pptZahnrad8,
    pptZahnrad10,
    pptZahnrad12,
    pptZahnrad15,
    pptZahnrad20,
    pptZahnrad25,
    pptZahnrad30,
    pptSaegeblatt10,
    pptSaegeblatt15,
    pptSaegeblatt20,
    pptSaegeblatt25,
    pptSaegeblatt30,
    pptSaegeblatt35,
    pptSaegeblatt40,
    pptPfeilO,
    pptPfeilR,
    pptPfeilU,
    pptPfeilL,
    pptPfeil01O,
    pptPfeil01R,
    pptPfeil01U,
    pptPfeil01L,
    pptGedellterPfeilO,
    pptGedellterPfeilR,
    pptGedellterPfeilU,
    pptGedellterPfeilL,
    pptKarteKreuz1,
    pptKartePik1,
    pptKarteHerz1,
    pptKarteKaro1,
    pptKarteKreuz2,
    pptKartePik2,
    pptKarteHerz2,
    pptKarteKaro2,
    pptKaro,
    pptHerz01,
    pptHerz02L,
    pptHerz02R,
    pptHerz,
    pptGeschwKlammerL,
    pptGeschwKlammerR,
    pptBlume01,
    pptBlume02,
    pptBlume04,
    pptBlume07,
    pptBlume09,
    pptTropfen,
    pptTropfen2,
    pptKissen2,
    pptRahmen01,
    pptAbzeichen01,
    pptAbzeichen02,
    pptAbzeichen03,
    pptAbzeichen04,
    pptAbzeichen05,
    pptAbzeichen06,
    pptAbzeichen07,
    pptSchild34,
    pptBanner01,
    pptBanner02,
    pptBanner03,
    pptSchild01,
    pptSchild02,
    pptSchild05,
    pptSchild06,
    pptSchild07,
    pptSchild08,
    pptSchild09,
    pptSchild10,
    pptSchild11,
    pptSchild12,
    pptSchild13,
    pptSchild14,
    pptSchild15,
    pptSchild16,
    pptSchild17,
    pptSchild18,
    pptSchild19,
    pptSchild20,
    pptSchild21,
    pptSchild22,
    pptSchild23,
    pptSchild24,
    pptSchild25,
    pptSchild26,
    pptSchild27,
    pptSchild28,
    pptSchild29,
    pptSchild30,
    pptSchild31,
    pptSchild32,
    pptSchild33,
    pptSchild35,
    pptGluehbirne,
    pptSonne3,
    pptSonne4,
    pptSonne5
};

constexpr int PassepartoutTypCount = 234;
// The first type that is a preset outline.
constexpr int FirstPresetPassepartout = pptRectHKoncav;

// The preset outline a type from pptRectHKoncav on takes; esfUserForm for the drawn ones.
TGPExtShapeForm PresetFormOf(TPassepartoutTyp Typ);

class TPassepartoutForm {
public:
    explicit TPassepartoutForm(TPassepartoutTyp PPTyp);
    ~TPassepartoutForm();
    TPassepartoutForm(const TPassepartoutForm&) = delete;
    TPassepartoutForm& operator=(const TPassepartoutForm&) = delete;

    TPassepartoutTyp PPTyp() const { return FPPTyp; }
    // The form's preset outline; nullptr for the drawn forms.
    TGPExtPolygon* Polygon() const { return FPolygon.get(); }
    // The chooser preview, 67 × 80 pixels; null until made.
    const QImage& Bitmap() const { return FBitmap; }

    // A new outline fitted into PathRect with the values of Info; a preset outline takes the adjustable
    // values Info's own copy of it holds.
    std::unique_ptr<TGPGraphicsPath> CreateFormPath(const TGPRectF& PathRect, const TPassepartoutInfo* Info) const;
    // Which adjustable values the shape page offers for this form.
    TGPExtAlterValues GetAlterValues() const;
    void CreateBitmap(const TPassepartoutInfo* Info);

private:
    TPassepartoutTyp FPPTyp;
    std::unique_ptr<TGPExtPolygon> FPolygon;
    QImage FBitmap;
};

class TPassepartoutFormen {
public:
    // Every form in type order, each with its preview.
    TPassepartoutFormen();
    ~TPassepartoutFormen();
    TPassepartoutFormen(const TPassepartoutFormen&) = delete;
    TPassepartoutFormen& operator=(const TPassepartoutFormen&) = delete;

    int Count() const { return int(FItems.size()); }
    // The form at a list position, which is its type; nullptr outside the list.
    TPassepartoutForm* Items(int Idx) const;
    // The form of a type ordinal (its low byte); nullptr when there is none.
    TPassepartoutForm* GetForm(int Value) const;
    TPassepartoutForm* GetForm(TPassepartoutTyp Value) const { return GetForm(int(Value)); }

private:
    std::vector<std::unique_ptr<TPassepartoutForm>> FItems;
};

// The program's one list of forms, made on first use.
TPassepartoutFormen& PPFormen();
