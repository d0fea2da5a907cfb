// Menu images of the mail merge: flat shapes in a 100-unit box with a darker outline, scaled to 16 pixels.
#include "printui/mergeimages.h"

#include "widgets/myimagelist.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// Builds the mail-merge menu list on the first call of MergeImages. The numbers from 0 to
// ImgCaseIgnored go through mergePicture, which picks a drawing and hands it to mergeImage; that
// prepares the scaled painter the helpers draw with. Numbers without a drawing still get a
// picture, because a picture's place in the list is its number. A new number above ImgCaseIgnored
// also needs a later end of the loop.
constexpr int MergeImageSize = 16;
const QColor MergeGreen(0x2E, 0x9E, 0x3E);
const QColor MergeRed(0xD8, 0x3A, 0x32);
const QColor MergeBlue(0x2F, 0x6F, 0xCF);
const QColor MergeYellow(0xF2, 0xC2, 0x30);
const QColor MergeOutline(0x4A, 0x4A, 0x4A);
const QColor MergePaper(0xFF, 0xFF, 0xFF);

// The pen is centred on the path, so 2.5 of its 5 units lie outside the shape.
void fillShape(QPainter& P, const QPainterPath& Path, const QColor& Color)
{
    P.setPen(QPen(Color.darker(160), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.setBrush(Color);
    P.drawPath(Path);
}

void strokeLine(QPainter& P, const QPainterPath& Path, const QColor& Color, qreal Width)
{
    // Without this, the brush left by fillShape would also fill the area an open path encloses.
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(Color, Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.drawPath(Path);
}

QPainterPath funnel()
{
    QPainterPath path;
    path.moveTo(8, 12);
    path.lineTo(92, 12);
    path.lineTo(58, 52);
    path.lineTo(58, 88);
    path.lineTo(42, 78);
    path.lineTo(42, 52);
    path.closeSubpath();
    return path;
}

// Fits the tick into a square of Size whose top left corner is At: with Size 46 at 48, 48 it runs
// from 48, 71 over 64.1, 87.1 to 94, 48.
QPainterPath mergeTick(QPointF At, qreal Size)
{
    QPainterPath path(At + QPointF(0, Size * 0.5));
    path.lineTo(At + QPointF(Size * 0.35, Size * 0.85));
    path.lineTo(At + QPointF(Size, 0));
    return path;
}

QPainterPath mergeCross(QPointF At, qreal Size)
{
    QPainterPath path(At);
    path.lineTo(At + QPointF(Size, Size));
    path.moveTo(At + QPointF(Size, 0));
    path.lineTo(At + QPointF(0, Size));
    return path;
}

void checkBox(QPainter& P, QRectF Box, bool Ticked)
{
    QPainterPath path;
    path.addRect(Box);
    fillShape(P, path, MergePaper);
    // The insets keep the mark within the frame: in a box of 50 at 6, 6 the tick is 38 wide and
    // starts from the corner 12, 14, and the cross runs from 18, 18 to 44, 44.
    if (Ticked)
        strokeLine(P, mergeTick(Box.topLeft() + QPointF(6, 8), Box.width() - 12), MergeGreen, 12);
    else
        strokeLine(P, mergeCross(Box.topLeft() + QPointF(12, 12), Box.width() - 24), MergeRed, 10);
}

void listLines(QPainter& P)
{
    QPainterPath sheet;
    sheet.addRect(QRectF(10, 6, 62, 88));
    fillShape(P, sheet, MergePaper);
    QPainterPath lines;
    // Gives five lines, at 22, 36, 50, 64 and 78.
    for (int y = 22; y <= 78; y += 14) {
        lines.moveTo(20, y);
        lines.lineTo(62, y);
    }
    strokeLine(P, lines, MergeOutline, 6);
}

void caseLetters(QPainter& P, const QString& Text, const QColor& Color)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // A pixel size follows the painter's scale: 64 units × 16 / 100 gives about 10 pixels.
    font.setPixelSize(64);
    P.setFont(font);
    P.setPen(Color);
    P.drawText(QRectF(0, 0, 100, 100), Qt::AlignCenter, Text);
}

QImage mergeImage(const std::function<void(QPainter&)>& Draw)
{
    QImage image(MergeImageSize, MergeImageSize, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size holds arbitrary memory until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(MergeImageSize / 100.0, MergeImageSize / 100.0);
    Draw(painter);
    return image;
}

QImage mergePicture(int Index)
{
    switch (Index) {
    case ImgClose: return mergeImage([](QPainter& P) { strokeLine(P, mergeCross({18, 18}, 64), MergeRed, 18); });
    case ImgFilterEdit:
        return mergeImage([](QPainter& P) {
            fillShape(P, funnel(), MergeYellow);
            QPainterPath pencil;
            pencil.moveTo(60, 92);
            pencil.lineTo(94, 58);
            strokeLine(P, pencil, MergeBlue, 14);
        });
    case ImgSelectAll:
    case ImgUnselectAll:
        return mergeImage([Index](QPainter& P) {
            checkBox(P, QRectF(6, 6, 50, 50), Index == ImgSelectAll);
            // Drawn second, so it covers the first box where the two overlap, from 44 to 56.
            checkBox(P, QRectF(44, 44, 50, 50), Index == ImgSelectAll);
        });
    case ImgSelectList:
        return mergeImage([](QPainter& P) {
            listLines(P);
            strokeLine(P, mergeTick({48, 48}, 46), MergeGreen, 16);
        });
    case ImgUnselectList:
        return mergeImage([](QPainter& P) {
            listLines(P);
            strokeLine(P, mergeCross({56, 56}, 36), MergeRed, 14);
        });
    case ImgUseFilter: return mergeImage([](QPainter& P) { fillShape(P, funnel(), MergeBlue); });
    case ImgCaseSensitive: return mergeImage([](QPainter& P) { caseLetters(P, QStringLiteral("Aa"), MergeOutline); });
    case ImgCaseIgnored: return mergeImage([](QPainter& P) { caseLetters(P, QStringLiteral("aa"), MergeBlue); });
    default: break;
    }
    QImage empty(MergeImageSize, MergeImageSize, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    return empty;
}

} // namespace

TMyImageList& MergeImages()
{
    static TMyImageList images(nullptr, MergeImageSize, MergeImageSize);
    // Pictures are added only while the list is empty, so later calls return it as it is.
    if (images.Count() == 0)
        for (int i = 0; i <= ImgCaseIgnored; ++i)
            images.AddPngImage(mergePicture(i));
    return images;
}
