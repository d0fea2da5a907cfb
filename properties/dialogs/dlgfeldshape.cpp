// The shape field's dialog. A new outline line changes the outline itself, so its paths are rebuilt before the
// repaint; only the text distance among the position values moves the text.
#include "properties/dialogs/dlgfeldshape.h"

#include "editors/fraschrift.h"
#include "editors/texteffects/fraschrifteffekte.h"
#include "editors/textframes/fratext.h"
#include "editors/textframes/fratextinfos.h"
#include "fields/schatten/feldschatten.h"
#include "fields/shapes/feldshape.h"
#include "properties/frames/fraeinrastpunkt.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjshape.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QVBoxLayout>

namespace {

// Edits a shape on eight pages. Unlike the dialogs with one frame per page, it takes its text,
// font, formatting and effect frames from TDlgFeldTextBasis and adds only its own five. ShowFeld
// fills these five from FOrgFeld and leaves the text side to ShowText. Callbacks reset whatever
// the edit makes stale, the outline's paths or the characters, and only then call Changed.
constexpr int ShapeLagePage = 6;
// Circular, wavy, form filling and fitted to the form.
constexpr unsigned ShapeTextRichtungen = 480;

} // namespace

TDlgFeldShape::TDlgFeldShape(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldShape"), QStringLiteral("Eigenschaften des Shapes:"), 88,
                    Parent)
{
    // Position is the seventh page, so index 6 counted from 0: TSOuterForm is 0, the text pages
    // are 1 to 3, TSRahmenFuellung 4, TSSchatten 5.
    FLagePage = ShapeLagePage;
    FraObjShape = new TFraObjShape;
    FraRahmenFuellung = new TFraRahmenFuellung;
    FraSchatten = new TFraSchatten;
    FraLageGroesse = new TFraLageGroesse;
    FraEinrastpunkt = new TFraEinrastpunkt;

    AddFramePage("TSOuterForm", QStringLiteral("Äußere Form"), 42, 16, FraObjShape);
    // Built by hand because this page holds two frames one above the other, where AddFramePage
    // takes a single one.
    TMyTabSheet* text = AddPage("TSTextSchrift", QStringLiteral("Text + Schrift"), 44, 270);
    auto* column = new QVBoxLayout(text);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(FraText);
    column->addWidget(FraSchrift);
    // The stretch takes the spare height, which keeps both frames together at the top.
    column->addStretch(1);
    AddFramePage("TSTextFormat", QStringLiteral("Textformatierung"), 62, 273, FraTextInfos);
    AddFramePage("TSSchriftEffekte", QStringLiteral("Schrifteffekte"), 0, 271, FraSchriftEffekte);
    AddFramePage("TSRahmenFuellung", QStringLiteral("Rahmen + Füllung"), 0, 269, FraRahmenFuellung);
    AddFramePage("TSSchatten", QStringLiteral("Formschatten"), 255, 274, FraSchatten);
    AddFramePage("TSLageGroesse", QStringLiteral("Lage + Größe des Shapes"), 2, 267, FraLageGroesse);
    AddFramePage("TSEinrastpunkt", QStringLiteral("Einrastpunkt"), 113, 266, FraEinrastpunkt);

    FraObjShape->OnShapeChanged = [this](QObject*) { Changed(); };
    FraSchatten->OnChange = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeFuellung = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeDrehen = [this](QObject*) { Changed(); };
    FraRahmenFuellung->OnChangeRahmen = [this](QObject*) {
        // Paths and characters belong to the field, so both resets are skipped when none is bound;
        // Changed is called either way.
        if (FOrgFeld) {
            FOrgFeld->ResetPaths();
            FOrgFeld->ResetTextChars();
        }
        Changed();
    };
    FraEinrastpunkt->OnChanged = [this](QObject*) { Input(); };
    WireLageGroesse(FraLageGroesse);
    // Set after WireLageGroesse so that this handler is the one that stays. The field gets the
    // distance first, then the characters laid out with the old one are reset, then the change is
    // reported.
    FraLageGroesse->OnAbstandChanged = [this](QObject*, float Value) {
        if (!FOrgFeld)
            return;
        FOrgFeld->SetAbstand(Value);
        ResetTextChars();
        Changed();
    };
    FinishCreate(std::make_unique<TFeldShape>(nullptr, nullptr, 0.0f, 0.0f));
}

bool TDlgFeldShape::Execute(TFeldShape* FeldShape, TPreviewBasis* Preview, int PageIndex)
{
    return Instance()->TDlgFeldBasis::Execute(FeldShape, Preview, PageIndex);
}

void TDlgFeldShape::ShowFeld()
{
    auto* shape = static_cast<TFeldShape*>(FOrgFeld);
    FraObjShape->SetInfos(shape);
    // The last argument limits the text directions on offer: 480 is 32 + 64 + 128 + 256, four bits
    // for the four directions named at the constant.
    ShowText(QStringLiteral("Geben Sie hier den Text ein,\rder innerhalb des Shapes erscheinen soll."),
             QStringLiteral("Objektschrift auswählen:"), ShapeTextRichtungen);
    FraRahmenFuellung->SetFeld(shape);
    // A missing shadow, or one of another class, reaches the frame as nullptr.
    FraSchatten->SetInfos(dynamic_cast<TFeldSchatten*>(shape->Schatten()));
    FraEinrastpunkt->SetFeld(shape);
    // A shape without an area leaves the position frame as it was.
    if (shape->Bereich())
        FraLageGroesse->SetFeld(shape, QString(), false);
}
