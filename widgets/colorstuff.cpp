// The colour box and the blend chooser: painting, the button hand-over, layout and the stored form of a blend.
#include "widgets/colorstuff.h"

#include "drawing/gpblendfill.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "foundation/colornames.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/systemservices.h"
#include "widgets/datacombobox.h"
#include "widgets/myimagelist.h"
#include "widgets/speedbuttons.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>

namespace {

constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;

// The fill takes a QColor, but setPixel takes a raw ARGB value, so the speck constants carry their
// own opacity byte FF. The specks are placed within one 8 × 8 tile, which the brush in paintEvent
// repeats over the field.
QImage MakeTransparentTile()
{
    QImage tile(8, 8, QImage::Format_ARGB32);
    tile.fill(QColor(Qt::white));
    for (const QPoint p : {QPoint(2, 2), QPoint(1, 3), QPoint(5, 3), QPoint(3, 4), QPoint(4, 7), QPoint(7, 7)})
        tile.setPixel(p, 0xFF808080);
    for (const QPoint p : {QPoint(3, 0), QPoint(6, 2), QPoint(2, 5), QPoint(0, 6), QPoint(5, 6)})
        tile.setPixel(p, 0xFFC0C0C0);
    return tile;
}

TRect Shrunk(const TRect& r, int d)
{
    return Rect(r.Left + d, r.Top + d, r.Right - d, r.Bottom - d);
}

} // namespace

const QImage& TransparentTile()
{
    static const QImage tile = MakeTransparentTile();
    return tile;
}

// ---- colour box ----

TOrvColorBox::TOrvColorBox(QWidget* Parent) : TCustomOrvPanel(Parent), FButton(new TImgSpeedBtn(this))
{
    SetBevelOuter(bvRaised);
    SetBevelInner(bvLowered);
    SetBorderWidth(1);
    SetBorderColor(Color());
    FButton->SetDefaultSize(dsImages22);
    FButton->SetDefaultImages(true);
    FButton->SetEnabledIndex(18);
    FButton->setGeometry(0, 0, 30, 30);
    connect(FButton, &TCustomSpeedBtn::clicked, this, [this] { ButtonClick(); });
    // Qt delivers the resize event of a widget not yet shown only later, so AdjustButton is called
    // directly to put the button at the right end now.
    resize(width(), 30);
    AdjustButton();
}

TARGB TOrvColorBox::GPColor() const
{
    if (FInnerColor == clNone)
        return 0;
    return MakeColor(FInnerAlpha, FInnerColor);
}

// Splits the value into opacity and colour: 0x80FF0000 gives opacity 128 and pure red. Both fields
// are written directly, so one repaint covers them, and neither OnBtnClick nor OnChanged is
// called.
void TOrvColorBox::SetGPColor(TARGB Value)
{
    if (Value != 0) {
        FInnerAlpha = uint8_t(ARGBAlpha(Value));
        FInnerColor = RGBToColor(uint8_t(ARGBRed(Value)), uint8_t(ARGBGreen(Value)), uint8_t(ARGBBlue(Value)));
    } else {
        FInnerAlpha = 255;
        FInnerColor = clNone;
    }
    update();
}

void TOrvColorBox::SetNewStyle(bool Value)
{
    if (FNewStyle == Value)
        return;
    FNewStyle = Value;
    FButton->SetDefaultSize(Value ? dsImages22 : dsImages18);
    const int s = Value ? 30 : 25;
    // The button changes size before the box does. AdjustButton, run by the resize, makes the box
    // as high as its button, so with the box first a change from 30 to 25 would be pulled back to
    // 30.
    FButton->setGeometry(width() - s, 0, s, s);
    resize(width(), s);
}

void TOrvColorBox::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    TCustomOrvPanel::SetEnabled(Value);
    // The button is told separately. The repaint is needed because the percentage's text colour in
    // paintEvent depends on FEnabled.
    FButton->setEnabled(Value);
    update();
}

// The handler works on local copies, so whatever it writes into Color and Alpha is dropped unless
// it also sets Changed. Both values are stored before OnChanged is called, so a listener reads a
// matching pair from the box. Without a handler a press does nothing.
void TOrvColorBox::ButtonClick()
{
    if (!OnBtnClick)
        return;
    TColor color = FInnerColor;
    uint8_t alpha = FInnerAlpha;
    bool changed = false;
    OnBtnClick(this, color, alpha, changed);
    if (!changed)
        return;
    SetInnerAlpha(alpha);
    SetInnerColor(color);
    if (OnChanged)
        OnChanged(this);
}

// Keeps the box exactly as high as its button and the button at the right end. The resize may come
// back here through resizeEvent, but by then the heights agree and it ends. The button is square,
// so its height also serves as its width: a box 75 wide with a 30-pixel button puts it at x = 45.
void TOrvColorBox::AdjustButton()
{
    if (height() != FButton->height())
        resize(width(), FButton->height());
    FButton->move(width() - FButton->height(), 0);
}

void TOrvColorBox::resizeEvent(QResizeEvent* Event)
{
    TCustomOrvPanel::resizeEvent(Event);
    AdjustButton();
}

// The frame and colour field end where the button begins, so a box 75 wide with a 30-pixel button
// leaves 45 pixels for the panel.
TRect TOrvColorBox::GetPanelRect() const
{
    return Rect(0, 0, width() - FButton->width(), height());
}

// The two marker values, transparent and no colour, are handled first and return, because they
// must not reach the plain fill as if they were colours. Only an ordinary colour below full
// opacity gets the percentage text.
void TOrvColorBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawFrame(painter);
    TRect r = Shrunk(InnerRect(), 1);
    if (FInnerColor == clTransparentColor) {
        painter.fillRect(r.toQRect(), QBrush(TransparentTile()));
        // Point sizes follow the screen's density already.
        QFont font(QStringLiteral("Arial Narrow"));
        font.setPointSize(8);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QString text = QFontMetrics(font).elidedText(QStringLiteral("Transparent"), Qt::ElideRight, r.Width());
        painter.drawText(r.toQRect(), Qt::AlignCenter | Qt::TextSingleLine, text);
        return;
    }
    if (FInnerColor == clNone) {
        // No colour: a light field crossed out.
        painter.fillRect(r.toQRect(), Qt::white);
        // The extra inset leaves room for the two-pixel pen at the ends of the cross.
        r = Shrunk(r, 2);
        painter.setPen(QPen(ColorToQColor(clBtnFace), 2));
        painter.drawLine(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
        painter.drawLine(QPoint(r.Left, r.Bottom), QPoint(r.Right, r.Top));
        return;
    }
    painter.fillRect(r.toQRect(), ColorToQColor(FInnerColor));
    if (FInnerAlpha == 255)
        return;
    // The text contrasts with the field: dark on a brightness of 128 or more, light below. A
    // disabled box uses grey or silver in place of black or white.
    const bool bright = ColorBrightness(FInnerColor) >= 128;
    const TColor textColor = FEnabled ? (bright ? clBlack : clWhite) : (bright ? clGray : clSilver);
    painter.setPen(ColorToQColor(textColor));
    // Whole-number division rounds down: 128 shows as 50% and 254 as 99%, so 100% never appears
    // for a colour that is not fully opaque.
    painter.drawText(r.toQRect(), Qt::AlignCenter | Qt::TextSingleLine,
                     QString::number(FInnerAlpha * 100 / 255) + QLatin1Char('%'));
}

// ---- blend chooser ----

// The list of blend kinds: each entry, and the closed box's own field, painted by the chooser.
class TBlendComboBox : public TDataComboBox {
public:
    // Runs from TColorBlend's initializer list, before the owner's FComboBox and the colours
    // declared after it are set. The owner may therefore be stored here but not asked to paint or
    // to return its list.
    TBlendComboBox(TColorBlend* Owner) : TDataComboBox(Owner), FOwner(Owner)
    {
        // QComboBox does not take ownership of a delegate, so the combo box is passed as its
        // parent and deletes it.
        setItemDelegate(new TDelegate(Owner, this));
        // The closed field is often too narrow for the longer kind names; its tip names the kind shown.
        connect(this, &QComboBox::currentIndexChanged, this,
                [this](int Index) { setToolTip(Index < 0 ? QString() : itemText(Index).trimmed()); });
    }

    // The width an entry needs to show its whole caption in the bold face it is painted with.
    int CaptionWidth(const QString& Caption) const
    {
        // Measured in bold because DrawBlendItem paints in bold; the normal face would come out
        // too narrow. The padding adds 6 pixels on each side, 12 in all.
        QFont bold = font();
        bold.setBold(true);
        return QFontMetrics(bold).horizontalAdvance(Caption) + 2 * CaptionPadding;
    }

    void showPopup() override
    {
        // The open list shows every kind's whole name, however narrow the closed field is.
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, CaptionWidth(itemText(i)));
        const QAbstractItemView* list = view();
        // The difference between view and viewport is what frame and scroll bar take at present.
        // It is held at zero or more below, and the width of a scroll bar is added so that one
        // appearing does not cover a caption. The minimum must be set before the base class opens
        // the list, as the popup is sized there.
        const int frame = list->width() - list->viewport()->width();
        view()->setMinimumWidth(widest + std::max(frame, 0) + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        TDataComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // Text and icon are emptied so that the style contributes only the frame and the arrow;
        // the field itself is painted by DrawBlendItem below.
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const int index = currentIndex();
        if (index < 0)
            return;
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        PaintEnabledOrGreyed(painter, field, isEnabled(), palette(), [&](QPainter& Canvas) {
            // The kind comes from the entry's stored value, not from its index, because the
            // entries stand in display order. The same holds in the delegate and in ComboClick.
            FOwner->DrawBlendItem(Canvas, field, TBlendFillType(Values(index)), itemText(index), hasFocus());
        });
    }

private:
    class TDelegate : public QStyledItemDelegate {
    public:
        TDelegate(TColorBlend* Owner, QObject* Parent) : QStyledItemDelegate(Parent), FOwner(Owner) {}
        void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
        {
            // A selected row counts as focused, so the row under the cursor in the open list gets
            // the red caption.
            const bool focused = Option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
            const auto kind = TBlendFillType(static_cast<TDataComboBox*>(FOwner->ComboBox())->Values(Index.row()));
            PaintEnabledOrGreyed(*Painter, Option.rect, Option.state & QStyle::State_Enabled, Option.palette,
                                 [&](QPainter& Canvas) {
                                     FOwner->DrawBlendItem(Canvas, Option.rect, kind, Index.data().toString(), focused);
                                 });
        }
        QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& Index) const override
        {
            // The cast holds because ComboBox() returns the owner's FComboBox, which is created as
            // a TBlendComboBox. The width follows the same rule as showPopup, so the row hint and
            // the list's minimum width agree.
            return QSize(static_cast<const TBlendComboBox*>(FOwner->ComboBox())->CaptionWidth(Index.data().toString()),
                         24);
        }

    private:
        TColorBlend* FOwner;
    };

    static constexpr int CaptionPadding = 6;
    TColorBlend* FOwner;
};

// Lays out box, list and box with gaps of 4 pixels. At 241 wide with boxes of 75, the list starts
// at x = 83 and is 241 - 150 - 16 = 75 wide, and the second box starts at 162.
TColorBlend::TColorBlend(QWidget* Parent)
    : TCustomOrvPanel(Parent), FColorBox1(new TOrvColorBox(this)), FColorBox2(new TOrvColorBox(this)),
      FComboBox(new TBlendComboBox(this))
{
    resize(241, 34);
    FColorBox1->setGeometry(4, 2, FBtnWidths, 30);
    FColorBox1->SetInnerColor(FColor1);
    FColorBox2->setGeometry(width() - FBtnWidths - 4, 2, FBtnWidths, 30);
    FColorBox2->SetInnerColor(FColor2);
    FComboBox->setGeometry(FBtnWidths + 8, 2, width() - 2 * FBtnWidths - 16, 30);
    // The boxes do not decide anything themselves: a press goes through BoxClick to the handler of
    // this control, and the references lead back to the box's own local copies.
    FColorBox1->OnBtnClick = [this](QObject*, TColor& Color, uint8_t& Alpha, bool& Changed) {
        BoxClick(1, Color, Alpha, Changed);
    };
    FColorBox2->OnBtnClick = [this](QObject*, TColor& Color, uint8_t& Alpha, bool& Changed) {
        BoxClick(2, Color, Alpha, Changed);
    };
    const auto& captions = BlendFillCaptions();
    // Each entry carries its kind as a number packed into the data pointer. It is never used as an
    // address, only cast back to TBlendFillType.
    for (const TBlendFillType kind : BlendFillDisplayOrder())
        FComboBox->AddItem(captions[kind], reinterpret_cast<void*>(intptr_t(kind)));
    FComboBox->setCurrentIndex(0);
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so
    // selecting an entry in code does not run ComboClick.
    connect(FComboBox, &QComboBox::activated, this, [this] { ComboClick(); });
}

// Defined here because the header only declares TBlendComboBox; converting to the base class
// pointer needs the full class.
TDataComboBox* TColorBlend::ComboBox() const
{
    return FComboBox;
}

// Every OnChange of this control goes through here, so clearing FDoNotify silences all setters at
// once.
void TColorBlend::Notify()
{
    if (FDoNotify && OnChange)
        OnChange(this);
}

// The pattern of the four colour and opacity setters: an equal value returns without an event,
// otherwise the field and its box are updated together. The list is repainted because its previews
// are drawn from the owner's fields, and Notify comes last so that a listener sees everything in
// step.
void TColorBlend::SetColor1(TColor Value)
{
    if (FColor1 == Value)
        return;
    FColor1 = Value;
    FColorBox1->SetInnerColor(Value);
    FComboBox->update();
    Notify();
}

void TColorBlend::SetColor2(TColor Value)
{
    if (FColor2 == Value)
        return;
    FColor2 = Value;
    FColorBox2->SetInnerColor(Value);
    FComboBox->update();
    Notify();
}

void TColorBlend::SetAlpha1(uint8_t Value)
{
    if (FAlpha1 == Value)
        return;
    FAlpha1 = Value;
    FColorBox1->SetInnerAlpha(Value);
    FComboBox->update();
    Notify();
}

void TColorBlend::SetAlpha2(uint8_t Value)
{
    if (FAlpha2 == Value)
        return;
    FAlpha2 = Value;
    FColorBox2->SetInnerAlpha(Value);
    FComboBox->update();
    Notify();
}

void TColorBlend::SetBlendFill(TBlendFillType Value)
{
    if (FBlendFill == Value)
        return;
    FBlendFill = Value;
    // The list is given the kind and not a position, since the order of the entries differs from a
    // plain count of kinds only the list knows.
    FComboBox->SetValue(int(Value));
    FComboBox->update();
    Notify();
}

void TColorBlend::SetBtnWidths(int Value)
{
    if (FBtnWidths == Value)
        return;
    FBtnWidths = Value;
    FColorBox1->resize(Value, FColorBox1->height());
    FColorBox2->resize(Value, FColorBox2->height());
    // Comes after both boxes have their new width, because ArrangeControls takes the width from
    // the first box and applies it to both sides. Boxes of 100 in a control 241 wide leave 241 -
    // 200 - 16 = 25 for the list.
    ArrangeControls();
}

void TColorBlend::SetNewStyle(bool Value)
{
    if (FNewStyle == Value)
        return;
    FNewStyle = Value;
    // Each box first restyles itself with its button and is then placed. ArrangeControls must
    // follow, as it reads the width and height of the first box.
    for (TOrvColorBox* box : {FColorBox1, FColorBox2}) {
        box->SetNewStyle(Value);
        box->setGeometry(box->x(), Value ? 2 : 4, box->width(), Value ? 30 : 26);
    }
    ArrangeControls();
}

// Does not call Notify, so switching the control on or off by itself raises no OnChange. Within
// Quietly the closing notification covers it.
void TColorBlend::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    TCustomOrvPanel::SetEnabled(Value);
    FColorBox1->SetEnabled(Value);
    FColorBox2->SetEnabled(Value);
    FComboBox->setEnabled(Value);
}

// Fits the control's height to the first box plus 4 pixels and gives the list the width left over.
// At 300 wide with boxes of 75, the list runs from 83 to 217 and the second box starts at 221. The
// resize may re-enter through resizeEvent, where the height already matches.
void TColorBlend::ArrangeControls()
{
    const int boxWidth = FColorBox1->width();
    if (height() != FColorBox1->height() + 4)
        resize(width(), FColorBox1->height() + 4);
    FColorBox2->move(width() - boxWidth - 4, FColorBox2->y());
    FComboBox->setGeometry(boxWidth + 8, FComboBox->y(), width() - 2 * boxWidth - 16, 30);
}

void TColorBlend::resizeEvent(QResizeEvent* Event)
{
    TCustomOrvPanel::resizeEvent(Event);
    ArrangeControls();
}

// The field is written directly, because the list already shows the choice and SetBlendFill would
// add a second notification. OnChange follows even when the user picks the same entry again.
void TColorBlend::ComboClick()
{
    const int index = FComboBox->currentIndex();
    if (index >= 0 && TBlendFillType(FComboBox->Values(index)) != FBlendFill)
        FBlendFill = TBlendFillType(FComboBox->Values(index));
    Notify();
}

// Runs inside the box's ButtonClick, which stores the new values in the box only after this
// returns. Only the control's own fields are set here. During OnChange a listener must therefore
// read Color1 and Alpha1 of this control, since the box still holds the old ones.
void TColorBlend::BoxClick(int Box, TColor& Color, uint8_t& Alpha, bool& Changed)
{
    const THCBBtnClick& handler = Box == 1 ? OnColorBox1Click : OnColorBox2Click;
    if (!handler)
        return;
    handler(this, Color, Alpha, Changed);
    if (!Changed)
        return;
    if (Box == 1) {
        FAlpha1 = Alpha;
        FColor1 = Color;
    } else {
        FAlpha2 = Alpha;
        FColor2 = Color;
    }
    FComboBox->update();
    Notify();
}

void TColorBlend::DrawBlendItem(QPainter& Painter, const QRect& Rect, TBlendFillType Kind, const QString& Caption,
                                bool Focused) const
{
    {
        // The inner block destroys the TMyGraphics before Painter is restored, so the wrapper is
        // gone by the time the saved state returns.
        Painter.save();
        TMyGraphics graphics(&Painter, false, true);
        const TGPRectF r(float(Rect.x()), float(Rect.y()), float(Rect.width()), float(Rect.height()));
        // Checkers go underneath before the gradient, and only when at least one opacity is below
        // 255; otherwise the gradient is painted straight onto the field.
        if (FAlpha1 < 255 || FAlpha2 < 255)
            graphics.FillRectangle(SharedCheckerBrush(), r);
        FillRectBlend(&graphics, r, MakeColor(FAlpha1, FColor1), MakeColor(FAlpha2, FColor2), Kind, false, 0.75f,
                      0.75f);
    }
    Painter.restore();
    // Font and pen are set after the restore, so they remain changed on the caller's painter when
    // this returns.
    QFont font = Painter.font();
    font.setBold(true);
    Painter.setFont(font);
    // A caption wider than the field loses its end, not both sides; the halo needs a pixel on each side.
    const QString text =
        QFontMetrics(font, Painter.device()).elidedText(Caption, Qt::ElideRight, std::max(Rect.width() - 2, 0));
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    Painter.setPen(Qt::white);
    // Four copies in white, each moved by one pixel, form the halo and must come before the
    // coloured text, which would otherwise be covered.
    for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
        Painter.drawText(Rect.translated(d), flags, text);
    Painter.setPen(Focused ? Qt::red : Qt::black);
    Painter.drawText(Rect, flags, text);
}

TBlendInfo TColorBlend::GetBlendInfo() const
{
    return TBlendInfo(FBlendFill, MakeColor(FAlpha1, FColor1), MakeColor(FAlpha2, FColor2));
}

// FDoNotify is a plain flag, not a counter: a nested call would switch notification back on when
// the inner one ends. The closing Notify runs even if no setter found a difference. When Change
// throws, the flag is restored and the exception passes on without a notification, and setters
// already run keep their effect.
void TColorBlend::Quietly(const std::function<void()>& Change)
{
    FDoNotify = false;
    try {
        Change();
    } catch (...) {
        FDoNotify = true;
        throw;
    }
    FDoNotify = true;
    Notify();
}

void TColorBlend::SetBlendInfo(const TBlendInfo& BlendInfo)
{
    Quietly([&] {
        // Each ARGB value is split into a colour and an opacity, the reverse of GetBlendInfo.
        SetColor1(ARGBToColor(BlendInfo.Color1()));
        SetAlpha1(uint8_t(ARGBAlpha(BlendInfo.Color1())));
        SetColor2(ARGBToColor(BlendInfo.Color2()));
        SetAlpha2(uint8_t(ARGBAlpha(BlendInfo.Color2())));
        SetBlendFill(BlendInfo.Fill());
    });
}

void TColorBlend::GetColorInfo(TColorInfo* ColorInfo) const
{
    ColorInfo->ciColor1 = FColor1;
    ColorInfo->ciAlpha1 = FAlpha1;
    ColorInfo->ciColor2 = FColor2;
    ColorInfo->ciAlpha2 = FAlpha2;
    ColorInfo->ciFill = FBlendFill;
    ColorInfo->ciUsed = FEnabled;
}

void TColorBlend::SetColorInfo(const TColorInfo* ColorInfo)
{
    Quietly([&] {
        SetColor1(ColorInfo->ciColor1);
        SetAlpha1(ColorInfo->ciAlpha1);
        SetColor2(ColorInfo->ciColor2);
        SetAlpha2(ColorInfo->ciAlpha2);
        SetBlendFill(ColorInfo->ciFill);
        // Applied inside Quietly with the rest, so the enabled state is already in place when the
        // single OnChange is raised.
        SetEnabled(ColorInfo->ciUsed);
    });
}

// The order must stay the same as in Read, which takes the values by position: kind, both colours,
// both opacities, enabled flag.
void TColorBlend::Write(TWriter& Writer) const
{
    Writer.WriteInteger(int32_t(FBlendFill));
    Writer.WriteInteger(int32_t(FColor1));
    Writer.WriteInteger(int32_t(FColor2));
    Writer.WriteInteger(int32_t(FAlpha1));
    Writer.WriteInteger(int32_t(FAlpha2));
    Writer.WriteBoolean(FEnabled);
}

void TColorBlend::Read(TReader& Reader)
{
    // All six values are read before any is applied, so a damaged record leaves the control as it was.
    const int32_t fill = Reader.ReadInteger();
    // Checked before the cast, so a number outside 0 to BlendFillTypeCount - 1 never becomes a
    // kind; it raises EReadError while the control is still untouched.
    if (fill < 0 || fill >= BlendFillTypeCount)
        throw EReadError(errmsg::InvalidPropertyValue());
    const auto color1 = TColor(Reader.ReadInteger());
    const auto color2 = TColor(Reader.ReadInteger());
    // Opacities are bytes; the stored integer is taken by its low byte as always.
    const auto alpha1 = uint8_t(Reader.ReadInteger());
    // The low byte of 300 is 44 and that of -1 is 255, so no stored integer is refused here.
    const auto alpha2 = uint8_t(Reader.ReadInteger());
    const bool enabled = Reader.ReadBoolean();
    Quietly([&] {
        SetBlendFill(TBlendFillType(fill));
        SetColor1(color1);
        SetColor2(color2);
        SetAlpha1(alpha1);
        SetAlpha2(alpha2);
        SetEnabled(enabled);
    });
}
