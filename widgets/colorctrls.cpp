// The colour circle and the colour sliders: component bookkeeping, cached pictures and mouse picking.
#include "widgets/colorctrls.h"

#include "drawing/gpblendfill.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "foundation/basics.h"
#include "foundation/colornames.h"
#include "platform/colors.h"
#include "widgets/colorpictures.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// A new QImage holds undefined pixels, so both callers fill the whole picture before they draw on
// it.
QImage NewImage(const QSize& size)
{
    return QImage(size, QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// The client-filling surface: hands painting and the mouse to its colour control.
class TColorPaintBox : public QWidget {
public:
    explicit TColorPaintBox(TColorControl* Owner) : QWidget(Owner), FOwner(Owner)
    {
        // Under this attribute Qt does not clear the background first, so the picture drawn by
        // PaintBoxPaint has to cover the whole box. FinishedImage sees to that by matching the
        // picture to the box's present size.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override { FOwner->PaintBoxPaint(); }
    void mousePressEvent(QMouseEvent* Event) override { FOwner->PaintBoxMouseDown(Event); }
    void mouseMoveEvent(QMouseEvent* Event) override { FOwner->PaintBoxMouseMove(Event); }
    void mouseReleaseEvent(QMouseEvent* Event) override { FOwner->PaintBoxMouseUp(Event); }

private:
    // Not owned. The control is this widget's parent and deletes it.
    TColorControl* FOwner;
};

// ---- colour control ----

TColorControl::TColorControl(QWidget* Parent) : TOrvPanel(Parent), FPaintBox(new TColorPaintBox(this))
{
    // Virtual calls made during this constructor do not reach a descendant, so each descendant
    // calls AlignControls in its own constructor once its frame and indent are set.
    resize(200, 200);
    FPaintBox->setGeometry(PaintBoxRect());
}

// The indent comes off each side: an indent of 4 makes the box 8 narrower and 8 lower than the
// inner rectangle.
QRect TColorControl::PaintBoxRect() const
{
    const int indent = ClientIndent();
    return InnerRect().toQRect().adjusted(indent, indent, -indent, -indent);
}

TColorControl::~TColorControl() = default;

// The setters that work in hue, saturation and value call this before ColorChanged, because the
// red, green and blue bars are drawn from these three fields.
void TColorControl::TakeRGB()
{
    FRed = uint8_t(ARGBRed(FGPColor));
    FGreen = uint8_t(ARGBGreen(FGPColor));
    FBlue = uint8_t(ARGBBlue(FGPColor));
}

// Overwrites hue, saturation and value together. The setters for those three avoid it, since a
// grey or black colour would not give back the values they hold.
void TColorControl::TakeHSV()
{
    GPColorToHSV(FGPColor, FHue, FSaturation, FValue);
}

void TColorControl::SetGPColor(TARGB Value)
{
    // An equal colour also leaves the held hue and saturation alone, which matters for black and
    // greys, where TakeHSV would replace them.
    if (FGPColor == Value)
        return;
    FGPColor = Value;
    TakeHSV();
    TakeRGB();
    ColorChanged();
}

void TColorControl::SetColorHSV(TARGB Value, int Hue, int Saturation, int Brightness)
{
    // The remainder of a negative number is negative in C++, hence the second step: -30 stays -30,
    // becomes 330 and remains 330, while 360 becomes 0.
    const int hue = (Hue % 360 + 360) % 360;
    const auto saturation = uint8_t(std::clamp(Saturation, 0, 100));
    const auto value = uint8_t(std::clamp(Brightness, 0, GetMaxValue()));
    // All four are compared because one ARGB colour can go with several hues: black at hue 0 and
    // black at hue 200 turn the triangle differently.
    if (FGPColor == Value && FHue == hue && FSaturation == saturation && FValue == value)
        return;
    FGPColor = Value;
    FHue = hue;
    FSaturation = saturation;
    FValue = value;
    TakeRGB();
    ColorChanged();
}

// The three HSV fields are the source here and the ARGB colour follows from them. On a grey the
// hue therefore still moves and the control redraws, though the colour itself may stay the same.
void TColorControl::SetHue(int Value)
{
    const int hue = (Value % 360 + 360) % 360;
    if (hue == FHue)
        return;
    FHue = hue;
    // FValue may go up to 200 on a brightness slider, but the colour is computed with 100 at most,
    // so a value of 150 gives the colour of 100.
    FGPColor = HSVToGPColor(FHue, FSaturation, std::min<uint8_t>(FValue, 100));
    TakeRGB();
    ColorChanged();
}

void TColorControl::SetSaturation(int Value)
{
    const auto saturation = uint8_t(std::clamp(Value, 0, 100));
    if (saturation == FSaturation)
        return;
    FSaturation = saturation;
    FGPColor = HSVToGPColor(FHue, FSaturation, std::min<uint8_t>(FValue, 100));
    TakeRGB();
    ColorChanged();
}

void TColorControl::SetValue(int Value)
{
    // The bound depends on the control: 250 is stored as 200 by a brightness slider and as 100 by
    // the others.
    const auto value = uint8_t(std::clamp(Value, 0, GetMaxValue()));
    if (value == FValue)
        return;
    FValue = value;
    FGPColor = HSVToGPColor(FHue, FSaturation, std::min<uint8_t>(FValue, 100));
    TakeRGB();
    ColorChanged();
}

// The red, green and blue setters work the other way round from SetHue: the colour is put together
// from the components, becomes fully opaque, and hue, saturation and value are derived from it.
void TColorControl::SetRed(uint8_t Value)
{
    if (FRed == Value)
        return;
    FRed = Value;
    FGPColor = MakeARGB(255, FRed, FGreen, FBlue);
    TakeHSV();
    ColorChanged();
}

void TColorControl::SetGreen(uint8_t Value)
{
    if (FGreen == Value)
        return;
    FGreen = Value;
    FGPColor = MakeARGB(255, FRed, FGreen, FBlue);
    TakeHSV();
    ColorChanged();
}

void TColorControl::SetBlue(uint8_t Value)
{
    if (FBlue == Value)
        return;
    FBlue = Value;
    FGPColor = MakeARGB(255, FRed, FGreen, FBlue);
    TakeHSV();
    ColorChanged();
}

void TColorControl::DoColorChanged()
{
    // Calling an empty std::function throws, so a control without a listener needs this test.
    if (OnColorChanged)
        OnColorChanged(this);
}

// The size is settled before the null test, because AlignControls drops the picture and the test
// then builds one of the right size. The reference points to the control's own buffer, which the
// next change of colour or size replaces with an empty picture.
const QImage& TColorControl::FinishedImage()
{
    // A hidden control gets its resize event only when shown; its pictures follow the size it has now.
    if (FPaintBox->geometry() != PaintBoxRect())
        AlignControls();
    if (FBmpBuffer.isNull())
        CreateBuffer();
    return FBmpBuffer;
}

void TColorControl::PaintBoxPaint()
{
    QPainter painter(FPaintBox);
    painter.drawImage(0, 0, FinishedImage());
}

void TColorControl::AlignControls()
{
    FBmpBuffer = QImage();
    FPaintBox->setGeometry(PaintBoxRect());
}

void TColorControl::resizeEvent(QResizeEvent* Event)
{
    TOrvPanel::resizeEvent(Event);
    AlignControls();
}

// ---- colour circle ----

TColorCircle::TColorCircle(QWidget* Parent) : TColorControl(Parent)
{
    // The indent goes first, as AlignControls measures the box through PaintBoxRect.
    SetClientIndent(4);
    AlignControls();
}

// Corners of the triangle for hue 0: H the pure hue, W white, K black. W and K share one X, so the
// side between them is vertical and S, its length, is the radius times the square root of 3: about
// 173 for a radius of 100. CalcTrianglePos and PointToSV both work in this frame and turn by the
// hue separately.
TColorCircle::TCorners TColorCircle::HueZeroCorners() const
{
    TCorners c;
    c.H = TGPPointF(FCenter.X + FInnenRadius, FCenter.Y);
    c.W = RotatePointF(FCenter, c.H, 120 * DegToRad);
    c.K = RotatePointF(FCenter, c.H, -120 * DegToRad);
    c.S = c.W.Y - c.K.Y;
    return c;
}

void TColorCircle::CreateCircle()
{
    const QSize size = FPaintBox->size();
    FBmpCircle = NewImage(size);
    FBmpCircle.fill(Qt::white);
    FCirclePath.Reset();
    FTrianglePath.Reset();
    const float w = float(size.width());
    const float h = float(size.height());
    const TGPRectF outer(10, 10, w - 20, h - 20);
    const TGPRectF inner = DeflateRectF(outer, 15, 15);
    // Set before TooSmall is asked, since that test reads this field. A box 100 wide gives an
    // outer circle of 80, an inner one of 50 and a radius of 25.
    FInnenRadius = inner.Width / 2;
    FCenter = RectFCenter(inner);
    if (TooSmall() || inner.Height <= 0) {
        // A radius of 0 makes TooSmall true from here on, which stops the drawing, the marker and
        // the mouse. The plain white picture remains.
        FInnenRadius = 0;
        return;
    }
    // The two ellipses overlap in one path, so the inner one is a hole. The same path serves for
    // filling and for the mouse test, and a point inside the hole can therefore go on to the
    // triangle.
    FCirclePath.AddEllipse(outer);
    FCirclePath.AddEllipse(inner);
    TGPPointF points[12];
    TARGB colors[12];
    // The brush covers a twelve-cornered polygon, whose edges lie closer to the centre than its
    // corners. The factor makes up for that: 1.05 times cos 15° is about 1.014, so the edges still
    // lie just outside the ring.
    const float r = (FInnenRadius + 15) * 1.05f;
    for (int k = 0; k < 12; ++k) {
        // Y grows downwards, so the minus sign makes the hue run anticlockwise: k = 3, hue 90,
        // lies straight above the centre.
        points[k] = TGPPointF(FCenter.X + r * float(std::cos(-k * 30 * DegToRad)),
                              FCenter.Y + r * float(std::sin(-k * 30 * DegToRad)));
        colors[k] = HSVToGPColor(k * 30, 100, 100);
    }
    TGPPathGradientBrush brush(points, 12);
    brush.SetWrapMode(WrapModeClamp);
    brush.SetCenterColor(0xFFFFFFFF);
    int count = 12;
    brush.SetSurroundColors(colors, count);
    TMyGraphics graphics(&FBmpCircle, false, true);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
    graphics.FillPath(&brush, &FCirclePath);
    // Centre and radius are new, so the marker and the triangle's outline have to be worked out
    // again.
    CalcTrianglePos();
}

// Order is hue, white, black. CreateBuffer relies on it for the corner colours and for the black
// corner in Points[2].
void TColorCircle::TrianglePoints(TGPPointF* Points) const
{
    const TGPPointF a(FCenter.X + FInnenRadius, FCenter.Y);
    Points[0] = RotatePointF(FCenter, a, -FHue * DegToRad);
    Points[1] = RotatePointF(FCenter, a, (120 - FHue) * DegToRad);
    Points[2] = RotatePointF(FCenter, a, (-FHue - 120) * DegToRad);
}

// The outline is turned with the hue, but the marker is kept in the frame of hue 0. There the
// value is a distance from the black corner and the saturation an angle at it, from 0° at the
// white side to 60° at the hue side.
void TColorCircle::CalcTrianglePos()
{
    FTrianglePath.Reset();
    if (TooSmall()) {
        FTrianglePos = FCenter;
        return;
    }
    TGPPointF corners[3];
    TrianglePoints(corners);
    FTrianglePath.AddPolygon(corners, 3);
    const TCorners c = HueZeroCorners();
    if (FValue >= 100 && FSaturation >= 100) {
        FTrianglePos = c.H;
        return;
    }
    if (FValue == 0) {
        FTrianglePos = c.K;
        return;
    }
    const float v = std::min<float>(FValue, 100);
    // d lies on the black–white side at the value's share of its length, and e is the same
    // distance along the black–hue side. The colours of this value lie between them.
    const TGPPointF d(c.K.X, c.K.Y + c.S * v / 100);
    const TGPPointF e = RotatePointF(c.K, d, -60 * DegToRad);
    if (FSaturation >= 100) {
        FTrianglePos = e;
        return;
    }
    // g gives the direction for the saturation, as long as a whole side so that it reaches past
    // the line from d to e. A saturation of 50 turns by 30° and meets that line in its middle.
    const TGPPointF g = RotatePointF(c.K, TGPPointF(c.K.X, c.K.Y + c.S), -(FSaturation / 100.0 * 60) * DegToRad);
    TGPPointF q;
    // The two segments always meet inside the triangle; rounding can only make them miss at an end.
    FTrianglePos = SegmentIntersection(c.K, g, d, e, q) ? q : (FSaturation == 0 ? d : e);
}

TGPPointF TColorCircle::MarkerPos() const
{
    return RotatePointF(FCenter, FTrianglePos, -FHue * DegToRad);
}

// The ring does not depend on the colour, so it is copied from its own picture and a change of
// colour only redraws triangle, line and marker.
void TColorCircle::CreateBuffer()
{
    if (FBmpCircle.isNull() || FBmpCircle.size() != FPaintBox->size())
        CreateCircle();
    FBmpBuffer = FBmpCircle.copy();
    if (TooSmall())
        return;
    TMyGraphics graphics(&FBmpBuffer, false, true);
    graphics.SetSmoothingMode(SmoothingModeHighQuality);
    graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);

    // The triangle: hue, white and black corners, turned with the hue.
    TGPPointF p[3];
    TrianglePoints(p);
    const TARGB hueColor = HSVToGPColor(FHue, 100, 100);
    TARGB colors[3] = {hueColor, 0xFFFFFFFF, 0xFF000000};
    TGPPathGradientBrush brush(p, 3);
    brush.SetWrapMode(WrapModeClamp);
    int count = 3;
    brush.SetSurroundColors(colors, count);
    // With its centre on the black corner the brush blends straight from black to the edge between
    // hue and white, which gives the three-corner mix that PointToSV reads back.
    brush.SetCenterPoint(p[2]);
    brush.SetCenterColor(0xFF000000);
    graphics.FillPath(&brush, &FTrianglePath);

    const TGPPointF lineEnd =
        RotatePointF(FCenter, TGPPointF(FCenter.X + FInnenRadius + 15, FCenter.Y), -FHue * DegToRad);
    SetSharedPenColor(ColorLuminance(hueColor) <= 128 ? clWhite : clBlack, 3, DashStyleSolid);
    graphics.DrawLine(SharedPen(), p[0], lineEnd);

    // The marker: a ring around the colour's place, light on dark colours.
    TGPGraphicsPath ring;
    ring.AddEllipse(FTrianglePos.X - 6, FTrianglePos.Y - 6, 12, 12);
    ring.AddEllipse(FTrianglePos.X - 3, FTrianglePos.Y - 3, 6, 6);
    // Together these three calls turn the drawing about the circle's centre, which takes the
    // marker from the frame of hue 0 to the place MarkerPos reports.
    graphics.TranslateTransform(FCenter.X, FCenter.Y);
    graphics.RotateTransform(float(-FHue));
    graphics.TranslateTransform(-FCenter.X, -FCenter.Y);
    TGPSolidBrush markerBrush(ColorLuminance(FGPColor) <= 128 ? 0xFFFFFFFF : 0xFF000000);
    graphics.FillPath(&markerBrush, &ring);
}

void TColorCircle::PaintBoxPaint()
{
    // The base class builds a picture only when there is none, so one made for another size has to
    // go first.
    if (FBmpCircle.isNull() || FBmpCircle.size() != FPaintBox->size())
        FBmpBuffer = QImage();
    TColorControl::PaintBoxPaint();
}

void TColorCircle::ColorChanged()
{
    // The ring picture is kept. The marker must be recomputed before repaint, which paints at
    // once.
    FBmpBuffer = QImage();
    CalcTrianglePos();
    FPaintBox->repaint();
}

void TColorCircle::AlignControls()
{
    FBmpCircle = QImage();
    // The base moves the paint box, and CreateCircle then reads the new size from it.
    TColorControl::AlignControls();
    CreateCircle();
}

void TColorCircle::HueFromPoint(float X, float Y)
{
    // The sign is the one used when the ring was drawn. Above the centre the angle is -90, so the
    // hue is 90; negative results are wrapped by SetHue.
    SetHue(RoundInt(-PointsAngle(FCenter, TGPPointF(X, Y)) / DegToRad));
    DoColorChanged();
}

void TColorCircle::PaintBoxMouseDown(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton || TooSmall())
        return;
    const QPointF pos = Event->position();
    // The part hit at the press stays in charge until the release, through the two flags. The
    // override cursor set here is taken off again in PaintBoxMouseUp.
    if (FCirclePath.IsVisible(float(pos.x()), float(pos.y()))) {
        FMouseInCircle = true;
        QGuiApplication::setOverrideCursor(EditCrossCursor());
        HueFromPoint(float(pos.x()), float(pos.y()));
    } else if (FTrianglePath.IsVisible(float(pos.x()), float(pos.y()))) {
        FMouseInTriangle = true;
        QGuiApplication::setOverrideCursor(EditCrossCursor());
        PointToSV(float(pos.x()), float(pos.y()));
    }
}

void TColorCircle::PaintBoxMouseMove(QMouseEvent* Event)
{
    const QPointF pos = Event->position();
    // On the ring only the angle counts, so a drag may leave it. A drag in the triangle is ignored
    // while outside, and the marker stays at its last place.
    if (FMouseInCircle)
        HueFromPoint(float(pos.x()), float(pos.y()));
    else if (FMouseInTriangle && FTrianglePath.IsVisible(float(pos.x()), float(pos.y())))
        PointToSV(float(pos.x()), float(pos.y()));
}

void TColorCircle::PaintBoxMouseUp(QMouseEvent*)
{
    // Override cursors form a stack, so one may be removed only if a press has put it there.
    if (FMouseInCircle || FMouseInTriangle)
        QGuiApplication::restoreOverrideCursor();
    FMouseInCircle = false;
    FMouseInTriangle = false;
}

void TColorCircle::PointToSV(float X, float Y)
{
    if (TooSmall())
        return;
    // Turns the point back by the hue, into the frame of HueZeroCorners.
    const TGPPointF p = RotatePointF(FCenter, TGPPointF(X, Y), FHue * DegToRad);
    const TCorners c = HueZeroCorners();
    int value = FValue;
    int saturation = FSaturation;
    if (p.X != c.K.X) {
        // A line through P parallel to the hue–white side meets the black–white side at the value.
        const TGPPointF far = RotatePointF(p, TGPPointF(p.X - 2 * FInnenRadius, p.Y), -30 * DegToRad);
        TGPPointF q;
        if (SegmentIntersection(c.K, c.W, p, far, q))
            value = RoundInt((q.Y - c.K.Y) / c.S * 100);
        // Seen from the black corner the white side lies at 90° and the hue side at 30°, so an
        // angle of 60° gives a saturation of 50.
        const double angle = PointsAngle(c.K, p) / DegToRad;
        saturation = RoundInt((90 - angle) / 60 * 100);
    } else if (p.Y > c.K.Y) {
        saturation = 0;
        value = RoundInt((p.Y - c.K.Y) / c.S * 100);
    } else {
        value = 0;
        saturation = 100;
    }
    // The fields are written directly so that both change with a single redraw. The hue is not
    // derived again and so survives a pick at black or grey.
    FValue = uint8_t(std::clamp(value, 0, 100));
    FSaturation = uint8_t(std::clamp(saturation, 0, 100));
    FGPColor = HSVToGPColor(FHue, FSaturation, FValue);
    TakeRGB();
    ColorChanged();
    DoColorChanged();
}

// ---- colour slider ----

TColorSlider::TColorSlider(QWidget* Parent) : TColorControl(Parent)
{
    SetBevelOuter(bvNone);
    SetClientIndent(2);
    resize(200, 24);
    AlignControls();
}

void TColorSlider::SetSliderType(TColorSliderType Value)
{
    if (FSliderType == Value)
        return;
    FSliderType = Value;
    ColorChanged();
}

void TColorSlider::CreateBar()
{
    FColorsRect = QRect(QPoint(0, 0), FPaintBox->size());
    FBmpColors = NewImage(FColorsRect.size());
    FBmpColors.fill(ColorToQColor(Color()));
    // The bar stops 4 short of each edge, which leaves room for half the pointer's width at both
    // ends.
    const QRect inner = FColorsRect.adjusted(4, 4, -4, -4);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    const TGPRectF r(float(inner.x()), float(inner.y()), float(inner.width()), float(inner.height()));
    TMyGraphics graphics(&FBmpColors, false, true);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    const auto bar = [&](TARGB from, TARGB to) { FillRectBlend(&graphics, r, from, to, bfHorz, false, 0.75f, 0.75f); };
    switch (FSliderType) {
    case cstHue: FillRainbowRect(&graphics, r); break;
    case cstSaturation:
        bar(HSVToGPColor(FHue, 0, std::min<uint8_t>(FValue, 100)),
            HSVToGPColor(FHue, 100, std::min<uint8_t>(FValue, 100)));
        break;
    case cstValue: bar(HSVToGPColor(FHue, FSaturation, 0), HSVToGPColor(FHue, FSaturation, 100)); break;
    case cstRed: bar(MakeARGB(255, 0, FGreen, FBlue), MakeARGB(255, 255, FGreen, FBlue)); break;
    case cstGreen: bar(MakeARGB(255, FRed, 0, FBlue), MakeARGB(255, FRed, 255, FBlue)); break;
    case cstBlue: bar(MakeARGB(255, FRed, FGreen, 0), MakeARGB(255, FRed, FGreen, 255)); break;
    case cstBrightness: {
        // The full colour sits in the middle, where the value is 100. PointerFraction divides by
        // 200 to match.
        TARGB colors[3] = {0xFF000000, HSVToGPColor(FHue, FSaturation, 100), 0xFFFFFFFF};
        const float positions[3] = {0, 0.5f, 1};
        TGPLinearGradientBrush brush(r, colors[0], colors[2], 0.0f, false);
        brush.SetInterpolationColors(colors, positions, 3);
        graphics.FillRectangle(&brush, r);
        break;
    }
    }
}

double TColorSlider::PointerFraction() const
{
    switch (FSliderType) {
    case cstHue: return FHue / 360.0;
    case cstSaturation: return FSaturation / 100.0;
    case cstValue: return FValue / 100.0;
    case cstRed: return FRed / 255.0;
    case cstGreen: return FGreen / 255.0;
    case cstBlue: return FBlue / 255.0;
    case cstBrightness: return FValue / 200.0;
    }
    return 0;
}

int TColorSlider::PointerX() const
{
    const QRect r = FColorsRect.isNull() ? QRect(QPoint(0, 0), FPaintBox->size()) : FColorsRect;
    // The inverse of PointToValue. With a width of 196 the bar spans 188, so hue 180 gives 4 + 94
    // = 98.
    return r.left() + 4 + RoundInt(PointerFraction() * (r.width() - 8));
}

void TColorSlider::CreateBuffer()
{
    if (FBmpColors.isNull())
        CreateBar();
    FBmpBuffer = FBmpColors.copy();
    QPainter painter(&FBmpBuffer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const int x = PointerX();
    const int top = FColorsRect.top();
    painter.drawPolygon(QPolygon({QPoint(x, top + 6), QPoint(x - 4, top), QPoint(x + 4, top)}));
}

void TColorSlider::PaintBoxPaint()
{
    if (FColorsRect.size() != FPaintBox->size()) {
        FBmpColors = QImage();
        FBmpBuffer = QImage();
    }
    TColorControl::PaintBoxPaint();
}

void TColorSlider::ColorChanged()
{
    // The bar goes too, because its end colours depend on the other components.
    FBmpColors = QImage();
    FBmpBuffer = QImage();
    FPaintBox->repaint();
}

void TColorSlider::AlignControls()
{
    FBmpColors = QImage();
    TColorControl::AlignControls();
    // Taken after the base has moved the box, so the mouse has a valid area even before the first
    // painting.
    FColorsRect = QRect(QPoint(0, 0), FPaintBox->size());
}

void TColorSlider::PaintBoxMouseDown(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton || !FColorsRect.contains(Event->position().toPoint()))
        return;
    FMouseInRect = true;
    PointToValue(Event->position().toPoint().x());
}

void TColorSlider::PaintBoxMouseMove(QMouseEvent* Event)
{
    if (FMouseInRect)
        PointToValue(Event->position().toPoint().x());
}

void TColorSlider::PaintBoxMouseUp(QMouseEvent*)
{
    FMouseInRect = false;
}

void TColorSlider::PointToValue(int X)
{
    const int a = X - (FColorsRect.left() + 4);
    const int span = FColorsRect.width() - 8;
    // A point beyond either end is ignored, so a drag past it keeps the last value. The test on
    // span also keeps the division below from dividing by zero.
    if (a < 0 || a > span || span <= 0)
        return;
    const double f = double(a) / span;
    switch (FSliderType) {
    case cstHue: {
        // The right end is 360, which the hue stores as 0.
        const int hue = RoundInt(f * 360) % 360;
        if (hue == FHue)
            return;
        SetHue(hue);
        break;
    }
    case cstSaturation: {
        const int saturation = RoundInt(f * 100);
        if (saturation == FSaturation)
            return;
        SetSaturation(saturation);
        break;
    }
    case cstValue:
    case cstBrightness: {
        const int value = RoundInt(f * (FSliderType == cstBrightness ? 200 : 100));
        if (value == FValue)
            return;
        SetValue(value);
        break;
    }
    case cstRed:
    case cstGreen:
    case cstBlue: {
        const auto component = uint8_t(RoundInt(f * 255));
        const uint8_t current = FSliderType == cstRed ? FRed : FSliderType == cstGreen ? FGreen : FBlue;
        if (component == current)
            return;
        if (FSliderType == cstRed)
            SetRed(component);
        else if (FSliderType == cstGreen)
            SetGreen(component);
        else
            SetBlue(component);
        break;
    }
    }
    // Reached only when the value differed, as the cases above return early otherwise.
    DoColorChanged();
}
