// The line list of a line frame and the line-frame page: every edit goes straight into the bound frame lines.
#include "properties/frames/fralinien.h"

#include "editors/fill/fillcontrols.h"
#include "foundation/format.h"
#include "foundation/systemservices.h"
#include "outlines/frames/cornersamples.h"
#include "outlines/frames/rahmeninfos.h"
#include "properties/frames/framekit.h"
#include "properties/frames/frashapeparams.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/gridcolumns.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace framekit;

// Edits the lines of a frame and its form: a grid with one row per TRLinienInfo, wrapped by a page
// that adds the frame type and the form's own panels. The grid holds pointers to the lines and its
// callbacks read and write them directly; a row number is also the line's index in FInfos, so
// reload must follow an insert, delete or move. TFraRahmenLinien binds the embedded frames to one
// TRahmenInfos and hands them its own change handler. The form decides which panel shows and
// whether the corner columns are visible.
const int EckenTypOrder[17] = {0, 1, 2, 3, 8, 6, 4, 9, 5, 7, 15, 16, 11, 10, 12, 13, 14};

namespace {

// The order must match the columns InitFrame adds, since the callbacks and ChangeFormTyp address
// columns by these numbers.
enum TLinienCol { lcDicke, lcFarbe, lcAbstand, lcEcken, lcGroesse };

// Weighted brightness from 0 to 255, with alpha ignored. The weights 77, 151 and 28 add up to 256,
// which the shift by 8 divides out: white gives 255, pure yellow 227.
int linienBrightness(uint32_t Color)
{
    return int((((Color >> 16) & 0xFF) * 77 + ((Color >> 8) & 0xFF) * 151 + (Color & 0xFF) * 28) >> 8);
}

TRLinienInfo* linieOf(void* Item)
{
    return static_cast<TRLinienInfo*>(Item);
}

const QString kVerschiebt = QStringLiteral("Verschiebt die ausgewählte\n");

} // namespace

// Fills the whole cell with the brush the caller has set and takes the line colour from the
// caller's pen, so both must be set beforehand. A number outside 0 to RLEckenTypCount - 1 leaves
// just the filled cell.
void DrawEckenTyp(QPainter& Canvas, const TRect& Rect, int Typ)
{
    Canvas.fillRect(Rect.toQRect(), Canvas.brush());
    // The samples draw the end points of their lines too: with the cell's right and bottom edge one pixel in, no
    // stub reaches the row's last line, which meets the border below it.
    TRect square = CornerSampleCell(Rect);
    square.Right -= 1;
    square.Bottom -= 1;
    Canvas.save();
    Canvas.setPen(QPen(Canvas.pen().color(), 1));
    Canvas.setBrush(Qt::NoBrush);
    if (Typ >= 0 && Typ < RLEckenTypCount)
        DrawCornerSample(&Canvas, square, TRLEckenTyp(Typ));
    Canvas.restore();
}

void DrawLinienFarbe(QPainter& Canvas, const TRect& Rect, uint32_t Color)
{
    const QRect cell = Rect.toQRect().adjusted(2, 2, -2, -2);
    // A light line would be lost on white, so from brightness 224 up the background is gray. Pure
    // yellow at 227 gets gray, pure green at 150 gets white.
    Canvas.fillRect(cell, linienBrightness(Color) >= 224 ? QColor(Qt::gray) : QColor(Qt::white));
    const int y = cell.center().y();
    Canvas.save();
    // The line is drawn opaque whatever the colour's alpha; partial opacity appears as a
    // percentage over it instead. An alpha of 128 gives 128 * 100 / 255, shown as 50%.
    Canvas.setPen(QPen(QColor(QRgb(Color | 0xFF000000)), 5, Qt::SolidLine, Qt::FlatCap));
    Canvas.drawLine(cell.left() + 3, y, cell.right() + 1 - 4, y);
    const int alpha = int(Color >> 24);
    if (alpha < 255) {
        Canvas.setPen(Qt::black);
        Canvas.drawText(cell, Qt::AlignCenter, QStringLiteral("%1%").arg(alpha * 100 / 255));
    }
    Canvas.restore();
}

// --- TFraLinien

TFraLinien::TFraLinien(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraLinien"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IGLinien = Named(new TInputGrid(this), "IGLinien");
    IGLinien->SetOptions(igoFixedVertLine | igoFixedHorzLine | igoVertLine | igoHorzLine | igoRowSelect
                         | igoRowIndicator);
    // Rows must stay in the order of the lines: Delete, Insert and MoveLinie take the grid's row
    // as the line index, so sorting would hit the wrong line. New lines come from the buttons and
    // not from the grid.
    IGLinien->SetAutoAppend(false);
    IGLinien->SetAutoSort(false);
    IGLinien->setMinimumHeight(120);
    IGLinien->setMinimumWidth(120);
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(IGLinien, 1);
    auto* moves = new QVBoxLayout;
    gridRow->addLayout(moves);
    outer->addLayout(gridRow);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("PnButtons"));
    buttons->setFixedHeight(30);
    // The button strip has no layout; its resize events reach eventFilter, which has the buttons
    // placed by hand.
    buttons->installEventFilter(this);
    FButtons = buttons;
    auto button = [&](const char* Name, const QString& Caption, const QString& Hint) {
        auto* b = Named(new QPushButton(Caption, buttons), Name);
        if (!Hint.isEmpty())
            b->setToolTip(kVerschiebt + Hint);
        return b;
    };
    BtnHinzufuegen = button("BtnHinzufuegen", QStringLiteral("Linie hinzufügen"), QString());
    BtnEinfuegen = button("BtnEinfuegen", QStringLiteral("Linie einfügen"), QString());
    BtnEntfernen = button("BtnEntfernen", QStringLiteral("Linie entfernen"), QString());
    BtnZumAnfang = button("BtnZumAnfang", QStringLiteral("⤒"), QStringLiteral("Linie an den Anfang (Außen)"));
    BtnNachOben = button("BtnNachOben", QStringLiteral("↑"), QStringLiteral("Linie eine Position höher (nach außen)"));
    BtnNachUnten =
        button("BtnNachUnten", QStringLiteral("↓"), QStringLiteral("Linie eine Position tiefer (nach innen)"));
    BtnZumEnde = button("BtnZumEnde", QStringLiteral("⤓"), QStringLiteral("Linie an das Ende (Innen)"));
    outer->addWidget(buttons);
    for (QPushButton* b : {BtnZumAnfang, BtnNachOben, BtnNachUnten, BtnZumEnde}) {
        b->setParent(this);
        b->setFixedSize(26, 26);
        moves->addWidget(b);
    }
    moves->addStretch(1);
    InitFrame();

    IGLinien->OnGetText = [](QObject*, int ACol, int, void* Item, QString& Text, bool& OK) {
        OK = Item && (ACol == lcDicke || ACol == lcAbstand || ACol == lcGroesse);
        if (!OK)
            return;
        const TRLinienInfo* l = linieOf(Item);
        const float v = ACol == lcDicke ? l->Dicke() : ACol == lcAbstand ? l->Abstand() : l->Delta();
        Text = Format(QStringLiteral("%.1f mm"), {double(v) / 10});
    };
    IGLinien->OnGetFloat = [](QObject*, int ACol, int, void* Item, double& Value, bool& OK) {
        OK = Item != nullptr;
        if (!OK)
            return;
        const TRLinienInfo* l = linieOf(Item);
        Value = double(ACol == lcDicke ? l->Dicke() : ACol == lcAbstand ? l->Abstand() : l->Delta()) / 10;
    };
    // Reverses the division in OnGetFloat: 1.5 entered is stored as 15. The three float columns
    // are Dicke, Abstand and Größe, so what is neither of the first two goes to Delta.
    IGLinien->OnSetFloat = [this](QObject*, int ACol, int, void* Item, const double& Value, bool& Accept) {
        Accept = Item != nullptr;
        if (!Accept)
            return;
        TRLinienInfo* l = linieOf(Item);
        const float stored = float(Value * 10);
        if (ACol == lcDicke)
            l->SetDicke(stored);
        else if (ACol == lcAbstand)
            l->SetAbstand(stored);
        else
            l->SetDelta(stored);
        changed();
    };
    IGLinien->OnGetColor = [](QObject*, int, int, void* Item, uint32_t& Color) {
        if (Item)
            Color = linieOf(Item)->Farbe();
    };
    IGLinien->OnChangeColor = [this](QObject*, int, int, void* Item, const uint32_t& Color) {
        if (!Item)
            return;
        linieOf(Item)->SetFarbe(Color);
        changed();
    };
    IGLinien->OnColorBtnClick = AskFillColor;
    IGLinien->OnGetListData = [](QObject*, int, int, void* Item, void*& Data, bool& OK) {
        OK = Item != nullptr;
        if (OK)
            Data = reinterpret_cast<void*>(qintptr(linieOf(Item)->Typ()));
    };
    // The corner kind travels as an integer inside the data pointer. It is checked before the
    // cast, so a value outside the enum is refused and the line keeps its kind.
    IGLinien->OnSetListData = [this](QObject*, int, int, void* Item, void* const& Data, bool& Accept) {
        const qintptr typ = reinterpret_cast<qintptr>(Data);
        Accept = Item && typ >= 0 && typ < RLEckenTypCount;
        if (!Accept)
            return;
        linieOf(Item)->SetTyp(TRLEckenTyp(typ));
        changed();
    };
    // Cells with an item are painted completely here, and Drawed tells the grid so. DrawEckenTyp
    // fills with the current brush and draws with the current pen, so both are set before that
    // call.
    IGLinien->OnDrawCell = [](QObject*, int ACol, int, void* Item, QPainter& Canvas, const TRect& ARect,
                              TGridDrawState State, bool& Drawed) {
        if (!Item)
            return;
        const bool selected = State.testFlag(gdSelected);
        Canvas.fillRect(ARect.toQRect(), selected ? QColor(0x33, 0x99, 0xFF) : QColor(Qt::white));
        if (ACol == lcDicke || ACol == lcAbstand || ACol == lcGroesse) {
            const TRLinienInfo* l = linieOf(Item);
            const float v = ACol == lcDicke ? l->Dicke() : ACol == lcAbstand ? l->Abstand() : l->Delta();
            Canvas.setPen(selected ? Qt::white : Qt::black);
            Canvas.drawText(ARect.toQRect().adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                            Format(QStringLiteral("%.1f mm"), {double(v) / 10}));
        } else if (ACol == lcFarbe) {
            DrawLinienFarbe(Canvas, ARect, linieOf(Item)->Farbe());
        } else {
            Canvas.setBrush(selected ? QColor(0x33, 0x99, 0xFF) : QColor(Qt::white));
            Canvas.setPen(selected ? Qt::white : Qt::black);
            DrawEckenTyp(Canvas, ARect, int(linieOf(Item)->Typ()));
        }
        Drawed = true;
    };
    // The entries all carry the same text, so the list draws each one from its data value.
    IGLinien->OnDrawListItem = [](QObject*, int, int, QPainter& Canvas, const TGridStrings& Items, int Index,
                                  const TRect& ARect, TOwnerDrawState State, bool& Done) {
        if (Index < 0 || Index >= Items.Count())
            return;
        const bool selected = State.testFlag(odSelected);
        Canvas.setBrush(selected ? QColor(0x33, 0x99, 0xFF) : QColor(Qt::white));
        Canvas.setPen(selected ? Qt::white : Qt::black);
        DrawEckenTyp(Canvas, ARect, int(reinterpret_cast<qintptr>(Items.Objects[size_t(Index)])));
        Done = true;
    };
    IGLinien->OnRangeError = [this](QObject* Sender, const QString& Min, const QString& Max, const QString& New) {
        if (OnRangeError)
            OnRangeError(Sender, Min, Max, New);
    };
    IGLinien->OnChangeRow = [this](QObject*, int, void*) { UpdateButtons(); };

    connect(BtnHinzufuegen, &QPushButton::clicked, this, [this] {
        if (!FInfos)
            return;
        FInfos->Add(newLine());
        reload(FInfos->Count() - 1);
        changed();
    });
    connect(BtnEinfuegen, &QPushButton::clicked, this, [this] {
        if (!FInfos)
            return;
        // A negative row counts as 0, which puts the new line at the front. Otherwise it takes the
        // current row's place and pushes that line one position further in.
        const int row = std::max(IGLinien->Row(), 0);
        FInfos->Insert(std::min(row, FInfos->Count()), newLine());
        reload(row);
        changed();
    });
    connect(BtnEntfernen, &QPushButton::clicked, this, [this] {
        // A line frame keeps at least one line.
        if (!FInfos || FInfos->Count() <= 1)
            return;
        int row = IGLinien->Row();
        if (row < 0 || row >= FInfos->Count())
            return;
        // After a delete the same row number selects the line that moved up. Removing the last of
        // three lines passes 2, which reload clamps to 1.
        FInfos->Delete(row);
        reload(row);
        changed();
    });
    // A target function may step past the ends; the clamp turns that into the row itself, and
    // nothing is moved or reported. At row 0, Row - 1 gives -1, clamped back to 0.
    auto mover = [this](QPushButton* Button, auto Target) {
        connect(Button, &QPushButton::clicked, this, [this, Target] {
            const int row = IGLinien->Row();
            if (!FInfos || row < 0 || row >= FInfos->Count())
                return;
            const int to = std::clamp(Target(row, FInfos->Count()), 0, FInfos->Count() - 1);
            if (to == row)
                return;
            FInfos->MoveLinie(row, to);
            reload(to);
            changed();
        });
    };
    mover(BtnZumAnfang, [](int, int) { return 0; });
    mover(BtnNachOben, [](int Row, int) { return Row - 1; });
    mover(BtnNachUnten, [](int Row, int) { return Row + 1; });
    mover(BtnZumEnde, [](int, int Count) { return Count - 1; });
    layoutButtons();
}

void TFraLinien::InitFrame()
{
    TGridColumns& columns = IGLinien->Columns();
    columns.BeginUpdate();
    columns.Clear();
    auto floatColumn = [&](const QString& Caption, double Min, double Max, double Step) {
        TGridColumn* c = columns.Add();
        c->SetCaption(Caption);
        c->SetGridColType(gctFloatInput);
        c->SetCellAlignment(taRightJustify);
        c->SetMinValue(Min);
        c->SetMaxValue(Max);
        c->SetIncrement(Step);
        c->SetPrecision(1);
        c->SetCheckRange(true);
        c->SetWidth(70);
        return c;
    };
    floatColumn(QStringLiteral("Dicke"), RLinienDickeRange.Min / 10.0, RLinienDickeRange.Max / 10.0, 0.1);
    TGridColumn* farbe = columns.Add();
    farbe->SetCaption(QStringLiteral("Farbe"));
    farbe->SetGridColType(gctColorBox);
    farbe->SetMinWidth(70);
    farbe->SetMaxWidth(120);
    // Narrow to start with, so that the last column's values ("12,0 mm") show whole in the panel.
    farbe->SetWidth(70);
    farbe->SetAutoSizing(true);
    floatColumn(QStringLiteral("Abstand"), RLinienAbstandRange.Min / 10.0, RLinienAbstandRange.Max / 10.0, 0.1);
    TGridColumn* ecken = columns.Add();
    ecken->SetCaption(QStringLiteral("Ecken"));
    ecken->SetGridColType(gctDropDownList);
    ecken->SetListValue(gclvAsData);
    TGridStrings kinds;
    // EckenTypOrder sets the order of the choices, while the data holds the kind itself: the fifth
    // entry is kind 8. Storing the list index instead would pick another kind.
    for (int typ : EckenTypOrder)
        kinds.Add(QStringLiteral("X"), reinterpret_cast<void*>(qintptr(typ)));
    ecken->SetStrings(kinds);
    ecken->SetWidth(50);
    floatColumn(QStringLiteral("Größe"), RLinienDeltaRange.Min / 10.0, RLinienDeltaRange.Max / 10.0, 1.0);
    columns.EndUpdate();
}

// A new line starts as a copy of the current one, or as an opaque black rletEckig line when there
// is none. FInfos must be set, which the callers check. The pointer goes straight into Add or
// Insert and is not deleted here.
TRLinienInfo* TFraLinien::newLine() const
{
    void* current = IGLinien->CurrentItem();
    if (current)
        return new TRLinienInfo(*linieOf(current));
    return new TRLinienInfo(FInfos, rletEckig, 0xFF000000, 2, 4, 20);
}

// Rebuilds the grid's pointer list from FInfos, which has to happen before the grid is used again
// after a line was added, moved or deleted. Row is clamped to the rows that exist; with no lines
// or no FInfos the grid gets an empty list and no row is set.
void TFraLinien::reload(int Row)
{
    std::vector<void*> rows;
    if (FInfos)
        for (TRLinienInfo* line : FInfos->Linien().List())
            rows.push_back(line);
    IGLinien->AssignData(rows);
    if (!rows.empty())
        IGLinien->SetRow(std::clamp(Row, 0, int(rows.size()) - 1));
    IGLinien->UpdateData();
    IGLinien->viewport()->update();
    UpdateButtons();
}

// Selects the first line. OnChange is not raised, since binding is not an edit.
void TFraLinien::SetInfos(TRahmenInfos* Infos)
{
    FInfos = Infos;
    reload(0);
    ChangeFormTyp();
}

// Corner kind and size are offered for ftRechteck alone; for other forms, or with nothing bound,
// both columns are hidden. The stored values are not touched, so they show again when the form
// goes back to ftRechteck.
void TFraLinien::ChangeFormTyp()
{
    const bool rect = FInfos && FInfos->Form().Form() == ftRechteck;
    IGLinien->Columns()[lcEcken]->SetVisible(rect);
    IGLinien->Columns()[lcGroesse]->SetVisible(rect);
}

// Row 0 is the outermost line and the last row the innermost, so moving outward needs a row above
// and moving inward a row below. With a single line, removal and all four moves are off.
void TFraLinien::UpdateButtons()
{
    const int count = FInfos ? FInfos->Count() : 0;
    const int row = IGLinien->Row();
    BtnEntfernen->setEnabled(count > 1);
    BtnZumAnfang->setEnabled(row > 0);
    BtnNachOben->setEnabled(row > 0);
    BtnNachUnten->setEnabled(row >= 0 && row < count - 1);
    BtnZumEnde->setEnabled(row >= 0 && row < count - 1);
}

void TFraLinien::changed()
{
    IGLinien->viewport()->update();
    UpdateButtons();
    if (OnChange)
        OnChange(this);
}

// The page disables this whole frame while its lines are switched off; on enabling, the buttons
// are set anew from row and count.
void TFraLinien::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange && isEnabled())
        UpdateButtons();
}

bool TFraLinien::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FButtons && Event->type() == QEvent::Resize)
        layoutButtons();
    return QWidget::eventFilter(Watched, Event);
}

void TFraLinien::layoutButtons()
{
    // Three buttons of 120 pixels; below 392 pixels "Linie entfernen" keeps to the right edge and "Linie einfügen"
    // narrows to fit between the other two.
    const int w = FButtons->width();
    const int wide = 120;
    const int gap = 6;
    const int h = 26;
    BtnHinzufuegen->setGeometry(0, 2, wide, h);
    if (w < ScaleToDpi(392)) {
        // At 300 pixels the remove button starts at 180 and the insert button gets 180 - 12 - 120
        // = 48. From 200 pixels down the remove button stops at 80 and the insert button keeps its
        // minimum width of 10.
        const int removeLeft = std::max(w - wide, 2 * wide / 3);
        BtnEntfernen->setGeometry(removeLeft, 2, wide, h);
        BtnEinfuegen->setGeometry(wide + gap, 2, std::max(removeLeft - 2 * gap - wide, 10), h);
        return;
    }
    BtnEinfuegen->setGeometry(wide + gap, 2, wide, h);
    BtnEntfernen->setGeometry(2 * (wide + gap), 2, wide, h);
}

// --- TFraRahmenLinien

TFraRahmenLinien::TFraRahmenLinien(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraRahmenLinien"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* pnTyp = new QWidget(this);
    pnTyp->setObjectName(QStringLiteral("PnRahmenTyp"));
    auto* typRow = new QHBoxLayout(pnTyp);
    typRow->setContentsMargins(0, 0, 0, 0);
    typRow->addWidget(Label(pnTyp, QStringLiteral("Rahmentyp:")));
    CBRahmenTyp = Named(new TDataComboBox(pnTyp), "CBRahmenTyp");
    typRow->addWidget(CBRahmenTyp, 1);
    outer->addWidget(pnTyp);

    SBLinien = Named(new QScrollArea(this), "SBLinien");
    SBLinien->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SBLinien->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SBLinien->setFrameShape(QFrame::NoFrame);
    SBLinien->setWidgetResizable(true);
    auto* content = new QWidget(SBLinien);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // Only one of the three form panels shows at a time, above the lines.
    FraRundungen = new TFraRundungen(content);
    FraRundungen->hide();
    column->addWidget(FraRundungen);
    FraBuchtung = new TFraBuchtung(content);
    FraBuchtung->hide();
    column->addWidget(FraBuchtung);
    PnAlteForm = new QWidget(content);
    PnAlteForm->setObjectName(QStringLiteral("PnAlteForm"));
    auto* alte = new QHBoxLayout(PnAlteForm);
    alte->setContentsMargins(0, 0, 0, 0);
    CBAlteForm = Named(new TMyCheckBox(PnAlteForm), "CBAlteForm");
    CBAlteForm->setText(QStringLiteral("Alte Form (wie in Vorgängerversion) ausgeben"));
    alte->addWidget(CBAlteForm);
    PnAlteForm->hide();
    column->addWidget(PnAlteForm);
    FraLinien = new TFraLinien(content);
    column->addWidget(FraLinien);
    PnLinienAnz = new QWidget(content);
    PnLinienAnz->setObjectName(QStringLiteral("PnLinienAnz"));
    auto* anz = new QHBoxLayout(PnLinienAnz);
    anz->setContentsMargins(0, 0, 0, 0);
    CBLinienAnz = Named(new TMyCheckBox(PnLinienAnz), "CBLinienAnz");
    CBLinienAnz->setText(QStringLiteral("Linien anzeigen:"));
    anz->addWidget(CBLinienAnz);
    PnLinienAnz->hide();
    column->addWidget(PnLinienAnz);
    column->addStretch(1);
    SBLinien->setWidget(content);
    outer->addWidget(SBLinien, 1);

    // The form is stored before the panels are switched, since updateFormControls reads it back
    // from FInfos. The change is reported last, with the page already matching the new form.
    connect(CBRahmenTyp, &QComboBox::currentIndexChanged, this, [this] {
        if (FUpdating || !FInfos)
            return;
        FInfos->Form().SetForm(TFormTyp(reinterpret_cast<qintptr>(CBRahmenTyp->Data())));
        updateFormControls();
        changed();
    });
    connect(CBAlteForm, &QCheckBox::toggled, this, [this](bool Checked) {
        if (FUpdating || !FInfos)
            return;
        FInfos->Form().SetAlt6EckForm(Checked);
        changed();
    });
    connect(CBLinienAnz, &QCheckBox::toggled, this, [this](bool Checked) {
        if (FUpdating || !FInfos)
            return;
        FInfos->SetLinienAnz(Checked);
        FraLinien->setEnabled(Checked);
        changed();
    });
}

// The embedded frames get the same handler, so their edits reach the host directly and not through
// changed(). For the line list the sender is then FraLinien, not this page. The move has to come
// last, because the assignments before it still copy Value.
void TFraRahmenLinien::SetOnChange(TNotifyEvent Value)
{
    FOnChange = Value;
    FraRundungen->OnChange = Value;
    FraBuchtung->OnChange = Value;
    FraLinien->OnChange = std::move(Value);
}

void TFraRahmenLinien::SetOnRangeError(TIGRangeError Value)
{
    FraRundungen->SetOnRangeError(Value);
    FraBuchtung->SetOnRangeError(Value);
    FraLinien->OnRangeError = std::move(Value);
}

void TFraRahmenLinien::changed()
{
    if (FOnChange)
        FOnChange(this);
}

void TFraRahmenLinien::load(TRahmenInfos* Infos, bool NurAusbuchtung, bool NurObenUndUnten)
{
    FInfos = Infos;
    if (!Infos) {
        // The embedded frames and the line rows let go of the values too: the field may be gone.
        FraRundungen->SetInfos(nullptr, false);
        FraBuchtung->SetInfos(nullptr, NurAusbuchtung, NurObenUndUnten);
        FraLinien->SetInfos(nullptr);
        return;
    }
    // The entries' data must be the TFormTyp values as integers, as the change handler casts them
    // back the same way.
    CBRahmenTyp->SetData(reinterpret_cast<void*>(qintptr(Infos->Form().Form())));
    // The embedded frames get pointers into Infos itself, so they must be unbound or bound anew
    // before it goes away; the null branch above does the unbinding.
    FraRundungen->SetInfos(&Infos->Form().Rundungen(), Infos->Form().Form() == ftRoundRect);
    FraBuchtung->SetInfos(&Infos->Form().Buchtungen(), NurAusbuchtung, NurObenUndUnten);
    FraLinien->SetInfos(Infos);
    CBAlteForm->setChecked(Infos->Form().Alt6EckForm());
}

// This variant has no switch for showing the lines, so CBLinienAnz is hidden and the list is
// enabled whatever LinienAnz says.
void TFraRahmenLinien::SetInfos(TRahmenInfos* Infos)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    load(Infos, false, false);
    PnLinienAnz->hide();
    FraLinien->setEnabled(true);
    updateFormControls();
}

// This variant offers the LinienAnz switch, and the list can be edited just while it is on. The
// guard covers the check boxes and the type box, whose handlers would otherwise write back and
// report while loading.
void TFraRahmenLinien::SetInfos(TRahmenInfos* Infos, bool NurAusbuchtung, bool NurObenUndUnten)
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    load(Infos, NurAusbuchtung, NurObenUndUnten);
    PnLinienAnz->show();
    CBLinienAnz->setChecked(Infos && Infos->LinienAnz());
    FraLinien->setEnabled(Infos && Infos->LinienAnz());
    updateFormControls();
}

// Without infos the panels stay as they were. The rounding panel serves ftRoundRect and ftAchteck,
// with ChangeTyp telling it whether it is the former; the two hexagon forms get the old-form
// option, and ftKissen and ftZylinder get FraBuchtung.
void TFraRahmenLinien::updateFormControls()
{
    if (!FInfos)
        return;
    const TFormTyp form = FInfos->Form().Form();
    FraRundungen->ChangeTyp(form == ftRoundRect);
    FraLinien->ChangeFormTyp();
    auto show = [this](bool Rundungen, bool Buchtung, bool AlteForm) {
        FraRundungen->setVisible(Rundungen);
        FraBuchtung->setVisible(Buchtung);
        PnAlteForm->setVisible(AlteForm);
    };
    switch (form) {
    case ftRechteck:
    case ftOval:
    case ftEllipse: show(false, false, false); break;
    case ftRoundRect:
    case ftAchteck: show(true, false, false); break;
    case ftSechseckH:
    case ftSechseckV: show(false, false, true); break;
    case ftKissen:
    case ftZylinder: show(false, true, false); break;
    default: break;
    }
}
