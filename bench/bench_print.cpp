// A card of 50 fields printed to the PDF printer against a bare QPdfWriter page with the same pictures and
// rectangles, and the sheet painted at 300 dpi and encoded as JPEG against the encoding alone.
// Usage: bench_print [repeats]; medians after a warm-up run.
#include "app/jpegexport.h"
#include "app/printrun.h"
#include "bench/bench_timing.h"
#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "drawing/images/imagecodecs.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/forms/feldform.h"
#include "fields/picture/feldbild.h"
#include "fields/schatten/feldschatten.h"
#include "fields/text/feldtext.h"
#include "fills/fillinfo.h"
#include "drawing/fontinfopersistent.h"
#include "foundation/zentral.h"
#include "platform/printer.h"
#include "tests/common/null_preview.h"

#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int PictureCount = 10;

// A picture of about two megapixels (half of it in a smoke run) in smooth colours, as photographs are.
QImage photo(int Seed, int Side)
{
    QImage image(Side, Side, QImage::Format_RGB32);
    for (int y = 0; y < Side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < Side; ++x)
            row[x] = qRgb((x / 6 + Seed * 40) & 0xFF, (y / 5 + x / 11) & 0xFF, ((x + y) / 9 + Seed * 17) & 0xFF);
    }
    return image;
}

struct TBenchCard {
    TNullPreview preview;
    TLayoutKarte karte{&preview};
    TFWKFelder felder{&preview};
    std::vector<QImage> pictures;
    std::vector<QRectF> pictureRects;
    std::vector<QRectF> rects;

    explicit TBenchCard(int Side)
    {
        InstallFeldSchatten();
        karte.SetDefault(kaA4_A4_Hochformat);
        Layout = &karte;
        Felder = &felder;
        SetLayoutKarte(&karte);
        TFWKBereich* bereich = karte.GetBereich(stSeite1);
        for (int i = 0; i < 20; ++i) {
            auto* text =
                add(new TFeldText(bereich, &preview, 0, 0), 100 + (i % 4) * 480, 100 + (i / 4) * 160, 460, 140);
            text->SetFixText(QStringLiteral("Herzliche Einladung %1").arg(i));
            text->SetUseParentFont(false);
            text->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
            text->DefinedFontInfo()->SetSize(16);
        }
        for (int i = 0; i < PictureCount; ++i) {
            pictures.push_back(photo(i, Side));
            const QRectF r(100 + (i % 5) * 380, 1000 + (i / 5) * 380, 360, 360);
            pictureRects.push_back(r);
            add(new TFeldBild(pictures.back(), bereich, &preview, 0, 0), r.x(), r.y(), r.width(), r.height());
        }
        for (int i = 0; i < 10; ++i) {
            const QRectF r(100 + (i % 5) * 380, 1800 + (i / 5) * 380, 360, 360);
            rects.push_back(r);
            auto* feld = add(new TFeldFlaeche(bereich, &preview, 0, 0), r.x(), r.y(), r.width(), r.height());
            feld->InnerFill()->ChangeBGTo(bfDiagTL, 0xFFFFC000, 0xFF008040);
        }
        for (int i = 0; i < 10; ++i) {
            const QRectF r(100 + (i % 5) * 380, 2550 + (i / 5) * 180, 360, 160);
            rects.push_back(r);
            auto* feld = add(new TFeldForm(bereich, &preview, 0, 0), r.x(), r.y(), r.width(), r.height());
            feld->InnerFill()->SetBGColor(0xFF2060C0);
        }
    }
    ~TBenchCard()
    {
        felder.ClearList();
        SetLayoutKarte(nullptr);
        Felder = nullptr;
        Layout = nullptr;
    }
    template <typename T>
    T* add(T* Feld, double X, double Y, double W, double H)
    {
        Feld->SetPosX(float(X));
        Feld->SetPosY(float(Y));
        Feld->SetWidth(float(W));
        Feld->SetHeight(float(H));
        Feld->EndChanging();
        Feld->SetIstNeu(false);
        felder.Add(Feld);
        felder.AddToLayer(Feld);
        return Feld;
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QApplication app(argc, argv);
    const int repeats = benchtiming::RepeatsFromArguments(argc, argv, 5);
    const int side = benchtiming::SmokeRun() ? 200 : 1414;
    QTemporaryDir dir;
    TBenchCard card(side);

    auto owned = std::make_unique<TPrinter>();
    owned->SetPrinterName(TPrinter::PdfPrinterName());
    owned->SetScaling(cscMM10);
    owned->SetOutputFileName(dir.filePath(QStringLiteral("karte.pdf")));
    OrvPrinters::SetProgramPrinter(std::move(owned));
    TPrinter& printer = *OrvPrinters::Printer();
    const auto ours = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            const TPaintModeGuard printing(true);
            TKartenDruck druck(card.karte, card.felder);
            druck.PrintKarte(dsBeide);
        });

    const QString bareFile = dir.filePath(QStringLiteral("bar.pdf"));
    const auto bare = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            QPdfWriter writer(bareFile);
            writer.setResolution(600);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter p(&writer);
            p.scale(600 / 254.0, 600 / 254.0);
            for (size_t i = 0; i < card.pictures.size(); ++i)
                p.drawImage(card.pictureRects[i], card.pictures[i]);
            for (const QRectF& r : card.rects)
                p.fillRect(r, QColor(0x20, 0x60, 0xC0));
        });

    // The sheet at 300 dpi, painted and encoded, against encoding the finished picture alone.
    QImage sheet;
    QByteArray encoded;
    const auto picture = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            QImage bitmap(2480, 3508, QImage::Format_ARGB32_Premultiplied);
            bitmap.setDotsPerMeterX(11811);
            bitmap.setDotsPerMeterY(11811);
            {
                const TPaintModeGuard printing(true);
                PaintSeiteToBitmap(bitmap, card.felder, *card.karte.AussenS(), 0, 0, true);
            }
            sheet = bitmap.convertToFormat(QImage::Format_RGB16);
            encoded = EncodeJpeg(sheet, 100);
        });
    const auto encoding = benchtiming::MedianRun(
        repeats, [] {}, [&] { encoded = EncodeJpeg(sheet, 100); });

    std::printf("Card of 50 fields (20 texts, %d pictures of %d x %d, 10 blend fills, 10 shapes), median of %d runs "
                "after a warm-up, milliseconds\n",
                PictureCount, side, side, repeats);
    std::printf("%-34s %9s %9s\n", "", "cpu", "wall");
    std::printf("%-34s %9.2f %9.2f\n", "A4 page to \"PDF-Datei\"", ours.cpu, ours.wall);
    std::printf("%-34s %9.2f %9.2f\n", "bare QPdfWriter, pictures + rects", bare.cpu, bare.wall);
    std::printf("%-34s %9.2f %9.2f\n", "ratio", ours.cpu / bare.cpu, ours.wall / bare.wall);
    std::printf("%-34s %9.2f %9.2f\n", "sheet 2480 x 3508 painted + JPEG", picture.cpu, picture.wall);
    std::printf("%-34s %9.2f %9.2f\n", "JPEG encoding alone", encoding.cpu, encoding.wall);
    std::printf("%-34s %9.2f %9.2f\n", "ratio", picture.cpu / encoding.cpu, picture.wall / encoding.wall);
    std::printf("%-34s %9lld %9lld\n", "PDF bytes (ours, bare)", QFile(printer.OutputFileName()).size(),
                QFile(bareFile).size());
    OrvPrinters::SetProgramPrinter(nullptr);
    return 0;
}
