// The program's resource pictures: the four file-type tiles, the welcome picture and the areas' dialog icon,
// all drawn here rather than shipped.
#include "app/programresources.h"

#include "app/welcome.h"
#include "foundation/fontstuff.h"
#include "foundation/resources.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QRunnable>
#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>

namespace {

constexpr int TileSide = 150;

// The welcome picture is the same on every start; drawn beside the start, it is ready when the window first paints.
struct TPreparedWelcome {
    QMutex Lock;
    std::future<QImage> Picture;
    std::future<void> Drawer; // the thread that hands the picture over and goes on with other work
    QString Name;             // the name it shows
};

TPreparedWelcome& preparedWelcome()
{
    static TPreparedWelcome prepared;
    return prepared;
}

QImage welcomePicture()
{
    TPreparedWelcome& prepared = preparedWelcome();
    QMutexLocker locker(&prepared.Lock);
    if (prepared.Picture.valid()) {
        try {
            QImage picture = prepared.Picture.get();
            // Should the program's name have changed since, the picture is drawn again.
            if (prepared.Name == TFrmWillkommen::PictureName() && !picture.isNull())
                return picture;
        } catch (const std::exception&) {
            // Drawn below instead.
        }
    }
    return TFrmWillkommen::WelcomePicture(TFrmWillkommen::PictureSize);
}

// Has the global pool start its threads from the calling thread, up to its limit. A window's first paint hands its
// large fills to that pool in slices; threads it found missing it would start itself, on the main thread, while it
// waits. Each task holds its thread until all have started (or a short while has passed), so that every start needs
// a thread of its own.
void startPoolThreads()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int missing = pool->maxThreadCount() - pool->activeThreadCount();
    if (missing <= 0)
        return;
    struct TGate {
        std::mutex Lock;
        std::condition_variable AllThere;
        int Arrived = 0;
    };
    auto gate = std::make_shared<TGate>();
    for (int i = 0; i < missing; ++i)
        pool->start([gate, missing] {
            std::unique_lock lock(gate->Lock);
            if (++gate->Arrived == missing)
                gate->AllThere.notify_all();
            else
                gate->AllThere.wait_for(lock, std::chrono::milliseconds(100), [&] { return gate->Arrived >= missing; });
        });
}

// The welcome picture's sky and cards, painted by a thread of the global pool: there the painter fills its large areas
// in place rather than handing slices to the pool and waiting.
class TWelcomeBackground {
public:
    TWelcomeBackground() : FTask(QRunnable::create([this] { paint(); }))
    {
        FTask->setAutoDelete(false);
        QThreadPool::globalInstance()->start(FTask.get());
    }
    TWelcomeBackground(const TWelcomeBackground&) = delete;
    TWelcomeBackground& operator=(const TWelcomeBackground&) = delete;
    ~TWelcomeBackground() { Take(); }

    // The background; painted here when the pool has not begun it. Null where it could not be painted.
    QImage Take()
    {
        if (QThreadPool::globalInstance()->tryTake(FTask.get()))
            FTask->run();
        std::unique_lock lock(FLock);
        FChanged.wait(lock, [this] { return FDone; });
        return std::move(FPicture); // its only holder: painting the name over it does not copy it
    }

private:
    void paint()
    {
        QImage picture;
        try {
            picture = QImage(TFrmWillkommen::PictureSize, QImage::Format_ARGB32_Premultiplied);
            if (!TFrmWillkommen::PaintWelcomeSky(picture))
                picture = QImage();
            if (!picture.isNull()) {
                QPainter p(&picture);
                p.setRenderHint(QPainter::Antialiasing);
                TFrmWillkommen::PaintWelcomeCards(p);
            }
        } catch (...) {
            picture = QImage();
        }
        std::lock_guard lock(FLock);
        FPicture = std::move(picture);
        FDone = true;
        FChanged.notify_all();
    }

    std::unique_ptr<QRunnable> FTask;
    std::mutex FLock;
    std::condition_variable FChanged;
    QImage FPicture;
    bool FDone = false;
};

// Draws the welcome picture on a thread of its own that the start waits for only when the window first paints. That
// thread has the pool paint the sky and the cards while it looks up the name's font and rasterises its glyphs; then it
// paints the name over the cards and, the picture handed over, starts the pool's remaining threads. Returns that
// thread's end.
std::future<void> drawWelcomePicture(const QString& Name, std::promise<QImage> Picture)
{
    return std::async(std::launch::async, [Picture = std::move(Picture), Name]() mutable {
        const QSize size = TFrmWillkommen::PictureSize;
        try {
            QImage image;
            {
                TWelcomeBackground background;
                AwaitFontConfiguration();
                TFrmWillkommen::WarmWelcomeName(size, Name);
                image = background.Take();
            }
            if (image.isNull()) {
                Picture.set_value(TFrmWillkommen::WelcomePicture(size, Name));
            } else {
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing);
                TFrmWillkommen::PaintWelcomeName(p, size, Name);
                p.end();
                Picture.set_value(std::move(image));
            }
        } catch (...) {
            Picture.set_exception(std::current_exception());
        }
        startPoolThreads();
        // The font database keeps the fallback families it works out for a font, for every thread: worked out here
        // for the application's font, the windows' first texts on the main thread find them.
        QFontMetrics(QGuiApplication::font()).height();
    });
}

// A sheet with a folded top right corner, the common shape of the file-type pictures.
QImage fileSheet(const QColor& Accent, const std::function<void(QPainter&, const QRectF&)>& Symbol)
{
    QImage image(TileSide, TileSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet(28, 12, 94, 126);
    const qreal fold = 26;
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    p.setPen(QPen(QColor(110, 110, 110), 2));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    corner.closeSubpath();
    p.setBrush(QColor(225, 225, 225));
    p.drawPath(corner);
    // A coloured band at the foot tells the kinds apart at a glance.
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawRect(QRectF(sheet.left() + 1, sheet.bottom() - 18, sheet.width() - 2, 17));
    Symbol(p, QRectF(sheet.left() + 14, sheet.top() + 30, sheet.width() - 28, 62));
    return image;
}

QImage unknownPicture()
{
    return fileSheet(QColor(150, 150, 150), [](QPainter& p, const QRectF& r) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(52);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(150, 150, 150));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
    });
}

QImage layoutPicture()
{
    return fileSheet(QColor(200, 60, 60), [](QPainter& p, const QRectF& r) {
        // A folded card: two panels and the fold line.
        const QRectF card(r.center().x() - 30, r.top() + 4, 60, 52);
        p.setPen(QPen(QColor(120, 120, 120), 1.5));
        p.setBrush(QColor(255, 245, 230));
        p.drawRect(card);
        p.setPen(QPen(QColor(120, 120, 120), 1.5, Qt::DashLine));
        p.drawLine(QPointF(card.center().x(), card.top()), QPointF(card.center().x(), card.bottom()));
        QPainterPath heart;
        const QPointF c(card.right() - 15, card.center().y() + 6);
        heart.moveTo(c);
        heart.cubicTo(c + QPointF(-14, -10), c + QPointF(-7, -20), c + QPointF(0, -12));
        heart.cubicTo(c + QPointF(7, -20), c + QPointF(14, -10), c);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 70, 70));
        p.drawPath(heart);
    });
}

QImage imagePicture()
{
    return fileSheet(QColor(60, 140, 60), [](QPainter& p, const QRectF& r) {
        // A landscape: sky, sun and two hills.
        const QRectF frame(r.left(), r.top() + 4, r.width(), 52);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170, 210, 245));
        p.drawRect(frame);
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(QPointF(frame.right() - 14, frame.top() + 13), 8, 8);
        QPainterPath hills;
        hills.moveTo(frame.bottomLeft());
        hills.lineTo(frame.left() + 20, frame.top() + 22);
        hills.lineTo(frame.left() + 36, frame.top() + 38);
        hills.lineTo(frame.left() + 48, frame.top() + 28);
        hills.lineTo(frame.bottomRight());
        hills.closeSubpath();
        p.setBrush(QColor(70, 150, 70));
        p.drawPath(hills);
    });
}

QImage graphicPicture()
{
    return fileSheet(QColor(60, 90, 190), [](QPainter& p, const QRectF& r) {
        // Vector shapes: a circle, a triangle and a curve with its handles.
        p.setPen(QPen(QColor(60, 90, 190), 2));
        p.setBrush(QColor(200, 215, 245));
        p.drawEllipse(QPointF(r.left() + 16, r.top() + 18), 14, 14);
        QPolygonF triangle{QPointF(r.right() - 4, r.top() + 34), QPointF(r.right() - 34, r.top() + 34),
                           QPointF(r.right() - 19, r.top() + 6)};
        p.drawPolygon(triangle);
        QPainterPath curve;
        curve.moveTo(r.left() + 2, r.bottom() - 4);
        curve.cubicTo(r.left() + 20, r.top() + 30, r.right() - 20, r.bottom() + 6, r.right() - 2, r.top() + 42);
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        p.setBrush(QColor(60, 90, 190));
        p.setPen(Qt::NoPen);
        for (const QPointF& handle : {QPointF(r.left() + 2, r.bottom() - 4), QPointF(r.right() - 2, r.top() + 42)})
            p.drawRect(QRectF(handle - QPointF(3, 3), QSizeF(6, 6)));
    });
}

// The areas' dialog icon: a page with a marked area and a pencil.
QImage areaDialogIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(100, 100, 100), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 2, 20, 27));
    p.setPen(QPen(QColor(200, 60, 60), 1.5, Qt::DashLine));
    p.setBrush(QColor(250, 225, 225));
    p.drawRect(QRectF(8, 7, 12, 12));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(240, 190, 40));
    p.drawPolygon(QPolygonF{QPointF(17, 27), QPointF(27, 14), QPointF(30, 17), QPointF(20, 30)});
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(QPolygonF{QPointF(17, 27), QPointF(20, 30), QPointF(16, 31)});
    return image;
}

} // namespace

void RegisterProgramResources()
{
    RegisterResource(QStringLiteral("FILETYPE_UNKNOWN"), unknownPicture);
    RegisterResource(QStringLiteral("FILETYPE_LAYOUT"), layoutPicture);
    RegisterResource(QStringLiteral("FILETYPE_IMAGE"), imagePicture);
    RegisterResource(QStringLiteral("FILETYPE_GRAPHIC"), graphicPicture);
    RegisterResource(QStringLiteral("ICO_BEREICHBEARB"), areaDialogIcon);
    RegisterResource(WelcomePictureResID, welcomePicture);
}

void PrepareWelcomePicture()
{
    ForgetWelcomePicture();
    TPreparedWelcome& prepared = preparedWelcome();
    QMutexLocker locker(&prepared.Lock);
    try {
        prepared.Name = TFrmWillkommen::PictureName();
        std::promise<QImage> picture;
        prepared.Picture = picture.get_future();
        prepared.Drawer = drawWelcomePicture(prepared.Name, std::move(picture));
    } catch (const std::system_error&) {
        prepared.Picture = {}; // no thread to be had: drawn when first needed
    }
}

void ForgetWelcomePicture()
{
    TPreparedWelcome& prepared = preparedWelcome();
    QMutexLocker locker(&prepared.Lock);
    if (prepared.Drawer.valid())
        prepared.Drawer.wait();
    prepared.Drawer = {};
    prepared.Picture = {};
}
