// The welcome window: frameless, on top, a picture drawn in code, the version, and short fades.
#include "app/welcome.h"

#include "app/programresources.h"
#include "drawing/images/imageloading.h"
#include "foundation/zentral.h"
#include "widgets/paintbox.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>

#include <algorithm>

namespace {
// Both come from PictureSize, so the window, the version label's place and the resource's fallback
// picture keep to one size.
constexpr int WelcomeWidth = TFrmWillkommen::PictureSize.width();
constexpr int WelcomeHeight = TFrmWillkommen::PictureSize.height();
constexpr int FadeMilliseconds = 200;

// Asked by both ShowCentred and FadeOut, each time anew, so a changed desktop setting counts from
// the next call on.
bool animateWelcome()
{
    return QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
}

// For 600 x 424 the band covers rows 314 to 369 and so ends above the version label, which begins
// at row 376. Painting and warming both take it from here, which keeps their glyph positions
// alike.
QRect nameBand(const QSize& Size)
{
    return QRect(0, Size.height() - 110, Size.width(), 56);
}

// The colour must depend on the row alone: PaintWelcomeSky paints a single column with this and
// repeats it across the whole width.
void paintSky(QPainter& p, const QSize& Size)
{
    QLinearGradient sky(0, 0, 0, Size.height());
    sky.setColorAt(0, QColor(32, 64, 128));
    sky.setColorAt(1, QColor(120, 40, 90));
    p.fillRect(QRect(QPoint(0, 0), Size), sky);
}

} // namespace

TFrmWillkommen::TFrmWillkommen(QWidget* Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmWillkommen"));
    setFixedSize(WelcomeWidth, WelcomeHeight);
    PaintBox1 = new TPaintBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(rect());
    PaintBox1->OnPaint = [this](QPainter& Canvas) {
        // Taken at the first paint: until then the picture may still be drawn beside the start.
        if (FGraphic.isNull())
            FGraphic = ResourcePicture();
        Canvas.drawImage(PaintBox1->rect(), FGraphic);
        Canvas.setPen(Qt::darkGray);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height. Shortened
        // by 1, its right and bottom lines fall on column 599 and row 423, inside the box.
        Canvas.drawRect(PaintBox1->rect().adjusted(0, 0, -1, -1));
    };
    // Created after the paint box under the same parent, so it lies above the picture; made
    // earlier, it would be covered.
    LbVersion = new QLabel(ProgVersionText.isEmpty() ? MakeVersionText(5, 1) : ProgVersionText, this);
    LbVersion->setObjectName(QStringLiteral("LbVersion"));
    QFont font = LbVersion->font();
    font.setPixelSize(18);
    font.setBold(true);
    LbVersion->setFont(font);
    // White on the picture; a label draws no background of its own.
    QPalette palette = LbVersion->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    LbVersion->setPalette(palette);
    // Leaves 20 pixels free at the right (480 + 100 = 580 of 600) and at the bottom (376 + 28 =
    // 404 of 424).
    LbVersion->setGeometry(WelcomeWidth - 120, WelcomeHeight - 48, 100, 28);
    LbVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QImage TFrmWillkommen::WelcomePicture(const QSize& Size)
{
    return WelcomePicture(Size, PictureName());
}

QString TFrmWillkommen::PictureName()
{
    return ProgDisplayName.isEmpty() ? QStringLiteral("Festwerk") : ProgDisplayName;
}

QImage TFrmWillkommen::WelcomePicture(const QSize& Size, const QString& Name)
{
    QImage image(Size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The new image's pixels are undefined until the sky has filled all of them, so it comes
    // before the cards and the name.
    paintSky(p, Size);
    PaintWelcomeCards(p);
    PaintWelcomeName(p, Size, Name);
    return image;
}

bool TFrmWillkommen::PaintWelcomeSky(QImage& Picture)
{
    const QSize size = Picture.size();
    // The rows are written below as raw 32-bit premultiplied values, so another format would get
    // wrong colours. A refused picture is left untouched.
    if (Picture.isNull() || Picture.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    // The sky runs top to bottom, each row of one colour: painted one pixel wide, then each row filled with its
    // colour, which spares the gradient's work per pixel.
    QImage column(1, size.height(), QImage::Format_ARGB32_Premultiplied);
    if (column.isNull())
        return false; // no memory for it
    {
        // The inner block ends the painter before the column's pixels are read.
        QPainter p(&column);
        p.setRenderHint(QPainter::Antialiasing);
        paintSky(p, size);
    }
    // At 600 x 424 the gradient is worked out for 424 pixels instead of 254400.
    for (int y = 0; y < size.height(); ++y) {
        const QRgb colour = reinterpret_cast<const QRgb*>(column.constScanLine(y))[0];
        QRgb* row = reinterpret_cast<QRgb*>(Picture.scanLine(y));
        std::fill(row, row + size.width(), colour);
    }
    return true;
}

void TFrmWillkommen::PaintWelcomeCards(QPainter& p)
{
    // Three cards fanned out: a folded card, a place card and an envelope.
    const QList<std::tuple<QPointF, double, QColor>> cards{{{170, 200}, -14, QColor(255, 250, 235)},
                                                           {{300, 180}, 4, QColor(255, 235, 235)},
                                                           {{430, 205}, 16, QColor(235, 245, 255)}};
    // Later cards overlap earlier ones. Their places are fixed pixel positions that do not follow
    // the picture's size.
    for (const auto& [centre, angle, colour] : cards) {
        // Shift and rotation add up on a painter. Without save and restore, the second card would
        // be placed in the first one's turned coordinates.
        p.save();
        p.translate(centre);
        p.rotate(angle);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        // The shadow is the card's own shape moved 4 pixels right and down. It is drawn before the
        // card and in the turned coordinates, so it tilts with it.
        p.drawRoundedRect(QRectF(-66, -86, 140, 180), 6, 6);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(-70, -90, 140, 180), 6, 6);
        p.setPen(QPen(QColor(200, 60, 60), 3));
        QPainterPath heart;
        // Two mirrored curves: up the left side from the tip at (0, 10) to the notch at (0, -30),
        // then back down the right side.
        heart.moveTo(0, 10);
        heart.cubicTo(-40, -20, -20, -50, 0, -30);
        heart.cubicTo(20, -50, 40, -20, 0, 10);
        p.setBrush(QColor(230, 90, 90));
        p.drawPath(heart);
        p.setPen(QPen(QColor(120, 120, 120), 2));
        // Lines of writing that get shorter: they all start at -45 and end at 45, 30 and 15, at
        // heights 35, 49 and 63.
        for (int line = 0; line < 3; ++line)
            p.drawLine(QPointF(-45, 35 + line * 14), QPointF(45 - line * 15, 35 + line * 14));
        p.restore();
    }
}

void TFrmWillkommen::PaintWelcomeName(QPainter& p, const QSize& Size, const QString& Name)
{
    QFont title(QStringLiteral("DejaVu Sans"));
    // Given in pixels, so the name keeps its proportion to the picture whatever the screen's
    // density.
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(nameBand(Size), Qt::AlignCenter, Name);
}

void TFrmWillkommen::WarmWelcomeName(const QSize& Size, const QString& Name)
{
    // Only the band the name is drawn in; shifted by whole rows, the glyphs land on the same sub-pixel positions.
    const QRect band = nameBand(Size);
    QImage scratch(band.size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the band to the top of the scratch picture, by 314 rows at 600 x 424. The full Size is
    // still passed on below, so the name is laid out in the same rectangle as in the real picture.
    p.translate(0, -band.top());
    PaintWelcomeName(p, Size, Name);
}

QImage TFrmWillkommen::ResourcePicture()
{
    try {
        // This can block while the picture started by PrepareWelcomePicture is still being drawn.
        // Only a missing resource leads to drawing it here; other exceptions pass on to the
        // caller.
        return LoadGPBitmapFromResID(WelcomePictureResID).Image;
    } catch (const EResNotFound&) {
        return WelcomePicture(PictureSize);
    }
}

void TFrmWillkommen::ShowCentred()
{
    // The available area leaves out task bars and docks. Without a primary screen the window is
    // not moved.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (animateWelcome()) {
        // Set before show, or the window would flash up fully opaque before the fade begins.
        setWindowOpacity(0);
        show();
        auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(FadeMilliseconds);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        // The animation deletes itself when it ends, and as a child of the window it also goes
        // with it if the window is destroyed first.
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        show();
    }
}

void TFrmWillkommen::FadeOut()
{
    if (!isVisible())
        return;
    if (!animateWelcome()) {
        hide();
        return;
    }
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(FadeMilliseconds);
    // Starts from the present value: called halfway through the fade-in, it goes from about 0.5 to
    // 0 instead of jumping to full opacity first.
    fade->setStartValue(windowOpacity());
    fade->setEndValue(0.0);
    // FadeOut returns at once. The window is hidden only when the animation ends, which needs a
    // running event loop.
    connect(fade, &QPropertyAnimation::finished, this, &QWidget::hide);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
