// The open dialog's enlarged preview.
#include "app/openfile/dlgopenfilezoom.h"

#include "app/layoutpreview.h"
#include "drawing/images/picturepreview.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Runs the enlarged preview as a modal window: Execute lets Prepare load the picture and set the
// window's size and place, then waits for the user and reports whether the file was taken. Both
// buttons end in done, which may first play a closing animation before the modal run gets its
// result. One shared form serves repeated calls, so Prepare has to replace the picture and
// placement of the previous run before the window is shown. WindowSize and paintEvent share a
// border of 4 px on each side, and a change to one needs the same change in the other.
QPointer<TDlgOpenFileZoom> gDlgOpenFileZoom;
constexpr int kZoomAnimationMs = 200;

int roundToInt(double Value)
{
    return int(std::nearbyint(Value));
}

bool animateWindows()
{
    // The desktop's setting for animated tooltips decides here for the opening and the closing
    // alike.
    return QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
}

QRect centreOf(const QRect& Rect)
{
    return QRect(Rect.center(), QSize(1, 1));
}

} // namespace

TDlgOpenFileZoom::TDlgOpenFileZoom(QWidget* Parent) : TModalDialog(Parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DlgOpenFileZoom"));
    BtnSelect = new QPushButton(QStringLiteral("✔"), this);
    BtnSelect->setObjectName(QStringLiteral("BtnSelect"));
    BtnSelect->setFlat(true);
    BtnSelect->setToolTip(QStringLiteral("Datei auswählen"));
    BtnSelect->setFixedSize(24, 24);
    BtnClose = new QPushButton(QStringLiteral("✕"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setFlat(true);
    BtnClose->setToolTip(QStringLiteral("Schließen"));
    BtnClose->setFixedSize(24, 24);
    connect(BtnSelect, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TDlgOpenFileZoom& TDlgOpenFileZoom::Instance()
{
    if (!gDlgOpenFileZoom) {
        gDlgOpenFileZoom = new TDlgOpenFileZoom();
        // Runs while the application object is being destroyed, since a widget must not outlive
        // it. The QPointer is null if the form has gone earlier, and deleting null does nothing.
        qAddPostRoutine([] { delete gDlgOpenFileZoom.data(); });
    }
    return *gDlgOpenFileZoom;
}

QSize TDlgOpenFileZoom::WindowSize(const QSize& PictureSize, const QSize& ScreenSize)
{
    const double w = PictureSize.width(), h = PictureSize.height();
    if (w <= 0 || h <= 0)
        return {};
    // Three quarters of the screen less the border: 1920 x 1080 leaves 1432 x 802 for the picture.
    // A picture of 3000 x 2000 is then scaled by 0.401 to 1203 x 802, in a window of 1211 x 810.
    const double maxW = ScreenSize.width() * 3 / 4 - 8, maxH = ScreenSize.height() * 3 / 4 - 8;
    const double fit = std::min(maxW / w, maxH / h);
    const double fittedW = w * fit, fittedH = h * fit;
    if (fittedW > w * 1.5) {
        // A small picture grows by half at most, but the window stays big enough to be seen.
        double zoomW = w * 1.5 + 8, zoomH = h * 1.5 + 8;
        // Height is tested first, and width only when the height suffices. A picture of 200 x 100
        // gives 308 x 158, which is raised to 585 x 300; one of 200 x 220 gives 308 x 338, which
        // becomes 400 x 439.
        if (zoomH < 300) {
            const double scale = 300 / zoomH;
            zoomW *= scale;
            zoomH *= scale;
        } else if (zoomW < 400) {
            const double scale = 400 / zoomW;
            zoomW *= scale;
            zoomH *= scale;
        }
        return QSize(roundToInt(zoomW), roundToInt(zoomH));
    }
    return QSize(roundToInt(fittedW) + 8, roundToInt(fittedH) + 8);
}

bool TDlgOpenFileZoom::Prepare(const QString& Filename, bool Layout)
{
    // Lets go of the previous picture before the next is loaded, so that two large images need not
    // be held at once.
    FPicture = QImage();
    FPicture = Layout ? ReadLayoutPreviewImage(Filename) : LoadPreviewPicture(Filename, QSize());
    if (FPicture.isNull())
        return false;
    const QScreen* screen = QApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QSize size = WindowSize(FPicture.size(), area.size());
    setFixedSize(size);
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    BtnSelect->move(6, 6);
    BtnClose->move(size.width() - 6 - BtnClose->width(), 6);
    return true;
}

bool TDlgOpenFileZoom::Execute(const QString& Filename, bool Layout)
{
    if (!Prepare(Filename, Layout))
        return false;
    // Cleared for each run, because done skips its animation while this is set.
    FClosing = false;
    return RunModal(this) == mrYes;
}

void TDlgOpenFileZoom::showEvent(QShowEvent* Event)
{
    TModalDialog::showEvent(Event);
    if (!animateWindows())
        return;
    // Grows from its centre.
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(kZoomAnimationMs);
    animation->setStartValue(centreOf(geometry()));
    animation->setEndValue(geometry());
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TDlgOpenFileZoom::done(int Result)
{
    // A second call during the closing animation also lands here and ends the dialog at once with
    // its own result.
    if (!animateWindows() || !isVisible() || FClosing) {
        TModalDialog::done(Result);
        return;
    }
    // Shrinks to its centre, then ends.
    FClosing = true;
    const QRect full = geometry();
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(kZoomAnimationMs);
    animation->setStartValue(full);
    animation->setEndValue(centreOf(full));
    connect(animation, &QPropertyAnimation::finished, this, [this, Result, full] {
        TModalDialog::done(Result);
        // Puts the real rectangle back after the dialog has ended, so that geometry() does not
        // keep the animation's last value.
        setGeometry(full);
        FClosing = false;
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QPushButton* TDlgOpenFileZoom::CancelButton() const
{
    return BtnClose;
}

void TDlgOpenFileZoom::paintEvent(QPaintEvent* Event)
{
    Q_UNUSED(Event);
    QPainter canvas(this);
    canvas.fillRect(rect(), Qt::white);
    // A 4 px pen on the rectangle inset by 2 px, the picture stretched into the one inset by 2 px more: the window is
    // the picture's size plus 8.
    canvas.setPen(QPen(QColor(95, 158, 160), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(QRectF(rect()).adjusted(4, 4, -4, -4), FPicture);
}
