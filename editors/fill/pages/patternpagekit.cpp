// The controls the pattern pages share.
#include "editors/fill/pages/patternpagekit.h"

#include "editors/fill/colorlistgrid.h"
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/lines/linestyle.h"
#include "fills/patterns/patternfill.h"
#include "fills/patterns/patternrepeat.h"
#include "foundation/colornames.h"
#include "platform/colors.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"

#include "widgets/imgbuttonkinds.h"
#include "widgets/speedbuttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace patternpages {

// Common path of the pages' control edits: OnValue, the stagger box, the outline box and the
// colour list's recolouring and dragging all hand their write to this function. Write runs before
// Edit returns, so callers may pass lambdas that capture their locals by reference. Adding and
// deleting colours, and changes in the fill pop-up, do not come through here and repaint the
// preview themselves.
void Edit(TDlgFuellung& Dlg, const std::function<void()>& Write, TRefresh Refresh)
{
    // The loaders set values and bounds that may fire; what they show is what the pattern holds already.
    if (Dlg.Updating())
        return;
    // The pattern has to hold the new value before the refresh, because the refresh draws from it.
    Write();
    if (Refresh)
        (Dlg.*Refresh)();
    else
        Dlg.RepaintPreview();
}

// The group leaves here with a QGridLayout installed. TDistributionGroup casts layout() to that
// type without a check, so another kind of layout here would break it.
TOrvGroupBox* MakeGroup(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* group = new TOrvGroupBox(Parent);
    group->setObjectName(QString::fromLatin1(Name));
    group->setTitle(Caption);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 2, 8, 4);
    grid->setVerticalSpacing(1);
    return group;
}

// Grid must already be installed on a widget, since the label takes its parent from there. The
// caption sits in column 0 and the control starts in column 1.
void AddRow(QGridLayout* Grid, int Row, const QString& Caption, QWidget* Control, int Columns)
{
    Grid->addWidget(new QLabel(Caption, Grid->parentWidget()), Row, 0);
    Grid->addWidget(Control, Row, 1, 1, Columns);
}

TFloatInput* MakeFloatInput(QWidget* Parent, const char* Name, double Min, double Max)
{
    auto* input = new TFloatInput(Parent);
    input->setObjectName(QString::fromLatin1(Name));
    input->SetPrecision(1);
    input->SetIncrement(1);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetAutoRange(true);
    input->setFixedSize(80, 22);
    return input;
}

TIntInput* MakeIntInput(QWidget* Parent, const char* Name, int Min, int Max)
{
    auto* input = new TIntInput(Parent);
    input->setObjectName(QString::fromLatin1(Name));
    input->SetIncrement(1);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetAutoRange(true);
    input->setFixedSize(80, 22);
    return input;
}

// The handler is assigned, not added, so a second OnValue on the same input replaces the first.
// Write is copied into the handler, while Dlg is held by reference and must outlive the input. The
// value is read when the event fires, not when the handler is set up.
void OnValue(TFloatInput* Input, TDlgFuellung& Dlg, const std::function<void(double)>& Write, TRefresh Refresh)
{
    Input->OnChangeValue = [Input, &Dlg, Write, Refresh](QObject*) {
        Edit(
            Dlg, [&] { Write(Input->Value()); }, Refresh);
    };
}

// Integer twin of the overload above, under the same rules: one handler per input, and nothing is
// written while the dialog is updating.
void OnValue(TIntInput* Input, TDlgFuellung& Dlg, const std::function<void(int)>& Write, TRefresh Refresh)
{
    Input->OnChangeValue = [Input, &Dlg, Write, Refresh](QObject*) {
        Edit(
            Dlg, [&] { Write(Input->Value()); }, Refresh);
    };
}

TMyCheckBox* MakeCheck(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* box = new TMyCheckBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->setText(Caption);
    return box;
}

// The input is created with the panel as its parent, so the second pointer of the pair must not be
// used once the panel is gone.
std::pair<TOrvCheckPanel*, TFloatInput*> MakeSamePanel(QWidget* Parent, const char* PanelName, const char* InputName,
                                                       const QString& Caption, double Min)
{
    auto* panel = new TOrvCheckPanel(Parent);
    panel->setObjectName(QString::fromLatin1(PanelName));
    panel->SetCaption(QStringLiteral("Alle Streifen mit ..."));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 26, 8, 6);
    TFloatInput* input = MakeFloatInput(panel, InputName, Min, 100);
    AddRow(grid, 0, Caption, input);
    return {panel, input};
}

TDataComboBox* MakeBrightnessBox(QWidget* Parent, const char* Name)
{
    auto* box = new TDataComboBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    TCaptionItems classes;
    FillBrightnessClasses(classes);
    // The class number itself travels in the item's data pointer. It is no address: it must never
    // be dereferenced, only cast back through qintptr.
    for (const auto& entry : classes)
        box->AddItem(entry.first, reinterpret_cast<void*>(qintptr(entry.second)));
    return box;
}

TOrvColorBox* MakeColorBox(QWidget* Parent, const char* Name)
{
    auto* box = new TOrvColorBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->setFixedSize(76, 30);
    box->OnBtnClick = AskFillColor;
    return box;
}

// Row is created without a parent, so the caller has to put it into a layout. The stretch added
// here stays the last item and keeps the buttons to the left. The click handlers made in Add
// capture this, so the object must not be copied or moved once it has buttons.
TChoiceButtons::TChoiceButtons(QWidget* Parent) : Row(new QHBoxLayout()), FParent(Parent)
{
    Row->setSpacing(2);
    Row->addStretch();
}

QToolButton* TChoiceButtons::Add(const QString& Name, int Value, const QPixmap& Picture, const QString& Hint)
{
    auto* button = new QToolButton(FParent);
    button->setObjectName(Name);
    button->setCheckable(true);
    button->setIconSize(Picture.size());
    // Four pixels of room on each side of the picture: an 18 x 18 picture gives a 26 x 26 button.
    button->setFixedSize(Picture.width() + 8, Picture.height() + 8);
    button->setIcon(QIcon(Picture));
    button->setToolTip(Hint);
    // The index counts the closing stretch. With two buttons and the stretch, count() is 3 and the
    // new button goes in at 2, just before the stretch.
    Row->insertWidget(Row->count() - 1, button);
    FButtons.emplace_back(button, Value);
    // clicked is used rather than toggled because setChecked does not emit it. Neither Show nor
    // the loop below can therefore set off OnChoice.
    QObject::connect(button, &QToolButton::clicked, button, [this, button, Value] {
        // A checkable button flips on every click; the one that was down stays down and reports nothing.
        const bool wasDown = !button->isChecked();
        // Sets the whole row anew, which raises the old button and also puts the clicked one down
        // again if the click had just released it.
        for (const auto& [other, otherValue] : FButtons)
            other->setChecked(other == button);
        // OnChoice is looked up at click time, so it may be assigned after the buttons were added,
        // as THatchButtons does.
        if (!wasDown && OnChoice)
            OnChoice(Value);
    });
    return button;
}

// Compares by value, so the values given to Add should differ; two buttons sharing one would both
// go down.
void TChoiceButtons::Show(int Value)
{
    for (const auto& [button, value] : FButtons)
        button->setChecked(value == Value);
}

// Row is declared before FChoice and so is initialised first, when FChoice has no row yet. It
// starts as null and is set in the body.
THatchButtons::THatchButtons(QWidget* Parent, const QString& Prefix) : Row(nullptr), FChoice(Parent)
{
    // Each entry ties a button name to the style it reports and to a Qt brush. The brush only
    // paints the button's picture; the pattern receives the THatchStyle.
    const std::tuple<const char*, THatchStyle, Qt::BrushStyle> kinds[] = {
        {"Solid", HatchStyleTotal, Qt::SolidPattern},
        {"Hatch50", HatchStyle50Percent, Qt::Dense4Pattern},
        {"Downward", HatchStyleDarkDownwardDiagonal, Qt::FDiagPattern},
        {"Upward", HatchStyleDarkUpwardDiagonal, Qt::BDiagPattern},
        {"Vert", HatchStyleNarrowVertical, Qt::VerPattern},
        {"Horz", HatchStyleNarrowHorizontal, Qt::HorPattern}};
    Row = FChoice.Row;
    for (const auto& [name, style, brush] : kinds) {
        QPixmap picture(18, 18);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QBrush(Qt::black, brush));
        painter.setPen(Qt::gray);
        // A one-pixel outline reaches one pixel past the rectangle's width and height. Taking 1
        // off each keeps the right and bottom edges inside the 18 x 18 picture.
        painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
        // Painting must be finished before Add copies the picture into an icon.
        painter.end();
        FChoice.Add(Prefix + QLatin1String(name), int(style), picture);
    }
    // Captures this, so a THatchButtons must stay where it was built, just like the TChoiceButtons
    // inside it.
    FChoice.OnChoice = [this](int Value) {
        if (OnStyle)
            OnStyle(THatchStyle(Value));
    };
}

void THatchButtons::Show(THatchStyle Style)
{
    FChoice.Show(int(Style));
}

// Wires the grid, the colour box and the buttons to one list that is not kept here: each handler
// asks FAccess.List() again, so a replaced list is picked up. Nothing is loaded yet; the caller
// has to call Show once the access functions can answer.
TColorListEditor::TColorListEditor(TDlgFuellung& Dlg, QWidget* Panel, const QString& GridName,
                                   const QString& CurrentName, const QString& InsertName, const QString& AppendName,
                                   const QString& DeleteName, TColorListAccess Access)
    : FDlg(Dlg), FPanel(Panel), FAccess(std::move(Access))
{
    // The grid can ask for a column the list does not have, for instance while the two differ in
    // length. It then gets white with alpha 0 instead of a read past the end.
    Grid = new TColorListGrid(Panel, [this](int Column) {
        const auto& list = FAccess.List();
        return Column >= 0 && Column < int(list.size()) ? list[size_t(Column)] : TARGB(0x00FFFFFF);
    });
    Grid->setObjectName(GridName);
    Grid->SetCellDragging(true);
    Grid->setFixedSize(220, 44);
    // The temporary byte array lives until the end of the full expression, so constData() is valid
    // for the whole call. Storing that pointer in a variable first would leave it dangling.
    Current = MakeColorBox(Panel, CurrentName.toLatin1().constData());
    BtnInsert = MakePictureButton(Panel, InsertName.toLatin1().constData(), bkArrowDown,
                                  QStringLiteral("Einfügen einer weiteren Farbe\nan die aktuell ausgewählte Stelle"));
    BtnAppend = MakePictureButton(Panel, AppendName.toLatin1().constData(), bkNew,
                                  QStringLiteral("Hinzufügen einer weiteren Farbe"));
    BtnDelete = MakePictureButton(Panel, DeleteName.toLatin1().constData(), bkDelete,
                                  QStringLiteral("Entfernt die aktuelle Farbe"));
    // The grid on its own line, the current colour and the list buttons below it.
    auto* layout = new QGridLayout(Panel);
    layout->setContentsMargins(18, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(Grid, 0, 0);
    auto* current = new QHBoxLayout();
    current->setSpacing(3);
    current->addWidget(new QLabel(QStringLiteral("Aktuell:"), Panel));
    current->addWidget(Current);
    current->addWidget(BtnInsert);
    current->addWidget(BtnAppend);
    current->addWidget(BtnDelete);
    current->addStretch();
    layout->addLayout(current, 1, 0);

    // Runs for clicks and also for the setCurrentCell in Show. Qt reports column -1 when there is
    // no current cell, hence the lower bound.
    QObject::connect(Grid, &QTableWidget::currentCellChanged, Panel, [this](int, int column, int, int) {
        const auto& list = FAccess.List();
        if (column >= 0 && column < int(list.size()))
            Current->SetGPColor(list[size_t(column)]);
        Grid->viewport()->update();
    });
    // A double click acts like the colour box's own button, so the chosen colour comes back
    // through the OnChanged handler below.
    QObject::connect(Grid, &QTableWidget::cellDoubleClicked, Panel, [this](int, int) { Current->BtnClick(); });
    // List() gives only a const reference, so one entry is changed in a copy and the whole list is
    // handed back through SetList. Without a valid current column there is nothing to write to.
    Current->OnChanged = [this](QObject*) {
        const int column = Grid->currentColumn();
        std::vector<TARGB> list = FAccess.List();
        if (column < 0 || column >= int(list.size()))
            return;
        Edit(FDlg, [&] {
            list[size_t(column)] = Current->GPColor();
            FAccess.SetList(list);
            FAccess.Changed();
            Grid->viewport()->update();
        });
    };
    // The list is reordered first and Changed runs second, so the recolouring sees the new order.
    // Edit then repaints the preview.
    Grid->OnColumnMoved = [this](int From, int To) {
        Edit(FDlg, [&] {
            FAccess.Move(From, To);
            FAccess.Changed();
        });
    };
    QObject::connect(BtnAppend, &TImgSpeedBtn::clicked, Panel, [this] { addColor(false); });
    QObject::connect(BtnInsert, &TImgSpeedBtn::clicked, Panel, [this] { addColor(true); });
    QObject::connect(BtnDelete, &TImgSpeedBtn::clicked, Panel, [this] { deleteColor(); });
}

// Brings the grid, the current cell, the colour box and the delete button in line with the list.
// It must follow each change in the number of colours, as in addColor and deleteColor.
void TColorListEditor::Show(int Selected)
{
    const auto& list = FAccess.List();
    const int count = int(list.size());
    Grid->SetColumns(count);
    // An empty list has no cell to select, and std::clamp needs an upper bound not below the lower
    // one. The colour box then keeps the colour it had.
    if (count > 0) {
        // After deleting column 2 of three colours, Selected is 2 and count is 2, so the selection
        // moves to column 1.
        Selected = std::clamp(Selected, 0, count - 1);
        Grid->setCurrentCell(0, Selected);
        // Set directly because currentCellChanged stays silent when the current cell does not
        // change, as when a new colour takes the place of the selected one.
        Current->SetGPColor(list[size_t(Selected)]);
    }
    DeleteRule();
}

// Reads the panel's enabled state at the moment of the call, so it has to be called again after
// the panel is enabled or disabled.
void TColorListEditor::DeleteRule()
{
    BtnDelete->setEnabled(FPanel->isEnabled() && FAccess.List().size() > 1);
}

// Proposes a random colour, lets the user change it in the dialog and adds the result. Cancelling
// leaves the list untouched.
void TColorListEditor::addColor(bool Insert)
{
    TColor colour = RandomColor(uint8_t(FAccess.BrightnessClass()), false);
    uint8_t alpha = 255;
    if (!TDlgColors::Execute(colour, alpha))
        return;
    // clNone becomes ARGB 0, fully transparent, whatever opacity the dialog returned.
    const TARGB argb = colour == clNone ? 0 : MakeColor(alpha, colour);
    // A list read empty from a file takes the colour as its first.
    const int column = std::max(0, Grid->currentColumn());
    // With three colours and column 1 current, inserting passes index 1 and selects 1 again;
    // appending makes four colours and selects index 3. On an empty list, inserting turns into Add
    // and selects column 0.
    if (Insert && !FAccess.List().empty())
        FAccess.Insert(argb, column);
    else
        FAccess.Add(argb);
    Show(Insert ? column : int(FAccess.List().size()) - 1);
    FAccess.Changed();
    FDlg.RepaintPreview();
}

// Tests the count itself as well as relying on the disabled button, so the last colour stays. Show
// gets the old column and thereby selects the colour that moved up, or the new last one.
void TColorListEditor::deleteColor()
{
    const int column = Grid->currentColumn();
    if (FAccess.List().size() <= 1 || column < 0)
        return;
    FAccess.Delete(column);
    Show(column);
    FAccess.Changed();
    FDlg.RepaintPreview();
}

// Kind comes as a plain int because the header does not declare TImgButtonKind. Callers must pass
// one of that enum's values.
TImgSpeedBtn* MakePictureButton(QWidget* Parent, const char* Name, int Kind, const QString& Hint)
{
    auto* button = new TImgSpeedBtn(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->SetKind(TImgButtonKind(Kind));
    button->setToolTip(Hint);
    button->setFixedSize(24, 24);
    return button;
}

// Pattern is called anew for each edit, so the controls follow when the working pattern is
// exchanged. It must not return null, as the result is used directly. Dlg is held by reference in
// the handlers.
TDistributionGroup::TDistributionGroup(TDlgFuellung& Dlg, QWidget* Parent, const QString& Prefix,
                                       const QString& DistanceCaption, std::function<TPatternRepeat*()> Pattern)
{
    Group = MakeGroup(Parent, "GBVerteilung", QStringLiteral(" Verteilung: "));
    // Replaces the name given by MakeGroup with one that carries the prefix, so that several
    // groups can be told apart.
    Group->setObjectName(QStringLiteral("GB%1Verteilung").arg(Prefix));
    auto* grid = static_cast<QGridLayout*>(Group->layout());
    auto input = [&](const char* field) {
        // The byte array is a named local because MakeFloatInput takes a raw pointer, which must
        // stay valid during the call.
        const QByteArray name = QStringLiteral("FI%1%2").arg(Prefix, QLatin1String(field)).toLatin1();
        return MakeFloatInput(Group, name.constData(), -100, 100);
    };
    OffsetX = input("OffsetX");
    OffsetY = input("OffsetY");
    DeltaX = input("DeltaX");
    DeltaY = input("DeltaY");
    grid->addWidget(new QLabel(QStringLiteral("horz.:"), Group), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("vert.:"), Group), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Offset:"), Group), 1, 0);
    grid->addWidget(OffsetX, 1, 1);
    grid->addWidget(OffsetY, 1, 2);
    grid->addWidget(new QLabel(DistanceCaption, Group), 2, 0);
    grid->addWidget(DeltaX, 2, 1);
    grid->addWidget(DeltaY, 2, 2);
    Stagger = new TMyCheckBox(Group);
    Stagger->setObjectName(QStringLiteral("CB%1Stagger").arg(Prefix));
    Stagger->setText(QStringLiteral("Jede 2. Reihe und Spalte versetzt"));
    grid->addWidget(Stagger, 3, 0, 1, 3);

    // The input shows millimetres and the pattern holds tenths of them: 2.5 is stored as 25. Load
    // divides by 10, so the two factors must be changed together.
    OnValue(OffsetX, Dlg, [Pattern](double v) { Pattern()->SetOffsetX(float(v * 10)); });
    OnValue(OffsetY, Dlg, [Pattern](double v) { Pattern()->SetOffsetY(float(v * 10)); });
    OnValue(DeltaX, Dlg, [Pattern](double v) { Pattern()->SetDeltaX(float(v * 10)); });
    OnValue(DeltaY, Dlg, [Pattern](double v) { Pattern()->SetDeltaY(float(v * 10)); });
    // toggled also fires on setChecked, so Load reaches this handler too. Only the Updating test
    // in Edit keeps it from writing.
    QObject::connect(Stagger, &QCheckBox::toggled, Group,
                     [&Dlg, Pattern](bool on) { Edit(Dlg, [&] { Pattern()->SetStagger(on); }); });
}

// Call it while Dlg.Updating() is true. Otherwise the values being shown could be taken for edits,
// written back and followed by a repaint.
void TDistributionGroup::Load(const TPatternRepeat& Pattern)
{
    OffsetX->SetValue(Pattern.OffsetX() / 10.0);
    OffsetY->SetValue(Pattern.OffsetY() / 10.0);
    DeltaX->SetValue(Pattern.DeltaX() / 10.0);
    DeltaY->SetValue(Pattern.DeltaY() / 10.0);
    Stagger->setChecked(Pattern.Stagger());
}

// Fill is asked at each drawing and each opening instead of being stored, so the box follows a
// changed pattern. A null result is allowed: nothing is drawn and no pop-up opens.
TExpandBox* MakeFillBox(TDlgFuellung& Dlg, QWidget* Parent, const char* Name, std::function<TPatternFill*()> Fill,
                        TFillBoxSetup Setup)
{
    auto* box = new TExpandBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->setFixedHeight(24);
    box->setMinimumWidth(150);
    box->OnDraw = [Fill](QObject*, QPainter& Canvas, const TRect& Rect) {
        if (TPatternFill* fill = Fill())
            fill->DrawInfoBox(&Canvas, Rect);
    };
    box->OnOpen = [box, &Dlg, Fill, Setup](QObject*) {
        TPatternFill* fill = Fill();
        if (!fill)
            return;
        // Called by the pop-up, possibly long after OnOpen has returned, so it holds its own copy
        // of Setup. OnChange comes first, so that the preview and the box are painted with
        // whatever it has written.
        const TNotifyEvent changed = [box, &Dlg, Setup](QObject*) {
            if (Setup.OnChange)
                Setup.OnChange();
            Dlg.RepaintPreview();
            box->update();
        };
        // If the pop-up does not open for this box, AfterOpen is skipped and the shared pop-up's
        // extra boxes are left alone.
        if (!TFrmPatternFill::OpenFor(box, fill, changed, Setup.MultiColor, Setup.RandomColors, Setup.ExtColorText))
            return;
        if (!Setup.AfterOpen)
            return;
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        popup->SetChanging(true);
        // The pop-up is a shared instance, so a flag left set by an exception would carry over to
        // its later uses. The flag is cleared and the exception passed on.
        try {
            Setup.AfterOpen();
        } catch (...) {
            popup->SetChanging(false);
            throw;
        }
        popup->SetChanging(false);
    };
    return box;
}

// Always ends with the box enabled. A caller that wants it disabled has to apply its own rule
// afterwards, as CentreBlendSetup does.
void ShowPopupCheck(TMyCheckBox* Box, const QString& Caption, bool Checked)
{
    Box->setText(Caption);
    Box->setChecked(Checked);
    // Enabled afresh: a box left disabled by another host's rule would stay so.
    Box->setEnabled(true);
    Box->show();
}

// Access is copied into the lambdas, so the caller's struct may go away; what its functions refer
// to must live on. Fill must not return null here, though MakeFillBox runs both callbacks only for
// a pop-up opened on an existing fill.
TFillBoxSetup CentreBlendSetup(const TCentreBlendAccess& Access)
{
    // The second box needs all three conditions: a multi-colour fill blended from the centre with
    // random colours turns it off, and so does unticking the centre blend.
    auto reverseRule = [Access] {
        const TPatternFill* fill = Access.Fill();
        TFrmPatternFill::Instance()->CheckBox2()->setEnabled(fill->FillType() == pftMultiColor && Access.BlendCenter()
                                                             && !fill->RandomColors());
    };
    TFillBoxSetup setup;
    setup.AfterOpen = [Access, reverseRule] {
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        ShowPopupCheck(popup->CheckBox1(), QStringLiteral("von innen heraus"), Access.BlendCenter());
        popup->CheckBox1()->setEnabled(Access.Fill()->FillType() == pftMultiColor);
        ShowPopupCheck(popup->CheckBox2(), QStringLiteral("Reihenfolge drehen"), Access.BlendReverse());
        // Has to come after ShowPopupCheck, which has just enabled the box.
        reverseRule();
    };
    // Runs for each change in the pop-up, not just for these two boxes, and writes both states
    // each time. The rule comes last because it reads BlendCenter, which has only now been
    // updated.
    setup.OnChange = [Access, reverseRule] {
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        Access.SetBlendCenter(popup->CheckBox1()->isChecked());
        Access.SetBlendReverse(popup->CheckBox2()->isChecked());
        reverseRule();
    };
    return setup;
}

TLineStyleBox* MakeOutlineBox(TDlgFuellung& Dlg, QWidget* Parent, const char* Name, std::function<TLineStyle*()> Line)
{
    auto* box = new TLineStyleBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    // The box lays its parts out for its own height; a layout must not squeeze it.
    box->setFixedHeight(box->height());
    box->setMinimumWidth(170);
    box->OnBtnClick = AskFillColor;
    // Despite its name, GetInfos carries the box's settings into the line style passed to it. Line
    // is asked at each change and so yields the current working pattern's style.
    box->OnChanged = [box, &Dlg, Line](QObject*) { Edit(Dlg, [&] { box->GetInfos(Line()); }); };
    return box;
}

} // namespace patternpages

namespace patternpages {

// The row's own controls stand on the left and the three buttons on the right, with a stretch
// between. The click handlers pass on FIndex as it is at the time of the click, which is -1 until
// ShowPosition has been called.
TListRow::TListRow(QWidget* Parent) : QWidget(Parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(3);
    FControls = new QHBoxLayout();
    FControls->setSpacing(3);
    row->addLayout(FControls);
    row->addStretch();
    BtnMoveUp =
        MakePictureButton(this, "BtnMoveUp", bkArrowUp, QStringLiteral("Verschiebt den Streifen\neine Position höher"));
    BtnMoveDown = MakePictureButton(this, "BtnMoveDown", bkArrowDown,
                                    QStringLiteral("Verschiebt den Streifen\neine Position tiefer"));
    BtnDelete = MakePictureButton(this, "BtnDelete", bkDelete, QStringLiteral("Entfernt den Streifen"));
    row->addWidget(BtnMoveUp);
    row->addWidget(BtnMoveDown);
    row->addWidget(BtnDelete);
    QObject::connect(BtnMoveUp, &TImgSpeedBtn::clicked, this, [this] {
        if (OnUpClick)
            OnUpClick(FIndex);
    });
    QObject::connect(BtnMoveDown, &TImgSpeedBtn::clicked, this, [this] {
        if (OnDownClick)
            OnDownClick(FIndex);
    });
    QObject::connect(BtnDelete, &TImgSpeedBtn::clicked, this, [this] {
        if (OnDeleteClick)
            OnDeleteClick(FIndex);
    });
}

// Call it again for each row whose position or list length changes, or its buttons act on the
// wrong item. Of three items, index 0 can only move down and index 2 only up. HideMoves changes
// visibility and the other mode changes the enabled state; neither resets the other, so a row
// should keep to one mode.
void TListRow::ShowPosition(int Index, int Count, bool HideMoves, bool KeepOne)
{
    FIndex = Index;
    const bool up = Index > 0;
    const bool down = Index < Count - 1;
    if (HideMoves) {
        BtnMoveUp->setVisible(up);
        BtnMoveDown->setVisible(down);
    } else {
        BtnMoveUp->setEnabled(up);
        BtnMoveDown->setEnabled(down);
    }
    BtnDelete->setEnabled(!KeepOne || Count > 1);
}

// For derived rows to call when one of their controls changes. Set the binding flag before filling
// the controls and clear it afterwards, or filling them would be reported as an edit.
void TListRow::Changed()
{
    if (!FBinding && OnChange)
        OnChange();
}

TRowBox::TRowBox(QWidget* Parent, const char* Name) : QScrollArea(Parent)
{
    setObjectName(QString::fromLatin1(Name));
    // The content follows the width of the viewport, which is why no horizontal bar is needed.
    // Spare height goes to the closing stretch, so a few rows stay at the top instead of spreading
    // out.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FContent = new QWidget();
    FLayout = new QVBoxLayout(FContent);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FLayout->addStretch();
    setWidget(FContent);
}

// Takes the row over: it becomes a child of the content widget and is deleted with it unless
// ReleaseLast removes it earlier.
void TRowBox::Append(QWidget* Row)
{
    Row->setParent(FContent);
    // Before the closing stretch, so the new row sits directly below the last one however far the box is scrolled.
    FLayout->insertWidget(FLayout->count() - 1, Row);
    // Qt hides a widget when its parent changes, and a child added to a visible parent stays
    // hidden until it is shown.
    Row->show();
    FRows.push_back(Row);
    // One scroll step moves by the height of the first row. The minimum of 1 covers a size hint of
    // 0 or the -1 Qt gives when there is none.
    verticalScrollBar()->setSingleStep(std::max(1, FRows.front()->sizeHint().height()));
}

void TRowBox::ReleaseLast()
{
    if (FRows.empty())
        return;
    QWidget* row = FRows.back();
    // Count() drops at once, while the widget itself lives until the event loop deletes it.
    // Pointers from Row() to this row should not be kept.
    FRows.pop_back();
    FLayout->removeWidget(row);
    row->hide();
    // Out of the dialog's tree at once, so no search finds its controls any more.
    row->setParent(nullptr);
    row->deleteLater();
}

// Goes from the last row to the first and leaves the closing stretch in place, which Append needs
// for its insert position.
void TRowBox::Clear()
{
    while (!FRows.empty())
        ReleaseLast();
}

} // namespace patternpages
