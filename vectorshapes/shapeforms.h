// Shape forms: the catalogue of preset outlines, the kinds of forms the outline set treats specially, the builder dispatch.
#pragma once

#include <cstdint>

// A preset outline, stored in layouts as an Integer. Values read from a file are kept as they stand,
// so a form number this program does not know survives a read and a write.
enum TGPExtShapeForm : int {
    esfUserForm, esfRectangle, esfRoundRect, esfRoundRect1, esfRoundRect2, esfInvRoundRect,
    esfRectHKoncav, esfRectVKoncav, esfRectKoncav, esfRectHKonvex, esfRectVKonvex, esfRectKonvex,
    esfRaute, esfSechseckH, esfSechseckV, esfAchteckR, esfAchteckU, esfZehneck,
    esfZwoelfeck, esfEllipse, esfOvalH, esfOvalV, esfFahne1, esfFahne2,
    esfFahne3, esfFahne4, esfForm1, esfForm2, esfTrapezO, esfTrapezU,
    esfTrapezR, esfTrapezL, esfParalleloR, esfParalleloL, esfParalleloO, esfParalleloU,
    esfVerjuengendRO, esfVerjuengendLO, esfVerjuengendRU, esfVerjuengendLU, esfDoppelpfeilO, esfDoppelpfeilR,
    esfDoppelpfeilU, esfDoppelpfeilL, esfZickZack1, esfZickZack2, esfZickZack3, esfZickZack4,
    esfZickZack5, esfZickZack6, esfZickZack7, esfZickZack8, esfForm3, esfForm4,
    esfForm5, esfForm6, esfForm7, esfForm8, esfForm9, esfForm10,
    esfHaus1O, esfHaus1R, esfHaus1U, esfHaus1L, esfHaus2O, esfHaus2R,
    esfHaus2U, esfHaus2L, esfTrog1O, esfTrog1R, esfTrog1U, esfTrog1L,
    esfTrog2O, esfTrog2R, esfTrog2U, esfTrog2L, esfGekruemmt1, esfGekruemmt2,
    esfGekruemmt3, esfGekruemmt4, esfZylinderO, esfZylinderU, esfZylinderR, esfZylinderL,
    esfWelle1, esfWelle2, esfWelle3, esfWelle4, esfHalbkreisO, esfHalbkreisR,
    esfHalbkreisU, esfHalbkreisL, esfRectRundO, esfRectRundR, esfRectRundU, esfRectRundL,
    esfRectBogenO, esfRectBogenR, esfRectBogenU, esfRectBogenL, esfRectInvRundO, esfRectInvRundR,
    esfRectInvRundU, esfRectInvRundL, esfRectInvBogenO, esfRectInvBogenR, esfRectInvBogenU, esfRectInvBogenL,
    esfKreuz, esfKreuzKonvex, esfKreuzRund, esfEisernesKreuz, esfMalteserKreuz, esfStern03,
    esfStern04, esfStern05, esfStern06, esfStern07, esfStern08, esfStern10,
    esfStern12, esfStern20, esfStern30, esfStern40, esfStern50, esfStern60,
    esfSternSymbol1, esfSternSymbol2R, esfSternSymbol2L, esfZahnrad8, esfZahnrad10, esfZahnrad12,
    esfZahnrad15, esfZahnrad20, esfZahnrad25, esfZahnrad30, esfSaegeblatt10, esfSaegeblatt15,
    esfSaegeblatt20, esfSaegeblatt25, esfSaegeblatt30, esfSaegeblatt35, esfSaegeblatt40, esfSpitzeO,
    esfSpitzeR, esfSpitzeU, esfSpitzeL, esfDreieckO, esfDreieckR, esfDreieckU,
    esfDreieckL, esfEckeOL, esfEckeOR, esfEckeUL, esfEckeUR, esfPfeilO,
    esfPfeilR, esfPfeilU, esfPfeilL, esfKarteKreuz1, esfKartePik1, esfKarteHerz1,
    esfKarteKaro1, esfSmiley1, esfAusrufeZchn1, esfAusrufeZchn2, esfHerz01, esfHerz02L,
    esfHerz02R, esfSymbol01, esfBlume01, esfPfeil01O, esfPfeil01R, esfPfeil01U,
    esfPfeil01L, esfSymbol02, esfTropfen, esfEisTueteO, esfEisTueteR, esfEisTueteU,
    esfEisTueteL, esfSehnen5EckO, esfSehnen5EckR, esfSehnen5EckU, esfSehnen5EckL, esfSprechBlase01,
    esfSprechBlase02, esfSprechBlase03, esfSprechBlase04, esfSprechBlase05, esfSprechBlase06, esfSchild01,
    esfSchild02, esfAhornblatt, esfBaum01, esfBaum02, esfRadioAktiv, esfEichel,
    esfSchmetterlingV, esfSchmetterlingH, esfKarteKreuz2, esfKartePik2, esfKarteHerz2, esfKarteKaro2,
    esfEi1Oben, esfEi1Rechts, esfEi1Unten, esfEi1Links, esfEi2Oben, esfEi2Rechts,
    esfEi2Unten, esfEi2Links, esfEi3Oben, esfEi3Rechts, esfEi3Unten, esfEi3Links,
    esfMondAb, esfMondZu, esfFaecher, esfKaktus, esfKleeblatt, esfTropfen2,
    esfLilie, esfWeinglas, esfHand, esfSpielfigur, esfBlitzR, esfBlitzL,
    esfCoktailglas, esfTannenbaum, esfLindenblatt, esfFlugzeug1R, esfFlugzeug1L, esfSchneeflocke1,
    esfSchneeflocke2, esfSchneeflocke3, esfKreuz2, esfPfeil02O, esfPfeil02OR, esfPfeil02R,
    esfPfeil02UR, esfPfeil02U, esfPfeil02UL, esfPfeil02L, esfPfeil02OL, esfPfeil03O,
    esfPfeil03OR, esfPfeil03R, esfPfeil03UR, esfPfeil03U, esfPfeil03UL, esfPfeil03L,
    esfPfeil03OL, esfCancel, esfOK, esfKreuzX, esfDiamant1, esfKissen,
    esfBlitz2L, esfBlitz2R, esfRahmen01, esfWolke, esfAbzeichen01, esfAbzeichen02,
    esfAbzeichen03, esfAbzeichen04, esfAbzeichen05, esfAbzeichen06, esfAbzeichen07, esfBanner01,
    esfBanner02, esfBanner03, esfSchild03, esfSchild04, esfSchild05, esfSchild06,
    esfSchild07, esfSchild08, esfSchild09, esfSchild10, esfSchild11, esfSchild12,
    esfSchild13, esfSchild14, esfSchild15, esfSchild16, esfSchild17, esfSchild18,
    esfSchild19, esfSchild20, esfSchild21, esfSchild22, esfSchild23, esfSchild24,
    esfSchild25, esfSchild26, esfSchild27, esfSchild28, esfSchild29, esfSchild30,
    esfSchild31, esfSchild32, esfSchild33, esfSchild34, esfFlugzeug2R, esfFlugzeug2L,
    esfKaro, esfGeschwKlammerL, esfGeschwKlammerR, esfRunderPfeilO, esfRunderPfeilR, esfRunderPfeilU,
    esfRunderPfeilL, esfGedellterPfeilO, esfGedellterPfeilR, esfGedellterPfeilU, esfGedellterPfeilL, esfHerz,
    esfStern101, esfStern102, esfStern103, esfStern104, esfStern105, esfStern106,
    esfStern107, esfStern108, esfStern109, esfStern110, esfStern111, esfStern112,
    esfStern113, esfStern114, esfStern115, esfStern116, esfStern117, esfBlume02,
    esfBlume03, esfBlume04, esfBlume05, esfGlobus, esfMaennlich, esfWeiblich,
    esfSchloss, esfGlocke, esfBirne, esfSignalhorn, esfWagenrad, esfSaturn,
    esfApfel, esfAuge, esfHufeisen, esfSanduhr, esfKirschen, esfAngelhaken,
    esfAnker, esfBombe, esfPiratensymbol, esfSonne1, esfSonne2, esfKeltischesKreuz,
    esfSteuerrad, esfSkandSymbol, esfSchnoerkel01, esfSchnoerkel02, esfSchnoerkel03, esfSchnoerkel04,
    esfSchnoerkel05, esfSchnoerkel06, esfSchnoerkel07, esfSchnoerkel08, esfSchnoerkel09, esfSchnoerkel10,
    esfSchnoerkel11, esfSchnoerkel12, esfSchnoerkel13, esfSchnoerkel14, esfSchnoerkel15, esfSchnoerkel16,
    esfFragezeichen, esfWolkeSchnee, esfWolkeRegen, esfWolkeBlitz, esfSprechBlase07, esfSprechBlase08,
    esfSprechBlase09, esfSprechBlase10, esfSprechBlase11, esfSprechBlase12, esfSprechBlase13, esfSprechBlase14,
    esfSprechBlase15, esfSprechBlase16, esfKreuz03, esfKreuz04, esfKreuz05, esfKreuz06,
    esfKreuz07, esfKreuz08, esfKreuz09, esfKreuz10, esfSichelLinks, esfSichelRechts,
    esfSichelOben, esfSichelUnten, esfGluehbirne, esfForm11, esfForm12, esfForm13,
    esfForm14, esfForm15, esfForm16, esfForm17, esfSiebenRauten, esfTropfenStern,
    esfBlume06, esfBlume07, esfBlume08, esfBlume09, esfBlume10, esfBlume11,
    esfBlume12, esfBlume13, esfBlaetter01, esfKerze01, esfSchild35, esfForm18,
    esfForm19, esfForm20, esfForm21, esfForm22, esfForm23, esfForm24,
    esfForm25, esfSonne3, esfSonne4, esfSonne5, esfGalaxie01, esfGalaxie02,
    esfSchneeflocke4, esfMaxForm
};

// esfUserForm .. esfMaxForm.
constexpr int ShapeFormCount = 440;

// The adjustable values a form offers.
enum TGPExtAlterValues : uint8_t {
    eavNone,
    eavSymetric,
    eavLeftRight,
    eavTopBottom,
    eavTL_BR,
    eavTR_BL,
    eavSides,
    eavCorners,
};

// Forms built as several polygons by a builder of the outline set.
bool IsCompositeForm(int form);
// Forms with a dent depth: the concave and convex rectangles, the dented polygons, the stars and spikes.
bool FormHasDellung(int form);
// Forms that never warp content, whatever their polygons say.
bool FormNeverDeforms(int form);
// Symbol composites: the warp leaves the output alone and the inner path is taken polygon by polygon.
bool FormWorksPerPolygon(int form);
// Forms whose outer path is taken polygon by polygon.
bool FormOuterPerPolygon(int form);
TGPExtAlterValues AlterValuesOf(int form);

// Builders of the preset catalogue: a single form fills one empty polygon, a composite form adds its
// polygons to a set. Forms without a builder of their own get the rectangle (single) or one polygon
// made through the single dispatch (composite).
class TGPExtPolygon;
class TGPExtPolygons;
using TSingleFormBuilder = void (TGPExtPolygon::*)();
using TCompositeFormBuilder = void (TGPExtPolygons::*)(int form);
// nullptr where the form has no builder of its own; a composite form with a catalogue row gets the
// row's interpreter.
TSingleFormBuilder SingleFormBuilder(int form);
TCompositeFormBuilder CompositeFormBuilder(int form);
