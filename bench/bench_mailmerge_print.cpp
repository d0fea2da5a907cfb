// The main window's mail-merge print of an A6 card (three placeholder texts and a picture) for 1,000 records into one
// PDF file: milliseconds a card, 5,000 cards against Qt's bare PDF writer drawing such pages, the memory at the end
// against that after one card, the peak memory of a run of 100 cards against runs of 10,000 and 100,000 (each in a
// process of its own; the bare writer again for a baseline), and the next record shown in the layout window.
// Usage: bench_mailmerge_print [repeats [file]]; medians after a warm-up run; the PDF of the whole cards is copied to
// the file when one is named. Run on a display (QT_QPA_PLATFORM=xcb under Xvfb), the wall time of the 5,000 cards
// beside their CPU time tells how long the run waited on the display.
#include "app/frmmain.h"
#include "bench/bench_program.h"
#include "bench/bench_timing.h"
#include "drawing/fontinfopersistent.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "drawing/imagefilter/bildinfos.h"
#include "fields/picture/feldbild.h"
#include "fields/text/feldtext.h"
#include "foundation/zentral.h"
#include "platform/printer.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "printui/dlgseriendruck.h"
#include "printui/layoutwindow.h"
#include "widgets/buttoncontrols.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const int Records = benchtiming::SmokeRun() ? 5 : 1000;

// The card dialog answers with an A6 folded card (front and inside on an A5 sheet), the print question with OK, the PDF file dialog with File.
class TMergeRunner : public TModalRunner {
public:
    QString File;
    int RunModal(QDialog* Dialog) override
    {
        if (auto* card = qobject_cast<TDlgLayoutKarte*>(Dialog)) {
            card->CBKartenArt->setCurrentIndex(card->CBKartenArt->findData(int(kaA5_A6_KlappHoch)));
            return 6;
        }
        if (auto* print = qobject_cast<TDlgSeriendruck*>(Dialog)) {
            print->RBSingle->setChecked(true);
            return mrOk;
        }
        if (auto* files = qobject_cast<QFileDialog*>(Dialog)) {
            files->selectFile(File);
            return QDialog::Accepted;
        }
        return mrCancel;
    }
};

// The peak of one run in a process of its own, this program started again with Mode and Count.
double childPeak(const char* Mode, int Count)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(Mode), QString::number(Count)});
    if (!child.waitForFinished(-1))
        return 0;
    return child.readAllStandardOutput().trimmed().split('\n').last().toDouble();
}

// The same pages drawn straight onto Qt's PDF writer: three lines of text and the picture on each, Pages of them.
void barePdf(const QString& File, int Pages, const QImage& Picture)
{
    QPdfWriter writer(File);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(254);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(64);
    painter.setFont(font);
    for (int p = 0; p < Pages; ++p) {
        if (p > 0)
            writer.newPage();
        painter.drawText(QPointF(80, 200), QStringLiteral("Liebe(r) Anna,"));
        painter.drawText(QPointF(80, 380), QStringLiteral("Anna Müller"));
        painter.drawText(QPointF(80, 560), QStringLiteral("in Ort %1").arg(p));
        painter.drawImage(QRectF(80, 700, 900, 600), Picture);
    }
}

// Resident memory in megabytes.
double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096.0 / (1024 * 1024) : 0;
}

QByteArray addresses(int Count)
{
    QByteArray out = "Vorname\tName\tOrt\n";
    static const char* const first[] = {"Jürgen", "Anna", "Björn", "Käthe", "Özlem", "Lars", "Grete", "Uwe"};
    static const char* const last[] = {"Müller", "Schäfer", "Groß", "Weiß", "Köhler", "Bauer", "Lübke", "Zöller"};
    for (int i = 0; i < Count; ++i)
        out += QByteArray(first[i % 8]) + '\t' + last[(i / 8) % 8] + '\t' + "Ort " + QByteArray::number(i) + '\n';
    return out;
}

template <typename T>
T* place(TFrmMain& Form, T* Feld, float X, float Y, float W, float H)
{
    Feld->SetPosX(X);
    Feld->SetPosY(Y);
    Feld->SetWidth(W);
    Feld->SetHeight(H);
    Feld->EndChanging();
    Feld->SetIstNeu(false);
    Form.FelderList()->Add(Feld);
    Form.FelderList()->AddToLayer(Feld);
    return Feld;
}

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QApplication app(argc, argv);
    // Started again by itself for one run ("cards" or "bare" and a count): prints its peak memory and ends.
    const QByteArray childMode = argc > 2 ? QByteArray(argv[1]) : QByteArray();
    const bool child = childMode == "cards" || childMode == "bare";
    const int childCount = child ? std::max(1, QByteArray(argv[2]).toInt()) : 0;
    const int repeats = child ? 1 : benchtiming::RepeatsFromArguments(argc, argv, 3);
    QTemporaryDir dir;
    TMergeRunner runner;
    PrepareProgramStart(QDir(dir.path()), runner);
    TFWKSeriendruckInfo& info = FWKSeriendruckInfo();
    double perCard = 0, afterOne = 0, atEnd = 0;
    benchtiming::TTiming next;
    {
        auto printer = std::make_unique<TPrinter>();
        printer->SetPrinterName(TPrinter::PdfPrinterName());
        printer->SetScaling(cscMM10);
        OrvPrinters::SetProgramPrinter(std::move(printer));
        TFrmMain form;
        form.DeferredStart();
        form.DeferredOpen({QStringLiteral("FWK5_Main")});
        form.show();
        QApplication::processEvents();

        TFWKBereich* front = form.Karte()->GetBereich(stSeite1);
        const char* texts[] = {"Liebe(r) \u00BBVorname\u00AB,", "\u00BBVorname\u00AB \u00BBName\u00AB",
                               "in \u00BBOrt\u00AB"};
        for (int i = 0; i < 3; ++i) {
            auto* text =
                place(form, new TFeldText(front, form.LWPreview->Preview(), 0, 0), 80, 120 + 180 * i, 900, 150);
            text->SetTextType(ttSD);
            text->SetSDText(QString::fromUtf8(texts[i]));
            text->SetUseParentFont(false);
            text->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
            text->DefinedFontInfo()->SetSize(18);
        }
        QImage picture(600, 400, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 255 / 600, y * 255 / 400, 140));
        auto* bild = place(form, new TFeldBild(picture, front, form.LWPreview->Preview(), 0, 0), 80, 700, 900, 600);

        const auto connect = [&](int Count) {
            const QString list = dir.filePath(QStringLiteral("adressen%1.txt").arg(Count));
            QFile file(list);
            file.open(QIODevice::WriteOnly);
            file.write(addresses(Count));
            file.close();
            info.Reset();
            info.SetDefault();
            info.FileName = list;
            info.CreateNewFields({QStringLiteral("Vorname"), QStringLiteral("Name"), QStringLiteral("Ort")});
            info.LoadValues();
            form.UpdateSDControls();
        };
        const auto print = [&] {
            runner.File = dir.filePath(QStringLiteral("serie.pdf"));
            form.Action(QStringLiteral("AcSDDrucken"))->trigger();
        };

        // A run of its own in a process of its own: the peak memory of its cards.
        if (childMode == "cards") {
            connect(childCount);
            print();
            std::printf("%.3f\n", benchtiming::PeakRssMiB());
            std::fflush(stdout);
            // What is measured is done; the rest of the program's end would only cost time, but its files go.
            dir.remove();
            std::_Exit(0);
        }
        if (childMode == "bare") {
            barePdf(dir.filePath(QStringLiteral("bare.pdf")), childCount, picture);
            std::printf("%.3f\n", benchtiming::PeakRssMiB());
            std::fflush(stdout);
            dir.remove();
            std::_Exit(0);
        }

        // One card first: the memory a run needs at all.
        connect(1);
        print();
        afterOne = residentMB();
        connect(Records);
        const auto run = benchtiming::MedianRun(
            repeats, [] {}, print);
        atEnd = residentMB();
        perCard = run.wall / Records;

        // 5,000 cards against Qt's bare PDF writer drawing the same pages, in turns in this process.
        const int pairCards = benchtiming::SmokeRun() ? 20 : 5000;
        connect(pairCards);
        const auto pair = benchtiming::PairedRun(
            repeats, print, [&] { barePdf(dir.filePath(QStringLiteral("bare.pdf")), pairCards, picture); });
        connect(Records);

        // The next record in the layout window: the move and the repaint of the card.
        form.Action(QStringLiteral("AcSDEditModus"))->trigger();
        next = benchtiming::MedianRun(
            std::max(repeats, 20), [] {},
            [&] {
                if (!form.Action(QStringLiteral("AcSDNext"))->isEnabled())
                    form.Action(QStringLiteral("AcSDFirst"))->trigger();
                form.Action(QStringLiteral("AcSDNext"))->trigger();
                form.LWPreview->repaint();
            });
        const auto repaintOnly = benchtiming::MedianRun(
            std::max(repeats, 20), [] {}, [&] { form.LWPreview->repaint(); });
        std::printf("Mail merge of an A6 card (3 placeholder texts, 1 picture of 600 x 400) into one PDF file, median "
                    "of %d runs after a warm-up\n",
                    repeats);
        std::printf("%-44s %9.2f ms (target < 50)\n", "a card, of a run of all records", perCard);
        std::printf("%-44s %9.0f ms CPU, %9.0f ms wall\n",
                    qPrintable(QStringLiteral("%1 cards printed").arg(pairCards)), pair.ours.cpu, pair.ours.wall);
        std::printf("%-44s %9.0f ms CPU, %9.0f ms wall\n",
                    qPrintable(QStringLiteral("baseline: bare PDF writer, %1 pages").arg(pairCards)), pair.base.cpu,
                    pair.base.wall);
        std::printf("%-44s %9.2f CPU, %9.2f wall (median of %d pairs)\n", "ratio cards / baseline", pair.cpuRatio,
                    pair.wallRatio, std::max(1, repeats));
        // Time the run waits on the display (on X a round trip per change of the cursor, say) shows here.
        std::printf("%-44s %9.2f (target <= 1.5)\n",
                    qPrintable(QStringLiteral("wall / CPU of the %1 cards").arg(pairCards)),
                    pair.ours.wall / std::max(pair.ours.cpu, 1e-3));
        std::printf("%-44s %9.2f MB\n", "resident after a run of one card", afterOne);
        std::printf("%-44s %9.2f MB (growth %.2f, target < 20)\n",
                    qPrintable(QStringLiteral("resident after the runs of %1").arg(Records)), atEnd, atEnd - afterOne);
        // The peak of a run of few cards against those of runs of many: what a card keeps until the run ends.
        const int fewCards = benchtiming::SmokeRun() ? 10 : 100;
        const int manyCards[] = {benchtiming::SmokeRun() ? 100 : 10000, benchtiming::SmokeRun() ? 200 : 100000};
        const double fewPeak = childPeak("cards", fewCards);
        std::printf("%-44s %9.2f MB\n", qPrintable(QStringLiteral("peak of a run of %1 cards").arg(fewCards)), fewPeak);
        for (const int many : manyCards) {
            const double peak = childPeak("cards", many);
            std::printf("%-44s %9.2f MB (growth %.2f, %.3f KB a card; target < 20 MB)\n",
                        qPrintable(QStringLiteral("peak of a run of %1 cards").arg(many)), peak, peak - fewPeak,
                        (peak - fewPeak) * 1024 / (many - fewCards));
        }
        const double bareFew = childPeak("bare", fewCards), bareMany = childPeak("bare", manyCards[0]);
        std::printf("%-44s %9.2f MB\n", qPrintable(QStringLiteral("baseline: bare PDF writer, %1 pages").arg(fewCards)),
                    bareFew);
        std::printf("%-44s %9.2f MB (growth %.2f)\n",
                    qPrintable(QStringLiteral("baseline: bare PDF writer, %1 pages").arg(manyCards[0])), bareMany,
                    bareMany - bareFew);
        std::printf("%-44s %9.2f ms (target < 16)\n", "next record shown in the layout window", next.wall);
        std::printf("%-44s %9.2f ms\n", "the same repaint without a move", repaintOnly.wall);
        const auto pdfFigures = [&] {
            QFile pdf(runner.File);
            pdf.open(QIODevice::ReadOnly);
            std::printf("%-44s %9lld\n", "PDF bytes", pdf.size());
            std::printf("%-44s %9lld\n", "picture objects in the PDF", pdf.readAll().count("/Subtype /Image"));
        };
        pdfFigures();
        if (argc > 2) {
            QFile::remove(QString::fromLocal8Bit(argv[2]));
            QFile::copy(runner.File, QString::fromLocal8Bit(argv[2]));
        }

        // The picture filling a frame of another shape, so that a part of it is shown on every card.
        bild->SetHeight(300);
        bild->BildInfos()->AusgabeBild()->ImgOutSize = iosFullSize;
        bild->BildInfos()->Invalidate();
        const auto partRun = benchtiming::MedianRun(
            repeats, [] {}, print);
        std::printf("%-44s %9.2f ms\n", "a card with a part of the picture shown", partRun.wall / Records);
        pdfFigures();
        info.Reset();
    }
    OrvPrinters::SetProgramPrinter(nullptr);
    SetModalRunner(nullptr);
    FreeProgOptionen();
    return 0;
}
