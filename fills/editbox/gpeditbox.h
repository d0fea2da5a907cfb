// The zoomable drawing surface of the outline editor: background, object and inverting work layer.
#pragma once

#include "fills/editbox/scrollingpaintbox.h"
#include "vectorshapes/outlineunit.h"

#include <QImage>

class TGPEditBox : public TOrvScrollingPaintBox, public TOutlineEditBox {
    Q_OBJECT
public:
    explicit TGPEditBox(QWidget* Parent = nullptr);

    bool UseBackground() const { return FUseBackground; }
    void SetUseBackground(bool Value);

    float Scale() const { return FScale; }
    int Zoom() const;
    void SetZoom(int Value);

    // Written in unzoomed units; read back as the content's present, zoomed size.
    void SetScrollWidth(int Value) override;
    void SetScrollHeight(int Value) override;

    TRect OutRect() const { return FOutRect; }

    void RepaintAll();
    void RepaintBkGrd();
    void RepaintObjs();
    void RepaintWork();

    // What the outline editor asks of the box it is shown in.
    void InvalidateWork() override { RepaintWork(); }
    void InvalidateObjs() override { RepaintObjs(); }
    void InvalidateBkGrd() override { RepaintBkGrd(); }
    void SetCursorId(int id) override;
    // Pops the menu up at the point of the content and returns at once.
    void ShowPopupMenu(QMenu* menu, int x, int y) override;
    int CursorId() const { return FCursorId; }

    // The layers as they stand, for tests and for hosts that save a picture.
    const QImage& Background() const { return FBackground; }
    const QImage& ObjectLayer() const { return FObjectBmp; }
    const QImage& WorkLayer() const { return FSelectBmp; }
    const QImage& Composition() const { return FPaintBmp; }

signals:
    // The owner draws in unzoomed units, scaling its drawing by Scale.
    void OnPaintBkGrd(TGPEditBox* Sender, QPainter& Canvas, const TRect& OutRect, float Scale);
    void OnPaintObjs(TGPEditBox* Sender, QPainter& Canvas, const TRect& OutRect, float Scale);
    void OnPaintWork(TGPEditBox* Sender, QPainter& Canvas, const TRect& OutRect, float Scale);
    void OnZooming(TGPEditBox* Sender, float Scale);

protected:
    void PaintBkGrdLayer();
    void PaintObjsLayer();
    void PaintWorkLayer();

    void PaintBoxMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void PaintBoxMouseMove(Qt::KeyboardModifiers Shift, int X, int Y) override;
    void PaintBoxMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void PaintBoxPaint(QPainter& Canvas, const TRect& Clip) override;
    void SizeChanged() override;

private:
    int unzoomed(int Value) const;
    void updateOutRect();
    void keyObjects();
    void compose(const QRect& Area);

    bool FUseBackground = false;
    QImage FBackground;
    QImage FObjectBmp;
    QImage FSelectBmp;
    QImage FPaintBmp;
    // The object layer with its white made transparent, refreshed whenever the objects are painted.
    QImage FObjectsKeyed;
    float FScale = 1.0f;
    int FSetScrollHeight = 0;
    int FSetScrollWidth = 0;
    TRect FOutRect;
    int FCursorId = crOutlineDefault;
};
