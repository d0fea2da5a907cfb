// Panels, group box, check panel and drop panel: enabled propagation, frames, caption and dropped files.
#include "widgets/orvpanel.h"

#include "foundation/formhelpers.h"
#include "platform/colors.h"
#include "widgets/buttoncontrols.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyleOption>
#include <QUrl>

namespace {

// A 3D frame Width pixels wide: top and left in one colour, bottom and right in the other; Rect shrinks by it.
void Frame3D(QPainter& Painter, TRect& R, const QColor& TopLeft, const QColor& BottomRight, int Width)
{
    // Each pass draws one ring and moves inwards, so a Width of 2 turns 0,0,10,10 into 2,2,8,8. A
    // rectangle used up early ends the loop, which keeps a wide frame on a tiny panel from drawing
    // inside out.
    for (int i = 0; i < Width && !R.IsEmpty(); ++i) {
        // The top and left lines stop one pixel short, which gives the top right and bottom left
        // corners to the other colour.
        Painter.fillRect(QRect(R.Left, R.Top, R.Width() - 1, 1), TopLeft);
        Painter.fillRect(QRect(R.Left, R.Top, 1, R.Height() - 1), TopLeft);
        Painter.fillRect(QRect(R.Right - 1, R.Top, 1, R.Height()), BottomRight);
        Painter.fillRect(QRect(R.Left, R.Bottom - 1, R.Width(), 1), BottomRight);
        R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    }
}

void Bevel(QPainter& Painter, TRect& R, TBevelCut Cut, int Width)
{
    // R keeps its size, so the next ring starts right where this one would have been.
    if (Cut == bvNone)
        return;
    QColor light = ColorToQColor(clBtnHighlight);
    QColor dark = ColorToQColor(clBtnShadow);
    if (Cut == bvLowered)
        std::swap(light, dark);
    Frame3D(Painter, R, light, dark, Width);
}

} // namespace

// True for the two kinds of container that hand their enabled state to their children themselves.
// EnableChildControls stops at them so that they can apply their own rules, such as the tick of a
// check panel.
bool HandlesOwnChildren(const QWidget* Control)
{
    return qobject_cast<const TCustomOrvPanel*>(Control) || qobject_cast<const TOrvGroupBox*>(Control);
}

void SetControlEnabled(QWidget* Control, bool Value)
{
    // These keep their own windows enabled: a window disabled while it was being built is enabled again.
    if (auto* panel = qobject_cast<TCustomOrvPanel*>(Control)) {
        // Two states are involved: Qt's own is forced on, while the panel's FEnabled carries the
        // real one and decides how it paints and what its children get.
        panel->setEnabled(true);
        panel->SetEnabled(Value);
    } else if (auto* box = qobject_cast<TOrvGroupBox*>(Control)) {
        box->setEnabled(true);
        box->SetEnabled(Value);
    } else {
        Control->setEnabled(Value);
    }
}

// Goes depth first: the children of each child are set before the child itself. A nested panel is
// skipped by the recursion and then reached through SetControlEnabled, which lets it pass the
// state on.
void EnableChildControls(QWidget* Control, bool Value)
{
    if (HandlesOwnChildren(Control))
        return;
    for (QObject* child : Control->children()) {
        // Dialogs and other top-level windows owned by the control keep their state.
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) {
            EnableChildControls(w, Value);
            SetControlEnabled(w, Value);
        }
    }
}

// TCustomOrvPanel

TCustomOrvPanel::TCustomOrvPanel(QWidget* Parent) : QWidget(Parent), FBorderColor(clBtnFace), FColor(clBtnFace)
{
    resize(185, 41);
}

void TCustomOrvPanel::SetEnabled(bool Value)
{
    // An unchanged value stops here, so children that were enabled or disabled one by one in the
    // meantime keep their state.
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    // Only the children change in Qt's sense; the panel itself stays an enabled widget and just
    // remembers the flag.
    for (QObject* child : children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) {
            EnableChildControls(w, Value);
            SetControlEnabled(w, Value);
        }
    }
    // A disabled panel draws its caption embossed, hence the repaint.
    update();
    Change();
}

void TCustomOrvPanel::SetBevelEdges(int Value)
{
    if (Value == FBevelEdges)
        return;
    FBevelEdges = Value;
    update();
}

void TCustomOrvPanel::SetClientIndent(int Value)
{
    if (Value == FClientIndent)
        return;
    FClientIndent = Value;
    // The indent acts through the contents margins, so it moves children placed by a layout, not
    // those placed by hand.
    setContentsMargins(Value, Value, Value, Value);
}

void TCustomOrvPanel::SetTransparent(bool Value)
{
    FTransparent = Value;
    // The attribute promises Qt that the panel fills all its pixels. A transparent panel does not,
    // so the promise has to be withdrawn for the parent to show through.
    setAttribute(Qt::WA_OpaquePaintEvent, !Value);
    if (parentWidget())
        parentWidget()->update();
    update();
}

void TCustomOrvPanel::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    update();
}

void TCustomOrvPanel::Change()
{
    if (OnChange)
        OnChange(this);
}

TRect TCustomOrvPanel::GetPanelRect() const
{
    return TRect::fromQRect(rect());
}

// The area left for the background and caption. It has to follow the same cases as DrawFrame, or
// the fill would paint over the frame or leave a gap.
TRect TCustomOrvPanel::InnerRect() const
{
    TRect r = GetPanelRect();
    if (FBevelEdges == AllBevelEdges) {
        int inset = 0;
        if (FFlat) {
            // A flat frame is one ring, so neither the cuts nor the border width count.
            inset = FBevelWidth;
        } else {
            // Outer bevel, border and inner bevel add up: a bevel width of 1 with both cuts and a
            // border of 2 gives an inset of 1 + 2 + 1 = 4.
            if (FBevelOuter != bvNone)
                inset += FBevelWidth;
            if (FBorderWidth > 0)
                inset += FBorderWidth;
            if (FBevelInner != bvNone)
                inset += FBevelWidth;
        }
        return Rect(r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset);
    }
    int w = FBevelWidth;
    // With only some edges the border is left out, and each chosen edge moves in by one bevel
    // width per cut: width 2 with both cuts gives 4.
    if (!FFlat)
        w = (FBevelInner != bvNone ? FBevelWidth : 0) + (FBevelOuter != bvNone ? FBevelWidth : 0);
    if (FBevelEdges & beLeft)
        r.Left += w;
    if (FBevelEdges & beTop)
        r.Top += w;
    if (FBevelEdges & beRight)
        r.Right -= w;
    if (FBevelEdges & beBottom)
        r.Bottom -= w;
    return r;
}

void TCustomOrvPanel::DrawFrame(QPainter& Painter)
{
    TRect r = GetPanelRect();
    const QColor light = ColorToQColor(clBtnHighlight);
    if (FBevelEdges == AllBevelEdges) {
        if (FFlat) {
            Frame3D(Painter, r, light, light, FBevelWidth);
            return;
        }
        // Each call shrinks r, so the order of these three nests the rings from the outside in.
        Bevel(Painter, r, FBevelOuter, FBevelWidth);
        const QColor border = ColorToQColor(FBorderColor);
        Frame3D(Painter, r, border, border, FBorderWidth);
        Bevel(Painter, r, FBevelInner, FBevelWidth);
        return;
    }
    // Some edges only: single lines, flat in the highlight colour or one bevel of the inner or outer cut.
    const TBevelCut cut = FBevelInner != bvNone && FBevelInner != bvSpace ? FBevelInner : FBevelOuter;
    QColor topLeft = light;
    QColor bottomRight = FFlat ? light : ColorToQColor(clBtnShadow);
    // A lowered cut has its shadow at the top left, as if the light fell into a hollow.
    if (!FFlat && cut == bvLowered)
        std::swap(topLeft, bottomRight);
    if (!FFlat && (cut == bvNone || cut == bvSpace))
        return;
    if (FBevelEdges & beLeft)
        Painter.fillRect(QRect(r.Left, r.Top, 1, r.Height()), topLeft);
    if (FBevelEdges & beTop)
        Painter.fillRect(QRect(r.Left, r.Top, r.Width(), 1), topLeft);
    if (FBevelEdges & beRight)
        Painter.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), bottomRight);
    if (FBevelEdges & beBottom)
        Painter.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), bottomRight);
}

void TCustomOrvPanel::DrawCaptionText(QPainter& Painter, const QRect& Rect, int Flags)
{
    Painter.drawText(Rect, Flags, FCaption);
}

void TCustomOrvPanel::DrawContent(QPainter& Painter)
{
    const TRect inner = InnerRect();
    if (!FTransparent)
        Painter.fillRect(inner.toQRect(), ColorToQColor(FColor));
    if (FCaption.isEmpty())
        return;
    const int h = QFontMetrics(font()).height();
    // Centres one line of text: an inner area from 0 to 41 and a font height of 15 give a top of
    // 13.
    const int top = (inner.Top + inner.Bottom - h) / 2;
    const QRect r(inner.Left, top, inner.Width(), h);
    const int flags = int(HorizontalAlignment(FAlignment) | Qt::AlignVCenter) | Qt::TextExpandTabs;
    Painter.setFont(font());
    // The panel's own flag is asked, because Qt may still regard the widget as enabled.
    if (FEnabled) {
        Painter.setPen(palette().color(QPalette::WindowText));
        DrawCaptionText(Painter, r, flags);
    } else {
        DrawEmbossedText(Painter, FCaption, r, flags, palette());
    }
}

void TCustomOrvPanel::DoPaint(QPainter& Painter)
{
    if (OnPaint)
        OnPaint(this, Painter);
}

void TCustomOrvPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawFrame(painter);
    DrawContent(painter);
    // The OnPaint handler comes last and so draws over the frame, background and caption.
    DoPaint(painter);
}

void TCustomOrvPanel::enterEvent(QEnterEvent* Event)
{
    QWidget::enterEvent(Event);
    DoMouseEnter();
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TCustomOrvPanel::leaveEvent(QEvent* Event)
{
    QWidget::leaveEvent(Event);
    DoMouseLeave();
    if (OnMouseLeave)
        OnMouseLeave(this);
}

// TOrvGroupBox

TOrvGroupBox::TOrvGroupBox(QWidget* Parent) : QGroupBox(Parent) {}

// Works like the panel's SetEnabled: the box keeps its own Qt state, and the flag goes down to the
// children.
void TOrvGroupBox::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    for (QObject* child : children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) {
            SetControlEnabled(w, Value);
            EnableChildControls(w, Value);
        }
    }
    update();
    if (OnChange)
        OnChange(this);
}

void TOrvGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // Qt's state does not reflect FEnabled, so the flag is taken out of the option for the style
    // to draw a disabled title.
    if (!FEnabled)
        option.state &= ~QStyle::State_Enabled;
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}

// TOrvCheckPanel

TOrvCheckPanel::TOrvCheckPanel(QWidget* Parent) : TCustomOrvPanel(Parent)
{
    SetBevelInner(bvRaised);
    SetBevelOuter(bvLowered);
    resize(185, 105);
    FCheckBox = new TMyCheckBox(this);
    FCheckBox->move(FIndent, 0);
    // Unchecked: the children placed on the panel start disabled.
    FEnabled = false;
    // Qt sends clicked for the user's clicks but not for setChecked, which is why SetChecked calls
    // CheckBoxClick itself.
    connect(FCheckBox, &QCheckBox::clicked, this, [this] { CheckBoxClick(); });
    AdjustCheckBox();
}

bool TOrvCheckPanel::Checked() const
{
    return FCheckBox->isChecked();
}

void TOrvCheckPanel::CheckBoxClick()
{
    // With the whole panel disabled a tick set by program is stored without enabling the children
    // or firing OnChecked.
    if (!FCheckBox->isEnabled())
        return;
    // Tells SetEnabled that the call comes from the box, so that unticking does not lock the box
    // itself.
    FClicked = true;
    // The destructor clears the flag however the method is left, also after an exception in a
    // handler.
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FClicked};
    SetEnabled(FCheckBox->isChecked());
    if (OnChecked)
        OnChecked(this);
}

// The children are enabled only when the panel is enabled and the box is ticked; the box itself
// depends on the panel alone.
void TOrvCheckPanel::SetEnabled(bool Value)
{
    TCustomOrvPanel::SetEnabled(Value && Checked());
    if (FClicked) {
        // The base class has just disabled every child, the box among them. It must stay usable,
        // or the user could never tick it again.
        FCheckBox->setEnabled(true);
    } else {
        FCheckBox->setEnabled(Value);
        // While unticked the base class is given false each time and reports nothing if the panel
        // was already disabled, so the change is reported here.
        if (!Checked())
            Change();
    }
}

void TOrvCheckPanel::SetChecked(bool Value)
{
    if (Value == Checked())
        return;
    // Setting the box clicks it; a disabled box only changes its tick.
    FCheckBox->setChecked(Value);
    CheckBoxClick();
    if (FCheckBox->isEnabled()) {
        FClicked = true;
        // FEnabled is read after OnChecked has run, so a panel disabled by that handler is not
        // enabled again.
        SetEnabled(FEnabled && Value);
        FClicked = false;
    }
}

void TOrvCheckPanel::childEvent(QChildEvent* Event)
{
    TCustomOrvPanel::childEvent(Event);
    // The event can arrive while the child is still being constructed, when its final class is not
    // yet known, so plain Qt disabling is used. SetControlEnabled later lifts it for nested
    // panels.
    if (Event->added() && !FEnabled && Event->child() != FCheckBox)
        if (auto* w = qobject_cast<QWidget*>(Event->child()))
            w->setEnabled(false);
}

void TOrvCheckPanel::SetIndent(int Value)
{
    FIndent = Value;
    FCheckBox->move(Value, FCheckBox->y());
}

void TOrvCheckPanel::SetCaption(const QString& Value)
{
    TCustomOrvPanel::SetCaption(Value);
    // The box shows the caption, since paintEvent here draws none, and it needs a new size for the
    // new text.
    FCheckBox->setText(Value);
    AdjustCheckBox();
}

void TOrvCheckPanel::AdjustCheckBox()
{
    FCheckBox->setFont(font());
    FCheckBox->resize(FCheckBox->sizeHint());
}

TRect TOrvCheckPanel::GetPanelRect() const
{
    TRect r = TRect::fromQRect(rect());
    // The frame starts lower than the panel, so its top line meets the check box rather than
    // running above it.
    r.Top += 8;
    return r;
}

void TOrvCheckPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole panel is filled, including the strip above the frame that GetPanelRect leaves out.
    painter.fillRect(rect(), ColorToQColor(Color()));
    // The frame runs behind the middle of the box, but not through it.
    QRegion clip(rect());
    // The gap is two pixels wider than the box on each side: a box from 8 to 60 leaves 6 to 62
    // free of the frame line.
    clip -= FCheckBox->geometry().adjusted(-2, 0, 2, 0);
    painter.setClipRegion(clip);
    if (FGroupBoxFrame) {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = GetPanelRect().toQRect();
        frame.lineWidth = 1;
        if (!FEnabled)
            frame.state &= ~QStyle::State_Enabled;
        style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, this);
    } else {
        DrawFrame(painter);
    }
    // The OnPaint handler gets the full area again, without the gap.
    painter.setClipping(false);
    DoPaint(painter);
}

void TOrvCheckPanel::changeEvent(QEvent* Event)
{
    TCustomOrvPanel::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        AdjustCheckBox();
}

// TDropFilesPanel

TDropFilesPanel::TDropFilesPanel(QWidget* Parent) : TOrvPanel(Parent)
{
    setAcceptDrops(true);
}

// Brings the entries into the form DropFiles compares with: "TXT" and ".Txt" both become ".txt".
// The point keeps "txt" from matching a name such as "mytxt".
void TDropFilesPanel::SetAllowedFileExt(const QStringList& Value)
{
    FAllowedFileExt.clear();
    for (const QString& entry : Value) {
        // An empty entry would turn into a lone point and match names ending in one.
        if (entry.isEmpty())
            continue;
        FAllowedFileExt.append(entry.startsWith(QLatin1Char('.')) ? entry.toLower()
                                                                  : QLatin1Char('.') + entry.toLower());
    }
}

// Keeps the files with an allowed ending and fires OnDropFiles once for all of them. The list is
// emptied first, so after a refused drop it does not hold the files of an earlier one. An empty
// filter lets every file through.
bool TDropFilesPanel::DropFiles(const QStringList& Files)
{
    FDropedFiles.clear();
    for (const QString& name : Files) {
        // Only the comparison is in lower case; the list gets the name as it came.
        const QString lower = name.toLower();
        const bool allowed = FAllowedFileExt.isEmpty()
                             || std::any_of(FAllowedFileExt.begin(), FAllowedFileExt.end(),
                                            [&](const QString& ext) { return lower.endsWith(ext); });
        if (allowed)
            FDropedFiles.append(name);
    }
    // False tells dropEvent to leave the drop unaccepted; the handler is not called for an empty
    // list.
    if (FDropedFiles.isEmpty())
        return false;
    if (OnDropFiles)
        OnDropFiles(this);
    return true;
}

void TDropFilesPanel::dragEnterEvent(QDragEnterEvent* Event)
{
    // Only the presence of links is tested while dragging; whether they are local files with an
    // allowed ending is decided at the drop.
    if (Event->mimeData()->hasUrls())
        Event->acceptProposedAction();
}

void TDropFilesPanel::dropEvent(QDropEvent* Event)
{
    QStringList files;
    for (const QUrl& url : Event->mimeData()->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    if (DropFiles(files))
        Event->acceptProposedAction();
}
