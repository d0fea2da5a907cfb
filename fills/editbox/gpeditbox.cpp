// The zoomable drawing surface of the outline editor: background, object and inverting work layer.
#include "fills/editbox/gpeditbox.h"

#include "foundation/basics.h"

#include <QMenu>
#include <QPainter>

namespace {

constexpr QImage::Format LayerFormat = QImage::Format_ARGB32_Premultiplied;
constexpr QRgb White = 0xFFFFFFFFu;

// A layer of the given size that keeps what the old one showed; new space gets the neutral colour.
QImage resizedLayer(const QImage& Old, QSize Size, const QColor& Neutral)
{
    if (!Old.isNull() && Old.size() == Size)
        return Old;
    QImage layer(Size, LayerFormat);
    layer.fill(Neutral);
    if (!Old.isNull()) {
        QPainter painter(&layer);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, Old);
    }
    return layer;
}

} // namespace

TGPEditBox::TGPEditBox(QWidget* Parent) : TOrvScrollingPaintBox(Parent)
{
    FSetScrollWidth = PaintBox()->width();
    FSetScrollHeight = PaintBox()->height();
    FOutRect = Rect(0, 0, FSetScrollWidth, FSetScrollHeight);
    SizeChanged();
}

int TGPEditBox::Zoom() const
{
    return RoundInt(double(FScale) * 100.0);
}

void TGPEditBox::SetZoom(int Value)
{
    if (Value == Zoom())
        return;
    FScale = float(Value) / 100.0f;
    emit OnZooming(this, FScale);
    SetScrollSize(RoundInt(FSetScrollWidth * double(FScale)), RoundInt(FSetScrollHeight * double(FScale)));
    RepaintAll();
}

void TGPEditBox::SetUseBackground(bool Value)
{
    if (Value == FUseBackground)
        return;
    FUseBackground = Value;
    if (Value) {
        FBackground = QImage(FObjectBmp.size(), LayerFormat);
        FBackground.fill(Qt::white);
    } else {
        FBackground = QImage();
    }
}

void TGPEditBox::updateOutRect()
{
    FOutRect =
        Rect(0, 0, RoundInt(PaintBox()->width() / double(FScale)), RoundInt(PaintBox()->height() / double(FScale)));
}

// The content setters compare against the zoomed size themselves, so the unzoomed value is always
// remembered: a value that happens to equal the zoomed width must still change the content.
void TGPEditBox::SetScrollWidth(int Value)
{
    FSetScrollWidth = Value;
    TOrvScrollingPaintBox::SetScrollWidth(RoundInt(Value * double(FScale)));
    updateOutRect();
}

void TGPEditBox::SetScrollHeight(int Value)
{
    FSetScrollHeight = Value;
    TOrvScrollingPaintBox::SetScrollHeight(RoundInt(Value * double(FScale)));
    updateOutRect();
}

void TGPEditBox::RepaintAll()
{
    if (FUseBackground)
        PaintBkGrdLayer();
    PaintObjsLayer();
    PaintWorkLayer();
    PaintBox()->update();
}

void TGPEditBox::RepaintBkGrd()
{
    if (!FUseBackground)
        return;
    PaintBkGrdLayer();
    PaintBox()->update();
}

void TGPEditBox::RepaintObjs()
{
    PaintObjsLayer();
    PaintWorkLayer();
    PaintBox()->update();
}

void TGPEditBox::RepaintWork()
{
    PaintWorkLayer();
    PaintBox()->update();
}

void TGPEditBox::SetCursorId(int id)
{
    FCursorId = id;
    PaintBox()->setCursor(OutlineCursor(id));
}

void TGPEditBox::ShowPopupMenu(QMenu* menu, int x, int y)
{
    const QPoint at(RoundInt(x * double(FScale)), RoundInt(y * double(FScale)));
    menu->popup(PaintBox()->mapToGlobal(at));
}

void TGPEditBox::PaintBkGrdLayer()
{
    if (FBackground.isNull())
        return;
    QPainter painter(&FBackground);
    emit OnPaintBkGrd(this, painter, FOutRect, FScale);
}

void TGPEditBox::PaintObjsLayer()
{
    {
        QPainter painter(&FObjectBmp);
        emit OnPaintObjs(this, painter, FOutRect, FScale);
    }
    keyObjects();
}

void TGPEditBox::PaintWorkLayer()
{
    QPainter painter(&FSelectBmp);
    emit OnPaintWork(this, painter, FOutRect, FScale);
}

// White is the object layer's transparent colour. Keying it once per object paint keeps the
// per-frame composition to three plain blits.
void TGPEditBox::keyObjects()
{
    FObjectsKeyed = FObjectBmp.copy();
    for (int y = 0; y < FObjectsKeyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(FObjectsKeyed.scanLine(y));
        for (int x = 0; x < FObjectsKeyed.width(); ++x)
            if (line[x] == White)
                line[x] = 0;
    }
}

int TGPEditBox::unzoomed(int Value) const
{
    return RoundInt(Value / double(FScale));
}

void TGPEditBox::PaintBoxMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    TOrvScrollingPaintBox::PaintBoxMouseDown(Button, Shift, unzoomed(X), unzoomed(Y));
}

void TGPEditBox::PaintBoxMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    TOrvScrollingPaintBox::PaintBoxMouseMove(Shift, unzoomed(X), unzoomed(Y));
}

void TGPEditBox::PaintBoxMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    TOrvScrollingPaintBox::PaintBoxMouseUp(Button, Shift, unzoomed(X), unzoomed(Y));
}

// Every composition starts from the background or from white, so old work-layer feedback never
// stays behind in the objects' transparent areas.
void TGPEditBox::compose(const QRect& Area)
{
    QPainter painter(&FPaintBmp);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (FUseBackground)
        painter.drawImage(Area, FBackground, Area);
    else
        painter.fillRect(Area, Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(Area, FObjectsKeyed, Area);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(Area, FSelectBmp, Area);
}

void TGPEditBox::PaintBoxPaint(QPainter& Canvas, const TRect& Clip)
{
    const QRect area = Clip.toQRect().intersected(FPaintBmp.rect());
    if (area.isEmpty())
        return;
    compose(area);
    Canvas.drawImage(area, FPaintBmp, area);
}

void TGPEditBox::SizeChanged()
{
    const QSize size = PaintBox()->size();
    FPaintBmp = resizedLayer(FPaintBmp, size, Qt::white);
    FObjectBmp = resizedLayer(FObjectBmp, size, Qt::white);
    // Black leaves the picture alone under the inverting work layer.
    FSelectBmp = resizedLayer(FSelectBmp, size, Qt::black);
    if (FUseBackground)
        FBackground = resizedLayer(FBackground, size, Qt::white);
    if (FObjectsKeyed.size() != size)
        keyObjects();
}
