// A layout of photographs opened in the main window: the window paints before the photographs are decoded, with a
// placeholder for each, and shows every photograph once its decode arrives, without a paint being asked for.
#include "tests/app/app_fixtures.h"

#include "document/layout/layoutbereich.h"
#include "drawing/imagefilter/bildinfos.h"
#include "drawing/images/displaypictures.h"
#include "drawing/images/imagecodecs.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/picture/feldbild.h"
#include "printui/layoutwindow.h"
#include "printui/preview.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

namespace {

using apptest::MainWindowTest;

// Compares the channels one by one and ignores alpha. A colour exactly Tolerance levels off still
// passes, so a photograph may come back from its JPEG with slightly shifted colours.
bool near(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

void saveFrame(const QImage& Frame, const QString& Name)
{
    const QString folder = QStringLiteral(FWK_TEST_OUTPUT_DIR "/photolayout");
    QDir().mkpath(folder);
    Frame.save(folder + QLatin1Char('/') + Name);
}

} // namespace

TEST_F(MainWindowTest, PhotoLayoutPaintsBeforeItsPhotographsAreDecodedAndShowsEachAsItArrives)
{
    openA4Window();
    const QRgb colours[] = {0xFFD02020, 0xFF20A040, 0xFF2040D0};
    std::vector<TFeldBild*> fields;
    for (int i = 0; i < 3; ++i) {
        QImage photo(1600, 1200, QImage::Format_RGB32);
        photo.fill(colours[i]);
        const QString name = path(QStringLiteral("foto%1.jpg").arg(i));
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeJpeg(photo, 90));
        file.close();
        // The fields land at (200, 200), (900, 200) and (200, 1100). At 600 × 450 they don't
        // overlap, and they have the photographs' own 4:3 shape.
        auto* feld = new TFeldBild(name, form->Karte()->GetBereich(stSeite1), form->LWPreview->Preview(), 0, 0);
        place(feld, 200 + 700 * float(i % 2), 200 + 900 * float(i / 2), 600, 450);
    }
    runner->File = path(QStringLiteral("fotos.fwl"));
    ASSERT_TRUE(form->SaveLayout(true));
    LayoutModified = false;

    // Decoding held back: one thread, busy until the gate opens.
    QThreadPool& pool = DisplayPicturePool();
    const int threads = pool.maxThreadCount();
    // The blocking task has to be in the pool before OpenLayout: with a single thread, decodes
    // queued later wait behind it.
    pool.setMaxThreadCount(1);
    QSemaphore gate;
    pool.start([&gate] { gate.acquire(); });
    ASSERT_TRUE(form->OpenLayout(path(QStringLiteral("fotos.fwl"))));
    TPreview* preview = form->LWPreview->Preview();
    // Only the reopened layout's fields are collected. Their order in the list must be the order
    // they were created in, as fields[i] is checked against colours[i].
    for (int i = 0; i < form->FelderList()->Count(); ++i)
        if (auto* bild = dynamic_cast<TFeldBild*>(form->FelderList()->GetFeld(i)))
            fields.push_back(bild);
    ASSERT_EQ(fields.size(), 3u);
    // Adds the area's origin, the field's position and half its size in layout units, then maps
    // the sum to window pixels. The first field's centre is (500, 425) from its area's origin.
    const auto centre = [&](TFeldBild* Feld) {
        const TGPRectF& area = Feld->Bereich()->PaintRect();
        return preview->LayoutToDevice()
            .map(QPointF(area.X + Feld->PosX() + Feld->Width() / 2, area.Y + Feld->PosY() + Feld->Height() / 2))
            .toPoint();
    };

    preview->repaint();
    // A deep copy, so the paints that follow the arrivals can't change the picture of the waiting
    // state.
    const QImage waiting = preview->Frame().copy();
    saveFrame(waiting, QStringLiteral("1-decoding.png"));
    EXPECT_EQ(DisplayPicturesPending(), 3);
    for (int i = 0; i < 3; ++i) {
        const QRgb seen = waiting.pixel(centre(fields[size_t(i)]));
        // The placeholder's grey has been through no JPEG, hence the narrower tolerance of 8.
        EXPECT_TRUE(near(seen, 0xFFE4E4E4, 8)) << i << ": " << std::hex << seen;
    }

    // Released: the arrivals alone repaint the window.
    gate.release();
    // Looks at the current frame on each poll and asks for no repaint itself. qWaitFor runs the
    // event loop between polls, which lets the arrivals be handled.
    const auto allShown = [&] {
        const QImage& frame = preview->Frame();
        for (int i = 0; i < 3; ++i)
            if (!near(frame.pixel(centre(fields[size_t(i)])), colours[i]))
                return false;
        return true;
    };
    // EXPECT rather than ASSERT: after a timeout the test still goes on to give the shared pool
    // its thread count back.
    EXPECT_TRUE(QTest::qWaitFor(allShown, 20000));
    pool.setMaxThreadCount(threads);
    saveFrame(preview->Frame(), QStringLiteral("2-arrived.png"));
    EXPECT_EQ(DisplayPicturesPending(), 0);
    for (TFeldBild* feld : fields)
        EXPECT_FALSE(feld->BildInfos()->PicturePending());
}
