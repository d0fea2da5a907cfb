// The hatch-style combo box: items, colours and the painting of the samples in the list and in the box.
#include "widgets/gpcontrols.h"

#include "drawing/hatchfill.h"
#include "foundation/systemservices.h"
#include "platform/colors.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

// The platform's owner-drawn item height, before scaling.
constexpr int DefaultHatchItemHeight = 16;

// Hands the painting of list rows to the box's DrawItem, so that the list and the edit part show
// the same samples and colours.
class THatchItemDelegate : public QStyledItemDelegate {
public:
    explicit THatchItemDelegate(TGPHatchStyleBox* Box) : QStyledItemDelegate(Box), FBox(Box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const bool greyed = !(option.state & QStyle::State_Enabled);
        FBox->DrawItem(*painter, TRect::fromQRect(option.rect), index.row(), selected, greyed);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width comes from the row's text, the height from the box alone, so a new item height
        // takes effect when the list lays out its rows again.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), FBox->ItemHeight());
    }

private:
    TGPHatchStyleBox* FBox;
};

TRect deflated(const TRect& r, int d)
{
    return TRect{r.Left + d, r.Top + d, r.Right - d, r.Bottom - d};
}

} // namespace

TGPHatchStyleBox::TGPHatchStyleBox(QWidget* Parent) : QComboBox(Parent)
{
    setItemDelegate(new THatchItemDelegate(this));
    setMaxVisibleItems(8);
    SetItemHeight(DefaultHatchItemHeight);
    FillHatchItems();
}

void TGPHatchStyleBox::FillHatchItems()
{
    // Read before clear(), which drops the selection. On the first fill nothing is selected, so
    // Value() gives the solid style and the box starts with that.
    const int value = Value();
    clear();
    for (int i = 0; i < ItemCount; ++i)
        addItem(QStringLiteral("X"), i);
    SetValue(value);
}

int TGPHatchStyleBox::Value() const
{
    return currentIndex() < 0 ? HatchStyleSolid : currentData().toInt();
}

void TGPHatchStyleBox::SetValue(int Value)
{
    // findData gives -1 for an unknown style, which clears the selection.
    setCurrentIndex(findData(Value));
}

TColor TGPHatchStyleBox::BackColor() const
{
    return ARGBToColor(FBackColor);
}
TColor TGPHatchStyleBox::ForeColor() const
{
    return ARGBToColor(FForeColor);
}

void TGPHatchStyleBox::SetBackColor(TColor Value)
{
    // Only the colour part is compared; the present alpha is passed on, so changing the colour
    // keeps the transparency.
    if (Value != BackColor())
        SetBackground(BackAlpha(), Value);
}

void TGPHatchStyleBox::SetBackAlpha(uint8_t Value)
{
    if (Value != BackAlpha())
        SetBackground(Value, BackColor());
}

void TGPHatchStyleBox::SetForeColor(TColor Value)
{
    if (Value != ForeColor())
        SetForeground(ForeAlpha(), Value);
}

void TGPHatchStyleBox::SetForeAlpha(uint8_t Value)
{
    if (Value != ForeAlpha())
        SetForeground(Value, ForeColor());
}

void TGPHatchStyleBox::SetBackground(TARGB Color)
{
    FBackColor = Color;
    repaintSamples();
}

void TGPHatchStyleBox::SetBackground(uint8_t Alpha, TColor Color)
{
    SetBackground(MakeColor(Alpha, ColorToRGB(Color)));
}

void TGPHatchStyleBox::SetForeground(TARGB Color)
{
    FForeColor = Color;
    repaintSamples();
}

void TGPHatchStyleBox::SetForeground(uint8_t Alpha, TColor Color)
{
    SetForeground(MakeColor(Alpha, ColorToRGB(Color)));
}

void TGPHatchStyleBox::SetHatchInfo(const TGPHatchInfo& HatchInfo)
{
    // The colours are stored before the selection changes, so a slot on the index change already
    // reads the new ones. Setting the fields directly also leaves one repaint for both.
    FBackColor = HatchInfo.BackColor();
    FForeColor = HatchInfo.ForeColor();
    SetValue(HatchInfo.HatchStyle());
    repaintSamples();
}

void TGPHatchStyleBox::SetItemHeight(int Value)
{
    // ItemHeight() returns the scaled number, so it must not be passed back in here: at a scale of
    // 1.5, 16 is stored as 24, and setting 24 again would store 36.
    FItemHeight = ScaleToDpi(Value);
    // The list asks the delegate again for the row heights.
    if (view())
        view()->doItemsLayout();
    updateGeometry();
}

void TGPHatchStyleBox::repaintSamples()
{
    // The list paints in a viewport of its own, which an update of the box does not reach.
    update();
    if (view())
        view()->viewport()->update();
}

void TGPHatchStyleBox::DrawItem(QPainter& Canvas, const TRect& Rect, int Index, bool Selected, bool Greyed) const
{
    const QPalette& pal = palette();
    Canvas.fillRect(Rect.toQRect(), Selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    // Only a ring two pixels wide keeps the state colour, then one pixel of white, then the
    // sample: a row 16 high leaves 12 for the white and 10 for the hatch.
    const TRect white = deflated(Rect, 2);
    Canvas.fillRect(white.toQRect(), Qt::white);
    TARGB back = FBackColor;
    TARGB fore = FForeColor;
    // Opaque white replaces the background, so its own alpha has no effect while greyed.
    if (FShowEnabled && Greyed) {
        back = 0xFFFFFFFF;
        fore = ColorToARGB(clGrayText);
    }
    // The row number is used directly as the hatch style; reordering the items would draw the
    // wrong samples.
    DrawHatchSample(&Canvas, deflated(Rect, 3), THatchStyle(Index), fore, back);
}

void TGPHatchStyleBox::paintEvent(QPaintEvent*)
{
    // The frame and the arrow as the style draws them, the selected item's sample in the edit part.
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The style gets neither text nor icon, so the placeholder "X" cannot appear under the sample.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0)
        return;
    const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // Focus takes the place of selection here, so a focused box shows the highlight ring around
    // its sample.
    DrawItem(p, TRect::fromQRect(edit), currentIndex(), hasFocus(), !isEnabled());
}
