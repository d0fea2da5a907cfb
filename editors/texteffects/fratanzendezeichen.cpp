// The dancing-characters frame: writes every change into the bound settings or graphic-text field at once.
#include "editors/texteffects/fratanzendezeichen.h"

#include "editors/texteffects/cellstrip.h"
#include "fields/text/feldgrafiktext.h"
#include "foundation/format.h"
#include "foundation/random.h"
#include "texteffects/effectlists.h"
#include "texteffects/schriftinfo.h"
#include "widgets/buttoncontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Total strip height in pixels, scroll bar included. SizeRotateRows subtracts the bar to get the
// height of the single row.
constexpr int RotateStripHeight = 40;
// Shared by two rows and the scroll bar; SizeOffsetRows divides what the bar leaves.
constexpr int OffsetStripHeight = 64;
constexpr int ValueCellWidth = 44;

// The input is created under parent, which deletes it together with its other children, so callers
// keep a plain pointer. Range, increment and precision are in place before showBinding loads the
// first value.
TFloatInput* newDancingInput(QWidget* parent, const char* name, double min, double max, double increment, int precision)
{
    auto* input = new TFloatInput(parent);
    input->setObjectName(QString::fromLatin1(name));
    input->SetMin(min);
    input->SetMax(max);
    input->SetIncrement(increment);
    input->SetPrecision(precision);
    input->SetWrap(false);
    input->setFixedSize(70, 24);
    return input;
}

// The picture is a QString because the minus sign used for the delete buttons lies outside
// Latin-1.
TImgSpeedBtn* newDancingListButton(QWidget* parent, const char* name, const QString& picture)
{
    auto* button = new TImgSpeedBtn(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(picture);
    button->setFixedSize(26, 24);
    return button;
}

TImgButton* newDancingButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new TImgButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Captions contain umlauts, so they must be decoded as UTF-8. Latin-1 would turn the two bytes
    // of an "ä" into two wrong characters.
    button->SetCaption(QString::fromUtf8(caption));
    return button;
}

// Sets up rows, column width and total height but no row height. That depends on the scroll bar
// and is set by SizeRotateRows and SizeOffsetRows when a binding is shown.
TCellStrip* newValueStrip(QWidget* parent, const char* name, int rows, int height)
{
    auto* strip = new TCellStrip(parent);
    strip->setObjectName(QString::fromLatin1(name));
    strip->SetRowCount(rows);
    strip->SetColWidth(ValueCellWidth);
    // The rows always leave room for the bar, so the strip keeps its height whatever the count.
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    strip->SetStripHeight(height);
    return strip;
}

QLabel* newDancingLabel(QWidget* parent, const char* caption)
{
    return new QLabel(QString::fromUtf8(caption), parent);
}

} // namespace

// Counts the UTF-16 units above U+0020, so blanks, tabs and line breaks are left out, and returns
// at least 4. "Ab c" has three such units and gives 4; "Hallo Welt" gives 9. A character stored as
// a surrogate pair counts twice.
int EffectCharCount(const QString& Text)
{
    const auto visible = std::count_if(Text.cbegin(), Text.cend(), [](QChar c) { return c.unicode() > 0x20; });
    return std::max(int(visible), 4);
}

// Turns an integer draw r into r / 10 - Max, so results lie in steps of 0.1 starting at -Max. With
// Max = 1.5 the argument of Random is 30; a draw of 0 gives -1.5 and a draw of 15 gives 0.
float RandomCharValue(float Max)
{
    // Rounding matters because tenths are not exact in float. 0.7f times 20 is slightly below 14,
    // and a plain cast would cut it to 13 and lose a step.
    const int k = int(std::nearbyint(double(Max) * 20.0));
    return float(double(Random(k)) / 10.0 - double(Max));
}

// The controls have to exist before connectHandlers runs, because it stores callbacks in them
// right away. The frame shows no values until one of the SetInfos overloads binds it.
TFraTanzendeZeichen::TFraTanzendeZeichen(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraTanzendeZeichen"));
    createControls();
    connectHandlers();
}

// Builds two panels of the same design, one for rotations and one for offsets. Each panel is the
// parent of its controls, so disabling a panel in Qt disables its strip too, which drawValueCell
// checks to grey the cells.
void TFraTanzendeZeichen::createControls()
{
    CPRotate = new TOrvCheckPanel(this);
    CPRotate->setObjectName(QStringLiteral("CPRotate"));
    CPRotate->SetCaption(QStringLiteral("Zeichen einzeln drehen:"));
    FIMaxRotate = newDancingInput(CPRotate, "FIMaxRotate", TanzDrehungRange.Min, TanzDrehungRange.Max, 1, 0);
    // The current value may be negative while the maximum may not be entered below
    // TanzDrehungRange.Min: RandomCharValue spreads its results around zero. One decimal is needed
    // because those results come in tenths.
    FIAktRotate = newDancingInput(CPRotate, "FIAktRotate", -TanzDrehungRange.Max, TanzDrehungRange.Max, 1, 1);
    DGRotates = newValueStrip(CPRotate, "DGRotates", 1, RotateStripHeight);
    BtnRotAdd = newDancingListButton(CPRotate, "BtnRotAdd", QStringLiteral("+"));
    BtnRotInsert = newDancingListButton(CPRotate, "BtnRotInsert", QStringLiteral("»"));
    BtnRotDelete = newDancingListButton(CPRotate, "BtnRotDelete", QStringLiteral("−"));
    BtnRotAnzahl = newDancingButton(CPRotate, "BtnRotAnzahl", "Werteanzahl = Zeichenanzahl");
    BtnRotZufall = newDancingButton(CPRotate, "BtnRotZufall", "Zufällige Drehung");
    {
        auto* grid = new QGridLayout(CPRotate);
        grid->setContentsMargins(8, 30, 8, 6);
        grid->addWidget(newDancingLabel(CPRotate, "Max. zufällige Drehung"), 0, 0);
        auto* max = new QHBoxLayout;
        max->addWidget(FIMaxRotate);
        max->addWidget(newDancingLabel(CPRotate, "Grad"));
        max->addStretch();
        grid->addLayout(max, 0, 1);
        grid->addWidget(DGRotates, 1, 0, 1, 2);
        auto* current = new QHBoxLayout;
        current->addWidget(newDancingLabel(CPRotate, "Aktuell:"));
        current->addWidget(FIAktRotate);
        current->addWidget(newDancingLabel(CPRotate, "Grad"));
        current->addStretch();
        for (QWidget* button : {static_cast<QWidget*>(BtnRotAdd), static_cast<QWidget*>(BtnRotInsert),
                                static_cast<QWidget*>(BtnRotDelete)})
            current->addWidget(button);
        grid->addLayout(current, 2, 0, 1, 2);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(BtnRotAnzahl);
        buttons->addWidget(BtnRotZufall);
        grid->addLayout(buttons, 3, 0, 1, 2);
        grid->setColumnStretch(1, 1);
    }

    CPOffset = new TOrvCheckPanel(this);
    CPOffset->setObjectName(QStringLiteral("CPOffset"));
    CPOffset->SetCaption(QStringLiteral("Zeichen einzeln verschieben:"));
    FIMaxOffsetX = newDancingInput(CPOffset, "FIMaxOffsetX", TanzVersatzRange.Min, TanzVersatzRange.Max, 0.1, 1);
    FIMaxOffsetY = newDancingInput(CPOffset, "FIMaxOffsetY", TanzVersatzRange.Min, TanzVersatzRange.Max, 0.1, 1);
    // As with the rotation, the signed range mirrors the upper limit, so random values on both
    // sides of zero can be shown and edited.
    FIAktOffsetX = newDancingInput(CPOffset, "FIAktOffsetX", -TanzVersatzRange.Max, TanzVersatzRange.Max, 0.1, 1);
    FIAktOffsetY = newDancingInput(CPOffset, "FIAktOffsetY", -TanzVersatzRange.Max, TanzVersatzRange.Max, 0.1, 1);
    // Two rows for one list of pairs: drawValueCell reads X for row 0 and Y for the other row. A
    // column is therefore one pair.
    DGOffsets = newValueStrip(CPOffset, "DGOffsets", 2, OffsetStripHeight);
    BtnOffAdd = newDancingListButton(CPOffset, "BtnOffAdd", QStringLiteral("+"));
    BtnOffInsert = newDancingListButton(CPOffset, "BtnOffInsert", QStringLiteral("»"));
    BtnOffDelete = newDancingListButton(CPOffset, "BtnOffDelete", QStringLiteral("−"));
    BtnOffAnzahl = newDancingButton(CPOffset, "BtnOffAnzahl", "Werteanzahl = Zeichenanzahl");
    BtnOffZufall = newDancingButton(CPOffset, "BtnOffZufall", "Zufälliger Versatz");
    {
        auto* grid = new QGridLayout(CPOffset);
        grid->setContentsMargins(8, 30, 8, 6);
        grid->addWidget(newDancingLabel(CPOffset, "Max. zufälliger Versatz\n(horiz./vert.):"), 0, 0);
        auto* max = new QHBoxLayout;
        max->addWidget(FIMaxOffsetX);
        max->addWidget(FIMaxOffsetY);
        max->addStretch();
        grid->addLayout(max, 0, 1);
        grid->addWidget(DGOffsets, 1, 0, 1, 2);
        auto* current = new QHBoxLayout;
        current->addWidget(newDancingLabel(CPOffset, "Aktuell:"));
        current->addWidget(FIAktOffsetX);
        current->addWidget(FIAktOffsetY);
        current->addStretch();
        for (QWidget* button : {static_cast<QWidget*>(BtnOffAdd), static_cast<QWidget*>(BtnOffInsert),
                                static_cast<QWidget*>(BtnOffDelete)})
            current->addWidget(button);
        grid->addLayout(current, 2, 0, 1, 2);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(BtnOffAnzahl);
        buttons->addWidget(BtnOffZufall);
        grid->addLayout(buttons, 3, 0, 1, 2);
        grid->setColumnStretch(1, 1);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(CPRotate);
    layout->addWidget(CPOffset);
    // The stretch takes up surplus height, so both panels stay at the top instead of being pulled
    // apart.
    layout->addStretch();
}

// Wires the controls to the bound data. The handlers that store a value first check the binding,
// write through values(), and report with changed() last, so that a listener finds the new value
// already in place. None of them keeps a pointer to the data, which is why they go on working
// after a rebind.
void TFraTanzendeZeichen::connectHandlers()
{
    // One lambda serves both strips because drawValueCell tells them apart by the strip passed in.
    const auto draw = [this](TCellStrip* strip, QPainter& canvas, int col, int row, const QRect& rect) {
        drawValueCell(strip, canvas, col, row, rect);
    };
    DGRotates->OnDrawCell = draw;
    DGOffsets->OnDrawCell = draw;
    DGRotates->OnSelectCell = [this](TCellStrip*, int, int) { showCurrentRotate(); };
    // Selecting highlights a whole column here, both X and Y, so the cell in the other row has to
    // be redrawn as well.
    DGOffsets->OnSelectCell = [this](TCellStrip*, int, int) {
        showCurrentOffset();
        DGOffsets->viewport()->update();
    };
    DGRotates->OnMoveCell = [this](TCellStrip*, int from, int to) {
        if (!bound())
            return;
        // The move reorders the bound list itself. Afterwards the selected column can stand for a
        // different value, so the input is reloaded before the change is reported.
        listMove(*values().Rotates, from, to);
        showCurrentRotate();
        resetChars();
        DGRotates->viewport()->update();
        changed();
    };
    DGOffsets->OnMoveCell = [this](TCellStrip*, int from, int to) {
        if (!bound())
            return;
        listMove(*values().Offsets, from, to);
        showCurrentOffset();
        resetChars();
        DGOffsets->viewport()->update();
        changed();
    };

    // The flag chooses the position: false appends at the end, true inserts at the selected
    // column.
    connect(BtnRotAdd, &TImgSpeedBtn::clicked, this, [this] { rotAdd(false); });
    connect(BtnRotInsert, &TImgSpeedBtn::clicked, this, [this] { rotAdd(true); });
    connect(BtnRotDelete, &TImgSpeedBtn::clicked, this, [this] { rotDelete(); });
    connect(BtnRotAnzahl, &QPushButton::clicked, this, [this] { rotAnzahl(); });
    connect(BtnRotZufall, &QPushButton::clicked, this, [this] { rotZufall(); });
    connect(BtnOffAdd, &TImgSpeedBtn::clicked, this, [this] { offAdd(false); });
    connect(BtnOffInsert, &TImgSpeedBtn::clicked, this, [this] { offAdd(true); });
    connect(BtnOffDelete, &TImgSpeedBtn::clicked, this, [this] { offDelete(); });
    connect(BtnOffAnzahl, &QPushButton::clicked, this, [this] { offAnzahl(); });
    connect(BtnOffZufall, &QPushButton::clicked, this, [this] { offZufall(); });

    FIAktRotate->OnChangeValue = [this](QObject*) {
        // showBinding sets FChanging while it fills the inputs. Without this test, loading a new
        // binding could count as an edit and be reported as a change.
        if (FChanging || !bound())
            return;
        std::vector<float>& rotates = *values().Rotates;
        const int index = DGRotates->Col();
        // The current column may lie past a list that another binding shortened.
        // The inputs commit on every exit too: only a new value is a change.
        const float value = float(FIAktRotate->Value());
        if (index < 0 || index >= int(rotates.size()) || rotates[size_t(index)] == value)
            return;
        rotates[size_t(index)] = value;
        // The value is stored first, so that the field's characters are reset with the new
        // rotation already in the list.
        resetChars();
        DGRotates->viewport()->update();
        changed();
    };
    // Shared by both offset inputs; x selects which coordinate of the selected pair is written.
    // The other coordinate stays untouched, so committing one input cannot overwrite the value of
    // the other.
    const auto offsetCommitted = [this](bool x) {
        if (FChanging || !bound())
            return;
        std::vector<TGPPointF>& offsets = *values().Offsets;
        const int index = DGOffsets->Col();
        if (index < 0 || index >= int(offsets.size()))
            return;
        // Refers straight into the bound list. This holds because nothing below resizes the list
        // before the assignment.
        float& stored = x ? offsets[size_t(index)].X : offsets[size_t(index)].Y;
        const float value = float((x ? FIAktOffsetX : FIAktOffsetY)->Value());
        if (stored == value)
            return;
        stored = value;
        // A bound graphic-text field is also invalidated here. With a TSchriftInfo there is no
        // field to reset or invalidate, and the host learns of the edit through changed() alone.
        if (FFeld) {
            resetChars();
            FFeld->Invalidate();
        }
        DGOffsets->viewport()->update();
        changed();
    };
    // offsetCommitted is captured by copy because the local lambda is gone once connectHandlers
    // returns, while the callbacks live on.
    FIAktOffsetX->OnChangeValue = [offsetCommitted](QObject*) { offsetCommitted(true); };
    FIAktOffsetY->OnChangeValue = [offsetCommitted](QObject*) { offsetCommitted(false); };
    // Binds one maximum input to one member of TValues. The member pointer is applied to a fresh
    // values() on each commit, which yields a pointer into the current binding; the outer
    // dereference then reaches the number. The characters are not reset, because a maximum limits
    // later random draws and leaves the values already in the lists as they are.
    const auto maxCommitted = [this](TFloatInput* input, float* TValues::*member) {
        input->OnChangeValue = [this, input, member](QObject*) {
            const float value = float(input->Value());
            if (FChanging || !bound() || *(values().*member) == value)
                return;
            *(values().*member) = value;
            changed();
        };
    };
    maxCommitted(FIMaxRotate, &TValues::MaxRotate);
    maxCommitted(FIMaxOffsetX, &TValues::MaxOffsetX);
    maxCommitted(FIMaxOffsetY, &TValues::MaxOffsetY);
    // Typing is merely passed on to the host here; the bound value is written later, when
    // OnChangeValue fires.
    for (TFloatInput* input : {FIMaxRotate, FIAktRotate, FIMaxOffsetX, FIMaxOffsetY, FIAktOffsetX, FIAktOffsetY})
        input->OnChangeText = [this](QObject*) { changeInput(); };

    // Switching the rotation off clears just the flag. The list of values stays, so switching it
    // on again brings the same rotations back.
    CPRotate->OnChecked = [this](QObject*) {
        if (FChanging || !bound())
            return;
        *values().Rotate = CPRotate->Checked();
        resetChars();
        changed();
    };
    CPOffset->OnChecked = [this](QObject*) {
        if (FChanging || !bound())
            return;
        *values().Offset = CPOffset->Checked();
        resetChars();
        changed();
    };
    // The panels push their state down to the buttons: the delete rules and the greyed cells follow.
    CPRotate->OnChange = [this](QObject*) {
        UpdateRotateDelete();
        DGRotates->viewport()->update();
    };
    CPOffset->OnChange = [this](QObject*) {
        UpdateOffsetDelete();
        DGOffsets->viewport()->update();
    };
}

// Gives both kinds of binding one shape: pointers to the seven settings, in the same order for
// either source. The field wins if it is set; otherwise FInfo is dereferenced untested, so callers
// must check bound() first. The pointers lead into the bound object, so a reference taken from the
// temporary result stays usable, but not beyond a rebind or the end of that object.
TFraTanzendeZeichen::TValues TFraTanzendeZeichen::values() const
{
    if (FFeld)
        return {&FFeld->CharRotate,     &FFeld->CharMaxRotate,  &FFeld->CharRotates, &FFeld->CharOffset,
                &FFeld->CharMaxOffsetX, &FFeld->CharMaxOffsetY, &FFeld->CharOffsets};
    return {&FInfo->FCharRotate,     &FInfo->FCharMaxRotate,  &FInfo->FCharRotates, &FInfo->FCharOffset,
            &FInfo->FCharMaxOffsetX, &FInfo->FCharMaxOffsetY, &FInfo->FCharOffsets};
}

void TFraTanzendeZeichen::SetInfos(TSchriftInfo* Info)
{
    FInfo = Info;
    // The other pointer must be cleared, since values() prefers the field: one left over from
    // before would keep receiving the edits meant for Info.
    FFeld = nullptr;
    showBinding();
}

void TFraTanzendeZeichen::SetInfos(TFeldGrafikText* Feld)
{
    FFeld = Feld;
    FInfo = nullptr;
    showBinding();
}

// Loads all controls from the new binding without reporting a change. If nothing is bound it
// returns at once and the controls keep what they showed before.
void TFraTanzendeZeichen::showBinding()
{
    if (!bound())
        return;
    // Restores the earlier flag on leaving the function, whichever way that happens. The flag has
    // to cover all the setters below, because their callbacks write into the same settings that
    // are being read here.
    const QScopedValueRollback<bool> guard(FChanging, true);
    const TValues v = values();
    CPRotate->SetChecked(*v.Rotate);
    // The column count comes first so that column 0 belongs to the new list when it is selected.
    DGRotates->SetColCount(int(v.Rotates->size()));
    DGRotates->SetCol(0);
    // The strip may already have stood on column 0 for the previous list, so the input is loaded
    // explicitly instead of relying on a selection callback.
    showCurrentRotate();
    FIMaxRotate->SetValue(*v.MaxRotate);
    CPOffset->SetChecked(*v.Offset);
    DGOffsets->SetColCount(int(v.Offsets->size()));
    DGOffsets->SetCol(0);
    showCurrentOffset();
    FIMaxOffsetX->SetValue(*v.MaxOffsetX);
    FIMaxOffsetY->SetValue(*v.MaxOffsetY);
    SizeRotateRows();
    SizeOffsetRows();
    // A list of one value left by the previous binding must not keep its delete button.
    UpdateRotateDelete();
    UpdateOffsetDelete();
    // Two lists of equal length can hold different values, so the cells are repainted even if the
    // column count did not change.
    DGRotates->viewport()->update();
    DGOffsets->viewport()->update();
}

// Without a callback the answer is 4, the same lower limit that EffectCharCount applies.
int TFraTanzendeZeichen::GetCharCount()
{
    return OnGetCharCount ? OnGetCharCount(this) : 4;
}

// Draws one cell from the bound list; the strip itself holds no values. A column beyond the end of
// the list is left undrawn, which keeps the index valid if the strip has more columns than the
// list at the time of painting.
void TFraTanzendeZeichen::drawValueCell(TCellStrip* Strip, QPainter& Canvas, int Col, int Row, const QRect& Rect)
{
    if (!bound())
        return;
    const TValues v = values();
    float value = 0;
    if (Strip == DGRotates) {
        if (Col >= int(v.Rotates->size()))
            return;
        value = (*v.Rotates)[size_t(Col)];
    } else {
        if (Col >= int(v.Offsets->size()))
            return;
        const TGPPointF& pair = (*v.Offsets)[size_t(Col)];
        value = Row == 0 ? pair.X : pair.Y;
    }
    const QPalette& palette = Strip->palette();
    // Naming the Active group keeps the cell colours the same when the window loses focus; the
    // palette's current group would switch to the inactive colours.
    QColor back = palette.color(QPalette::Active, QPalette::Base);
    QColor text = palette.color(QPalette::Active, QPalette::Text);
    // Checked before the selection, so a disabled strip shows greyed text and no highlighted cell.
    if (!Strip->isEnabled()) {
        text = palette.color(QPalette::Disabled, QPalette::Text);
    } else if (Col == Strip->Col() && (Strip == DGOffsets || Row == Strip->Row())) {
        back = palette.color(QPalette::Active, QPalette::Highlight);
        text = palette.color(QPalette::Active, QPalette::HighlightedText);
    }
    Canvas.fillRect(Rect, back);
    Canvas.setPen(text);
    // The text is inset by 2 pixels on each side and shows one decimal, matching the 0.1 steps of
    // the random values.
    Canvas.drawText(Rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                    Format(QStringLiteral("%.01f"), {double(value)}));
}

// Deleting needs an enabled panel, a binding and at least two values, so the list keeps one. The
// order of the conditions matters: values() may be called only once bound() has been confirmed.
// This has to run after each change of the list length.
void TFraTanzendeZeichen::UpdateRotateDelete()
{
    BtnRotDelete->setEnabled(CPRotate->Enabled() && bound() && values().Rotates->size() > 1);
}

void TFraTanzendeZeichen::UpdateOffsetDelete()
{
    BtnOffDelete->setEnabled(CPOffset->Enabled() && bound() && values().Offsets->size() > 1);
}

// With a scroll bar of 14 pixels the row gets 40 - 14 = 26.
void TFraTanzendeZeichen::SizeRotateRows()
{
    DGRotates->SetRowHeight(RotateStripHeight - ScrollBarExtent(DGRotates));
}

// With a scroll bar of 14 pixels each row gets (64 - 14) / 2 = 25. An odd remainder loses a pixel:
// a bar of 17 leaves 47, and each row gets 23.
void TFraTanzendeZeichen::SizeOffsetRows()
{
    DGOffsets->SetRowHeight((OffsetStripHeight - ScrollBarExtent(DGOffsets)) / 2);
}

// Copies the selected value into the input. If the selected column lies outside the list, the
// input keeps its old content. Should SetValue trigger the commit handler, the handler finds an
// equal value in the list and does nothing.
void TFraTanzendeZeichen::showCurrentRotate()
{
    if (!bound())
        return;
    const std::vector<float>& rotates = *values().Rotates;
    const int index = DGRotates->Col();
    if (index >= 0 && index < int(rotates.size()))
        FIAktRotate->SetValue(rotates[size_t(index)]);
}

void TFraTanzendeZeichen::showCurrentOffset()
{
    if (!bound())
        return;
    const std::vector<TGPPointF>& offsets = *values().Offsets;
    const int index = DGOffsets->Col();
    if (index < 0 || index >= int(offsets.size()))
        return;
    // The commit handlers treat X and Y separately, so loading X cannot write back the Y value
    // still shown from the previous column.
    FIAktOffsetX->SetValue(offsets[size_t(index)].X);
    FIAktOffsetY->SetValue(offsets[size_t(index)].Y);
}

TGPPointF TFraTanzendeZeichen::randomOffset() const
{
    const TValues v = values();
    // X is drawn in a statement of its own because C++ leaves the evaluation order of function
    // arguments open. This fixes the order of the two draws: horizontal first, then vertical.
    const float x = RandomCharValue(*v.MaxOffsetX);
    return TGPPointF(x, RandomCharValue(*v.MaxOffsetY));
}

// Adds one random value within the current maximum and selects it, so that it can be edited at
// once.
void TFraTanzendeZeichen::rotAdd(bool Insert)
{
    if (!bound())
        return;
    std::vector<float>& rotates = *values().Rotates;
    const float value = RandomCharValue(*values().MaxRotate);
    if (Insert) {
        // The clamp allows the index to equal the list size, which means appending, and turns a
        // negative column into 0. With three values and column 1 selected, the new value takes
        // index 1 and the old one moves to 2.
        const int index = std::clamp(DGRotates->Col(), 0, int(rotates.size()));
        listInsert(rotates, value, index);
        // The strip has to grow before the new column is selected; in the append case that column
        // did not exist until now.
        DGRotates->SetColCount(int(rotates.size()));
        DGRotates->SetCol(index);
    } else {
        rotates.push_back(value);
        DGRotates->SetColCount(int(rotates.size()));
        DGRotates->SetCol(int(rotates.size()) - 1);
    }
    resetChars();
    FIAktRotate->SetValue(value);
    UpdateRotateDelete();
    changed();
}

// Deletes the selected value but refuses to remove the last one, even if the button state did not
// prevent the call.
void TFraTanzendeZeichen::rotDelete()
{
    if (!bound())
        return;
    std::vector<float>& rotates = *values().Rotates;
    const int index = DGRotates->Col();
    if (rotates.size() <= 1 || index < 0 || index >= int(rotates.size()))
        return;
    listDelete(rotates, index);
    DGRotates->SetColCount(int(rotates.size()));
    // A different value now stands at the selected position. If the last of three was deleted and
    // the strip still reports column 2, showCurrentRotate finds it outside the list and leaves the
    // input alone.
    showCurrentRotate();
    resetChars();
    UpdateRotateDelete();
    changed();
}

// Matches the list length to the number of characters, keeping the values at the front. Going from
// 5 to 8 draws new values for indices 5 to 7; going from 5 to 3 cuts the tail and the loop does
// not run.
void TFraTanzendeZeichen::rotAnzahl()
{
    if (!bound())
        return;
    std::vector<float>& rotates = *values().Rotates;
    // A list is never emptied, whatever a host answers.
    const int count = std::max(GetCharCount(), 1);
    // Must be read before the list is resized, because it marks where the new entries begin.
    const int old = int(rotates.size());
    // An equal length ends here, so the host is not told of a change that did not happen.
    if (count == old)
        return;
    listSetCount(rotates, count);
    for (int i = old; i < count; ++i)
        rotates[size_t(i)] = RandomCharValue(*values().MaxRotate);
    DGRotates->SetColCount(count);
    showCurrentRotate();
    resetChars();
    UpdateRotateDelete();
    changed();
}

// Replaces the values in place. Length and selection stay the same, so the strip needs no new
// column count, but it does need an explicit repaint, and the delete button needs no update.
void TFraTanzendeZeichen::rotZufall()
{
    if (!bound())
        return;
    for (float& rotate : *values().Rotates)
        rotate = RandomCharValue(*values().MaxRotate);
    showCurrentRotate();
    resetChars();
    DGRotates->viewport()->update();
    changed();
}

// Works like rotAdd, but one step adds a whole pair: X and Y are drawn together, each within its
// own maximum, and then shown in the two inputs.
void TFraTanzendeZeichen::offAdd(bool Insert)
{
    if (!bound())
        return;
    std::vector<TGPPointF>& offsets = *values().Offsets;
    const TGPPointF value = randomOffset();
    if (Insert) {
        // As in rotAdd, an index equal to the list size appends.
        const int index = std::clamp(DGOffsets->Col(), 0, int(offsets.size()));
        listInsert(offsets, value, index);
        DGOffsets->SetColCount(int(offsets.size()));
        DGOffsets->SetCol(index);
    } else {
        offsets.push_back(value);
        DGOffsets->SetColCount(int(offsets.size()));
        DGOffsets->SetCol(int(offsets.size()) - 1);
    }
    resetChars();
    FIAktOffsetX->SetValue(value.X);
    FIAktOffsetY->SetValue(value.Y);
    UpdateOffsetDelete();
    changed();
}

// Removes a whole pair, so both rows lose the same column. The last pair stays.
void TFraTanzendeZeichen::offDelete()
{
    if (!bound())
        return;
    std::vector<TGPPointF>& offsets = *values().Offsets;
    const int index = DGOffsets->Col();
    if (offsets.size() <= 1 || index < 0 || index >= int(offsets.size()))
        return;
    listDelete(offsets, index);
    DGOffsets->SetColCount(int(offsets.size()));
    showCurrentOffset();
    resetChars();
    UpdateOffsetDelete();
    changed();
}

// Pairs that already exist keep their offsets; added columns receive a fresh random pair. The
// lower limit of 1 keeps the list from being emptied, as for the rotations.
void TFraTanzendeZeichen::offAnzahl()
{
    if (!bound())
        return;
    std::vector<TGPPointF>& offsets = *values().Offsets;
    const int count = std::max(GetCharCount(), 1);
    const int old = int(offsets.size());
    if (count == old)
        return;
    listSetCount(offsets, count);
    for (int i = old; i < count; ++i)
        offsets[size_t(i)] = randomOffset();
    DGOffsets->SetColCount(count);
    showCurrentOffset();
    resetChars();
    UpdateOffsetDelete();
    changed();
}

// Draws a new pair for each existing entry without changing their number, and reloads both inputs
// because the selected pair has changed too.
void TFraTanzendeZeichen::offZufall()
{
    if (!bound())
        return;
    for (TGPPointF& offset : *values().Offsets)
        offset = randomOffset();
    showCurrentOffset();
    resetChars();
    DGOffsets->viewport()->update();
    changed();
}

// Matters only for a bound graphic-text field, whose characters must be reset after its dancing
// settings change. Callers do this before changed(), so the field is reset by the time the host
// reacts. With a TSchriftInfo it does nothing.
void TFraTanzendeZeichen::resetChars()
{
    if (FFeld)
        FFeld->ResetTextChars();
}

// Tells the host about a completed edit. Call it last, after data and controls agree, since the
// callback may read either of them. An unset callback is skipped.
void TFraTanzendeZeichen::changed()
{
    if (OnChangeZeichen)
        OnChangeZeichen(this);
}

// Reports typing that has not been committed; the bound settings may still hold the old value when
// the host is called.
void TFraTanzendeZeichen::changeInput()
{
    if (OnChangeInput)
        OnChangeInput(this);
}
