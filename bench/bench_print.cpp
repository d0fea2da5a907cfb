// A card of 50 fields printed to the PDF printer against a bare QPdfWriter page drawing the same: texts on their
// blends, pictures, blends, and form outlines filled and stroked; an A4 card of 20 fields printed as the program
// prints (the printer set up by the run) against a bare QPdfWriter drawing the same; and the sheet painted at 300 dpi
// and encoded as JPEG against QPainter drawing the same on such a sheet and the same encoding. Ours and the baseline are timed in pairs, taking turns.
// Usage: bench_print [pairs]; medians after a warm-up run.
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
#include "outlines/frames/rahmeninfos.h"
#include "outlines/frames/rahmenform.h"
#include "platform/gdiplus/gppath.h"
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
#include <optional>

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

// What the fields draw, with QPainter alone, in tenths of a millimetre: a text field's vertical blend behind its
// text (centred, wrapped), an area's diagonal blend, a form field's shape filled with its colour and outlined in red.
QFont bareFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(int(16 * 254 / 72));
    return font;
}

void bareText(QPainter& P, const QRectF& R, const QString& Text)
{
    QLinearGradient blend(R.topLeft(), R.bottomLeft());
    blend.setColorAt(0, QColor(0x00, 0x00, 0xFF));
    blend.setColorAt(1, QColor(0x00, 0xFF, 0xFF));
    P.fillRect(R, blend);
    P.setPen(Qt::black);
    P.drawText(R, Qt::AlignCenter | Qt::TextWordWrap, Text);
}

void bareBlend(QPainter& P, const QRectF& R)
{
    QLinearGradient blend(R.topLeft(), R.bottomRight());
    blend.setColorAt(0, QColor(0xFF, 0xC0, 0x00));
    blend.setColorAt(1, QColor(0x00, 0x80, 0x40));
    P.fillRect(R, blend);
}

// The outline of a form of the given kind, made by the same routine the form fields use.
QPainterPath formShape(TFormTyp Kind, const QRectF& R)
{
    TRahmenInfos form(Kind);
    TGPGraphicsPath path;
    const TGPRectF rect(float(R.x()), float(R.y()), float(R.width()), float(R.height()));
    form.Form().CreateFormPath(&path, rect, rect);
    return path.toQPainterPath();
}

void bareShape(QPainter& P, const QPainterPath& Shape)
{
    P.setPen(QPen(QColor(0xFF, 0x00, 0x00), 3));
    P.setBrush(QColor(0x20, 0x60, 0xC0));
    P.drawPath(Shape);
    P.setBrush(Qt::NoBrush);
}

// What a card's fields draw, kept for drawing the same with QPainter alone.
struct TBareDrawing {
    std::vector<QImage> pictures;
    std::vector<QRectF> pictureRects, textRects, blendRects;
    std::vector<QPainterPath> shapes;

    void paintBare(QPainter& P) const
    {
        P.setRenderHint(QPainter::Antialiasing);
        P.setFont(bareFont());
        for (size_t i = 0; i < textRects.size(); ++i)
            bareText(P, textRects[i], QStringLiteral("Herzliche Einladung %1").arg(i));
        for (size_t i = 0; i < pictures.size(); ++i)
            P.drawImage(pictureRects[i], pictures[i]);
        for (const QRectF& r : blendRects)
            bareBlend(P, r);
        for (const QPainterPath& shape : shapes)
            bareShape(P, shape);
    }
};

struct TBenchCard : TBareDrawing {
    TNullPreview preview;
    TLayoutKarte karte{&preview};
    TFWKFelder felder{&preview};

    explicit TBenchCard(int Side)
    {
        InstallFeldSchatten();
        karte.SetDefault(kaA4_A4_Hochformat);
        Layout = &karte;
        Felder = &felder;
        SetLayoutKarte(&karte);
        TFWKBereich* bereich = karte.GetBereich(stSeite1);
        for (int i = 0; i < 20; ++i) {
            textRects.emplace_back(100 + (i % 4) * 480, 100 + (i / 4) * 160, 460, 140);
            const QRectF& r = textRects.back();
            auto* text = add(new TFeldText(bereich, &preview, 0, 0), r.x(), r.y(), r.width(), r.height());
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
            blendRects.push_back(r);
            auto* feld = add(new TFeldFlaeche(bereich, &preview, 0, 0), r.x(), r.y(), r.width(), r.height());
            feld->InnerFill()->ChangeBGTo(bfDiagTL, 0xFFFFC000, 0xFF008040);
        }
        for (int i = 0; i < 10; ++i) {
            const QRectF r(100 + (i % 5) * 380, 2550 + (i / 5) * 180, 360, 160);
            shapes.push_back(formShape(ftRechteck, r));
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

// The A4 card of 20 fields a greeting card has: eight texts, four pictures, four blend fills and four octagons,
// and the same picture drawn on a bare writer.
struct TBenchCard20 : TBareDrawing {
    TNullPreview preview;
    TLayoutKarte karte{&preview};
    TFWKFelder felder{&preview};

    explicit TBenchCard20(int Side)
    {
        karte.SetDefault(kaA4_A4_Hochformat);
        Layout = &karte;
        Felder = &felder;
        SetLayoutKarte(&karte);
        TFWKBereich* bereich = karte.GetBereich(stSeite1);
        for (int i = 0; i < 8; ++i) {
            const QRectF r(100 + (i % 2) * 960, 100 + (i / 2) * 200, 900, 160);
            textRects.push_back(r);
            auto* text = add(new TFeldText(bereich, &preview, 0, 0), r);
            text->SetFixText(QStringLiteral("Herzliche Einladung %1").arg(i));
            text->SetUseParentFont(false);
            text->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
            text->DefinedFontInfo()->SetSize(16);
        }
        for (int i = 0; i < 4; ++i) {
            pictures.push_back(photo(i, Side));
            const QRectF r(100 + i * 480, 1000, 440, 440);
            pictureRects.push_back(r);
            add(new TFeldBild(pictures.back(), bereich, &preview, 0, 0), r);
        }
        for (int i = 0; i < 4; ++i) {
            const QRectF r(100 + i * 480, 1600, 440, 440);
            blendRects.push_back(r);
            add(new TFeldFlaeche(bereich, &preview, 0, 0), r)
                ->InnerFill()
                ->ChangeBGTo(bfDiagTL, 0xFFFFC000, 0xFF008040);
        }
        for (int i = 0; i < 4; ++i) {
            const QRectF r(100 + i * 480, 2200, 440, 600);
            shapes.push_back(formShape(ftAchteck, r));
            auto* feld = add(new TFeldForm(bereich, &preview, 0, 0), r);
            feld->SetFormTyp(ftAchteck);
            feld->InnerFill()->SetBGColor(0xFF2060C0);
        }
    }
    ~TBenchCard20()
    {
        felder.ClearList();
        SetLayoutKarte(nullptr);
        Felder = nullptr;
        Layout = nullptr;
    }
    template <typename T>
    T* add(T* Feld, const QRectF& R)
    {
        Feld->SetPosX(float(R.x()));
        Feld->SetPosY(float(R.y()));
        Feld->SetWidth(float(R.width()));
        Feld->SetHeight(float(R.height()));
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
    std::optional<TBenchCard> cardHolder;
    cardHolder.emplace(side);
    TBenchCard& card = *cardHolder;

    auto owned = std::make_unique<TPrinter>();
    owned->SetPrinterName(TPrinter::PdfPrinterName());
    owned->SetScaling(cscMM10);
    owned->SetOutputFileName(dir.filePath(QStringLiteral("karte.pdf")));
    OrvPrinters::SetProgramPrinter(std::move(owned));
    TPrinter& printer = *OrvPrinters::Printer();
    const QString bareFile = dir.filePath(QStringLiteral("bar.pdf"));
    const auto card50 = benchtiming::PairedRun(
        repeats,
        [&] {
            const TPaintModeGuard printing(true);
            TKartenDruck druck(card.karte, card.felder);
            druck.PrintKarte(dsBeide);
        },
        [&] {
            QPdfWriter writer(bareFile);
            writer.setResolution(600);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter p(&writer);
            p.scale(600 / 254.0, 600 / 254.0);
            card.paintBare(p);
        });

    // The sheet at 300 dpi, painted and encoded, against QPainter drawing the same on a white sheet of that size and
    // the same encoding.
    QByteArray encoded;
    const auto picture = benchtiming::PairedRun(
        repeats,
        [&] {
            QImage bitmap(2480, 3508, QImage::Format_ARGB32_Premultiplied);
            bitmap.setDotsPerMeterX(11811);
            bitmap.setDotsPerMeterY(11811);
            {
                const TPaintModeGuard printing(true);
                PaintSeiteToBitmap(bitmap, *card.karte.AussenS(), 0, 0, true);
            }
            encoded = EncodeJpeg(bitmap.convertToFormat(QImage::Format_RGB16), 100);
        },
        [&] {
            QImage bitmap(2480, 3508, QImage::Format_ARGB32_Premultiplied);
            bitmap.setDotsPerMeterX(11811);
            bitmap.setDotsPerMeterY(11811);
            bitmap.fill(Qt::white);
            {
                QPainter p(&bitmap);
                p.setRenderHint(QPainter::SmoothPixmapTransform); // the pictures scaled smoothly, as ours are
                p.scale(300 / 254.0, 300 / 254.0);
                card.paintBare(p);
            }
            encoded = EncodeJpeg(bitmap.convertToFormat(QImage::Format_RGB16), 100);
        });

    // The A4 card of 20 fields as the program prints it: a printer made as the program makes it, put in its unit by
    // the run itself.
    const QString ourFile = printer.OutputFileName();
    cardHolder.reset();
    std::optional<TBenchCard20> card20;
    card20.emplace(side);
    OrvPrinters::SetProgramPrinter(std::make_unique<TPrinter>());
    TPrinter& program = *OrvPrinters::Printer();
    program.SetPrinterName(TPrinter::PdfPrinterName());
    program.SetOutputFileName(dir.filePath(QStringLiteral("karte20.pdf")));
    const QString bare20File = dir.filePath(QStringLiteral("bar20.pdf"));
    const auto card20Timing = benchtiming::PairedRun(
        repeats,
        [&] {
            const TPaintModeGuard printing(true);
            TKartenDruck druck(card20->karte, card20->felder);
            druck.PrintKarte(dsBeide);
        },
        [&] {
            QPdfWriter writer(bare20File);
            writer.setResolution(600);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter p(&writer);
            p.scale(600 / 254.0, 600 / 254.0);
            card20->paintBare(p);
        });

    std::printf("Card of 50 fields (20 texts, %d pictures of %d x %d, 10 blend fills, 10 shapes), medians of %d "
                "pairs after a warm-up, ours and the baseline in turns, milliseconds; ratio: median of the pairs' "
                "ratios\n",
                PictureCount, side, side, repeats);
    const auto row = [](const char* Label, const benchtiming::TTiming& T) {
        std::printf("%-34s %9.2f %9.2f\n", Label, T.cpu, T.wall);
    };
    std::printf("%-34s %9s %9s\n", "", "cpu", "wall");
    row("A4 page to \"PDF-Datei\"", card50.ours);
    row("bare QPdfWriter, same drawing", card50.base);
    std::printf("%-34s %9.2f %9.2f\n", "ratio", card50.cpuRatio, card50.wallRatio);
    row("sheet 2480 x 3508 painted + JPEG", picture.ours);
    row("bare QPainter sheet + JPEG", picture.base);
    std::printf("%-34s %9.2f %9.2f\n", "ratio", picture.cpuRatio, picture.wallRatio);
    std::printf("%-34s %9lld %9lld\n", "PDF bytes (ours, bare)", QFile(ourFile).size(), QFile(bareFile).size());
    std::printf("\nA4 card of 20 fields (8 texts, 4 pictures, 4 blend fills, 4 octagons), the same drawing bare\n");
    row("A4 card to \"PDF-Datei\"", card20Timing.ours);
    row("bare QPdfWriter, same drawing", card20Timing.base);
    std::printf("%-34s %9.2f %9.2f\n", "ratio", card20Timing.cpuRatio, card20Timing.wallRatio);
    std::printf("%-34s %9lld %9lld\n", "PDF bytes (ours, bare)", QFile(program.OutputFileName()).size(),
                QFile(bare20File).size());
    OrvPrinters::SetProgramPrinter(nullptr);
    return 0;
}
