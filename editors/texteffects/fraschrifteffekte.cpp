// The text-effects frame: writes every change into the bound effect settings at once and tells the host.
#include "editors/texteffects/fraschrifteffekte.h"

#include "editors/fill/dlgfuellung.h"
#include "editors/textframes/textframeparts.h"
#include "editors/texteffects/cellstrip.h"
#include "editors/texteffects/effectcolorlist.h"
#include "fills/fillinfo.h"
#include "texteffects/schriftinfo.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Help contexts of the frame and its five tabs. A tab's number is attached to its sheet, from
// where TabChanged copies it to the frame and its owner.
constexpr int SchriftEffekteHelpContext = 98;
constexpr int EffekteHelpContext = 45;
constexpr int UmrissHelpContext = 56;
constexpr int FuellungHelpContext = 46;
constexpr int HintergrundHelpContext = 55;
constexpr int TanzendeHelpContext = 49;
// Shared by the four direction buttons, so that they form one group in which a single direction is
// down.
constexpr int DirectionGroup = 1;

// The object name is plain Latin-1, the caption is decoded as UTF-8 because captions such as
// "Füllung" contain umlauts.
TMyTabSheet* newEffectSheet(TMyPageControl* pages, const char* name, const char* caption, int helpContext)
{
    auto* sheet = new TMyTabSheet(pages);
    sheet->setObjectName(QString::fromLatin1(name));
    sheet->SetCaption(QString::fromUtf8(caption));
    SetHelpContext(sheet, helpContext);
    return sheet;
}

TOrvPanel* newEffectPanel(QWidget* parent, const char* name)
{
    auto* panel = new TOrvPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->SetBevelOuter(bvNone);
    return panel;
}

TOrvColorBox* newEffectColorBox(QWidget* parent, const char* name)
{
    auto* box = new TOrvColorBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedSize(80, 30);
    return box;
}

// Line and effect widths: shown in millimetres with one decimal.
TFloatInput* newWidthInput(QWidget* parent, const char* name)
{
    // The range is given in the stored unit, tenths of a millimetre, and is divided by 10.0 to
    // match the display. A limit of 5 would appear as 0.5 mm; an integer division would lose the
    // decimal.
    TFloatInput* input = NewFrameInput(parent, name, EffektBreiteRange.Min / 10.0, EffektBreiteRange.Max / 10.0, 1);
    // One step of 0.1 mm is one whole unit of the stored width.
    input->SetIncrement(0.1);
    input->setFixedSize(70, 24);
    return input;
}

TFloatInput* newPercentInput(QWidget* parent, const char* name, double min)
{
    // The upper limit is a fraction of the font size and is shared by these inputs: a Max of 2.0
    // would allow 200 percent. The lower limit is already in percent and is chosen by the caller.
    // No decimals are shown.
    TFloatInput* input = NewFrameInput(parent, name, min, EffektRelSizeRange.Max * 100.0, 0);
    input->setFixedSize(70, 24);
    return input;
}

// "Stärke:" width "mm", then the colour with its caption, in one row of the panel's grid.
void addWidthRow(QGridLayout* grid, int row, QWidget* parent, const char* caption, TFloatInput* width,
                 const char* colorCaption, TOrvColorBox* color)
{
    grid->addWidget(NewFrameLabel(parent, caption), row, 0);
    grid->addWidget(width, row, 1);
    grid->addWidget(NewFrameLabel(parent, "mm"), row, 2);
    // Without a colour box the row ends after the unit, and colorCaption may then be null. The
    // relief panel uses this and places its two colours below.
    if (color) {
        grid->addWidget(NewFrameLabel(parent, colorCaption), row, 3);
        grid->addWidget(color, row, 4);
    }
}

QGridLayout* newPanelGrid(QWidget* panel)
{
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    // The rows built by the helpers use columns 0 to 4. The empty column 5 takes the spare width,
    // so labels and inputs stay together at the left.
    grid->setColumnStretch(5, 1);
    return grid;
}

// Width input and colour box are handed back through the reference parameters, which the callers
// bind to members of the frame. The panel is their parent, so Qt deletes them with it.
TOrvPanel* newWidthPanel(QWidget* parent, const char* name, const char* widthName, TFloatInput*& width,
                         const char* colorName, TOrvColorBox*& color)
{
    TOrvPanel* panel = newEffectPanel(parent, name);
    width = newWidthInput(panel, widthName);
    color = newEffectColorBox(panel, colorName);
    addWidthRow(newPanelGrid(panel), 0, panel, "Stärke:", width, "Farbe:", color);
    return panel;
}

// A line's caption over its "Stärke:" row, the width input and colour box made for it.
void addLineRows(QGridLayout* grid, int row, QWidget* panel, const char* caption, const char* widthName,
                 TFloatInput*& width, const char* colorName, TOrvColorBox*& color)
{
    // Fills two grid rows, the caption in row and the inputs in row + 1. A second line in the same
    // grid therefore starts two rows further down, as the glowing line does with 0 and 2.
    width = newWidthInput(panel, widthName);
    color = newEffectColorBox(panel, colorName);
    grid->addWidget(NewFrameLabel(panel, caption), row, 0, 1, 5);
    addWidthRow(grid, row + 1, panel, "Stärke:", width, "Farbe:", color);
}

TImgSpeedBtn* newDirectionButton(QWidget* parent, const char* name, const QString& arrow, const char* hint)
{
    auto* button = new TImgSpeedBtn(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(arrow);
    button->setToolTip(QString::fromUtf8(hint));
    button->SetGroupIndex(DirectionGroup);
    button->setFixedSize(28, 26);
    return button;
}

// Percent input of the background, the unit label and optional colour in one row.
void addPercentRow(QGridLayout* grid, int row, QWidget* parent, const char* caption, TFloatInput* input,
                   const char* unit, TOrvColorBox* color = nullptr)
{
    grid->addWidget(NewFrameLabel(parent, caption), row, 0);
    grid->addWidget(input, row, 1);
    grid->addWidget(NewFrameLabel(parent, unit), row, 2);
    // The colour is optional because the area's inputs share one colour box, which has a row of
    // its own.
    if (color) {
        grid->addWidget(NewFrameLabel(parent, "Farbe:"), row, 3);
        grid->addWidget(color, row, 4);
    }
}

// Builds one page of the stack that shows the size input fitting the chosen form. The input is
// returned through the reference so that connectValueControls can bind it to its setting.
QWidget* newSizePage(QStackedWidget* stack, const char* name, const char* caption, TFloatInput*& input,
                     const char* inputName, double min, const char* unit)
{
    QWidget* page = NewStackPage(stack, name);
    input = newPercentInput(page, inputName, min);
    // The caption above the input: beside it, caption, input and unit need more than the panel's width.
    auto* rows = new QGridLayout(page);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(NewFrameLabel(page, caption), 0, 0, 1, 3);
    rows->addWidget(input, 1, 0);
    rows->addWidget(NewFrameLabel(page, unit), 1, 1);
    rows->setColumnStretch(2, 1);
    return page;
}

// The button of a stored ordinal; an ordinal without one leaves the group as it is.
void checkOrdinal(QButtonGroup* group, int ordinal)
{
    // Checking a button by code does not emit idClicked, so loading settings this way does not run
    // the handlers that write them.
    if (QAbstractButton* button = group->button(ordinal))
        button->setChecked(true);
}

} // namespace

// Builds from the outside in: tabs, then their pages, then the handlers. The order is binding,
// because the tables in connectHandlers and connectValueControls copy the control pointers, which
// must be set by then. Parent is also kept as FOwner, to pass the help context of the active tab
// on to it.
TFraSchriftEffekte::TFraSchriftEffekte(QWidget* Parent) : QWidget(Parent), FOwner(Parent)
{
    setObjectName(QStringLiteral("FraSchriftEffekte"));
    SetHelpContext(this, SchriftEffekteHelpContext);
    PCSchriftEffekte = new TMyPageControl(this);
    PCSchriftEffekte->setObjectName(QStringLiteral("PCSchriftEffekte"));
    // Where the width does not hold the five tabs, they take two rows.
    PCSchriftEffekte->SetMultiLine(true);
    TSEffekte = newEffectSheet(PCSchriftEffekte, "TSEffekte", "Effekte", EffekteHelpContext);
    TSUmriss = newEffectSheet(PCSchriftEffekte, "TSUmriss", "Umrisslinien", UmrissHelpContext);
    TSFuellung = newEffectSheet(PCSchriftEffekte, "TSFuellung", "Füllung", FuellungHelpContext);
    TSHintergrunrd = newEffectSheet(PCSchriftEffekte, "TSHintergrunrd", "Texthintergrund", HintergrundHelpContext);
    TSTanzende = newEffectSheet(PCSchriftEffekte, "TSTanzende", "Tanzende Zeichen", TanzendeHelpContext);
    createEffectPage();
    createOutlinePage();
    createFillPage();
    createBackgroundPage();
    FraTanzendeZeichen = new TFraTanzendeZeichen(TSTanzende);
    auto* dancing = new QVBoxLayout(TSTanzende);
    dancing->setContentsMargins(0, 0, 0, 0);
    dancing->addWidget(FraTanzendeZeichen);
    // OnChange is not wired yet, so choosing the first tab here does not run TabChanged. The frame
    // keeps its general help context until the tab changes.
    PCSchriftEffekte->SetActivePage(TSEffekte);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PCSchriftEffekte);
    connectHandlers();
    connectValueControls();
}

// Each effect has a radio button and, except for "Ohne", a panel with its values. Relief and
// engraving share one panel, and the group below holds direction and edge, which serve several
// effects. Which parts are enabled is decided by UpdateEffectControls, not here.
void TFraSchriftEffekte::createEffectPage()
{
    QWidget* page = TSEffekte;
    RBOhneEffekt = NewFrameRadio(page, "RBOhneEffekt", "Ohne", "");
    RBSchatten = NewFrameRadio(page, "RBSchatten", "Schattiert:", "");
    RBRelief = NewFrameRadio(page, "RBRelief", "Relief:", "");
    RBGravur = NewFrameRadio(page, "RBGravur", "Gravur:", "");
    RBExtruiert = NewFrameRadio(page, "RBExtruiert", "Extruiert:", "");
    RBGluehen = NewFrameRadio(page, "RBGluehen", "Glühen:", "");
    PnSchatten = newWidthPanel(page, "PnSchatten", "FISchatten", FISchatten, "CBSchatten", CBSchatten);
    PnRelief = newEffectPanel(page, "PnRelief");
    FIRelief = newWidthInput(PnRelief, "FIRelief");
    CBReliefHell = newEffectColorBox(PnRelief, "CBReliefHell");
    CBReliefDunkel = newEffectColorBox(PnRelief, "CBReliefDunkel");
    {
        // The two colours below the width: beside it their captions have no room in the panel.
        QGridLayout* grid = newPanelGrid(PnRelief);
        // Only the width goes into this row; the null colour box makes addWidthRow stop after the
        // unit.
        addWidthRow(grid, 0, PnRelief, "Stärke:", FIRelief, nullptr, nullptr);
        grid->addWidget(NewFrameLabel(PnRelief, "\"Helle\" Farbe"), 1, 0, 1, 3);
        grid->addWidget(CBReliefHell, 1, 3);
        grid->addWidget(NewFrameLabel(PnRelief, "\"Dunkle\" Farbe"), 2, 0, 1, 3);
        grid->addWidget(CBReliefDunkel, 2, 3);
    }
    PnExtruiert = newWidthPanel(page, "PnExtruiert", "FIExtruiert", FIExtruiert, "CBExtruiert", CBExtruiert);
    PnGluehen = newWidthPanel(page, "PnGluehen", "FIGluehen", FIGluehen, "CBGluehen", CBGluehen);

    GBEffekte = NewFrameGroup(page, "GBEffekte", "Weitere Angaben:");
    BtnRichtungUR = newDirectionButton(GBEffekte, "BtnRichtungUR", QStringLiteral("↘"), "Schatten unten-rechts");
    BtnRichtungUL = newDirectionButton(GBEffekte, "BtnRichtungUL", QStringLiteral("↙"), "Schatten unten-links");
    BtnRichtungOL = newDirectionButton(GBEffekte, "BtnRichtungOL", QStringLiteral("↖"), "Schatten oben-links");
    BtnRichtungOR = newDirectionButton(GBEffekte, "BtnRichtungOR", QStringLiteral("↗"), "Schatten oben-rechts");
    // One direction is down from the start, so the group shows a choice even before settings are
    // bound.
    BtnRichtungUR->SetDown(true);
    CBHarterRand = new TMultilineCheckBox(GBEffekte);
    CBHarterRand->setObjectName(QStringLiteral("CBHarterRand"));
    CBHarterRand->setText(QStringLiteral("Harter Rand"));
    {
        auto* row = new QHBoxLayout(GBEffekte);
        row->addWidget(NewFrameLabel(GBEffekte, "Effekt-Richtung:"));
        for (TImgSpeedBtn* button : {BtnRichtungUR, BtnRichtungUL, BtnRichtungOL, BtnRichtungOR})
            row->addWidget(button);
        row->addSpacing(16);
        row->addWidget(CBHarterRand, 1);
    }

    auto* grid = new QGridLayout(page);
    grid->addWidget(RBOhneEffekt, 0, 0);
    grid->addWidget(RBSchatten, 1, 0);
    grid->addWidget(PnSchatten, 1, 1);
    grid->addWidget(RBRelief, 2, 0, Qt::AlignTop);
    grid->addWidget(RBGravur, 3, 0, Qt::AlignTop);
    // Spans the rows of both relief and engraving, as both radio buttons use this panel. The
    // buttons are aligned to the top so that they do not drift to the middle of the tall rows.
    grid->addWidget(PnRelief, 2, 1, 2, 1);
    grid->addWidget(RBExtruiert, 4, 0);
    grid->addWidget(PnExtruiert, 4, 1);
    grid->addWidget(RBGluehen, 5, 0);
    grid->addWidget(PnGluehen, 5, 1);
    grid->addWidget(GBEffekte, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);
}

// The four panels stay in the layout, whichever outline is chosen; UpdateOutlineControls enables
// the matching ones. The first line's panel serves the single, the double and the multi-coloured
// outline.
void TFraSchriftEffekte::createOutlinePage()
{
    QWidget* page = TSUmriss;
    RBOhneUmriss = NewFrameRadio(page, "RBOhneUmriss", "Ohne", "");
    RBEinfLinie = NewFrameRadio(page, "RBEinfLinie", "Einfarbige Linie", "");
    RBDoppelLinie = NewFrameRadio(page, "RBDoppelLinie", "Doppelte Linie", "");
    RBGluehLinie = NewFrameRadio(page, "RBGluehLinie", "Glühende Linie", "");
    RBMehrfLinie = NewFrameRadio(page, "RBMehrfLinie", "Einfache Linie,  unterschiedliche Farben:", "");
    CBAbgerundet = NewFrameCheck(page, "CBAbgerundet", "Linien werden abgerundet");

    PnLinie1 = newEffectPanel(page, "PnLinie1");
    addLineRows(newPanelGrid(PnLinie1), 0, PnLinie1, "Äußere Linie:", "FIBreiteUL1", FIBreiteUL1, "CBFarbeUl1",
                CBFarbeUl1);
    PnLinie2 = newEffectPanel(page, "PnLinie2");
    addLineRows(newPanelGrid(PnLinie2), 0, PnLinie2, "Innere Linie:", "FIBreiteUL2", FIBreiteUL2, "CBFarbeUL2",
                CBFarbeUL2);
    PnGluehLinie = newEffectPanel(page, "PnGluehLinie");
    QGridLayout* glow = newPanelGrid(PnGluehLinie);
    addLineRows(glow, 0, PnGluehLinie, "Linie:", "FIBreiteGL1", FIBreiteGL1, "CBFarbeGL1", CBFarbeGL1);
    // Starts at row 2 because the line above takes rows 0 and 1 of the same grid.
    addLineRows(glow, 2, PnGluehLinie, "Glüheffekt:", "FIBreiteGL2", FIBreiteGL2, "CBFarbeGL2", CBFarbeGL2);
    PnMehrfLinie = new TEffectColorList(page, eclOutline);

    auto* column = new QVBoxLayout(page);
    column->setSpacing(2);
    for (QWidget* item :
         std::initializer_list<QWidget*>{RBOhneUmriss, RBEinfLinie, RBDoppelLinie, RBGluehLinie, RBMehrfLinie,
                                         CBAbgerundet, PnLinie1, PnLinie2, PnGluehLinie, PnMehrfLinie})
        column->addWidget(item);
    // The stretch takes the spare height, so the items stay at the top instead of spreading over
    // the page.
    column->addStretch();
}

// The panels for the fill and for the colour list stand directly below the radio button they
// belong to. The preview paints the bound fill, and the button beside it opens the fill dialog.
void TFraSchriftEffekte::createFillPage()
{
    QWidget* page = TSFuellung;
    RBMaske = NewFrameRadio(page, "RBMaske", "Objekthintergrund", "");
    RBHintergrund = NewFrameRadio(page, "RBHintergrund", "Objektfüllung", "");
    RBOhneFuellung = NewFrameRadio(page, "RBOhneFuellung", "Ohne", "");
    RBSchriftfarbe = NewFrameRadio(page, "RBSchriftfarbe", "Schriftfarbe", "");
    RBFuellung = NewFrameRadio(page, "RBFuellung", "Füllung:", "");
    RBMehrfarbig = NewFrameRadio(page, "RBMehrfarbig", "Mehrfarbig:", "");

    PnTextFuelllung = newEffectPanel(page, "PnTextFuelllung");
    PBPreview = new TPaintBox(PnTextFuelllung);
    PBPreview->setObjectName(QStringLiteral("PBPreview"));
    PBPreview->setFixedSize(160, 60);
    BtnFuellung = new TImgSpeedBtn(PnTextFuelllung);
    BtnFuellung->setObjectName(QStringLiteral("BtnFuellung"));
    BtnFuellung->SetCaption(QStringLiteral("…"));
    BtnFuellung->setFixedSize(28, 26);
    // Only the texts are passed, so their order has to match the ordinals of TTextRotFuellung, to
    // which the handler casts the box's value. A new entry needs the same place in both.
    CBRotFuellung = NewValueBox(PnTextFuelllung, "CBRotFuellung",
                                {QStringLiteral("Die Füllung wird nicht gedreht"),
                                 QStringLiteral("Die Füllung hat die gleiche Drehung wie das Objekt"),
                                 QStringLiteral("Die Füllung hat die gleiche Drehung wie der Text"),
                                 QStringLiteral("Jedes Zeichen wird einzeln gefüllt und entsprechend gedreht")});
    {
        auto* grid = new QGridLayout(PnTextFuelllung);
        grid->setContentsMargins(20, 2, 4, 2);
        grid->addWidget(PBPreview, 0, 0);
        grid->addWidget(BtnFuellung, 0, 1, Qt::AlignTop | Qt::AlignLeft);
        grid->addWidget(CBRotFuellung, 1, 0, 1, 3);
        grid->setColumnStretch(2, 1);
    }
    // The entries are long sentences. With this policy the box asks for room for 16 characters
    // instead of its longest text, which would widen the whole page.
    CBRotFuellung->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBRotFuellung->setMinimumContentsLength(16);
    PnMehrfFuellung = new TEffectColorList(page, eclFill);

    auto* column = new QVBoxLayout(page);
    column->setSpacing(2);
    for (QWidget* item : std::initializer_list<QWidget*>{RBMaske, RBHintergrund, RBOhneFuellung, RBSchriftfarbe,
                                                         RBFuellung, PnTextFuelllung, RBMehrfarbig, PnMehrfFuellung})
        column->addWidget(item);
    column->addStretch();
}

// All sizes on this page are fractions of the font size or of the area and are entered in percent.
// The area's form decides which page of PCFormSize is visible, so only one of the four form sizes
// can be seen at a time.
void TFraSchriftEffekte::createBackgroundPage()
{
    QWidget* page = TSHintergrunrd;
    RBHGOhne = NewFrameRadio(page, "RBHGOhne", "Ohne", "");
    RBHGGluehen = NewFrameRadio(page, "RBHGGluehen", "Glühen:", "");
    RBHGOversized = NewFrameRadio(page, "RBHGOversized", "Übergröße:", "");
    RBHGPolygon = NewFrameRadio(page, "RBHGPolygon", "Fläche:", "");

    // The inputs of glow and oversize lie below their buttons, indented as the area's: beside the buttons, strength
    // and colour need more than the panel's width.
    PnHGGluehen = newEffectPanel(page, "PnHGGluehen");
    FIHGGluehen = newPercentInput(PnHGGluehen, "FIHGGluehen", 1);
    CBHGGluehen = newEffectColorBox(PnHGGluehen, "CBHGGluehen");
    {
        QGridLayout* grid = newPanelGrid(PnHGGluehen);
        // Replaces the margins set by newPanelGrid; the left margin of 20 indents the inputs under
        // their radio button.
        grid->setContentsMargins(20, 2, 4, 2);
        addPercentRow(grid, 0, PnHGGluehen, "Rel. Stärke:", FIHGGluehen, "%", CBHGGluehen);
    }
    PnHGOversized = newEffectPanel(page, "PnHGOversized");
    FIHGOversized = newPercentInput(PnHGOversized, "FIHGOversized", 1);
    CBHGOversized = newEffectColorBox(PnHGOversized, "CBHGOversized");
    {
        QGridLayout* grid = newPanelGrid(PnHGOversized);
        grid->setContentsMargins(20, 2, 4, 2);
        addPercentRow(grid, 0, PnHGOversized, "Rel. Stärke:", FIHGOversized, "%", CBHGOversized);
    }

    PnHGPolygon = newEffectPanel(page, "PnHGPolygon");
    // As with the fill's rotation, the order of the texts has to match the ordinals, here those of
    // TGPBkgrShapeForm. ShowPolygonSizePage then chooses the size page by the stored form.
    CBHGPolygonForm = NewValueBox(PnHGPolygon, "CBHGPolygonForm",
                                  {QStringLiteral("Normales Rechteck"), QStringLiteral("Abgerundetes Rechteck"),
                                   QStringLiteral("Rechteck mit abgeflachen Ecken"),
                                   QStringLiteral("Sechseck, die vertikalen Seiten laufen spitz zusammen"),
                                   QStringLiteral("Oval, die vertikalen Seiten sind halbrund"),
                                   QStringLiteral("Seiten links und rechts sind Rundungen")});
    // The long form names must not squeeze the labels beside the inputs.
    CBHGPolygonForm->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBHGPolygonForm->setMinimumContentsLength(16);
    // The overhangs and the gradient width may be 0, unlike the strengths of glow and oversize,
    // which start at 1 percent.
    FIHGPolySizeX = newPercentInput(PnHGPolygon, "FIHGPolySizeX", 0);
    CBHGPolygon = newEffectColorBox(PnHGPolygon, "CBHGPolygon");
    FIHGPolySizeY = newPercentInput(PnHGPolygon, "FIHGPolySizeY", 0);
    FIHGPolyVerlauf = newPercentInput(PnHGPolygon, "FIHGPolyVerlauf", 0);
    CBHGPolyKomplett =
        NewFrameCheck(PnHGPolygon, "CBHGPolyKomplett", "Fläche umfasst den kompletten (mehrzeiligen)Text");
    PCFormSize = new QStackedWidget(PnHGPolygon);
    PCFormSize->setObjectName(QStringLiteral("PCFormSize"));
    TSRoundSize = newSizePage(PCFormSize, "TSRoundSize", "Größe der Rundung:", FIHGRoundSize, "FIHGRoundSize", 1,
                              "% der kleinsten Flächenseite");
    TSLevelSize = newSizePage(PCFormSize, "TSLevelSize", "Größe der Ablachung:", FIHGLevelSize, "FIHGLevelSize", 1,
                              "% der kleinsten Seitenlänge");
    TSHexaSize = newSizePage(PCFormSize, "TSHexaSize", "Größe der Ausbuchtung:", FIHGHexaSize, "FIHGHexaSize", 1,
                             "% der halben Formhöhe");
    TSBulgeSize = newSizePage(PCFormSize, "TSBulgeSize", "Größe der Ausbuchtung:", FIHGBulgeSize, "FIHGBulgeSize", 5,
                              "% zur Flächenhöhe");
    // An empty page for the forms that have no size of their own, so that the stack does not show
    // the input of another form.
    TSNoSize = NewStackPage(PCFormSize, "TSNoSize");
    {
        QGridLayout* grid = newPanelGrid(PnHGPolygon);
        grid->setContentsMargins(20, 2, 4, 2);
        grid->addWidget(NewFrameLabel(PnHGPolygon, "Form:"), 0, 0);
        grid->addWidget(CBHGPolygonForm, 0, 1, 1, 5);
        // The colour in a row of its own: beside the long captions it has no room in the panel.
        grid->addWidget(NewFrameLabel(PnHGPolygon, "Farbe:"), 1, 0);
        grid->addWidget(CBHGPolygon, 1, 1, 1, 2);
        addPercentRow(grid, 2, PnHGPolygon, "Horizotaler Überstand:", FIHGPolySizeX, "%");
        addPercentRow(grid, 3, PnHGPolygon, "Vertikaler Überstand:", FIHGPolySizeY, "%");
        addPercentRow(grid, 4, PnHGPolygon, "Verlaufsbreite:", FIHGPolyVerlauf, "%");
        grid->addWidget(CBHGPolyKomplett, 5, 0, 1, 6);
        grid->addWidget(PCFormSize, 6, 0, 1, 6);
    }

    auto* grid = new QGridLayout(page);
    grid->addWidget(NewFrameLabel(page, "(Alle Angaben relativ zur aktuellen Schriftgröße)"), 0, 0, 1, 2);
    grid->addWidget(RBHGOhne, 1, 0);
    grid->addWidget(RBHGGluehen, 2, 0, 1, 2);
    grid->addWidget(PnHGGluehen, 3, 0, 1, 2);
    grid->addWidget(RBHGOversized, 4, 0, 1, 2);
    grid->addWidget(PnHGOversized, 5, 0, 1, 2);
    grid->addWidget(RBHGPolygon, 6, 0, 1, 2);
    grid->addWidget(PnHGPolygon, 7, 0, 1, 2);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
}

// The handlers follow one pattern: leave while settings are being loaded or none are bound, write
// the new value, update dependent controls, then call Changed. The order lets the host read
// settings that are already complete.
void TFraSchriftEffekte::connectHandlers()
{
    PCSchriftEffekte->OnChange = [this](QObject*) { TabChanged(); };
    FraTanzendeZeichen->OnChangeZeichen = [this](QObject*) { Changed(); };
    FraTanzendeZeichen->OnChangeInput = [this](QObject*) {
        if (OnChangeInput)
            OnChangeInput(this);
    };
    FraTanzendeZeichen->OnGetCharCount = [this](QObject*) { return GetCharCount(); };
    // Both colour lists borrow the frame's loading flag, its notification and its character count,
    // so they behave like the frame's own controls.
    for (TEffectColorList* list : {PnMehrfLinie, PnMehrfFuellung}) {
        list->Changing = [this] { return FChanging; };
        list->Changed = [this] { Changed(); };
        list->GetCharCount = [this] { return GetCharCount(); };
    }

    // One table per tab: each radio button writes its ordinal.
    const auto group = [this](std::initializer_list<TMyRadioButton*> buttons, auto apply) {
        auto* buttonGroup = new QButtonGroup(this);
        // The ordinal is the button's place in the list and is used both to write the setting and,
        // through checkOrdinal, to show it. In the effect table RBGravur is the fourth button and
        // gets 3.
        int ordinal = 0;
        for (TMyRadioButton* button : buttons)
            buttonGroup->addButton(button, ordinal++);
        // idClicked comes from clicks only, not from setChecked. The apply function is copied into
        // the handler because the group lambda ends with this method.
        connect(buttonGroup, &QButtonGroup::idClicked, this, [this, apply](int id) {
            if (FChanging || !FInfo)
                return;
            // Writes the setting and updates the enabled panels before the host is told.
            apply(id);
            Changed();
        });
        return buttonGroup;
    };
    // The buttons must stand in the order of TTextEffekt, since the id is cast to it directly. The
    // same holds for the three tables below and their enums.
    FEffektButtons = group({RBOhneEffekt, RBSchatten, RBRelief, RBGravur, RBExtruiert, RBGluehen}, [this](int id) {
        FInfo->FTextEffekt = TTextEffekt(id);
        UpdateEffectControls();
    });
    FOutlineButtons = group({RBOhneUmriss, RBEinfLinie, RBDoppelLinie, RBGluehLinie, RBMehrfLinie}, [this](int id) {
        FInfo->FTextOutline = TTextOutline(id);
        UpdateOutlineControls();
    });
    FFillButtons =
        group({RBMaske, RBHintergrund, RBOhneFuellung, RBSchriftfarbe, RBFuellung, RBMehrfarbig}, [this](int id) {
            FInfo->FTextFuellung = TTextFuellung(id);
            UpdateFillControls();
        });
    FBackgroundButtons = group({RBHGOhne, RBHGGluehen, RBHGOversized, RBHGPolygon}, [this](int id) {
        FInfo->FTextHG = TTextHintergrund(id);
        UpdateBackgroundControls();
    });

    // The directions are paired with their values by name, so these clicks do not depend on the
    // order of the enum.
    const std::pair<TImgSpeedBtn*, TGPShadowDirection> directions[] = {{BtnRichtungUR, sdBottomRight},
                                                                       {BtnRichtungUL, sdBottomLeft},
                                                                       {BtnRichtungOL, sdTopLeft},
                                                                       {BtnRichtungOR, sdTopRight}};
    for (const auto& [button, direction] : directions)
        connect(button, &TImgSpeedBtn::clicked, this, [this, direction = direction] {
            if (FChanging || !FInfo)
                return;
            FInfo->FEffektRichtung = direction;
            Changed();
        });

    connect(CBHarterRand, &QCheckBox::toggled, this, [this](bool on) {
        if (FChanging || !FInfo)
            return;
        // The check box says "hard edge" while the setting stores a soft one, so the value is
        // inverted here and again in SetInfos.
        FInfo->FWeicherEffekt = !on;
        Changed();
    });
    connect(CBAbgerundet, &QCheckBox::toggled, this, [this](bool on) {
        if (FChanging || !FInfo)
            return;
        FInfo->FULRounded = on;
        Changed();
    });
    connect(CBHGPolyKomplett, &QCheckBox::toggled, this, [this](bool on) {
        if (FChanging || !FInfo)
            return;
        FInfo->FTextHGKomplett = on;
        Changed();
    });
    connect(CBRotFuellung, &QComboBox::currentIndexChanged, this, [this] {
        // Index -1 means that no entry is selected, so there is no value to store.
        if (FChanging || !FInfo || CBRotFuellung->currentIndex() < 0)
            return;
        FInfo->FTextRotFuellung = TTextRotFuellung(CBRotFuellung->Value());
        Changed();
    });
    connect(CBHGPolygonForm, &QComboBox::currentIndexChanged, this, [this] {
        if (FChanging || !FInfo || CBHGPolygonForm->currentIndex() < 0)
            return;
        FInfo->FTextHGForm = TGPBkgrShapeForm(CBHGPolygonForm->Value());
        // Brings up the size input of the new form. It reads the form from the settings, so the
        // value must be written first.
        ShowPolygonSizePage();
        Changed();
    });
    // A multi-coloured outline takes its colours from the list, whatever its panel does.
    PnLinie1->OnChange = [this](QObject*) {
        // Runs when the panel itself changes and applies the same exception as
        // UpdateOutlineControls: for a multi-coloured outline the width stays usable but the
        // colour does not. FInfo is tested because the panel can change before settings are bound.
        CBFarbeUl1->SetEnabled(PnLinie1->Enabled() && !(FInfo && FInfo->FTextOutline == toMultiColor));
    };

    connect(BtnFuellung, &TImgSpeedBtn::clicked, this, [this] { FuellungClick(); });
    // A double click on the preview goes through the button, so both ways open the dialog by the
    // same handler.
    PBPreview->OnDblClick = [this](QMouseEvent*) { BtnFuellung->Click(); };
    // The fill is looked up at each paint, so after new settings or a closed dialog a plain
    // update() is enough. Without settings a null fill is passed. The rectangle starts at 0, 0
    // because the canvas uses the preview's own coordinates.
    PBPreview->OnPaint = [this](QPainter& canvas) {
        TFillInfo::FillPaintBox(FInfo ? FInfo->FFuellung.get() : nullptr, &canvas,
                                TRect{0, 0, PBPreview->width(), PBPreview->height()});
    };
}

// Ties each input and colour box to a member of TSchriftInfo through tables of member pointers. A
// new value needs an entry in the right table, since that decides how it is converted, and a
// matching line in SetInfos to load it.
void TFraSchriftEffekte::connectValueControls()
{
    // Widths are kept in tenths of a millimetre and shown in millimetres.
    const std::pair<TFloatInput*, float TSchriftInfo::*> widths[] = {
        {FISchatten, &TSchriftInfo::FBreiteSchatten}, {FIRelief, &TSchriftInfo::FBreiteRelief},
        {FIGluehen, &TSchriftInfo::FBreiteGluehen},   {FIExtruiert, &TSchriftInfo::FBreiteExtrude},
        {FIBreiteUL1, &TSchriftInfo::FBreiteUL1},     {FIBreiteUL2, &TSchriftInfo::FBreiteUL2},
        {FIBreiteGL1, &TSchriftInfo::FBreiteGL1},     {FIBreiteGL2, &TSchriftInfo::FBreiteGL2}};
    // The init captures copy input and member into each handler; structured bindings cannot be
    // captured directly in C++17, and the loop's names end with the loop.
    for (const auto& [input, member] : widths)
        input->OnChangeValue = [this, input = input, member = member](QObject*) {
            // An input that already shows the stored width writes nothing. That keeps SetInfos
            // from notifying, and it protects finer values: 12.5 tenths are 1.25 mm, which one
            // decimal cannot hold, so writing the display back could alter them.
            if (!FInfo || InputShows(input, std::invoke(member, *FInfo) / 10.0))
                return;
            // 1.5 mm in the input is stored as 15.
            std::invoke(member, *FInfo) = float(input->Value() * 10.0);
            Changed();
        };
    // Background sizes are fractions of the font size, shown in percent.
    const std::pair<TFloatInput*, float TSchriftInfo::*> percents[] = {
        {FIHGGluehen, &TSchriftInfo::FRelSizeHGGluehen},    {FIHGOversized, &TSchriftInfo::FRelSizeHGOversized},
        {FIHGPolySizeX, &TSchriftInfo::FRelSizeHGPolygonX}, {FIHGPolySizeY, &TSchriftInfo::FRelSizeHGPolygonY},
        {FIHGPolyVerlauf, &TSchriftInfo::FSmoothHGPolygon}, {FIHGRoundSize, &TSchriftInfo::FHGPolyRoundSize},
        {FIHGLevelSize, &TSchriftInfo::FHGPolyLevelSize},   {FIHGHexaSize, &TSchriftInfo::FHGPolyHexaSize},
        {FIHGBulgeSize, &TSchriftInfo::FHGPolyBulgeSize}};
    for (const auto& [input, member] : percents)
        input->OnChangeValue = [this, input = input, member = member](QObject*) {
            // The same test as for the widths, on the percent scale: a stored 0.5 is compared as
            // 50.
            if (!FInfo || InputShows(input, std::invoke(member, *FInfo) * 100.0))
                return;
            // 150 percent in the input is stored as 1.5.
            std::invoke(member, *FInfo) = float(input->Value() / 100.0);
            Changed();
        };
    // Reports typing only and stores nothing; the setting follows in OnChangeValue. Both tables
    // share this callback.
    const auto typing = [this](QObject*) {
        if (OnChangeInput)
            OnChangeInput(this);
    };
    for (const auto& entry : widths)
        entry.first->OnChangeText = typing;
    for (const auto& entry : percents)
        entry.first->OnChangeText = typing;

    const std::pair<TOrvColorBox*, TARGB TSchriftInfo::*> colors[] = {{CBSchatten, &TSchriftInfo::FFarbeSchatten},
                                                                      {CBReliefHell, &TSchriftInfo::FFarbeHell},
                                                                      {CBReliefDunkel, &TSchriftInfo::FFarbeDunkel},
                                                                      {CBGluehen, &TSchriftInfo::FFarbeGluehen},
                                                                      {CBExtruiert, &TSchriftInfo::FFarbeExtrude},
                                                                      {CBFarbeUl1, &TSchriftInfo::FFarbeUL1},
                                                                      {CBFarbeUL2, &TSchriftInfo::FFarbeUL2},
                                                                      {CBFarbeGL1, &TSchriftInfo::FFarbeGL1},
                                                                      {CBFarbeGL2, &TSchriftInfo::FFarbeGL2},
                                                                      {CBHGGluehen, &TSchriftInfo::FFarbeHGGluehen},
                                                                      {CBHGOversized, &TSchriftInfo::FFarbeHGOversized},
                                                                      {CBHGPolygon, &TSchriftInfo::FFarbeHGPolygon}};
    for (const auto& [box, member] : colors) {
        box->OnBtnClick = [this](QObject*, TColor& color, uint8_t& alpha, bool& changed) {
            // While settings are loaded no dialog opens, and changed stays as the box passed it.
            if (FChanging)
                return;
            changed = TDlgColors::Execute(color, alpha);
        };
        box->OnChanged = [this, box = box, member = member](QObject*) {
            if (!FInfo)
                return;
            // The box's colour is stored as one value, including the alpha chosen in the dialog.
            std::invoke(member, *FInfo) = box->GPColor();
            Changed();
        };
    }
}

// Loads all pages from the settings and keeps the pointer, so the settings must outlive the
// binding. Null unbinds and leaves the controls as they are. Each section sets its values first
// and then runs its update method, which reads the settings again to enable the matching panels.
void TFraSchriftEffekte::SetInfos(TSchriftInfo* Info)
{
    // Set before any control is touched, because the value handlers compare their input with the
    // bound settings. With the old pointer they would write the new values into the previous
    // settings.
    FInfo = Info;
    if (!FInfo)
        return;
    // Marks the loading phase for the handlers of this frame and of both colour lists. The
    // rollback restores the earlier value on leaving the method, also when an exception ends it.
    const QScopedValueRollback<bool> guard(FChanging, true);
    const TSchriftInfo& s = *FInfo;
    checkOrdinal(FEffektButtons, int(s.FTextEffekt));
    // Stored tenths become millimetres: 15 is shown as 1.5.
    FISchatten->SetValue(s.FBreiteSchatten / 10.0);
    FIRelief->SetValue(s.FBreiteRelief / 10.0);
    FIGluehen->SetValue(s.FBreiteGluehen / 10.0);
    FIExtruiert->SetValue(s.FBreiteExtrude / 10.0);
    CBSchatten->SetGPColor(s.FFarbeSchatten);
    CBReliefHell->SetGPColor(s.FFarbeHell);
    CBReliefDunkel->SetGPColor(s.FFarbeDunkel);
    CBGluehen->SetGPColor(s.FFarbeGluehen);
    CBExtruiert->SetGPColor(s.FFarbeExtrude);
    TImgSpeedBtn* const directionButtons[] = {BtnRichtungUR, BtnRichtungUL, BtnRichtungOL, BtnRichtungOR};
    // The stored direction serves as index into the array above, so the array must follow the
    // enum's order. A value outside the four directions leaves the buttons unchanged instead of
    // reading past the array.
    if (s.FEffektRichtung >= sdBottomRight && s.FEffektRichtung <= sdTopRight)
        directionButtons[int(s.FEffektRichtung)]->SetDown(true);
    CBHarterRand->setChecked(!s.FWeicherEffekt);
    UpdateEffectControls();

    checkOrdinal(FOutlineButtons, int(s.FTextOutline));
    CBAbgerundet->setChecked(s.FULRounded);
    FIBreiteUL1->SetValue(s.FBreiteUL1 / 10.0);
    FIBreiteUL2->SetValue(s.FBreiteUL2 / 10.0);
    FIBreiteGL1->SetValue(s.FBreiteGL1 / 10.0);
    FIBreiteGL2->SetValue(s.FBreiteGL2 / 10.0);
    CBFarbeUl1->SetGPColor(s.FFarbeUL1);
    CBFarbeUL2->SetGPColor(s.FFarbeUL2);
    CBFarbeGL1->SetGPColor(s.FFarbeGL1);
    CBFarbeGL2->SetGPColor(s.FFarbeGL2);
    // The list must be bound before UpdateOutlineControls, which calls its UpdateDelete and so
    // needs the number of colours in the new settings.
    PnMehrfLinie->SetInfos(FInfo);
    UpdateOutlineControls();

    checkOrdinal(FFillButtons, int(s.FTextFuellung));
    CBRotFuellung->SetValue(int(s.FTextRotFuellung));
    PnMehrfFuellung->SetInfos(FInfo);
    UpdateFillControls();
    // The preview has no value of its own to set; it reads the bound fill when it paints, so it
    // only has to be asked for a repaint.
    PBPreview->update();

    checkOrdinal(FBackgroundButtons, int(s.FTextHG));
    // Stored fractions become percent: 0.5 is shown as 50.
    FIHGGluehen->SetValue(s.FRelSizeHGGluehen * 100.0);
    FIHGOversized->SetValue(s.FRelSizeHGOversized * 100.0);
    FIHGPolySizeX->SetValue(s.FRelSizeHGPolygonX * 100.0);
    FIHGPolySizeY->SetValue(s.FRelSizeHGPolygonY * 100.0);
    FIHGPolyVerlauf->SetValue(s.FSmoothHGPolygon * 100.0);
    FIHGRoundSize->SetValue(s.FHGPolyRoundSize * 100.0);
    FIHGLevelSize->SetValue(s.FHGPolyLevelSize * 100.0);
    FIHGHexaSize->SetValue(s.FHGPolyHexaSize * 100.0);
    FIHGBulgeSize->SetValue(s.FHGPolyBulgeSize * 100.0);
    CBHGPolygonForm->SetValue(int(s.FTextHGForm));
    CBHGPolyKomplett->setChecked(s.FTextHGKomplett);
    CBHGGluehen->SetGPColor(s.FFarbeHGGluehen);
    CBHGOversized->SetGPColor(s.FFarbeHGOversized);
    CBHGPolygon->SetGPColor(s.FFarbeHGPolygon);
    UpdateBackgroundControls();
    // Called directly because the handler of the form box, which otherwise switches the page,
    // leaves early during loading.
    ShowPolygonSizePage();

    // The strips know whether their cells overflow only once the enable rules have placed them.
    PnMehrfLinie->SizeRow();
    // The row height depends on how many cells fit, so it is set for both lists after their
    // colours and enabled states are in place.
    PnMehrfFuellung->SizeRow();
    FraTanzendeZeichen->SetInfos(FInfo);
}

// The page control is switched along with the frame. In Qt a child that was disabled explicitly
// stays disabled when its parent is enabled again, so both have to be set together.
void TFraSchriftEffekte::ChangeEnabled(bool Value)
{
    if (Value == isEnabled())
        return;
    setEnabled(Value);
    PCSchriftEffekte->setEnabled(Value);
}

// Without a host callback the count is 4, the same fallback the colour lists use. The answer goes
// to both lists and to the page of dancing characters.
int TFraSchriftEffekte::GetCharCount()
{
    return OnGetCharCount ? OnGetCharCount(this) : 4;
}

// Like the other update methods it needs bound settings. It is called from SetInfos and from the
// radio handlers, which both test FInfo first.
void TFraSchriftEffekte::UpdateEffectControls()
{
    const TTextEffekt effekt = FInfo->FTextEffekt;
    PnSchatten->SetEnabled(effekt == teSchatten);
    // Engraving uses the relief width and both relief colours.
    PnRelief->SetEnabled(effekt == teRelief || effekt == teGravur);
    PnGluehen->SetEnabled(effekt == teGluehen);
    PnExtruiert->SetEnabled(effekt == teExtruiert);
    // Direction and edge are offered for shadow, relief, engraving and extrusion; glow and no
    // effect leave the group disabled.
    GBEffekte->SetEnabled(effekt == teSchatten || effekt == teRelief || effekt == teGravur || effekt == teExtruiert);
}

void TFraSchriftEffekte::UpdateOutlineControls()
{
    const TTextOutline outline = FInfo->FTextOutline;
    CBAbgerundet->setEnabled(outline != toNormal);
    // A multi-coloured outline takes its width from the first line, so this panel stays enabled
    // for it although its colour box does not.
    PnLinie1->SetEnabled(outline == toOutline || outline == toDblOutline || outline == toMultiColor);
    PnLinie2->SetEnabled(outline == toDblOutline);
    PnGluehLinie->SetEnabled(outline == toGlowing);
    PnMehrfLinie->SetEnabled(outline == toMultiColor);
    // Set after the panel, whose change handler also touches this box, so this rule has the last
    // word. A single or double outline enables the colour, a multi-coloured one does not.
    CBFarbeUl1->SetEnabled(outline == toOutline || outline == toDblOutline);
    // Comes after the list's panel was switched, because the delete button depends on whether the
    // panel is enabled.
    PnMehrfLinie->UpdateDelete();
}

void TFraSchriftEffekte::UpdateFillControls()
{
    PnTextFuelllung->SetEnabled(FInfo->FTextFuellung == tfFuellung);
    PnMehrfFuellung->SetEnabled(FInfo->FTextFuellung == tfMehrfarbig);
    // As with the outline, the delete button is updated only after the panel has its new state.
    PnMehrfFuellung->UpdateDelete();
}

// At most one of the three panels is enabled; without a background none is.
void TFraSchriftEffekte::UpdateBackgroundControls()
{
    PnHGGluehen->SetEnabled(FInfo->FTextHG == thGluehen);
    PnHGOversized->SetEnabled(FInfo->FTextHG == thOversized);
    PnHGPolygon->SetEnabled(FInfo->FTextHG == thPolygon);
}

// Follows the form in the settings, not the one in the combo box. Forms not named here, such as
// the plain rectangle, get the empty page.
void TFraSchriftEffekte::ShowPolygonSizePage()
{
    switch (FInfo->FTextHGForm) {
    case sfRoundRect: PCFormSize->setCurrentWidget(TSRoundSize); break;
    case sfLeveled: PCFormSize->setCurrentWidget(TSLevelSize); break;
    case sfHexagon: PCFormSize->setCurrentWidget(TSHexaSize); break;
    case sfRoundedSides: PCFormSize->setCurrentWidget(TSBulgeSize); break;
    default: PCFormSize->setCurrentWidget(TSNoSize); break;
    }
}

// Copies the help context of the active tab to the frame and to the widget it was created in, so
// that help opened from either leads to the visible tab.
void TFraSchriftEffekte::TabChanged()
{
    TMyTabSheet* page = PCSchriftEffekte->ActivePage();
    if (!page)
        return;
    const int context = GetHelpContext(page);
    SetHelpContext(this, context);
    if (FOwner)
        SetHelpContext(FOwner, context);
}

void TFraSchriftEffekte::FuellungClick()
{
    // Settings may be bound without a fill object; then there is nothing for the dialog to edit.
    if (!FInfo || !FInfo->FFuellung)
        return;
    // The dialog works on the bound fill itself. If it returns false, there is neither a repaint
    // nor a notification.
    if (!TDlgFuellung::Execute(FInfo->FFuellung.get(), nullptr))
        return;
    PBPreview->update();
    Changed();
}

// The single way out for changes of this frame, its colour lists and the dancing characters.
// Callers write the settings first, so a host can read them from within OnChange.
void TFraSchriftEffekte::Changed()
{
    if (OnChange)
        OnChange(this);
}
