// The paragraph ruler over a rich edit: a centimetre scale, the indent markers and the tab stops of the selection.
#pragma once

#include "text/richtext/myrichedit.h"
#include "widgets/orvpanel.h"

#include <QImage>
#include <QPainterPath>
#include <QPointer>

#include <vector>

class QMenu;

// Shows the paragraph at the editor's selection; dragging a marker or a tab stop writes one paragraph change when
// the button is released. A click into the strip below the scale adds a tab stop, the middle button cycles a
// stop's alignment and the right button offers alignment and leader. Scrolls with the editor through Offset.
class TRichParaFormat : public TCustomOrvPanel {
    Q_OBJECT
public:
    enum TDownObj { doNone, doFirst, doNext, doLeft, doRight, doTabs };
    struct TTabMark {
        int Pos = 0; // buffer pixels; -1 while dragged off the strip
        TTabJustify Justify = tjLeft;
        TTabFiller Filler = tfNone;
        QRect Hit;
    };

    explicit TRichParaFormat(QWidget* Parent = nullptr);
    ~TRichParaFormat() override;

    TMyRichEdit* Associate() const { return FRichEdit; }
    void SetAssociate(TMyRichEdit* Value);
    // The buffer's width: the text width and the margin on both sides.
    int TextWidth() const { return FBuffer.width(); }
    void SetTextWidth(int Value);
    int Offset() const { return FOffset; }
    void SetOffset(int Value);

    // What the last paint showed, in buffer pixels.
    const QImage& Buffer() const { return FBuffer; }
    const std::vector<int>& Raster() const { return FRaster; }
    QRect RulerRect() const { return FRulerRect; }
    QRect TabRect() const { return FTabRect; }
    int PosFirst() const { return FPosFirst; }
    int PosLeft() const { return FPosLeft; }
    int PosRight() const { return FPosRight; }
    const std::vector<TTabMark>& TabMarks() const { return FTabInfos; }
    QMenu* TabsPopup() const { return FTabsPopup; }
    // Draws the buffer as a paint would.
    void PaintBuffer();

    // The marks' shapes, 8 × 6 pixels, black where the picture has ink.
    static QImage TabPicture(TTabJustify Justify);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    int dpi() const;
    int pixels(int twips) const;
    int twips(int pixels) const;
    void drawScale(QPainter& Painter, const QColor& Background);
    void drawMarkers(QPainter& Painter, bool GreyFirst, bool GreyNext, bool GreyRight);
    void drawTabs(QPainter& Painter, const QList<int>& Tabs);
    void drawTabMark(QPainter& Painter, const TTabMark& Mark);
    TTabMark makeMark(int Pos, TTabJustify Justify, TTabFiller Filler) const;
    int snapToRaster(int X) const;
    void sortMarks();
    QList<int> tabValues() const;
    void writeTabs();
    void openTabsMenu(int X, TTabJustify Justify, TTabFiller Filler);
    void chooseJustify(int Tag);
    void chooseFiller(int Tag);
    void startGuideLine();
    void moveGuideLine();
    void endGuideLine();

    QPointer<TMyRichEdit> FRichEdit;
    TParaAttributes2::TParaFormat FParaFormat;
    QRect FRulerRect;
    QRect FTabRect;
    int FIndent = 6;
    int FOffset = 0;
    QImage FBuffer;
    QPainterPath FRgnFirst, FRgnNext, FRgnLeft, FRgnRight;
    int FPosFirst = 0, FPosLeft = 0, FPosRight = 0;
    std::vector<TTabMark> FTabInfos;
    std::vector<int> FRaster;
    TDownObj FDownObj = doNone;
    int FLinePos = 0;
    int FTabIndex = -1;
    TTabJustify FNewJustify = tjLeft;
    TTabFiller FNewFiller = tfNone;
    QPointer<QWidget> FGuideLine;
    QMenu* FTabsPopup = nullptr;
};
