// The message dialog's window: the balloon's body and stem, the text painter and the symbol box.
#include "widgets/extdialog.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpbitmap.h"
#include "widgets/stdimages.h"
#include "widgets/controlhelpers.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/textmetrics.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws the message dialog and decides what closing it means. BalloonShape works out body and stem
// from the window's size, the stem's x and the side it pops to; the mask and the painter both
// build their outline from it with the same inputs, so the visible region and the drawn edge
// agree. Text lines and their place come ready from the parent dialog's layout, which must be
// calculated before the window paints. Escape and closing lead to the result of the button marked
// as cancel answer, if there is one.
constexpr int StemStrip = 10;
constexpr int StemHalf = 5;
const QColor BalloonTop(255, 255, 255);
const QColor BalloonBottom(227, 228, 239);
const QColor BalloonOutline(118, 118, 118);
const QColor BalloonTitle(87, 87, 87);

// Body and stem share an edge, so they are united into one outline; drawn separately, a line would
// cross the foot of the stem.
QPainterPath BalloonPath(const TBalloonShape& shape)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(shape.Body), 2, 2);
    QPainterPath stem;
    stem.addPolygon(QPolygonF(shape.Stem));
    stem.closeSubpath();
    return path.united(stem);
}

} // namespace

// A positive offset counts from the control's left edge, a negative one from its right, and 0
// means the middle. For a control at x = 100, 80 wide: 20 gives 120, -20 gives 160, 0 gives 140.
// The result is in the coordinates of ControlGeometry, while BalloonShape expects window
// coordinates.
int BalloonStemX(const QRect& ControlGeometry, int Offset)
{
    if (Offset > 0)
        return ControlGeometry.x() + Offset;
    if (Offset < 0)
        return ControlGeometry.x() + ControlGeometry.width() + Offset;
    return ControlGeometry.x() + ControlGeometry.width() / 2;
}

TBalloonShape BalloonShape(QSize ClientSize, int StemX, bool PopAbove)
{
    TBalloonShape shape;
    const int w = ClientSize.width();
    const int h = ClientSize.height();
    shape.Body = PopAbove ? QRect(0, 0, w, h - StemStrip) : QRect(0, StemStrip, w, h - StemStrip);
    const int bodyRight = shape.Body.x() + shape.Body.width();
    // The outer two fifths on each side get a slanted stem, the middle fifth a symmetric one. With
    // a width of 200 the share is 80: below 80 is left, above 120 is right, and 80 to 120 leaves
    // StemSide at its default.
    const int share = int(std::nearbyint(shape.Body.width() * 0.4));
    if (StemX < shape.Body.x() + share)
        shape.StemSide = -1;
    else if (StemX > bodyRight - share)
        shape.StemSide = 1;
    const int l = StemX - StemHalf;
    const int r = StemX + StemHalf;
    const int mx = l + StemHalf;
    // A slanted stem has its tip straight above or below one end of its foot, so the tip lies 5
    // pixels beside StemX; only the symmetric stem points at StemX itself.
    if (!PopAbove) {
        const int t = 0, b = StemStrip;
        if (shape.StemSide < 0)
            shape.Stem = QPolygon({QPoint(l, t), QPoint(r, b), QPoint(l, b)});
        else if (shape.StemSide > 0)
            shape.Stem = QPolygon({QPoint(r, t), QPoint(r, b), QPoint(l, b)});
        else
            shape.Stem = QPolygon({QPoint(mx, t), QPoint(r, b), QPoint(l, b)});
    } else {
        const int t = h - StemStrip, b = h;
        if (shape.StemSide < 0)
            shape.Stem = QPolygon({QPoint(r, t), QPoint(l, b), QPoint(l, t)});
        else if (shape.StemSide > 0)
            shape.Stem = QPolygon({QPoint(r, t), QPoint(r, b), QPoint(l, t)});
        else
            shape.Stem = QPolygon({QPoint(r, t), QPoint(mx, b), QPoint(l, t)});
    }
    return shape;
}

// The window gets no parent widget; the dialog is kept only in FParent, which painting and masking
// read, so it has to outlive the window.
TExtDlgWindow::TExtDlgWindow(TExtDialog* Parent, bool Balloon)
    : TModalDialog(nullptr,
                   Balloon ? Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      FParent(Parent), FBalloon(Balloon)
{
    setObjectName(QStringLiteral("ExtDlgWindow"));
    // PaintBalloon fills the whole shape itself, so Qt need not erase the background first.
    if (Balloon)
        setAttribute(Qt::WA_NoSystemBackground);
}

// Button may be null. Without custom answers closing then still gives mrCancel; with them it gives
// mrNone and the window stays.
void TExtDlgWindow::SetCancelAnswer(TImgButton* Button, bool CustomAnswers)
{
    FCancelAnswer = Button;
    FCustomAnswers = CustomAnswers;
}

QPushButton* TExtDlgWindow::CancelButton() const
{
    // A custom button's result is its place, not a meaning: only the one marked as the cancel answer answers Escape.
    if (!FCustomAnswers)
        return TModalDialog::CancelButton();
    // isVisibleTo asks about the button's own state within the window, so it also works before the
    // window is shown.
    return FCancelAnswer && FCancelAnswer->isVisibleTo(this) && FCancelAnswer->isEnabled() ? FCancelAnswer : nullptr;
}

int TExtDlgWindow::CloseResult() const
{
    if (FCancelAnswer)
        return FCancelAnswer->ModalResult();
    return FCustomAnswers ? mrNone : mrCancel;
}

// Ends through done with the cancel answer's own result, not with QDialog's Rejected.
void TExtDlgWindow::reject()
{
    // A question none of whose answers keeps things as they are waits for one of its buttons.
    if (const int result = CloseResult(); result != mrNone)
        done(result);
}

// Has to run again whenever the size, the stem's x or the side changes, or the region no longer
// fits what PaintBalloon draws.
void TExtDlgWindow::UpdateBalloonMask()
{
    if (!FBalloon)
        return;
    const TBalloonShape shape = BalloonShape(size(), FParent->StemPos().x(), FParent->PopAbove());
    setMask(QRegion(BalloonPath(shape).toFillPolygon().toPolygon()));
}

void TExtDlgWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The balloon comes first because its gradient covers everything inside the outline; the text
    // goes on top.
    if (FBalloon)
        PaintBalloon(painter);
    const TExtDlgLayout& layout = FParent->Layout();
    painter.setFont(FParent->Font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    DrawTextLines(painter, layout.Lines, layout.InfoRect.toQRect(), layout.LineHeight,
                  HorizontalAlignment(FParent->Alignment()));
}

void TExtDlgWindow::PaintBalloon(QPainter& Painter)
{
    const TBalloonShape shape = BalloonShape(size(), FParent->StemPos().x(), FParent->PopAbove());
    const QPainterPath outline = BalloonPath(shape);
    Painter.save();
    Painter.setClipPath(outline);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, BalloonTop);
    gradient.setColorAt(1, BalloonBottom);
    Painter.fillRect(rect(), gradient);
    // The clip would cut the outer half of the outline's pen.
    Painter.setClipping(false);
    // The outline inside the region's border.
    Painter.setPen(QPen(BalloonOutline, 1));
    Painter.setBrush(Qt::NoBrush);
    // The shift applies before the scaling. At a width of 200, x = 0 lands on 0.4975 and x = 200
    // on 199.4975, so the one-pixel line stays inside the mask on both sides.
    Painter.drawPath(
        QTransform::fromScale((width() - 1.0) / width(), (height() - 1.0) / height()).translate(0.5, 0.5).map(outline));
    QFont title = FParent->Font();
    title.setBold(true);
    Painter.setFont(title);
    Painter.setPen(BalloonTitle);
    // Body leaves out the stem's strip, so the title moves down by itself when the stem is on top.
    Painter.drawText(shape.Body.adjusted(8, 4, -8, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     windowTitle());
    Painter.restore();
}

TExtDlgSymbolBox::TExtDlgSymbolBox(QWidget* Parent, const TExtDialog* Dialog) : QWidget(Parent), FDialog(Dialog)
{
    setObjectName(QStringLiteral("PaintBox"));
}

void TExtDlgSymbolBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TExtDialog& d = *FDialog;
    const TRect client = TRect::fromQRect(rect());
    auto drawStretched = [&](const QImage& image) {
        TMyGraphics graphics(&painter, false, true);
        TGPBitmap bitmap(image);
        graphics.DrawImage(&bitmap, client, false);
    };
    TDMExtDlgSymbols& symbols = DMExtDlgSymbols();
    // Any size other than 64 or 48 takes the 32 pixel list.
    const TMyImageList& list = d.FRealSymbSize == ss64x64   ? symbols.ExtDlgSymbols64
                               : d.FRealSymbSize == ss48x48 ? symbols.ExtDlgSymbols48
                                                            : symbols.ExtDlgSymbols32;
    // The first source that applies wins: own image, symbol index, the dialog type's symbol, then
    // the icon. The first two count only in the new style, and the icon only for mtCustom.
    if (d.FNewStyle && !d.FSymbol.Empty())
        drawStretched(d.FSymbol.Image()->Image);
    else if (d.FNewStyle && d.FSymbolIndex >= 0)
        list.Draw(painter, 0, 0, d.FSymbolIndex, true);
    else if (d.FDialogType != mtCustom)
        list.Draw(painter, 0, 0, DialogTypeSymbol(d.FDialogType), true);
    else if (!d.FIcon.isNull())
        drawStretched(d.FIcon);
}
