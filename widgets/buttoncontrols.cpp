// Check boxes, radio buttons and radio group: hints, wrapping captions, the locked check box.
#include "widgets/buttoncontrols.h"

#include "widgets/modaldialog.h"
#include "widgets/textmetrics.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QToolTip>

namespace {

// Runs the hint handler for a tooltip request; false for every other event.
bool HandleHintEvent(QWidget* Control, QEvent* Event, const TOnGetHintStr& Handler)
{
    if (Event->type() != QEvent::ToolTip || !Handler)
        return false;
    // The handler edits a local copy of the tooltip, so a changed text serves this one showing and
    // the next request starts again from toolTip().
    QString hint = Control->toolTip();
    Handler(Control, hint);
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), hint, Control);
    // Returned even when the hint came out empty: the event must not reach the base class, which
    // would show the stored tooltip after the handler had cleared it.
    return true;
}

// Geometry of a button with an indicator and a caption that wraps.
struct TMultilineGeometry {
    QStyle::PrimitiveElement Indicator;
    QSize IndicatorSize;
    int Spacing;
};

TMultilineGeometry CheckGeometry(const QWidget* w)
{
    const QStyle* s = w->style();
    return {QStyle::PE_IndicatorCheckBox,
            QSize(s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w),
                  s->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, w)),
            s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w)};
}

TMultilineGeometry RadioGeometry(const QWidget* w)
{
    const QStyle* s = w->style();
    return {QStyle::PE_IndicatorRadioButton,
            QSize(s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w),
                  s->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, w)),
            s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w)};
}

int TextWidthFor(const TMultilineGeometry& g, int width)
{
    // Never below 1, because a width of 0 asks the text metrics for no wrapping at all. With a 13
    // pixel indicator and spacing 6, a width of 10 gives -9 and becomes 1.
    return std::max(1, width - g.IndicatorSize.width() - g.Spacing);
}

int MultilineHeight(const QAbstractButton* button, const TMultilineGeometry& g, int width)
{
    const TFontTextMetrics metrics(button->font());
    // Text and wrap width must be formed here exactly as in PaintMultiline, or the height reserved
    // by the layout no longer fits the lines drawn.
    const QSize text = metrics.TextExtent(StripAccelChars(button->text()), TextWidthFor(g, width));
    return std::max(g.IndicatorSize.height(), text.height());
}

QSize MultilineSizeHint(const QAbstractButton* button, const TMultilineGeometry& g)
{
    const TFontTextMetrics metrics(button->font());
    // Width 0 measures the caption unwrapped, so the preferred size is that of a single line;
    // wrapping starts only when the layout gives less.
    const QSize text = metrics.TextExtent(StripAccelChars(button->text()), 0);
    return QSize(g.IndicatorSize.width() + g.Spacing + text.width(),
                 std::max(g.IndicatorSize.height(), metrics.LineHeight()));
}

// A caption that wraps still needs its longest word beside the indicator, or the layout squeezes it to its box.
QSize MultilineMinimumSize(const QAbstractButton* button, const TMultilineGeometry& g)
{
    const TFontTextMetrics metrics(button->font());
    int widest = 0;
    for (const QString& word :
         StripAccelChars(button->text()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.TextWidth(word));
    // With an indicator of 13, spacing 6 and a longest word of 40 this gives 59, from which
    // TextWidthFor gets back exactly 40, so no word has to be broken. A caption without words
    // needs the indicator alone.
    const int width = g.IndicatorSize.width() + (widest > 0 ? g.Spacing + widest : 0);
    return QSize(width, MultilineHeight(button, g, width));
}

void PaintMultiline(QAbstractButton* button, const TMultilineGeometry& g, bool captionLeft)
{
    QPainter painter(button);
    const TFontTextMetrics metrics(button->font());
    const QRect r = button->rect();
    const QStringList lines = metrics.Lines(StripAccelChars(button->text()), TextWidthFor(g, r.width()));
    // The indicator is centred on the first line, not on the whole wrapped caption. With a line
    // height of 16 the centre is 8, and a 13 pixel indicator starts at 8 - 6 = 2. The minimum
    // covers a button lower than one line.
    const int firstLineCentre = std::min(metrics.LineHeight(), r.height()) / 2;

    QStyleOptionButton option;
    option.initFrom(button);
    // QRect::right() is one less than the width here, hence the + 1: a width of 100 and an
    // indicator of 13 give x = 87, flush with the right edge.
    const int indicatorX = captionLeft ? r.right() + 1 - g.IndicatorSize.width() : 0;
    option.rect = QRect(QPoint(indicatorX, firstLineCentre - g.IndicatorSize.height() / 2), g.IndicatorSize);
    // initFrom fills in only the general widget state such as enabled and focus; checked and
    // pressed have to be added by hand or the style draws an empty box.
    option.state |= button->isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (button->isDown())
        option.state |= QStyle::State_Sunken;
    button->style()->drawPrimitive(g.Indicator, &option, &painter, button);

    const int textLeft = captionLeft ? 0 : g.IndicatorSize.width() + g.Spacing;
    const QRect textRect(textLeft, 0, TextWidthFor(g, r.width()), r.height());
    painter.setPen(
        button->palette().color(button->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    DrawTextLines(painter, lines, textRect, metrics.LineHeight(), Qt::AlignLeft);
    if (button->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(button);
        // The focus frame surrounds just the lines of the caption and is cut off at the widget's
        // height when they do not all fit.
        focus.rect =
            textRect.intersected(QRect(textLeft, 0, textRect.width(), int(lines.size()) * metrics.LineHeight()));
        button->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, button);
    }
}

} // namespace

TMyCheckBox::TMyCheckBox(QWidget* Parent) : QCheckBox(Parent) {}

bool TMyCheckBox::event(QEvent* Event)
{
    return HandleHintEvent(this, Event, OnGetHintStr) || QCheckBox::event(Event);
}

TMyRadioButton::TMyRadioButton(QWidget* Parent) : QRadioButton(Parent) {}

void TMyRadioButton::SetChecked(bool Value)
{
    // The guard covers only this method. The inherited setChecked is not held back, and
    // TMyRadioGroup::SetItemIndex relies on that.
    if (!FormShowing(this))
        setChecked(Value);
}

bool TMyRadioButton::event(QEvent* Event)
{
    return HandleHintEvent(this, Event, OnGetHintStr) || QRadioButton::event(Event);
}

TMultilineCheckBox::TMultilineCheckBox(QWidget* Parent) : QCheckBox(Parent)
{
    QSizePolicy policy = sizePolicy();
    // Makes layouts ask heightForWidth, so the control grows taller as its caption wraps into more
    // lines.
    policy.setHeightForWidth(true);
    // Narrower than its caption's one line, it wraps the caption.
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    setSizePolicy(policy);
}

void TMultilineCheckBox::SetCaptionLeft(bool Value)
{
    FCaptionLeft = Value;
    // A repaint is enough: neither the size hints nor heightForWidth depend on the side the
    // caption is on.
    update();
}

QSize TMultilineCheckBox::sizeHint() const
{
    return MultilineSizeHint(this, CheckGeometry(this));
}

QSize TMultilineCheckBox::minimumSizeHint() const
{
    return MultilineMinimumSize(this, CheckGeometry(this));
}

int TMultilineCheckBox::heightForWidth(int Width) const
{
    return MultilineHeight(this, CheckGeometry(this), Width);
}

bool TMultilineCheckBox::event(QEvent* Event)
{
    // The caption's accelerator arrives as a Shortcut event and would click the box past hitButton
    // and the key handlers, so the lock swallows it here. Tooltip requests still pass while
    // locked.
    if (Event->type() == QEvent::Shortcut && FDontUncheck)
        return true;
    return HandleHintEvent(this, Event, OnGetHintStr) || QCheckBox::event(Event);
}

void TMultilineCheckBox::paintEvent(QPaintEvent*)
{
    PaintMultiline(this, CheckGeometry(this), FCaptionLeft);
}

bool TMultilineCheckBox::hitButton(const QPoint& Pos) const
{
    // QAbstractButton asks this for mouse presses and releases, so false locks the mouse out.
    // Otherwise the whole widget counts, because the caption is placed by PaintMultiline and not
    // where the style expects it.
    return !FDontUncheck && rect().contains(Pos);
}

void TMultilineCheckBox::keyPressEvent(QKeyEvent* Event)
{
    if (FDontUncheck && Event->key() == Qt::Key_Space) {
        // Accepted rather than ignored, so that the space bar does not travel on to the parent
        // widget.
        Event->accept();
        return;
    }
    QCheckBox::keyPressEvent(Event);
}

void TMultilineCheckBox::keyReleaseEvent(QKeyEvent* Event)
{
    // The base class clicks when the space bar is released, so the lock has to hold the release
    // back as well as the press.
    if (FDontUncheck && Event->key() == Qt::Key_Space) {
        Event->accept();
        return;
    }
    QCheckBox::keyReleaseEvent(Event);
}

TMultilineRadioButton::TMultilineRadioButton(QWidget* Parent) : QRadioButton(Parent)
{
    QSizePolicy policy = sizePolicy();
    // Only height-for-width is switched on; the horizontal policy stays as the base class set it,
    // unlike in TMultilineCheckBox.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize TMultilineRadioButton::sizeHint() const
{
    return MultilineSizeHint(this, RadioGeometry(this));
}

QSize TMultilineRadioButton::minimumSizeHint() const
{
    return MultilineMinimumSize(this, RadioGeometry(this));
}

int TMultilineRadioButton::heightForWidth(int Width) const
{
    return MultilineHeight(this, RadioGeometry(this), Width);
}

bool TMultilineRadioButton::event(QEvent* Event)
{
    return HandleHintEvent(this, Event, OnGetHintStr) || QRadioButton::event(Event);
}

void TMultilineRadioButton::paintEvent(QPaintEvent*)
{
    PaintMultiline(this, RadioGeometry(this), false);
}

bool TMultilineRadioButton::hitButton(const QPoint& Pos) const
{
    return rect().contains(Pos);
}

TMyRadioGroup::TMyRadioGroup(QWidget* Parent) : QGroupBox(Parent), FGroup(new QButtonGroup(this))
{
    // The layout installs itself on the group box, and Rebuild casts layout() back to QGridLayout,
    // so no other kind of layout may replace it.
    new QGridLayout(this);
    // idClicked follows clicks and not setChecked, so SetItemIndex and Rebuild report nothing to
    // listeners.
    connect(FGroup, &QButtonGroup::idClicked, this, &TMyRadioGroup::clicked);
}

void TMyRadioGroup::SetItems(const QStringList& Items)
{
    FItems = Items;
    Rebuild();
}

int TMyRadioGroup::ItemIndex() const
{
    // Rebuild gives each button its item index as id, so the checked id is the index; QButtonGroup
    // returns -1 when none is checked.
    return FGroup->checkedId();
}

void TMyRadioGroup::SetItemIndex(int Index)
{
    // Any index without a button, be it -1 or past the last item, falls through and clears the
    // choice.
    if (TMyRadioButton* button = Button(Index)) {
        button->setChecked(true);
        return;
    }
    // None checked: an exclusive group does not let its last button go.
    FGroup->setExclusive(false);
    for (QAbstractButton* button : FGroup->buttons())
        button->setChecked(false);
    FGroup->setExclusive(true);
}

void TMyRadioGroup::SetColumns(int Value)
{
    // The lower bound also keeps the division by FColumns in Rebuild from dividing by zero.
    Value = std::clamp(Value, 1, 16);
    if (Value != FColumns) {
        FColumns = Value;
        Rebuild();
    }
}

TMyRadioButton* TMyRadioGroup::Button(int Index) const
{
    return qobject_cast<TMyRadioButton*>(FGroup->button(Index));
}

void TMyRadioGroup::Rebuild()
{
    // Read before the buttons go, since they hold the only record of the choice. It is kept by
    // position, not by caption: item 2 stays chosen after new items are set, and a list too short
    // for it ends with none checked.
    const int checked = ItemIndex();
    // buttons() returns a list of its own, so removing entries does not upset the loop. Pointers
    // got from Button(), and hint handlers set on those buttons, do not outlive a rebuild.
    for (QAbstractButton* button : FGroup->buttons()) {
        FGroup->removeButton(button);
        delete button;
    }
    auto* grid = static_cast<QGridLayout*>(layout());
    // Rounded up, and filled column by column: 7 items in 3 columns give 3 rows, and item 4 lands
    // in row 1, column 1. Fewer columns may be used than asked for: 4 items in 3 columns make 2
    // rows and fill only two columns.
    const int rows = (int(FItems.size()) + FColumns - 1) / FColumns;
    for (int i = 0; i < FItems.size(); ++i) {
        auto* button = new TMyRadioButton(this);
        button->setText(FItems.at(i));
        FGroup->addButton(button, i);
        grid->addWidget(button, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    }
    SetItemIndex(checked);
}
