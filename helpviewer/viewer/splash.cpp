// The splash picture a help file shows by macro: frameless, on top, centred, gone after its time or a click.
#include "helpviewer/viewer/splash.h"

#include "helpviewer/helpfile.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace helpviewer {

namespace {

// A picture larger than this is not a splash picture: it is refused before it is decoded.
constexpr int MaxSplashSide = 8192;

} // namespace

TFrmSplash::TFrmSplash(const QImage& image)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint | Qt::Tool),
      FBitmap(image)
{
    // Closing, by timer or click, also deletes the window. It must therefore be created with new,
    // and a pointer from ShowSplash must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &QWidget::close);
}

TFrmSplash* TFrmSplash::ShowSplash(const THelpFile& helpFile, const QString& imageFile, int displayTime,
                                   int displaySize)
{
    std::unique_ptr<QBuffer> data = helpFile.GetImage(imageFile);
    if (!data || data->size() == 0)
        return nullptr;
    QImageReader reader(data.get());
    // Asks for the size without decoding the pixels. A format that cannot tell it gives an invalid
    // size and goes on to the read.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > MaxSplashSide || size.height() > MaxSplashSide))
        return nullptr;
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    // The 64-bit product cannot overflow, and the clamp keeps at least one pixel: 300 at 50
    // percent gives 150, at 0 percent 1.
    const int width = int(std::clamp<qint64>(qint64(image.width()) * displaySize / 100, 1, MaxSplashSide));
    const int height = int(std::clamp<qint64>(qint64(image.height()) * displaySize / 100, 1, MaxSplashSide));
    auto* splash = new TFrmSplash(image);
    splash->resize(width, height);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        splash->move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
    }
    splash->show();
    // Seconds become milliseconds, held between 0 and one day so that the value fits an int.
    splash->FTimer.start(int(std::clamp<qint64>(qint64(displayTime) * 1000, 0, 24 * 3600 * 1000)));
    return splash;
}

void TFrmSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The clamp may change the window's proportions, so the picture is fitted and centred on
    // white: 200 × 100 at 5000 percent gives a window of 8192 × 5000 and a picture of 8192 × 4096.
    QSize fitted = FBitmap.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, FBitmap);
}

void TFrmSplash::mousePressEvent(QMouseEvent*)
{
    close();
}

} // namespace helpviewer
