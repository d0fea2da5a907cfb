// The outline frame and its rows of overlaid lines: binding, the enabled rules of the fill pages, the list operations.
#include "properties/frames/frarahmen3.h"

#include "drawing/gpextpen.h"
#include "drawing/hatchfill.h"
#include "editors/fill/fillcontrols.h"
#include "fills/fillline.h"
#include "fills/lines/lineinfo.h"
#include "fills/lines/multilines.h"
#include "fills/textures/textures.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "properties/frames/framekit.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/gpcontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace framekit;

namespace {

// Edits an outline: its width, dash style, position and caps, the fills of the line and of its
// gaps, and a list of overlaid lines with one row widget per line. SetLineInfo loads a line info
// under FChanging; after that, handlers write into the live object and call OnChange. The two fill
// pages share one set of methods, each working on its own TFillPage. Rows edit their line
// themselves, but moving and deleting is passed up to the frame, which changes the list and then
// rebinds the rows by index.
constexpr int DashStyleCount = 17;
constexpr int MultiLineRowHeight = 32;
// What an empty list of overlaid lines starts with: the line a new list holds.
constexpr TARGB DefaultMultiLineColor = 0xFF0000FF;
constexpr float DefaultMultiLinePos = 0.4f;
constexpr float DefaultMultiLineWidth = 0.2f;

// Draws the dash style as a small picture for the combo box. An empty pattern leaves the pen
// solid.
QIcon dashStyleSample(int Style)
{
    QPixmap pixmap(120, 12);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    QPen pen(Qt::black, 4, Qt::SolidLine, Qt::FlatCap);
    const std::vector<float> pattern = ExtDashPattern(TExtDashStyle(Style), false);
    if (!pattern.empty()) {
        QList<qreal> dashes;
        // Entries of zero length are raised to 0.01 of the pen width, so no dash or gap handed to
        // the pen is empty.
        for (float value : pattern)
            dashes.append(std::max<qreal>(value, 0.01));
        // QPen expects dashes and gaps in pairs. An odd pattern gets its last entry doubled: 3, 1,
        // 2 becomes 3, 1, 2, 2.
        if (dashes.size() % 2)
            dashes.append(dashes.last());
        // Qt counts the pattern in pen widths, so with the 4 pixel pen an entry of 3 is drawn 12
        // pixels long.
        pen.setDashPattern(dashes);
    }
    painter.setPen(pen);
    painter.drawLine(2, 6, 118, 6);
    return QIcon(pixmap);
}

// The callers pass group 1 for the line position, 2 for the dash caps and 0 for the buttons of a
// row, which act by plain clicks.
TImgSpeedBtn* groupButton(QWidget* Parent, const char* Name, const QString& Caption, const QString& Hint, int Group)
{
    auto* button = Named(new TImgSpeedBtn(Parent), Name);
    button->SetGroupIndex(Group);
    button->SetCaption(Caption);
    button->setToolTip(Hint);
    button->setFixedSize(26, 24);
    return button;
}

} // namespace

// --- TFraMultiLine

TFraMultiLine::TFraMultiLine(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraMultiLine"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PnMultiLine = Named(new TOrvPanel(this), "PnMultiLine");
    PnMultiLine->SetBevelOuter(bvNone);
    outer->addWidget(PnMultiLine);
    auto* row = new QHBoxLayout(PnMultiLine);
    row->setContentsMargins(2, 2, 2, 2);
    CBLineColor = Named(new TOrvColorBox(PnMultiLine), "CBLineColor");
    CBLineColor->setFixedSize(70, 26);
    CBLineColor->OnBtnClick = AskFillColor;
    // Both inputs work in whole percent; the handlers below divide by 100 before storing.
    IILinePos = IntInput(PnMultiLine, "IILinePos", 0, 100, 5);
    IILineWidth = IntInput(PnMultiLine, "IILineWidth", 10, 90, 5);
    BtnMoveUp = groupButton(PnMultiLine, "BtnMoveUp", QStringLiteral("▲"), QString(), 0);
    BtnMoveDown = groupButton(PnMultiLine, "BtnMoveDown", QStringLiteral("▼"), QString(), 0);
    BtnDelete = groupButton(PnMultiLine, "BtnDelete", QStringLiteral("✕"), QString(), 0);
    row->addWidget(CBLineColor);
    row->addWidget(Label(PnMultiLine, QStringLiteral("Pos.:")));
    row->addWidget(IILinePos);
    row->addWidget(Label(PnMultiLine, QStringLiteral("Dicke:")));
    row->addWidget(IILineWidth);
    row->addWidget(BtnMoveUp);
    row->addWidget(BtnMoveDown);
    row->addWidget(BtnDelete);
    setFixedHeight(ScaleToDpi(MultiLineRowHeight));

    // This handler and the two below stay silent while SetLineInfo fills the controls, and do
    // nothing once the row has been given a null line.
    CBLineColor->OnChanged = [this](QObject*) {
        if (FUpdating || !FLine)
            return;
        FLine->SetColor(CBLineColor->GPColor());
        changed();
    };
    IILinePos->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FLine)
            return;
        FLine->SetRelPos(IILinePos->Value() / 100.0f);
        changed();
    };
    IILineWidth->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FLine)
            return;
        FLine->SetRelWidth(IILineWidth->Value() / 100.0f);
        changed();
    };
    // The three buttons only report the row's index, since the row does not know the list. FIndex
    // is read at the click, so a rebound row reports its new place.
    connect(BtnMoveUp, &TImgSpeedBtn::clicked, this, [this] {
        if (OnUpClick)
            OnUpClick(this, FIndex);
    });
    connect(BtnMoveDown, &TImgSpeedBtn::clicked, this, [this] {
        if (OnDownClick)
            OnDownClick(this, FIndex);
    });
    connect(BtnDelete, &TImgSpeedBtn::clicked, this, [this] {
        if (OnDeleteClick)
            OnDeleteClick(this, FIndex);
    });
    // The buttons depend on the panel's enabled state as well as on the index, so they are worked
    // out again when the panel reports a change.
    PnMultiLine->OnChange = [this](QObject*) { updateButtons(); };
}

void TFraMultiLine::changed()
{
    if (OnChange)
        OnChange(this);
}

// Also used to detach a row: with a null line the index and count are stored, the inputs keep
// their display, and edits are ignored.
void TFraMultiLine::SetLineInfo(TMultiLineInfo* LineInfo, int Index, int Lines)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    FLine = LineInfo;
    FIndex = Index;
    FLines = Lines;
    if (LineInfo) {
        CBLineColor->SetGPColor(LineInfo->Color());
        // Rounds before the cast, which would otherwise cut: 0.456 shows as 46, not 45. The stored
        // fraction keeps its precision until the user edits the input.
        IILinePos->SetValue(int(std::nearbyint(LineInfo->RelPos() * 100)));
        IILineWidth->SetValue(int(std::nearbyint(LineInfo->RelWidth() * 100)));
    }
    updateButtons();
}

// The panel has an enabled state of its own, and updateButtons reads that one, so it must be set
// before the buttons are updated.
void TFraMultiLine::SetEnabled(bool Value)
{
    setEnabled(Value);
    PnMultiLine->SetEnabled(Value);
    updateButtons();
}

// With three lines, row 0 can only move down, row 2 only up and row 1 both ways. A single line can
// be neither moved nor deleted.
void TFraMultiLine::updateButtons()
{
    const bool on = PnMultiLine->Enabled();
    BtnMoveUp->setEnabled(on && FIndex > 0);
    BtnMoveDown->setEnabled(on && FIndex < FLines - 1);
    BtnDelete->setEnabled(on && FLines > 1);
}

// --- TFraRahmen3

TFraRahmen3::TFraRahmen3(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraRahmen3"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    CPRahmen = Named(new TOrvCheckPanel(this), "CPRahmen");
    CPRahmen->SetCaption(QStringLiteral("Rahmen:"));
    CPRahmen->SetChecked(true);
    outer->addWidget(CPRahmen);
    auto* grid = new QGridLayout(CPRahmen);
    grid->setContentsMargins(8, 22, 8, 6);

    // The line info holds the width in tenths of a millimetre and the input shows millimetres,
    // hence the division here and in SetLineInfo and the factor 10 in the handler.
    FIDicke = FloatInput(CPRahmen, "FIDicke", LineInfoWidthRange.Min / 10.0, LineInfoWidthRange.Max / 10.0, 0.1, 1);
    CBDashStyle = Named(new TDataComboBox(CPRahmen), "CBDashStyle");
    CBDashStyle->setIconSize(QSize(120, 12));
    // The style number is stored as the item's data and is also its index, which is how
    // setItemIcon finds the item just added.
    for (int style = 0; style < DashStyleCount; ++style) {
        CBDashStyle->AddItem(QString(), reinterpret_cast<void*>(qintptr(style)));
        CBDashStyle->setItemIcon(style, dashStyleSample(style));
    }
    BtnLinePosCenter = groupButton(CPRahmen, "BtnLinePosCenter", QStringLiteral("┃"),
                                   QStringLiteral("Linie mittig auf dem Umriss"), 1);
    BtnLinePosInner = groupButton(CPRahmen, "BtnLinePosInner", QStringLiteral("◧"),
                                  QStringLiteral("Linie innerhalb des Umrisses"), 1);
    BtnLinePosOuter = groupButton(CPRahmen, "BtnLinePosOuter", QStringLiteral("◨"),
                                  QStringLiteral("Linie außerhalb des Umrisses"), 1);
    PnDashCaps = Named(new TOrvPanel(CPRahmen), "PnDashCaps");
    PnDashCaps->SetBevelOuter(bvNone);
    auto* caps = new QHBoxLayout(PnDashCaps);
    caps->setContentsMargins(0, 0, 0, 0);
    BtnDashCapNormal =
        groupButton(PnDashCaps, "BtnDashCapNormal", QStringLiteral("▬"), QStringLiteral("Gerade Enden"), 2);
    BtnDashCapTriangle =
        groupButton(PnDashCaps, "BtnDashCapTriangle", QStringLiteral("▶"), QStringLiteral("Spitze Enden"), 2);
    BtnDashCapRound = groupButton(PnDashCaps, "BtnDashCapRound", QStringLiteral("●"), QStringLiteral("Runde Enden"), 2);
    caps->addWidget(BtnDashCapNormal);
    caps->addWidget(BtnDashCapTriangle);
    caps->addWidget(BtnDashCapRound);
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(Label(CPRahmen, QStringLiteral("Dicke:")));
    topRow->addWidget(FIDicke);
    topRow->addWidget(Label(CPRahmen, QStringLiteral("mm")));
    topRow->addWidget(CBDashStyle, 1);
    grid->addLayout(topRow, 0, 0, 1, 2);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(BtnLinePosCenter);
    buttonRow->addWidget(BtnLinePosInner);
    buttonRow->addWidget(BtnLinePosOuter);
    buttonRow->addSpacing(12);
    buttonRow->addWidget(PnDashCaps);
    buttonRow->addStretch();
    grid->addLayout(buttonRow, 1, 0, 1, 2);

    CPCRahmen = Named(new TCheckPageControl(CPRahmen), "CPCRahmen");
    TSFuellung = Named(new TCheckTabSheet(CPCRahmen), "TSFuellung");
    TSFuellung->SetCaption(QStringLiteral("Linienfüllung"));
    TSInverse = Named(new TCheckTabSheet(CPCRahmen), "TSInverse");
    TSInverse->SetCaption(QStringLiteral("Inverse Füllung"));
    TSMultiLines = Named(new TCheckTabSheet(CPCRahmen), "TSMultiLines");
    TSMultiLines->SetCaption(QStringLiteral("Überlagerte Linien"));
    // The letter keeps the object names of the two pages apart: "RBFVerlauf" on the line's page,
    // "RBIVerlauf" on the one for the gaps.
    buildFillPage(LineFill, TSFuellung, 'F');
    buildFillPage(SpaceFill, TSInverse, 'I');
    auto* lines = new QVBoxLayout(TSMultiLines);
    SBMultiLines = Named(new QScrollArea(TSMultiLines), "SBMultiLines");
    SBMultiLines->setWidgetResizable(true);
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    // The stretch stays the last item of the layout and pushes the rows to the top; makeRow
    // inserts above it.
    rowsLayout->addStretch(1);
    SBMultiLines->setWidget(rows);
    // Room for three rows and a little extra: 32 * 3 + 4 = 100 pixels where no scaling applies.
    // Further rows are reached by scrolling.
    SBMultiLines->setFixedHeight(ScaleToDpi(MultiLineRowHeight) * 3 + 4);
    ImgButton1 = Named(new TImgButton(TSMultiLines), "ImgButton1");
    ImgButton1->SetCaption(QStringLiteral("Linie hinzufügen"));
    lines->addWidget(SBMultiLines);
    lines->addWidget(ImgButton1, 0, Qt::AlignLeft);
    CPCRahmen->SetActivePage(TSFuellung);
    CPCRahmen->setFixedHeight(ScaleToDpi(190));
    grid->addWidget(CPCRahmen, 2, 0, 1, 2);

    // Whether there is a frame at all is not part of the line info; it is kept in FDoFill.
    CPRahmen->OnChecked = [this](QObject*) {
        FDoFill = CPRahmen->Checked();
        changed();
    };
    FIDicke->OnChangeValue = [this](QObject*) {
        if (FChanging || !FLineInfo)
            return;
        FLineInfo->SetLineWidth(float(FIDicke->Value() * 10));
        changed();
    };
    // Style 0 counts as a line without gaps, so the page for the gap fill is shown only for the
    // other styles.
    connect(CBDashStyle, &QComboBox::currentIndexChanged, this, [this] {
        if (FChanging || !FLineInfo)
            return;
        FLineInfo->SetDashStyle(TExtDashStyle(CBDashStyle->Value()));
        showInversePage(CBDashStyle->Value() != 0);
        changed();
    });
    // Write runs only for a press by the user: it is skipped when Clicked is false and while
    // SetLineInfo sets the buttons. It reads FLineInfo when it runs, not when it is connected.
    auto onDown = [this](TImgSpeedBtn* Button, const std::function<void()>& Write) {
        connect(Button, &TImgSpeedBtn::OnBtnDown, this, [this, Write](TCustomSpeedBtn*, bool Clicked) {
            if (!Clicked || FChanging || !FLineInfo)
                return;
            Write();
            changed();
        });
    };
    onDown(BtnLinePosCenter, [this] { FLineInfo->SetLineAlignment(laCenter); });
    onDown(BtnLinePosInner, [this] { FLineInfo->SetLineAlignment(laInner); });
    onDown(BtnLinePosOuter, [this] { FLineInfo->SetLineAlignment(laOuter); });
    // The numbers 0, 3 and 2 for straight, pointed and round ends must match the switch in
    // SetLineInfo, which presses the button for a stored cap.
    onDown(BtnDashCapNormal, [this] { FLineInfo->SetDashCap(TDashCap(0)); });
    onDown(BtnDashCapTriangle, [this] { FLineInfo->SetDashCap(TDashCap(3)); });
    onDown(BtnDashCapRound, [this] { FLineInfo->SetDashCap(TDashCap(2)); });
    TSMultiLines->OnClickCheck = [this](QObject*) {
        if (FChanging || !FLineInfo)
            return;
        FLineInfo->SetDoMultiLines(TSMultiLines->Checked());
        changed();
    };
    connect(ImgButton1, &QPushButton::clicked, this, [this] { ImgButton1Click(); });
    FixFrameSize(this);
}

// The handlers keep the address of Page, so it has to be a struct that stays in place as long as
// the frame, as LineFill and SpaceFill do. They look up Page.Fill at each event, so showFill can
// exchange the fill without connecting again.
void TFraRahmen3::buildFillPage(TFillPage& Page, TCheckTabSheet* Sheet, char Prefix)
{
    Page.Sheet = Sheet;
    const auto name = [Prefix](const char* Head, const char* Tail) {
        return QString::fromLatin1(Head) + QChar::fromLatin1(Prefix) + QString::fromLatin1(Tail);
    };
    auto* grid = new QGridLayout(Sheet);
    grid->setContentsMargins(4, 4, 4, 4);
    Page.RBVerlauf = new TMyRadioButton(Sheet);
    Page.RBVerlauf->setObjectName(name("RB", "Verlauf"));
    Page.RBVerlauf->setText(QStringLiteral("Farbe:"));
    Page.CBVerlauf = new TColorBlend(Sheet);
    Page.CBVerlauf->setObjectName(name("CB", "Verlauf"));
    Page.CBVerlauf->setMinimumSize(241, 34);
    Page.CBVerlauf->OnColorBox1Click = AskFillColor;
    Page.CBVerlauf->OnColorBox2Click = AskFillColor;
    Page.RBMuster = new TMyRadioButton(Sheet);
    Page.RBMuster->setObjectName(name("RB", "Muster"));
    Page.RBMuster->setText(QStringLiteral("Muster:"));
    Page.MBMuster = new TGPMusterBox(Sheet);
    Page.MBMuster->setObjectName(name("MB", "Muster"));
    Page.MBMuster->SetAutoLoad(true);
    Page.MBMuster->SetBtnWidth(85);
    Page.MBMuster->setMinimumSize(241, 34);
    Page.RBSchraffur = new TMyRadioButton(Sheet);
    Page.RBSchraffur->setObjectName(name("RB", "Schraffur"));
    Page.RBSchraffur->setText(QStringLiteral("Schraffur:"));
    Page.PnSchraffur = new THatchPanel(Sheet);
    Page.PnSchraffur->setObjectName(name("Pn", "Schraffur"));
    Page.PnSchraffur->CBVGFarbe->setObjectName(name("CB", "VGFarbe"));
    Page.PnSchraffur->CBHGFarbe->setObjectName(name("CB", "HGFarbe"));
    Page.PnSchraffur->CBSchraffur->setObjectName(name("CB", "Schraffur"));
    grid->addWidget(Page.RBVerlauf, 0, 0);
    grid->addWidget(Page.CBVerlauf, 0, 1);
    grid->addWidget(Page.RBMuster, 1, 0);
    grid->addWidget(Page.MBMuster, 1, 1);
    grid->addWidget(Page.RBSchraffur, 2, 0);
    grid->addWidget(Page.PnSchraffur, 2, 1);
    grid->setColumnStretch(1, 1);

    TFillPage* page = &Page;
    Sheet->OnClickCheck = [this, page](QObject*) { fillPageClicked(*page); };
    // A change of choice toggles two radio buttons, one off and one on. Only the one switched on
    // is handled, so one change is written and reported once.
    for (TMyRadioButton* button : {Page.RBVerlauf, Page.RBMuster, Page.RBSchraffur})
        connect(button, &QRadioButton::toggled, this, [this, page](bool On) {
            if (On)
                fillPageClicked(*page);
        });
    // The gaps' controls write back like the line's.
    Page.CBVerlauf->OnChange = [this, page](QObject*) {
        if (FChanging || !page->Fill)
            return;
        page->Fill->FillBlending()->BlendInfo() = page->CBVerlauf->GetBlendInfo();
        changed();
    };
    Page.MBMuster->OnChange = [this, page](QObject*) {
        if (FChanging || !page->Fill)
            return;
        page->Fill->FillTexture()->SetTexture(page->MBMuster->Texture());
        changed();
    };
    // The panel hands over the edit as a function, which is run directly on the fill's own hatch
    // info.
    Page.PnSchraffur->OnEdit = [this, page](const THatchPanel::THatchEdit& Edit) {
        if (FChanging || !page->Fill)
            return;
        Edit(page->Fill->FillHatch()->HatchInfo());
        changed();
    };
}

// A chooser is usable only if its page is ticked, the page itself is enabled and its radio button
// is the chosen one, so at most one of the three is active.
void TFraRahmen3::applyPageEnabling(TFillPage& Page)
{
    const bool on = Page.Sheet->Checked() && Page.Sheet->isEnabled();
    Page.CBVerlauf->SetEnabled(on && Page.RBVerlauf->isChecked());
    SetControlEnabled(Page.MBMuster, on && Page.RBMuster->isChecked());
    SetControlEnabled(Page.PnSchraffur, on && Page.RBSchraffur->isChecked());
}

// The enabling comes first and without a condition, so it also follows when showFill sets the
// controls; writing and reporting are left to real clicks on a bound fill. If no radio button is
// chosen, the fill type stays as it was.
void TFraRahmen3::fillPageClicked(TFillPage& Page)
{
    applyPageEnabling(Page);
    if (FChanging || !Page.Fill)
        return;
    Page.Fill->SetDoFill(Page.Sheet->Checked());
    if (Page.RBVerlauf->isChecked())
        Page.Fill->SetFillType(ftBlending);
    else if (Page.RBMuster->isChecked())
        Page.Fill->SetFillType(ftTexture);
    else if (Page.RBSchraffur->isChecked())
        Page.Fill->SetFillType(ftHatched);
    changed();
}

// Shows a fill on its page; null only drops the pointer and leaves the display. This is not purely
// a display step: if the picker ends up with another texture than the fill's, the fill is given
// the picker's, without a report. The caller must have raised FChanging.
void TFraRahmen3::showFill(TFillPage& Page, TFillLine* Fill)
{
    Page.Fill = Fill;
    if (!Fill)
        return;
    Page.Sheet->SetChecked(Fill->DoFill());
    switch (Fill->FillType()) {
    case ftBlending: Page.RBVerlauf->setChecked(true); break;
    case ftTexture: Page.RBMuster->setChecked(true); break;
    case ftHatched: Page.RBSchraffur->setChecked(true); break;
    default: break;
    }
    Page.CBVerlauf->SetBlendInfo(Fill->FillBlending()->BlendInfo());
    // The folder has to be set and read before the name is selected, since the name is looked up
    // among the patterns found there.
    Page.MBMuster->SetPath(FillPatternFolder);
    Page.MBMuster->Reload();
    Page.MBMuster->SetText(Fill->FillTexture()->MusterName());
    // A name the folder does not hold leaves the picker's own choice, which the fill then takes.
    if (Page.MBMuster->Texture() != Fill->FillTexture()->Texture())
        Fill->FillTexture()->SetTexture(Page.MBMuster->Texture());
    Page.PnSchraffur->SetHatchInfo(Fill->FillHatch()->HatchInfo());
    // Needed even though the radio handlers do the same: a button that was already checked emits
    // no toggled signal, so the choosers could keep the state of the previous fill.
    applyPageEnabling(Page);
}

// The active page is changed before the tab disappears, so the hidden gap page is never left as
// the current one.
void TFraRahmen3::showInversePage(bool Show)
{
    if (!Show && CPCRahmen->ActivePage() == TSInverse)
        CPCRahmen->SetActivePage(TSFuellung);
    TSInverse->SetTabVisible(Show);
}

void TFraRahmen3::SetLineInfo(bool DoInnerFill, TLineInfo* LineInfo)
{
    // Tells the handlers that the program is setting the controls. The old value comes back at the
    // early return as well.
    const QScopedValueRollback<bool> changing(FChanging, true);
    // The rows let go of the lines they show before any control changes: the field may have replaced them (a reset
    // copies its lines anew), and a row's input that loses the focus on the way (the frame switched off takes it
    // away) hands its value to its line.
    for (TFraMultiLine* row : FLineFrames)
        row->SetLineInfo(nullptr, row->Index(), int(FLineFrames.size()));
    FLineInfo = LineInfo;
    FDoFill = DoInnerFill;
    CPRahmen->SetChecked(DoInnerFill);
    if (!LineInfo) {
        // The pages and rows let go of the line's parts too: the field may be gone.
        showFill(LineFill, nullptr);
        showFill(SpaceFill, nullptr);
        // With no list, rebuildRows only removes the existing rows.
        FMultiLines = nullptr;
        rebuildRows();
        return;
    }
    FIDicke->SetValue(LineInfo->LineWidth() / 10);
    CBDashStyle->SetValue(LineInfo->DashStyle());
    // The caps 2 and 3 have buttons of their own; any other stored value shows as straight ends.
    switch (int(LineInfo->DashCap())) {
    case 2: BtnDashCapRound->SetDown(true); break;
    case 3: BtnDashCapTriangle->SetDown(true); break;
    default: BtnDashCapNormal->SetDown(true); break;
    }
    switch (LineInfo->LineAlignment()) {
    case laInner: BtnLinePosInner->SetDown(true); break;
    case laOuter: BtnLinePosOuter->SetDown(true); break;
    default: BtnLinePosCenter->SetDown(true); break;
    }
    showFill(LineFill, LineInfo->FillLine());
    showFill(SpaceFill, LineInfo->FillSpaces());
    // Follows the rule of the dash style handler, which does not get this far while FChanging is
    // raised.
    showInversePage(LineInfo->DashStyle() != 0);
    TSMultiLines->SetChecked(LineInfo->DoMultiLines());
    FMultiLines = LineInfo->MultiLines();
    rebuildRows();
}

void TFraRahmen3::changed()
{
    if (OnChange)
        OnChange(this);
}

// Deletes the row widgets at once, so it must not be called from a handler of one of these rows;
// deleteLine takes another way for that reason.
void TFraRahmen3::rebuildRows()
{
    for (TFraMultiLine* row : FLineFrames)
        delete row;
    FLineFrames.clear();
    const int count = FMultiLines ? FMultiLines->Count() : 0;
    for (int i = 0; i < count; ++i)
        makeRow(i);
    // One step of the scroll bar moves by a whole row. The test on count also guards front(),
    // which needs at least one row.
    if (count > 0)
        SBMultiLines->verticalScrollBar()->setSingleStep(FLineFrames.front()->height());
}

// The line at Index must already be in the list, as its data is read here. With three rows present
// the stretch is item 3, so makeRow(3) puts the new row below the others and above the stretch.
void TFraRahmen3::makeRow(int Index)
{
    QWidget* rows = SBMultiLines->widget();
    auto* row = new TFraMultiLine(rows);
    row->setObjectName(QStringLiteral("TFraMultiLine%1").arg(Index));
    row->SetEnabled(SBMultiLines->isEnabled());
    static_cast<QVBoxLayout*>(rows->layout())->insertWidget(Index, row);
    row->SetLineInfo(FMultiLines->Lines(Index), Index, FMultiLines->Count());
    row->OnChange = [this](QObject*) { changed(); };
    row->OnDeleteClick = [this](QObject*, int I) { deleteLine(I); };
    row->OnDownClick = [this](QObject*, int I) { moveLine(I, 1); };
    row->OnUpClick = [this](QObject*, int I) { moveLine(I, -1); };
    // FLineFrames keeps the order of the list, so that position i in it shows line i; rebindRows
    // depends on this.
    FLineFrames.insert(FLineFrames.begin() + Index, row);
}

// Rows are not moved when the list changes; each is given the line now at its index, with the new
// count for its buttons. The list must hold at least as many lines as there are rows.
void TFraRahmen3::rebindRows()
{
    for (int i = 0; i < int(FLineFrames.size()); ++i)
        FLineFrames[size_t(i)]->SetLineInfo(FMultiLines->Lines(i), i, FMultiLines->Count());
}

void TFraRahmen3::deleteLine(int Index)
{
    // The last line stays: a list made by the program holds at least one.
    if (!FMultiLines || FMultiLines->Count() <= 1 || Index < 0 || Index >= FMultiLines->Count())
        return;
    FMultiLines->Delete(Index);
    TFraMultiLine* last = FLineFrames.back();
    FLineFrames.pop_back();
    // The click may come from this very row, whose signal is still being handled, so its
    // destruction waits for the event loop. Hiding it makes it vanish from view at once.
    last->deleteLater();
    last->hide();
    rebindRows();
    changed();
}

// Delta is 1 for down and -1 for up. Both places are checked, so moving row 0 up or the last row
// down changes nothing and reports nothing.
void TFraRahmen3::moveLine(int Index, int Delta)
{
    const int other = Index + Delta;
    if (!FMultiLines || Index < 0 || other < 0 || Index >= FMultiLines->Count() || other >= FMultiLines->Count())
        return;
    FMultiLines->Exchange(Index, other);
    rebindRows();
    changed();
}

void TFraRahmen3::ImgButton1Click()
{
    if (!FMultiLines)
        return;
    // Taken before the line is added, so it is also the index the new line and its row will have.
    const int count = FMultiLines->Count();
    if (count > 0) {
        const TMultiLineInfo* last = FMultiLines->Lines(count - 1);
        // A new line starts as a copy of the last one. Its values are read to build the argument
        // before Add changes the list.
        FMultiLines->Add(std::make_unique<TMultiLineInfo>(last->Color(), last->RelPos(), last->RelWidth()));
    } else {
        // A list read from a file may be empty: it gets the line a new list starts with.
        FMultiLines->Add(
            std::make_unique<TMultiLineInfo>(DefaultMultiLineColor, DefaultMultiLinePos, DefaultMultiLineWidth));
    }
    makeRow(count);
    // The older rows need the new count too: the former last row can now move down, and a row that
    // was alone can now be deleted.
    rebindRows();
    changed();
}
