// Passe-partout forms: the outline of every type, which values it offers, the previews and the list.
#include "fills/passepartout/passepartoutforms.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/passepartout/passepartoutinfo.h"
#include "outlines/frames/shapeformen.h"
#include "vectorshapes/extpolygon.h"

#include <array>

namespace {

// clang-format off
constexpr std::array<TGPExtShapeForm, PassepartoutTypCount - FirstPresetPassepartout> PresetForms = {
    esfRectHKoncav, esfRectVKoncav, esfRectKoncav, esfRectHKonvex, esfRectVKonvex, esfRectKonvex, esfRectRundO,
    esfRectRundR, esfRectRundU, esfRectRundL, esfRectBogenO, esfRectBogenR, esfRectBogenU, esfRectBogenL,
    esfEi1Oben, esfEi1Rechts, esfEi1Unten, esfEi1Links, esfEi2Oben, esfEi2Rechts, esfEi2Unten, esfEi2Links,
    esfEi3Oben, esfEi3Rechts, esfEi3Unten, esfEi3Links, esfFahne1, esfFahne2, esfFahne3, esfFahne4, esfForm1,
    esfForm2, esfTrapezO, esfTrapezU, esfTrapezR, esfTrapezL, esfParalleloR, esfParalleloL, esfParalleloO,
    esfParalleloU, esfVerjuengendRO, esfVerjuengendLO, esfVerjuengendRU, esfVerjuengendLU, esfDoppelpfeilO,
    esfDoppelpfeilR, esfDoppelpfeilU, esfDoppelpfeilL, esfZickZack1, esfZickZack2, esfZickZack3, esfZickZack4,
    esfZickZack5, esfZickZack6, esfZickZack7, esfZickZack8, esfForm3, esfForm4, esfForm5, esfForm6, esfForm7,
    esfForm8, esfForm9, esfForm10, esfHaus1O, esfHaus1R, esfHaus1U, esfHaus1L, esfHaus2O, esfHaus2R, esfHaus2U,
    esfHaus2L, esfGekruemmt1, esfGekruemmt2, esfGekruemmt3, esfGekruemmt4, esfZylinderO, esfZylinderU,
    esfZylinderR, esfZylinderL, esfWelle1, esfWelle2, esfWelle3, esfWelle4, esfForm11, esfForm18, esfForm19,
    esfForm20, esfForm22, esfForm23, esfForm24, esfForm25, esfKreuzRund, esfEisernesKreuz, esfMalteserKreuz,
    esfKreuz2, esfKreuzX, esfKreuz03, esfKreuz04, esfKreuz05, esfStern03, esfStern04, esfStern05, esfStern06,
    esfStern07, esfStern08, esfStern10, esfStern12, esfStern20, esfStern30, esfStern40, esfStern50, esfStern60,
    esfStern106, esfStern107, esfStern108, esfStern109, esfStern110, esfStern114, esfStern115, esfZahnrad8,
    esfZahnrad10, esfZahnrad12, esfZahnrad15, esfZahnrad20, esfZahnrad25, esfZahnrad30, esfSaegeblatt10,
    esfSaegeblatt15, esfSaegeblatt20, esfSaegeblatt25, esfSaegeblatt30, esfSaegeblatt35, esfSaegeblatt40,
    esfPfeilO, esfPfeilR, esfPfeilU, esfPfeilL, esfPfeil01O, esfPfeil01R, esfPfeil01U, esfPfeil01L,
    esfGedellterPfeilO, esfGedellterPfeilR, esfGedellterPfeilU, esfGedellterPfeilL, esfKarteKreuz1,
    esfKartePik1, esfKarteHerz1, esfKarteKaro1, esfKarteKreuz2, esfKartePik2, esfKarteHerz2, esfKarteKaro2,
    esfKaro, esfHerz01, esfHerz02L, esfHerz02R, esfHerz, esfGeschwKlammerL, esfGeschwKlammerR, esfBlume01,
    esfBlume02, esfBlume04, esfBlume07, esfBlume09, esfTropfen, esfTropfen2, esfKissen, esfRahmen01,
    esfAbzeichen01, esfAbzeichen02, esfAbzeichen03, esfAbzeichen04, esfAbzeichen05, esfAbzeichen06,
    esfAbzeichen07, esfSchild34, esfBanner01, esfBanner02, esfBanner03, esfSchild01, esfSchild02, esfSchild05,
    esfSchild06, esfSchild07, esfSchild08, esfSchild09, esfSchild10, esfSchild11, esfSchild12, esfSchild13,
    esfSchild14, esfSchild15, esfSchild16, esfSchild17, esfSchild18, esfSchild19, esfSchild20, esfSchild21,
    esfSchild22, esfSchild23, esfSchild24, esfSchild25, esfSchild26, esfSchild27, esfSchild28, esfSchild29,
    esfSchild30, esfSchild31, esfSchild32, esfSchild33, esfSchild35, esfGluehbirne, esfSonne3, esfSonne4,
    esfSonne5};
// clang-format on

constexpr int PreviewWidth = 67;
// CreateBitmap leaves 2 pixels free on each side, so a form gets 63 by 76 of these 67 by 80
// pixels.
constexpr int PreviewHeight = 80;
constexpr TARGB PreviewLineColor = 0xFF228B22;
constexpr TARGB PreviewFillColor = 0xFFDCDCDC;

} // namespace

// Turns a type into its preset shape by its distance from FirstPresetPassepartout: that type takes
// table entry 0, the next one entry 1. The table must therefore keep the order of the enum. The
// compiler rejects too many entries, but too few would be filled up with zero values without a
// message. Types outside the preset range give esfUserForm.
TGPExtShapeForm PresetFormOf(TPassepartoutTyp Typ)
{
    return Typ >= FirstPresetPassepartout && Typ < PassepartoutTypCount
               ? PresetForms[size_t(Typ - FirstPresetPassepartout)]
               : esfUserForm;
}

// --- One form

TPassepartoutForm::TPassepartoutForm(TPassepartoutTyp PPTyp) : FPPTyp(PPTyp)
{
    // Only preset types get a polygon. For the drawn types FPolygon stays null, and CreateFormPath
    // tells the two kinds apart by that.
    if (PPTyp >= FirstPresetPassepartout)
        FPolygon = std::make_unique<TGPExtPolygon>(PresetFormOf(PPTyp));
}

TPassepartoutForm::~TPassepartoutForm() = default;

std::unique_ptr<TGPGraphicsPath> TPassepartoutForm::CreateFormPath(const TGPRectF& PathRect,
                                                                   const TPassepartoutInfo* Info) const
{
    // Each call builds a new path that belongs to the caller. With the alternate fill mode, areas
    // enclosed twice by the outline stay unfilled.
    auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    TGPGraphicsPath* p = path.get();
    if (FPolygon) {
        // The info's own copy holds its values; an info of another form lends only its drawn-form values.
        const TGPExtPolygon* polygon =
            Info && Info->PPForm() == this && Info->Polygon() ? Info->Polygon() : FPolygon.get();
        // Forms are compared by address, so an info counts as this form's only if it points to
        // this very object. While the list builds its previews, the info belongs to pptRechteck,
        // so every preset is drawn from its own FPolygon.
        polygon->AddPath(*p, PathRect);
        return path;
    }
    // Without settings the drawn forms take the values' defaults.
    static const TPolygonInfos defaultFormInfos{TShapeInfosChanged{}};
    // Being static, the defaults are made once and outlive the references below, which may refer
    // to them.
    static const TRundungenInfos defaultRundungen{TShapeInfosChanged{}};
    static const TBuchtungenInfos defaultBuchtungen{TShapeInfosChanged{}};
    const TPolygonInfos& formInfos = Info ? Info->FormInfos() : defaultFormInfos;
    const TRundungenInfos& rundungen = Info ? Info->Rundungen() : defaultRundungen;
    const TBuchtungenInfos& buchtungen = Info ? Info->Buchtungen() : defaultBuchtungen;
    // Only drawn types get this far. Plain forms such as the oval use nothing but the rectangle;
    // the others take just the group of values that shapes them.
    switch (FPPTyp) {
    case pptRechteck: p->AddRectangle(PathRect); break;
    case pptRoundRect: AddRoundRectForm(p, PathRect, rundungen); break;
    case pptAchteck: AddAchteckForm(p, PathRect, rundungen); break;
    case pptOval: AddOvalForm(p, PathRect); break;
    case pptEllipse: p->AddEllipse(PathRect); break;
    case pptRaute: AddRauteForm(p, PathRect); break;
    case pptSechseckH: AddSechseckHForm(p, PathRect); break;
    case pptSechseckV: AddSechseckVForm(p, PathRect); break;
    case pptPolygon: AddPolygonForm(p, PathRect, formInfos); break;
    case pptSternPoly: AddSternPolyForm(p, PathRect, formInfos); break;
    case pptSternKonkav: AddSternKonkavForm(p, PathRect, formInfos); break;
    case pptSternWeihn: AddSternWeihnForm(p, PathRect, formInfos); break;
    // The crosses take the form values and, of the roundings, only the first one, A.
    case pptKreuz1: AddKreuz1Form(p, PathRect, formInfos, rundungen.RundungA()); break;
    case pptKreuz2: AddKreuz2Form(p, PathRect, formInfos, rundungen.RundungA()); break;
    case pptKreuz3: AddKreuz3Form(p, PathRect, formInfos, rundungen.RundungA()); break;
    case pptKissen: AddKissenForm(p, PathRect, buchtungen); break;
    case pptZylinder: AddZylinderForm(p, PathRect, buchtungen); break;
    // A type without a case gives an empty path, not null, so callers can use the result without a
    // test.
    default: break;
    }
    return path;
}

TGPExtAlterValues TPassepartoutForm::GetAlterValues() const
{
    // The type alone decides: the H rectangles let left and right be altered, the V ones top and
    // bottom, the plain concave and convex ones all sides. Drawn forms and the remaining presets
    // offer nothing here.
    switch (FPPTyp) {
    case pptRectHKoncav:
    case pptRectHKonvex: return eavLeftRight;
    case pptRectVKoncav:
    case pptRectVKonvex: return eavTopBottom;
    case pptRectKoncav:
    case pptRectKonvex: return eavSides;
    default: return eavNone;
    }
}

// Paints with the shared pen and brush as they stand, so the caller has to set both beforehand, as
// the list's constructor does.
void TPassepartoutForm::CreateBitmap(const TPassepartoutInfo* Info)
{
    FBitmap = QImage(PreviewWidth, PreviewHeight, QImage::Format_RGB888);
    // The margin of 2 keeps the outline, which is 2 wide and reaches 1 pixel beyond the path,
    // inside the picture.
    const auto path = CreateFormPath(TGPRectF(2, 2, PreviewWidth - 4, PreviewHeight - 4), Info);
    TMyGraphics graphics(&FBitmap, true, true);
    // The fill comes first; painted afterwards it would cover the inner half of the outline.
    graphics.FillPath(SharedSolidBrush(), path.get());
    graphics.DrawPath(SharedPen(), path.get());
}

// --- The list

TPassepartoutFormen::TPassepartoutFormen()
{
    // Forms are added in the order of their type numbers, so a form's index is its type. Items,
    // GetForm and the access with pptRechteck below rely on that.
    FItems.reserve(PassepartoutTypCount);
    for (int typ = 0; typ < PassepartoutTypCount; ++typ)
        FItems.push_back(std::make_unique<TPassepartoutForm>(TPassepartoutTyp(typ)));

    // Set once for all previews; nothing in the loop below may change the shared pen or brush, or
    // the later pictures would come out in other colours.
    SetSharedPen(PreviewLineColor, 2, DashStyleSolid);
    SharedSolidBrush()->SetColor(PreviewFillColor);
    // One info serves all previews and lends the drawn forms its values. It takes its form
    // straight from FItems: PPFormen() is still building its static object at this point and must
    // not be entered again from here.
    TPassepartoutInfo info(FItems[pptRechteck].get());
    // Sample values for the previews: these three shape polygons, stars and crosses, the rounding
    // also the corners, the two bulges the cushion and the cylinder.
    info.FormInfos().SetSchaerfe(25);
    info.FormInfos().SetRelativ(true);
    info.FormInfos().SetRelValue(25);
    info.Rundungen().SetRundungA(10);
    info.Buchtungen().SetBuchtungO(15);
    info.Buchtungen().SetBuchtungU(15);
    for (const auto& form : FItems)
        form->CreateBitmap(&info);
}

TPassepartoutFormen::~TPassepartoutFormen() = default;

TPassepartoutForm* TPassepartoutFormen::Items(int Idx) const
{
    // An index outside the list gives null, so callers have to test the result. The form stays the
    // property of the list.
    return Idx >= 0 && Idx < Count() ? FItems[size_t(Idx)].get() : nullptr;
}

TPassepartoutForm* TPassepartoutFormen::GetForm(int Value) const
{
    // Only the low byte names the form: 0x0103 gives form 3, and -1 becomes 255. A byte beyond the
    // last type gives null.
    return Items(Value & 0xFF);
}

TPassepartoutFormen& PPFormen()
{
    // Built on the first call, with all previews, and kept until the program ends, so pointers to
    // its forms stay valid meanwhile. That first call also changes the shared pen and brush; code
    // that needs them has to set them after it.
    static TPassepartoutFormen formen;
    return formen;
}
