// The texture picker box, the line style box and the passe-partout form grid over their control-free rules.
#include "editors/fill/fillcontrols.h"

#include "drawing/blendfill.h"
#include "drawing/hatchfill.h"
#include "editors/imagesource/imagesourceservices.h"
#include "fills/passepartout/passepartoutforms.h"
#include "foundation/errors.h"
#include "foundation/systemservices.h"
#include "platform/colors.h"
#include "widgets/bitmapgrid.h"
#include "widgets/colordlg.h"
#include "widgets/datacombobox.h"
#include "widgets/extdialog.h"
#include "widgets/gpcontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/myimagelist.h"
#include "widgets/speedbuttons.h"
#include "widgets/textmetrics.h"
#include "widgets/updownfloat.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

using TFillComboPaint = std::function<void(QPainter& Canvas, const QRect& Rect, int Index, bool Selected)>;

// Owner-drawn entries of a fixed height: the owner paints each one, in the list and in the closed box.
class TFillComboDelegate : public QStyledItemDelegate {
public:
    TFillComboDelegate(QObject* Parent, TFillComboPaint Paint, int Height)
        : QStyledItemDelegate(Parent), FPaint(std::move(Paint)), FHeight(Height)
    {
    }
    // Nothing of the base class's drawing is kept: background, highlight and content all come from
    // the callback, which gets the index's row as the entry number.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        Painter->save();
        PaintEnabledOrGreyed(*Painter, Option.rect, Option.state & QStyle::State_Enabled, Option.palette,
                             [&](QPainter& Canvas) {
                                 FPaint(Canvas, Option.rect, Index.row(), (Option.state & QStyle::State_Selected) != 0);
                             });
        Painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Only the height is fixed. The width still comes from the base class's hint, which
        // depends on the entry's text even where that text is not shown.
        return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), FHeight);
    }

private:
    TFillComboPaint FPaint;
    int FHeight;
};

// A combo box whose closed face shows the current entry as the owner paints it.
template <typename Base>
class TOwnerDrawCombo : public Base {
public:
    TOwnerDrawCombo(QWidget* Parent, TFillComboPaint Paint) : Base(Parent), FPaint(std::move(Paint)) {}
    // For an owner whose callback needs the box itself: the box must exist before such a callback
    // can be made, as in MakeGradientPicker. No repaint is requested here.
    void SetPaint(TFillComboPaint Paint) { FPaint = std::move(Paint); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        this->initStyleOption(&option);
        // Text and icon are emptied so that the style contributes just the frame and the arrow;
        // the content of the field is left to FPaint.
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const int index = this->currentIndex();
        // Without a current entry or a callback the frame stays empty. The callback can therefore
        // rely on an index of at least 0 from this path.
        if (index < 0 || !FPaint)
            return;
        const QRect field =
            this->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        painter.save();
        // Selected is passed as false here, so the closed face keeps the normal colours; the
        // highlight appears in the open list only.
        PaintEnabledOrGreyed(painter, field, this->isEnabled(), this->palette(),
                             [&](QPainter& Canvas) { FPaint(Canvas, field, index, false); });
        painter.restore();
    }

private:
    TFillComboPaint FPaint;
};

// The sizes below are unscaled and go through ScaleToDpi where the layout or an entry height needs
// them. LineBoxHeight also serves unscaled as the starting height of the line style box.
constexpr int MusterBoxMinWidth = 162;
constexpr int MusterBoxHeight = 34;
constexpr int MusterComboMinWidth = 75;
constexpr int MusterItemHeight = 19;
constexpr int LineBoxHeight = 25;
constexpr int LineItemHeight = 18;
// An image index for the colour button, not a size, so it must not be scaled.
constexpr int LineColorBtnImage = 18;

} // namespace

// The box is made without a callback first because the callback captures the box. The same
// callback then serves the closed face and the delegate. As the delegate is a child of the box,
// the captured pointer stays good for as long as either can paint.
TDataComboBox* MakeGradientPicker(QWidget* Parent, const char* Name)
{
    // The entries show only their blend; the text "X" is never drawn.
    auto* picker = new TOwnerDrawCombo<TDataComboBox>(Parent, nullptr);
    auto paintItem = [picker](QPainter& Canvas, const QRect& Rect, int Index, bool Selected) {
        Canvas.fillRect(Rect, picker->palette().color(Selected ? QPalette::Highlight : QPalette::Base));
        const int kind = picker->Values(Index);
        // The inset leaves a rim in the background colour, which is what shows the highlight: an
        // 80 by 18 entry gets a blend of 76 by 16.
        const QRect inner = Rect.adjusted(2, 1, -2, -1);
        if (kind == bfColor1)
            Canvas.fillRect(inner, QColor(128, 128, 128));
        else
            BlendFillRectGDI(Canvas, TRect::fromQRect(inner), TRect::fromQRect(inner), clWhite, clBlack,
                             TBlendFillType(kind), 22, 2);
    };
    picker->SetPaint(paintItem);
    picker->setObjectName(QString::fromLatin1(Name));
    picker->setItemDelegate(new TFillComboDelegate(picker, paintItem, 18));
    // The kind is stored as a number in the entry's data pointer; it is not an address.
    // Values(Index) reads it back, so a row's position need not match its kind.
    auto add = [picker](int kind) { picker->AddItem(QStringLiteral("X"), reinterpret_cast<void*>(qintptr(kind))); };
    add(bfColor1);
    // The loop relies on the kinds from bfVert to bfDiagBR being numbered without gaps; a kind
    // inserted between them would turn up in this list too.
    for (int kind = bfVert; kind <= bfDiagBR; ++kind)
        add(kind);
    add(bfToOuter);
    picker->setFixedSize(80, 22);
    return picker;
}

// Fits the click handlers of the colour buttons, which is why there is an unused sender. Changed
// is overwritten with the dialog's result whatever it held before.
void AskFillColor(QObject*, TColor& Color, uint8_t& Alpha, bool& Changed)
{
    Changed = TDlgColors::Execute(Color, Alpha);
}

// ---------------------------------------------------------------------------------------------------------------

TGPMusterBox::TGPMusterBox(QWidget* Parent) : TOrvPanel(Parent)
{
    SetBevelOuter(bvNone);
    resize(241, 33);
    // The index is checked against the state's list, not the combo box's, because the two can
    // differ in length for a moment while SyncItems rebuilds the entries.
    auto paintItem = [this](QPainter& Canvas, const QRect& Rect, int Index, bool Selected) {
        const auto& items = FState.Items();
        if (Index < 0 || Index >= items.size())
            return;
        Canvas.setBrush(palette().color(Selected ? QPalette::Highlight : QPalette::Base));
        Canvas.setPen(palette().color(Selected ? QPalette::HighlightedText : QPalette::Text));
        DrawMusterBoxItem(Canvas, TRect::fromQRect(Rect), items[Index].second, items[Index].first);
    };
    FComboBox = new TOwnerDrawCombo<QComboBox>(this, paintItem);
    FComboBox->setObjectName(QStringLiteral("FComboBox"));
    FComboBox->setItemDelegate(new TFillComboDelegate(FComboBox, paintItem, ScaleToDpi(MusterItemHeight)));
    FComboBox->setGeometry(4, 4, 154, 25);
    FImgButton = new TImgButton(this);
    FImgButton->setObjectName(QStringLiteral("FImgButton"));
    FImgButton->SetCaption(QStringLiteral("Hinzufügen ..."));
    FImgButton->setGeometry(83, 4, 75, 25);
    // The button is already 75 wide, so this call does something only when the caption needs more.
    // It may lay out the children, so both must exist by now.
    SetBtnWidth(75);

    // The state has no controls of its own and asks for a file through this callback. An empty
    // string means that no file was chosen, or that no service is there to ask. The path is handed
    // over as a local copy, so the dialog cannot alter the state's path.
    FState.ChooseFile = [this]() -> QString {
        TImageSourceServices* services = ImageSourceServices();
        QString showPath = FState.Path();
        QString fileName;
        if (!services || !services->ChoosePictureFile(showPath, QString(), TGPMusterBoxState::DialogTitle(), fileName))
            return QString();
        return fileName;
    };
    // The combo box is brought up to date before the owner hears of the change, so a handler that
    // looks at it finds the new items and selection.
    FState.OnChange = [this] {
        SyncItems();
        if (OnChange)
            OnChange(this);
    };
    FState.OnBtnClick = [this] {
        if (OnBtnClick)
            OnBtnClick(this);
    };
    // The activated signal comes from the user's choice, not from setCurrentIndex, and it also
    // comes when the same entry is picked again.
    connect(FComboBox, &QComboBox::activated, this, [this](int Index) {
        if (!FSyncing)
            FState.SelectionClicked(Index);
    });
    connect(FImgButton, &QPushButton::clicked, this, [this] { BtnClick(); });
}

void TGPMusterBox::BtnClick()
{
    try {
        FState.ButtonClicked();
    } catch (const Exception& e) {
        // A picture that cannot be read adds nothing; the user hears why.
        ShowErrorDialog(e.Message());
    }
    // Runs after a failed load as well, so the combo box matches the state on both paths.
    SyncItems();
}

void TGPMusterBox::SyncItems()
{
    FSyncing = true;
    const auto& items = FState.Items();
    // With equal counts the texts are replaced in place; otherwise the list is rebuilt. With 5
    // entries shown and 6 in the state, all are cleared and 6 added. Rebuilding moves the current
    // index, which SyncSelection puts right afterwards.
    if (FComboBox->count() != items.size()) {
        FComboBox->clear();
        for (const auto& item : items)
            FComboBox->addItem(item.first);
    } else {
        for (int i = 0; i < items.size(); ++i)
            FComboBox->setItemText(i, items[i].first);
    }
    // The flag is a plain switch, not a counter: SyncSelection sets and clears it again for
    // itself.
    FSyncing = false;
    SyncSelection();
}

void TGPMusterBox::SyncSelection()
{
    FSyncing = true;
    FComboBox->setCurrentIndex(FState.Selected());
    FSyncing = false;
    // Setting an index that is already current does not repaint, yet the sample behind it may be a
    // different one, so the repaint is requested explicitly.
    FComboBox->update();
}

void TGPMusterBox::Reload()
{
    FState.Reload();
    SyncItems();
}

// Unlike BtnClick, this lets an exception from the state through to the caller, who then decides
// what to tell the user.
TGPTexture* TGPMusterBox::LoadAndAddBitmap(const QString& FileName)
{
    TGPTexture* texture = FState.LoadAndAddBitmap(FileName);
    SyncItems();
    return texture;
}

// This setter and the two below mirror the selection alone; the entries themselves are mirrored by
// SyncItems.
void TGPMusterBox::SetText(const QString& Value)
{
    FState.SetText(Value);
    SyncSelection();
}

void TGPMusterBox::SetTexture(const TGPTexture* Value)
{
    FState.SetTexture(Value);
    SyncSelection();
}

void TGPMusterBox::SetItemIndex(int Value)
{
    FState.SetItemIndex(Value);
    SyncSelection();
}

int TGPMusterBox::BtnWidth() const
{
    return FImgButton->width();
}

void TGPMusterBox::SetBtnWidth(int Value)
{
    // Never narrower than its caption needs inside the style's frame: the combo box gives up the room.
    QStyleOptionButton option;
    option.initFrom(FImgButton);
    const QRect contents = FImgButton->style()->subElementRect(QStyle::SE_PushButtonContents, &option, FImgButton);
    // The style's frame is the button's width less its contents, and the caption's width is added
    // to it. With a width of 75, contents of 67 and a text of 90, the least width is 8 + 90 = 98,
    // so a requested 85 becomes 98.
    const int caption = FImgButton->width() - contents.width()
                        + FImgButton->fontMetrics().horizontalAdvance(StripAccelChars(FImgButton->text()));
    Value = std::max(Value, caption);
    if (Value == FImgButton->width())
        return;
    FImgButton->resize(Value, FImgButton->height());
    // Resizing the button does not resize the panel, so no event would arrive; the null event asks
    // for the layout alone.
    resizeEvent(nullptr);
}

void TGPMusterBox::resizeEvent(QResizeEvent* Event)
{
    if (Event)
        TOrvPanel::resizeEvent(Event);
    // Room for a combo box of the smallest width beside the whole button (not by the combo box's items, so that
    // the box is as wide whatever textures were loaded before).
    const int minWidth =
        std::max(ScaleToDpi(MusterBoxMinWidth), FImgButton->width() + ScaleToDpi(MusterComboMinWidth + 12));
    const int height = ScaleToDpi(MusterBoxHeight);
    // At a scale of 1, a button of 85 gives a least width of max(162, 85 + 87) = 172. After the
    // correction the size meets both conditions, so the next event goes on to the layout instead
    // of resizing again.
    if (width() < minWidth || this->height() != height) {
        // The next resize event lays the children out.
        resize(std::max(width(), minWidth), height);
        return;
    }
    const int btnWidth = FImgButton->width();
    // The combo box starts at 4 and the gap and right edge take 4 each. At a scale of 1, with a
    // panel of 241 and a button of 85, the combo box is 144 wide and ends at 148, and the button
    // starts at 152.
    FImgButton->move(width() - btnWidth - ScaleToDpi(4), FImgButton->y());
    FComboBox->resize(width() - btnWidth - ScaleToDpi(12), FComboBox->height());
}

// ---------------------------------------------------------------------------------------------------------------

TLineStyleBox::TLineStyleBox(QWidget* Parent) : TCustomOrvPanel(Parent)
{
    SetBevelOuter(bvNone);
    resize(200, LineBoxHeight);
    FUpDownFloat = new TUpDownFloat(this);
    FUpDownFloat->setObjectName(QStringLiteral("FUpDownFloat"));
    FUpDownFloat->setGeometry(0, 0, 13, 25);
    FUpDownFloat->SetPrecision(1);
    // The limits and the step come from the state's class, so the spin control and the rules work
    // with the same range.
    FUpDownFloat->SetMin(TLineStyleBoxState::SpinMin);
    FUpDownFloat->SetMax(TLineStyleBoxState::SpinMax);
    FUpDownFloat->SetIncrement(TLineStyleBoxState::SpinIncrement);
    FUpDownFloat->SetPosition(1.0);

    // FComboBox is read when painting, not when the callback is made, so it may be assigned
    // afterwards. The list and the closed face share the callback and are told apart by the list's
    // visibility; while it is open, the face is drawn the list's way too.
    auto paintEntry = [this](QPainter& Canvas, const QRect& Rect, int Index, bool Selected) {
        // The open list shows every style; the closed face shows the line in its colour with its width.
        const bool listOpen = FComboBox->view() && FComboBox->view()->isVisible();
        FState.DrawEntry(Canvas, Index, TRect::fromQRect(Rect), listOpen, Selected);
    };
    FComboBox = new TOwnerDrawCombo<TDataComboBox>(this, paintEntry);
    FComboBox->setObjectName(QStringLiteral("FComboBox"));
    FComboBox->setItemDelegate(new TFillComboDelegate(FComboBox, paintEntry, ScaleToDpi(LineItemHeight)));
    FComboBox->setGeometry(13, 0, 150, 25);
    // Rows are added in the state's entry order because StyleSelected, DrawEntry and ListIndex all
    // speak in row numbers. Sorting or inserting rows here would break that match.
    for (int i = 0; i < LineStyleBoxEntryCount; ++i)
        FComboBox->AddItem(QStringLiteral("X"), reinterpret_cast<void*>(qintptr(TLineStyleBoxState::EntryData(i))));
    FComboBox->setCurrentIndex(0);

    FColorBtn = new TImgSpeedBtn(this);
    FColorBtn->setObjectName(QStringLiteral("FColorBtn"));
    FColorBtn->setGeometry(175, 0, 25, 25);
    FColorBtn->SetDefaultImages(true);
    FColorBtn->SetEnabledIndex(LineColorBtnImage);

    FState.OnControlsChanged = [this] { SyncControls(); };
    FState.OnInvalidate = [this] {
        FComboBox->update();
        update();
    };
    FState.OnChanged = [this] {
        if (OnChanged)
            OnChanged(this);
    };
    FState.OnBtnClick = [this](TColor& Color, uint8_t& Alpha, bool& Changed) {
        if (OnBtnClick)
            OnBtnClick(this, Color, Alpha, Changed);
    };
    // SyncControls also moves the spin control; the flag keeps such a move from entering the state
    // as a width typed by the user.
    FUpDownFloat->OnChangeValue = [this](QObject*) {
        if (!FSyncing)
            FState.WidthChanged(FUpDownFloat->Position());
    };
    connect(FComboBox, &QComboBox::activated, this, [this](int Index) {
        if (!FSyncing)
            FState.StyleSelected(Index);
    });
    connect(FColorBtn, &TImgSpeedBtn::clicked, this, [this] {
        // A box without a handler ignores the button.
        if (OnBtnClick)
            FState.ColorClicked();
    });
    // Comes last because it touches all three child controls and takes their first values from the
    // state.
    SyncControls();
}

// Carries the state into the controls with the handlers muted. The style list is not switched off
// with the other two, so a style can still be chosen while they are disabled.
void TLineStyleBox::SyncControls()
{
    FSyncing = true;
    FUpDownFloat->SetPosition(FState.SpinPosition());
    FComboBox->setCurrentIndex(FState.ListIndex());
    FUpDownFloat->setEnabled(FState.ControlsEnabled());
    FColorBtn->setEnabled(FState.ControlsEnabled());
    FSyncing = false;
    // A new colour or width can leave the index as it was, and then setCurrentIndex alone would
    // not redraw the line.
    FComboBox->update();
}

void TLineStyleBox::resizeEvent(QResizeEvent* Event)
{
    TCustomOrvPanel::resizeEvent(Event);
    const int height = ScaleToDpi(LineBoxHeight);
    // The height is fixed; a different one is corrected first and the layout is left to the event
    // which that causes.
    if (this->height() != height) {
        resize(width(), height);
        return;
    }
    const int button = ScaleToDpi(25);
    // At a scale of 1, a panel of 200 leaves 200 - 25 - 13 = 162 for the list, which ends where
    // the button starts, at 175. A panel too narrow for both gives 0 rather than a negative width.
    FComboBox->resize(std::max(0, width() - button - FComboBox->x()), FComboBox->height());
    FColorBtn->move(width() - button, 0);
}

// ---------------------------------------------------------------------------------------------------------------

THatchPanel::THatchPanel(QWidget* Parent) : TOrvPanel(Parent)
{
    SetBevelOuter(bvNone);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    CBVGFarbe = new TOrvColorBox(this);
    CBVGFarbe->setObjectName(QStringLiteral("CBVGFarbe"));
    CBVGFarbe->setFixedSize(60, 30);
    CBVGFarbe->OnBtnClick = AskFillColor;
    CBHGFarbe = new TOrvColorBox(this);
    CBHGFarbe->setObjectName(QStringLiteral("CBHGFarbe"));
    CBHGFarbe->setFixedSize(60, 30);
    CBHGFarbe->OnBtnClick = AskFillColor;
    CBSchraffur = new TGPHatchStyleBox(this);
    CBSchraffur->setObjectName(QStringLiteral("CBSchraffur"));
    row->addWidget(CBVGFarbe);
    row->addWidget(CBSchraffur, 1);
    row->addWidget(CBHGFarbe);

    // This signal also fires when code changes the index, so SetHatchInfo would set it off;
    // FShowing in Edit stops the report.
    connect(CBSchraffur, &QComboBox::currentIndexChanged, this, [this](int) {
        const auto style = THatchStyle(CBSchraffur->Value());
        Edit([style](TGPHatchInfo& Hatch) { Hatch.SetHatchStyle(style); });
    });
    // The samples take the new colour first, then the edit goes out. It holds the colour by value,
    // so it does not depend on the control when it is applied.
    CBVGFarbe->OnChanged = [this](QObject*) {
        const TARGB color = MakeColor(CBVGFarbe->InnerAlpha(), CBVGFarbe->InnerColor());
        CBSchraffur->SetForeground(color);
        Edit([color](TGPHatchInfo& Hatch) { Hatch.SetForeColor(color); });
    };
    CBHGFarbe->OnChanged = [this](QObject*) {
        const TARGB color = MakeColor(CBHGFarbe->InnerAlpha(), CBHGFarbe->InnerColor());
        CBSchraffur->SetBackground(color);
        Edit([color](TGPHatchInfo& Hatch) { Hatch.SetBackColor(color); });
    };
}

// The one way out for changes: they are dropped while a hatch is being shown or when there is no
// handler.
void THatchPanel::Edit(const THatchEdit& Change)
{
    if (!FShowing && OnEdit)
        OnEdit(Change);
}

void THatchPanel::SetHatchInfo(const TGPHatchInfo& Hatch)
{
    FShowing = true;
    CBSchraffur->SetBackground(Hatch.BackColor());
    CBSchraffur->SetForeground(Hatch.ForeColor());
    CBSchraffur->SetValue(int(Hatch.HatchStyle()));
    CBVGFarbe->SetGPColor(Hatch.ForeColor());
    CBHGFarbe->SetGPColor(Hatch.BackColor());
    FShowing = false;
}

// ---------------------------------------------------------------------------------------------------------------

void FillBitmapGrid(TBitmapGrid* Grid)
{
    if (!Grid)
        return;
    TPassepartoutFormen& forms = PPFormen();
    QList<qintptr> values;
    values.reserve(forms.Count());
    // Empty slots are skipped, and the cells carry form numbers, not list positions: of three
    // slots with the middle one empty, two cells remain.
    for (int i = 0; i < forms.Count(); ++i)
        if (TPassepartoutForm* form = forms.Items(i))
            values.append(qintptr(form->PPTyp()));
    // The form is looked up by number at each paint, so the grid keeps no pointer to a form. An
    // unknown number or an empty preview leaves the cell without a picture.
    Grid->OnDrawCell = [](TBitmapGrid*, int, int, qintptr Data, QPainter& Canvas, const QRect& OutRect, bool) {
        const TPassepartoutForm* form = PPFormen().GetForm(int(Data));
        if (form && !form->Bitmap().isNull())
            Canvas.drawImage(OutRect, form->Bitmap());
    };
    Grid->Fill(values);
}
