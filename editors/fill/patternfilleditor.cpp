// The element fill frame with its colour list, the expand box and the program's one element fill pop-up.
#include "editors/fill/patternfilleditor.h"

#include "drawing/hatchfill.h"
#include "editors/fill/colorlistgrid.h"
#include "editors/fill/fillcontrols.h"
#include "fills/patterns/patternfill.h"
#include "foundation/colornames.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "platform/colors.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/gpcontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/speedbuttons.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Edits a pattern fill in place through a frame of radio buttons, one per fill kind, which a
// single shared pop-up shows below a drop-down box. A press on the box runs its OnOpen; OpenFor
// then binds a fill, sizes the window for the options wanted and places it. From there each
// control writes into the bound fill and ends in OnChange, unless FChanging is up because the
// controls are being loaded. The fill is held as a bare pointer until the next SetInfos, even
// while the window is hidden, so it must outlive that binding.
constexpr int PopupWidth = 449;
// Client heights before scaling, one for each combination that ShowAt offers. Each has to reach
// past the last control shown: the hatch panel ends at 112 + 32 = 144, inside 148, and the random
// colours panel ends at 323 + 50 = 373, inside 380.
constexpr int PopupHeightPlain = 148;
constexpr int PopupHeightMulti = 288;
constexpr int PopupHeightMultiRandom = 344;
constexpr int PopupHeightExt = 324;
constexpr int PopupHeightExtRandom = 380;
constexpr int ExpandBoxHeight = 25;
constexpr int ExpandButtonWidth = 16;

// Positions and sizes given to the make helpers are unscaled and go through ScaleToDpi here, so a
// caller must not scale them first. The parent widget owns what is returned.
TMyRadioButton* makeRadio(QWidget* parent, const char* name, const QString& caption, int x, int y, int w = 105)
{
    auto* button = new TMyRadioButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setGeometry(ScaleToDpi(x), ScaleToDpi(y), ScaleToDpi(w), ScaleToDpi(18));
    return button;
}

TOrvColorBox* makeColorBox(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* box = new TOrvColorBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(ScaleToDpi(x), ScaleToDpi(y), ScaleToDpi(w), ScaleToDpi(30));
    return box;
}

// The list buttons share one row and size, so x alone places them: 348, 376 and 404 leave gaps of
// 4 between buttons 24 wide.
TImgSpeedBtn* makeListButton(QWidget* parent, const char* name, const QString& caption, const QString& hint, int x)
{
    auto* button = new TImgSpeedBtn(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(caption);
    button->setToolTip(hint);
    button->setGeometry(ScaleToDpi(x), ScaleToDpi(38), ScaleToDpi(24), ScaleToDpi(24));
    return button;
}

TMyCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, int x, int y, int w)
{
    auto* box = new TMyCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setText(caption);
    box->setGeometry(ScaleToDpi(x), ScaleToDpi(y), ScaleToDpi(w), ScaleToDpi(18));
    return box;
}

TOrvPanel* makePanel(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* panel = new TOrvPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->SetBevelOuter(bvNone);
    panel->setGeometry(ScaleToDpi(x), ScaleToDpi(y), ScaleToDpi(w), ScaleToDpi(h));
    return panel;
}

} // namespace

TFraPatternFill::TFraPatternFill(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraPatternFill"));
    // The frame is built at the height of the fullest variant. ShowAt later shows less of it by
    // shrinking the window and the group box.
    resize(ScaleToDpi(PopupWidth), ScaleToDpi(PopupHeightExtRandom));
    GBFuellung = new TOrvGroupBox(this);
    GBFuellung->setObjectName(QStringLiteral("GBFuellung"));
    GBFuellung->setTitle(QStringLiteral(" Füllung: "));
    GBFuellung->setGeometry(0, 0, width(), height());

    RBKeine = makeRadio(GBFuellung, "RBKeine", QStringLiteral("Keine"), 8, 20);
    // Checked before the toggled handlers are connected, so this default does not run KindClicked.
    RBKeine->setChecked(true);
    RBBild = makeRadio(GBFuellung, "RBBild", QStringLiteral("Bild:"), 220, 20);
    BtnBild = new TImgButton(GBFuellung);
    BtnBild->setObjectName(QStringLiteral("BtnBild"));
    BtnBild->SetCaption(QStringLiteral("Bild-Infos"));
    BtnBild->setGeometry(ScaleToDpi(300), ScaleToDpi(16), ScaleToDpi(85), ScaleToDpi(25));
    // Element fills have no picture kind.
    RBBild->hide();
    BtnBild->hide();

    RBFarbe = makeRadio(GBFuellung, "RBFarbe", QStringLiteral("Farbverlauf:"), 8, 48);
    CBFarbe = new TColorBlend(GBFuellung);
    CBFarbe->setObjectName(QStringLiteral("CBFarbe"));
    CBFarbe->setGeometry(ScaleToDpi(116), ScaleToDpi(40), ScaleToDpi(325), ScaleToDpi(34));
    CBFarbe->OnColorBox1Click = AskFillColor;
    CBFarbe->OnColorBox2Click = AskFillColor;

    RBMuster = makeRadio(GBFuellung, "RBMuster", QStringLiteral("Textur:"), 8, 84);
    MBMuster = new TGPMusterBox(GBFuellung);
    MBMuster->setObjectName(QStringLiteral("MBMuster"));
    MBMuster->SetAutoLoad(true);
    MBMuster->SetBtnWidth(85);
    MBMuster->setGeometry(ScaleToDpi(116), ScaleToDpi(76), ScaleToDpi(325), ScaleToDpi(34));

    RBSchraffur = makeRadio(GBFuellung, "RBSchraffur", QStringLiteral("Schraffur:"), 8, 118);
    PnSchraffur = new THatchPanel(GBFuellung);
    PnSchraffur->setObjectName(QStringLiteral("PnSchraffur"));
    PnSchraffur->setGeometry(ScaleToDpi(116), ScaleToDpi(112), ScaleToDpi(325), ScaleToDpi(32));
    // These three are second names for controls that belong to the hatch panel. They exist so that
    // users of the frame can reach them directly, and must not be deleted or replaced on their
    // own.
    CBVGFarbe = PnSchraffur->CBVGFarbe;
    CBHGFarbe = PnSchraffur->CBHGFarbe;
    CBSchraffur = PnSchraffur->CBSchraffur;

    // The multi-colour panel lies under its radio button, so that the button stays usable while the panel is off.
    PnMehrfarbig = makePanel(GBFuellung, "PnMehrfarbig", 8, 150, 433, 160);
    RBMehrfarbig =
        makeRadio(GBFuellung, "RBMehrfarbig", QStringLiteral("einfarbig mit wechelnden Farben:"), 8, 150, 260);
    // The grid holds no colours of its own; it asks for them by column through this function. A
    // colour changed in the fill therefore needs just a repaint of the grid, while a changed
    // number of colours needs FillColorColumns.
    DGColors = new TColorListGrid(PnMehrfarbig, [this](int Column) {
        return FPatternFill ? FPatternFill->GetFillColors(Column) : TARGB(0x00FFFFFF);
    });
    DGColors->setObjectName(QStringLiteral("DGColors"));
    DGColors->setGeometry(ScaleToDpi(4), ScaleToDpi(20), ScaleToDpi(256), ScaleToDpi(60));

    auto* currentLabel = new QLabel(QStringLiteral("Aktuell ausgewählte Farbe:"), PnMehrfarbig);
    currentLabel->setGeometry(ScaleToDpi(268), ScaleToDpi(20), ScaleToDpi(165), ScaleToDpi(16));
    CBCurrentColor = makeColorBox(PnMehrfarbig, "CBCurrentColor", 268, 36, 76);
    BtnColorAppend = makeListButton(PnMehrfarbig, "BtnColorAppend", QStringLiteral("+"),
                                    QStringLiteral("Hinzufügen einer weiteren Farbe"), 348);
    BtnColorInsert = makeListButton(PnMehrfarbig, "BtnColorInsert", QStringLiteral("»"),
                                    QStringLiteral("Fügt eine weitere Farbe\nan der aktuelle Position ein."), 376);
    BtnColorDelete = makeListButton(PnMehrfarbig, "BtnColorDelete", QStringLiteral("−"),
                                    QStringLiteral("Entfernt die aktuelle Farbe"), 404);
    CBRandom = makeCheck(PnMehrfarbig, "CBRandom", QStringLiteral("Zufällig Reihenfolge"), 4, 84, 180);
    CBExtInfo1 = makeCheck(PnMehrfarbig, "CBExtInfo1", QString(), 4, 104, 200);
    CBExtInfo2 = makeCheck(PnMehrfarbig, "CBExtInfo2", QString(), 210, 104, 200);
    CBExtInfo1->hide();
    CBExtInfo2->hide();
    // The panel starts at 124 and is 36 high, so it fits exactly into the 160 of the parent. When
    // ShowAt cuts the parent to 124, this row drops out of sight without being hidden.
    PnExtColor = makePanel(PnMehrfarbig, "PnExtColor", 0, 124, 433, 36);
    LbExtColor = new QLabel(PnExtColor);
    LbExtColor->setObjectName(QStringLiteral("LbExtColor"));
    LbExtColor->setGeometry(ScaleToDpi(4), ScaleToDpi(10), ScaleToDpi(150), ScaleToDpi(16));
    CBExtColor = makeColorBox(PnExtColor, "CBExtColor", 160, 3, 76);
    CBExtColor->OnBtnClick = AskFillColor;

    RBZufaellig = makeRadio(GBFuellung, "RBZufaellig", QStringLiteral("zufällige Farben:"), 8, 314, 200);
    PnZufaellig = makePanel(GBFuellung, "PnZufaellig", 8, 323, 433, 50);
    CBColorRange = new TDataComboBox(PnZufaellig);
    CBColorRange->setObjectName(QStringLiteral("CBColorRange"));
    CBColorRange->setGeometry(ScaleToDpi(200), ScaleToDpi(0), ScaleToDpi(229), ScaleToDpi(24));
    TCaptionItems classes;
    FillBrightnessClasses(classes);
    // The class number itself is stored in the pointer-sized item data, not an address. The
    // activated handler below reads it back through Value() and casts it to TRandomColorRange.
    for (const auto& entry : classes)
        CBColorRange->AddItem(entry.first, reinterpret_cast<void*>(qintptr(entry.second)));
    CBGrayAllowed = makeCheck(PnZufaellig, "CBGrayAllowed", QStringLiteral("Graustufen erlaubt"), 200, 28, 200);
    CBGrayAllowed->setToolTip(QStringLiteral("Es sind auch Graustufen erlaubt."));
    // The button spans 314 to 332 and the panel starts at 323. As the panel was created later it
    // would lie on top and cover the lower part of the button.
    RBZufaellig->raise();

    struct TKindButton {
        TMyRadioButton* Button;
        TPatternFillType Kind;
    };
    for (const TKindButton& entry :
         {TKindButton{RBKeine, pftNone}, TKindButton{RBFarbe, pftBlending}, TKindButton{RBMuster, pftTexture},
          TKindButton{RBSchraffur, pftHatched}, TKindButton{RBMehrfarbig, pftMultiColor},
          TKindButton{RBZufaellig, pftRandomColors}}) {
        const int kind = entry.Kind;
        // Changing the choice toggles two buttons, the old one off and the new one on. Reacting to
        // the one that goes on gives a single kind change.
        connect(entry.Button, &QRadioButton::toggled, this, [this, kind](bool on) {
            if (on)
                KindClicked(kind);
        });
    }
    // This handler sets the pattern for those below: leave while the controls are being loaded or
    // no fill is bound, write the one value into the fill, then notify.
    CBFarbe->OnChange = [this](QObject*) {
        if (FChanging || !FPatternFill)
            return;
        FPatternFill->BlendInfo() = CBFarbe->GetBlendInfo();
        Changed();
    };
    MBMuster->OnChange = [this](QObject*) {
        if (FChanging || !FPatternFill)
            return;
        FPatternFill->SetTexture(MBMuster->Texture());
        Changed();
    };
    // The panel sends the edit as a function instead of a whole hatch record. It is applied to the
    // bound fill's own record, so values the edit does not touch keep what the fill holds.
    PnSchraffur->OnEdit = [this](const THatchPanel::THatchEdit& Edit) {
        if (FChanging || !FPatternFill)
            return;
        Edit(FPatternFill->HatchInfo());
        Changed();
    };
    connect(CBRandom, &QCheckBox::toggled, this, [this](bool on) {
        if (FChanging || !FPatternFill)
            return;
        FPatternFill->SetRandomColors(on);
        Changed();
    });
    // Qt emits activated for a choice made by the user and not for an index set by code.
    connect(CBColorRange, &QComboBox::activated, this, [this](int) {
        if (FChanging || !FPatternFill)
            return;
        FPatternFill->SetColorRange(TRandomColorRange(CBColorRange->Value()));
        Changed();
    });
    connect(CBGrayAllowed, &QCheckBox::toggled, this, [this](bool on) {
        if (FChanging || !FPatternFill)
            return;
        FPatternFill->SetGrayAllowed(on);
        Changed();
    });
    // The extra boxes have no counterpart in the fill, so their handlers merely notify. Their
    // state has to be read from the controls, which the pop-up hands out as CheckBox1 and
    // CheckBox2.
    for (TMyCheckBox* box : {CBExtInfo1, CBExtInfo2})
        connect(box, &QCheckBox::toggled, this, [this](bool) {
            if (!FChanging)
                Changed();
        });
    CBExtColor->OnChanged = [this](QObject*) {
        if (!FChanging)
            Changed();
    };
    CBCurrentColor->OnBtnClick = [this](QObject*, TColor& Color, uint8_t& Alpha, bool& Changed) {
        CurrentColorButton(Color, Alpha, Changed);
    };
    // The fill was already written in CurrentColorButton, so what remains here is the
    // notification.
    CBCurrentColor->OnChanged = [this](QObject*) {
        if (!FChanging)
            Changed();
    };
    connect(BtnColorAppend, &TImgSpeedBtn::clicked, this, [this] { BtnColorAppendClick(); });
    connect(BtnColorInsert, &TImgSpeedBtn::clicked, this, [this] { BtnColorInsertClick(); });
    connect(BtnColorDelete, &TImgSpeedBtn::clicked, this, [this] { BtnColorDeleteClick(); });
    // Qt reports column -1 when the grid loses its current cell, for example when it is emptied.
    // The colour box then keeps its last colour.
    connect(DGColors, &QTableWidget::currentCellChanged, this, [this](int, int column, int, int) {
        if (FPatternFill && column >= 0)
            CBCurrentColor->SetGPColor(FPatternFill->GetFillColors(column));
        DGColors->viewport()->update();
    });
    connect(DGColors, &QTableWidget::cellDoubleClicked, this, [this](int, int) { CBCurrentColor->BtnClick(); });
    DGColors->OnColumnMoved = [this](int From, int To) { ColumnMoved(From, To); };
    // Needs all the controls above to exist, so it stays last.
    ApplyEnableRule();
}

// The state is kept in the group box, not in a field of the frame. ApplyEnableRule reads it back
// from there and combines it with the checked radio button.
void TFraPatternFill::SetEnabled(bool Value)
{
    GBFuellung->SetEnabled(Value);
    ApplyEnableRule();
}

// A kind's controls are usable when the frame is enabled and that kind's button is checked. The
// rule is recomputed as a whole, so it can be called at any time and in any state.
void TFraPatternFill::ApplyEnableRule()
{
    const bool on = GBFuellung->Enabled();
    CBFarbe->SetEnabled(on && RBFarbe->isChecked());
    SetControlEnabled(MBMuster, on && RBMuster->isChecked());
    SetControlEnabled(PnSchraffur, on && RBSchraffur->isChecked());
    SetControlEnabled(PnMehrfarbig, on && RBMehrfarbig->isChecked());
    SetControlEnabled(PnZufaellig, on && RBZufaellig->isChecked());
    BtnBild->setEnabled(on && RBBild->isChecked());
    // The delete button depends on the number of colours as well as on its panel, so its own rule
    // has to follow the panel's.
    if (PnMehrfarbig->Enabled())
        ApplyDeleteRule();
}

// A colour list keeps at least two entries: with two colours the button is off, with three it is
// on. Without a bound fill it is off too.
void TFraPatternFill::ApplyDeleteRule()
{
    BtnColorDelete->setEnabled(PnMehrfarbig->Enabled() && FPatternFill && FPatternFill->ColorCount() > 2);
}

int TFraPatternFill::NumberRowHeight() const
{
    return DGColors->NumberRowHeight();
}

int TFraPatternFill::ColorRowHeight() const
{
    return DGColors->ColorRowHeight();
}

// Brings the grid to the fill's number of colours, or to no columns without a fill. After adding
// or removing a colour it must run before SelectColumn, which checks against the grid: after an
// append from 3 to 4 colours, column 3 would be refused while the grid still had 3 columns.
void TFraPatternFill::FillColorColumns()
{
    DGColors->SetColumns(FPatternFill ? FPatternFill->ColorCount() : 0);
    ApplyDeleteRule();
}

int TFraPatternFill::CurrentColumn() const
{
    return DGColors->currentColumn();
}

// Positions outside the grid are ignored, which covers column 0 of an empty list.
void TFraPatternFill::SelectColumn(int Column)
{
    if (Column < 0 || Column >= DGColors->columnCount())
        return;
    DGColors->setCurrentCell(0, Column);
    // Set here as well as in the grid's handler, because Qt emits no change when the cell is
    // already current. After a deletion the same column can stand for another colour.
    if (FPatternFill)
        CBCurrentColor->SetGPColor(FPatternFill->GetFillColors(Column));
}

void TFraPatternFill::SetInfos(TPatternFill* PatternFill)
{
    // The previous state is restored at the end instead of plain false, so that a caller who
    // raised the guard around this call still has it raised afterwards.
    const bool wasChanging = FChanging;
    FChanging = true;
    try {
        // The new fill is bound before the controls are loaded. Without the guard, setting them
        // one after the other would write half-loaded values into it.
        FPatternFill = PatternFill;
        if (PatternFill) {
            TMyRadioButton* button = RBKeine;
            switch (PatternFill->FillType()) {
            case pftNone: button = RBKeine; break;
            case pftBlending: button = RBFarbe; break;
            case pftTexture: button = RBMuster; break;
            case pftHatched: button = RBSchraffur; break;
            case pftMultiColor: button = RBMehrfarbig; break;
            case pftRandomColors: button = RBZufaellig; break;
            }
            button->setChecked(true);
            button->setFocus();
            // Called directly because setChecked on a button that is already checked emits
            // nothing, and KindClicked would then not run.
            ApplyEnableRule();
            CBFarbe->SetBlendInfo(PatternFill->BlendInfo());
            MBMuster->SetPath(FillPatternFolder);
            MBMuster->Reload();
            MBMuster->SetTexture(PatternFill->Texture());
            PnSchraffur->SetHatchInfo(PatternFill->HatchInfo());
            FillColorColumns();
            SelectColumn(0);
            CBRandom->setChecked(PatternFill->RandomColors());
            // The pop-up is shared, so extra options shown for one user must not stay for the
            // next. Whoever wants them has to show them after this call.
            CBExtInfo1->hide();
            CBExtInfo2->hide();
            CBColorRange->SetValue(int(PatternFill->ColorRange()));
            CBGrayAllowed->setChecked(PatternFill->GrayAllowed());
        } else {
            FillColorColumns();
        }
        ApplyDeleteRule();
    } catch (...) {
        // The guard is put back on a failure too; if it stayed up, the controls would go on
        // ignoring the user's input.
        FChanging = wasChanging;
        throw;
    }
    FChanging = wasChanging;
}

void TFraPatternFill::KindClicked(int Kind)
{
    // Runs ahead of the guard, since the usable controls must follow the checked button even while
    // a fill is being loaded.
    ApplyEnableRule();
    if (FChanging || !FPatternFill)
        return;
    FPatternFill->SetFillType(TPatternFillType(Kind));
    // The texture box may already show a texture without having reported a change, so its current
    // one is handed over together with the kind.
    if (Kind == pftTexture)
        FPatternFill->SetTexture(MBMuster->Texture());
    Changed();
}

void TFraPatternFill::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TFraPatternFill::ColumnMoved(int From, int To)
{
    if (FPatternFill)
        FPatternFill->MoveColor(From, To);
}

// Color and Alpha go into the dialog as the starting value and come back through the same
// references. Inside this method Changed is the result for the colour box and hides the method of
// that name; the host is told through the box's OnChanged handler.
void TFraPatternFill::CurrentColorButton(TColor& Color, uint8_t& Alpha, bool& Changed)
{
    Changed = TDlgColors::Execute(Color, Alpha);
    const int column = CurrentColumn();
    if (Changed && FPatternFill && column >= 0 && column < FPatternFill->ColorCount()) {
        FPatternFill->SetFillColors(column, MakeColor(Alpha, Color));
        DGColors->viewport()->update();
    }
}

// Offers opaque black as the start. Cancelling the dialog leaves the fill and the grid as they
// were and sends no notification.
void TFraPatternFill::BtnColorAppendClick()
{
    if (!FPatternFill)
        return;
    TColor color = clBlack;
    uint8_t alpha = 255;
    if (!TDlgColors::Execute(color, alpha))
        return;
    FPatternFill->AddColor(MakeColor(alpha, color));
    FillColorColumns();
    SelectColumn(FPatternFill->ColorCount() - 1);
    DGColors->scrollToItem(nullptr);
    Changed();
}

void TFraPatternFill::BtnColorInsertClick()
{
    if (!FPatternFill)
        return;
    TColor color = clBlack;
    uint8_t alpha = 255;
    if (!TDlgColors::Execute(color, alpha))
        return;
    // Without a current column CurrentColumn() gives -1, and the colour goes in at position 0.
    const int column = std::max(0, CurrentColumn());
    FPatternFill->InsertColor(column, MakeColor(alpha, color));
    FillColorColumns();
    SelectColumn(column);
    Changed();
}

void TFraPatternFill::BtnColorDeleteClick()
{
    // The limit of two colours is checked again because the method is public and can be called
    // without the button.
    if (!FPatternFill || FPatternFill->ColorCount() <= 2)
        return;
    const int column = CurrentColumn();
    if (column < 0)
        return;
    FPatternFill->DeleteColor(column);
    FillColorColumns();
    // The selection stays at the same position, or moves to the new last column when the end was
    // removed: deleting column 3 of 4 gives min(3, 2) = 2, deleting column 1 stays at 1.
    SelectColumn(std::min(column, FPatternFill->ColorCount() - 1));
    Changed();
}

// ---------------------------------------------------------------------------------------------------------------

TExpandBox::TExpandBox(QWidget* Parent) : TCustomOrvPanel(Parent)
{
    SetBevelOuter(bvNone);
    SetBorderWidth(0);
    SetColor(clWindow);
    // Qt sends no resize event to a widget that has not been shown, so this does not reach
    // PlaceButton before the button exists. The constructor places the button itself at its end.
    resize(120, ScaleToDpi(ExpandBoxHeight));
    setMinimumHeight(ScaleToDpi(ExpandBoxHeight));
    FButton = new QToolButton(this);
    FButton->setObjectName(QStringLiteral("FButton"));
    FButton->setArrowType(Qt::DownArrow);
    FButton->setFocusPolicy(Qt::NoFocus);
    // The press, as on the box: a press that closed the pop-up is handed on here and closes the box.
    connect(FButton, &QToolButton::pressed, this, [this] { Click(); });
    PlaceButton();
}

// Changes the flag and the arrow and nothing else. Showing or hiding the pop-up is up to Click and
// TFrmPatternFill.
void TExpandBox::SetOpened(bool Value)
{
    FOpened = Value;
    FButton->setArrowType(Value ? Qt::UpArrow : Qt::DownArrow);
}

void TExpandBox::Click()
{
    if (FOpened) {
        // Cleared before the pop-up is hidden, because hiding runs FormDeactivate, whose delayed
        // check then finds the box closed and leaves it alone.
        SetOpened(false);
        // The pop-up usually closed itself on this press already; where the press reached the box first it goes now.
        TFrmPatternFill* popup = TFrmPatternFill::Showing() ? TFrmPatternFill::Instance() : nullptr;
        // The shared pop-up may belong to another box, and then it must stay.
        if (popup && popup->Control() == this)
            popup->hide();
    } else {
        // Set before OnOpen, as OpenFor may refuse and set it back to closed. In the other order
        // the box would end up marked as open with no pop-up of its own.
        SetOpened(true);
        if (OnOpen)
            OnOpen(this);
    }
    if (OnClick)
        OnClick(this);
}

void TExpandBox::Close()
{
    // The flag is kept while the mouse is over the box, so that the press which closed the pop-up
    // still finds an open box in Click. With the flag already cleared, that same press would open
    // the pop-up again.
    if (isVisible() && rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    SetOpened(false);
}

// Leaves one pixel for the frame at the top, right and bottom. Unscaled, a box of 120 by 25 puts
// the button at x = 120 - 16 - 1 = 103 with a height of 23.
void TExpandBox::PlaceButton()
{
    const int w = ScaleToDpi(ExpandButtonWidth);
    FButton->setGeometry(width() - w - 1, 1, w, std::max(0, height() - 2));
}

void TExpandBox::resizeEvent(QResizeEvent* Event)
{
    TCustomOrvPanel::resizeEvent(Event);
    PlaceButton();
}

void TExpandBox::mousePressEvent(QMouseEvent* Event)
{
    TCustomOrvPanel::mousePressEvent(Event);
    Click();
}

void TExpandBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = 1;
    frame.state |= QStyle::State_Sunken;
    painter.fillRect(rect(), palette().color(QPalette::Base));
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    TRect r{1, 1, width() - 1, height() - 1};
    // Keeps the preview two pixels clear of the button: at a width of 120 the right edge becomes
    // 119 - 18 = 101, and the button starts at 103.
    r.Right -= FButton->width() + 2;
    if (OnDraw && r.Right > r.Left) {
        // The clip keeps the host's drawing off the frame and the button, and save and restore
        // undo whatever it changes on the painter.
        painter.save();
        painter.setClipRect(r.toQRect());
        OnDraw(this, painter, r);
        painter.restore();
    }
}

// ---------------------------------------------------------------------------------------------------------------

namespace {
// QPointer turns null when the window is destroyed, so Instance() then builds a new one instead of
// returning a dangling pointer.
QPointer<TFrmPatternFill>& patternFillPopup()
{
    static QPointer<TFrmPatternFill> popup;
    return popup;
}
} // namespace

TFrmPatternFill::TFrmPatternFill(QWidget* Parent) : QWidget(Parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmPatternFill"));
    FraPatternFill1 = new TFraPatternFill(this);
    FraPatternFill1->setObjectName(QStringLiteral("FraPatternFill1"));
    FraPatternFill1->move(0, 0);
    setFixedSize(ScaleToDpi(PopupWidth), ScaleToDpi(PopupHeightPlain));
}

TFrmPatternFill* TFrmPatternFill::Instance()
{
    QPointer<TFrmPatternFill>& popup = patternFillPopup();
    if (!popup)
        popup = new TFrmPatternFill(nullptr);
    return popup;
}

// Asks without creating the window, which Instance() would do.
bool TFrmPatternFill::Showing()
{
    const QPointer<TFrmPatternFill>& popup = patternFillPopup();
    return popup && popup->isVisible();
}

bool TFrmPatternFill::Changing() const
{
    return FraPatternFill1->Changing();
}

// Lets the host preset the extra controls, such as CheckBox1, under the frame's guard without
// getting its own OnChange called.
void TFrmPatternFill::SetChanging(bool Value)
{
    FraPatternFill1->SetChanging(Value);
}

TMyCheckBox* TFrmPatternFill::CheckBox1() const
{
    return FraPatternFill1->CBExtInfo1;
}

TMyCheckBox* TFrmPatternFill::CheckBox2() const
{
    return FraPatternFill1->CBExtInfo2;
}

bool TFrmPatternFill::OpenFor(TExpandBox* Control, TPatternFill* PatternFill, const TNotifyEvent& OnChangeProc,
                              bool MultiColor, bool RandomColors, const QString& ExtColorText)
{
    if (Showing()) {
        // Click marked the box as open before calling here, so a refused box is set back. The box
        // that owns the visible pop-up keeps its state.
        if (Control && Control != Instance()->FControl)
            Control->SetOpened(false);
        return false;
    }
    Instance()->ShowAt(Control, PatternFill, OnChangeProc, MultiColor, RandomColors, ExtColorText);
    return true;
}

void TFrmPatternFill::ShowAt(TExpandBox* Control, TPatternFill* PatternFill, const TNotifyEvent& OnChangeProc,
                             bool MultiColor, bool RandomColors, const QString& ExtColorText)
{
    FControl = Control;
    TFraPatternFill* frame = FraPatternFill1;
    // The new callback is in place before the fill is loaded, but SetInfos runs under the guard
    // and does not call it.
    frame->OnChange = OnChangeProc;
    frame->SetInfos(PatternFill);

    int clientHeight = PopupHeightPlain;
    frame->RBMehrfarbig->setVisible(MultiColor);
    frame->PnMehrfarbig->setVisible(MultiColor);
    if (MultiColor) {
        const bool ext = !ExtColorText.isEmpty();
        if (ext)
            frame->LbExtColor->setText(ExtColorText);
        // Without the extra colour the panel ends at 124 instead of 160, and the random colours
        // controls move up by the same 36: 314 to 278 and 323 to 287.
        const int panelHeight = ext ? 160 : 124;
        frame->PnMehrfarbig->resize(frame->PnMehrfarbig->width(), ScaleToDpi(panelHeight));
        frame->RBZufaellig->move(frame->RBZufaellig->x(), ScaleToDpi(ext ? 314 : 278));
        frame->PnZufaellig->move(frame->PnZufaellig->x(), ScaleToDpi(ext ? 323 : 287));
        clientHeight = ext ? (RandomColors ? PopupHeightExtRandom : PopupHeightExt)
                           : (RandomColors ? PopupHeightMultiRandom : PopupHeightMulti);
    }
    const QSize size(ScaleToDpi(PopupWidth), ScaleToDpi(clientHeight));
    setFixedSize(size);
    // The options below the client height are cut off.
    frame->resize(size.width(), ScaleToDpi(PopupHeightExtRandom));
    // The group box gets the visible size, not the frame's, so that its lower border is seen at
    // the edge of the window.
    frame->GBFuellung->resize(size.width(), size.height());

    QPoint pos = Control ? Control->mapToGlobal(QPoint(0, Control->height())) : QPoint();
    QScreen* screen = Control && Control->screen() ? Control->screen() : QGuiApplication::primaryScreen();
    // The window opens flush with the box's left edge and switches to its right edge when it would
    // leave the screen. With 1920 usable pixels, a box at 1600 with a width of 200 gives 1600 +
    // 449 = 2049, so the window moves to 1800 - 449 = 1351. QRect::right() is the last pixel
    // inside, hence the + 1.
    if (Control && screen && pos.x() + size.width() > screen->availableGeometry().right() + 1)
        pos.setX(Control->mapToGlobal(QPoint(Control->width(), 0)).x() - size.width());
    move(pos);
    show();
    raise();
    activateWindow();
}

void TFrmPatternFill::FormDeactivate()
{
    // hide() below leads through hideEvent back into this method, and the flag ends that inner
    // call.
    if (FDeactivating)
        return;
    FDeactivating = true;
    hide();
    if (FControl) {
        FControl->Close();
        // When the press that closed the pop-up lies on the box but is not handed on to it, close the box after
        // the press has had its chance; a box that took the press is already closed.
        QPointer<TExpandBox> box = FControl;
        // The zero delay runs the check once control is back in the event loop. Passing the box as
        // context drops the call if the box is deleted first, and Showing() leaves the box open if
        // the pop-up has been opened again by then.
        QTimer::singleShot(0, box, [box] {
            if (box && box->Opened() && !Showing())
                box->SetOpened(false);
        });
    }
    FDeactivating = false;
}

// Qt hides a pop-up by itself on a press outside it, without calling FormDeactivate. Hooking the
// hide event brings that way and an explicit hide() to the same clean-up.
void TFrmPatternFill::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    FormDeactivate();
}
