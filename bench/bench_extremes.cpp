// Layouts at the dialogs' extremes (and, for layers and formatted text, beyond what a user makes) opened, painted at
// screen resolution and saved, each against an ordinary layout doing the same, timed in pairs taking turns: tiles of
// every kind, stripes and a flower's petals as fine as the dialogs make them, each element a conic blend, over an A4
// field; a line frame of more 0.1 mm lines than fit; pattern lines of eight colours 1 mm apart; ten thousand layers;
// a text with every glow at its widest; frames of stars of 99 sharpest points; threads at the dialog's largest;
// a variable text of a hundred thousand runs; a picture of 11,585 pixels a side (16 KB), stored with its own size and
// with a forged small one; a text of 200 characters at 72 pt with every glow at its widest; groups as deep as grouping
// makes them; 50,000 guide lines; an outline of as many lines, and a curve of as many points, as the outline editor
// makes. Prints the medians, the ratios and the peak memory each case adds
// (measured in a process of its own). Usage: bench_extremes [pairs] [part of a case's name]; bench_extremes --png FOLDER
// [part of a case's name] writes each case's painted front to FOLDER instead.
#include "app/jpegexport.h"
#include "bench/bench_timing.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "drawing/images/displaypictures.h"
#include "drawing/images/imagecache.h"
#include "drawing/fontinfopersistent.h"
#include "document/layers/layers.h"
#include "document/layout/layoutseite.h"
#include "fields/card/kartenseite.h"
#include "fields/frames/feldrahmen.h"
#include "fields/picture/feldbild.h"
#include "fields/shapes/feldshape.h"
#include "fields/text/feldtext.h"
#include "fields/text/feldvartext.h"
#include "fills/fillinfo.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternthreads.h"
#include "fills/patterns/patterntiles.h"
#include "foundation/random.h"
#include "tests/common/extreme_values.h"
#include "tests/common/layout_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The card's front of the fixture, where every field goes.
TLayoutBereich* front(TLayoutFixture& Fixture)
{
    return Fixture.karte.AussenS()->GetBereiche(0);
}

void add(TLayoutFixture& Fixture, TFeldBasis* Feld, float X, float Y, float Width, float Height)
{
    Feld->SetPosX(X);
    Feld->SetPosY(Y);
    Feld->SetWidth(Width);
    Feld->SetHeight(Height);
    Feld->EndChanging();
    Fixture.felder.Add(Feld);
    Fixture.felder.AddToLayer(Feld);
}

// An area field covering most of the A4 page, filled with Pattern.
void addPatternField(TLayoutFixture& Fixture, const TPatternBasic& Pattern)
{
    auto* feld = new TFeldFlaeche(front(Fixture), &Fixture.preview, 0, 0);
    feld->InnerFill()->SetDoFill(true);
    feld->InnerFill()->SetPattern(&Pattern);
    add(Fixture, feld, 100, 100, 1900, 2700);
}

// What an ordinary card holds: a field of the default tiles, a frame of the default lines, a short variable text.
void ordinary(TLayoutFixture& Fixture)
{
    const TPatternTiles tiles;
    addPatternField(Fixture, tiles);
    add(Fixture, new TFeldRahmen(front(Fixture), &Fixture.preview, 0, 0), 200, 200, 1200, 800);
    auto* text = new TFeldVarText(front(Fixture), &Fixture.preview, 0, 0);
    text->VarText()->SetText(QStringLiteral("Herzliche Einladung"), btjustLeft);
    add(Fixture, text, 200, 1200, 1200, 800);
}

struct TCase {
    std::string Name;
    std::function<void(TLayoutFixture&)> Fill;
    // Changes the written file, as a forged one differs from what the program writes.
    std::function<void(const QString&)> Forge = {};
};

// The stand-in of a forged picture: a small real one, as long as the forged one, so that the layout's sizes hold.
constexpr qsizetype PictureBytes = 20 * 1024;
QByteArray standInPicture()
{
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(qRgb(200, 160, 40));
    return extremes::PaddedTo(EncodeImage(small, ikPng), PictureBytes);
}

// A picture field of Bytes over most of the page; the picture is read from a file, as the user adds one.
void addPicture(TLayoutFixture& Fixture, const QByteArray& Bytes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bild.png"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(Bytes);
    out.close();
    add(Fixture, new TFeldBild(file, front(Fixture), &Fixture.preview, 0, 0), 200, 200, 1200, 800);
}

// The layout File with the stand-in picture replaced by Forged (as long as it) and its key by Forged's.
void forgePicture(const QString& File, const QByteArray& Forged)
{
    QFile file(File);
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    file.close();
    const QByteArray standIn = standInPicture();
    bytes.replace(standIn, Forged);
    bytes.replace(ImageStreamKey(standIn).toLatin1(), ImageStreamKey(Forged).toLatin1());
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

std::vector<TCase> cases()
{
    std::vector<TCase> list;
    for (TPatternTileType kind : extremes::TileKinds)
        list.push_back({std::string("Kacheln ") + extremes::TileKindName(kind) + " 5 mm, Konus", [kind](auto& F) {
                            const auto tile = extremes::ConicTile(kind, TileLengthRange.Min, 0, 0);
                            addPatternField(F, TPatternTiles(tile.get()));
                        }});
    list.push_back({"Streifen 1 mm ohne Abstand, Konus",
                    [](auto& F) { addPatternField(F, *extremes::ConicStripes(3, StripeSizeRange.Min, 0, 30)); }});
    list.push_back({"Blume 40 Blaetter 0,5 mm, Konus", [](auto& F) {
                        TPatternFlower flower;
                        flower.SetBlaetter(MaxDialogPetals);
                        flower.SetRadius(5.0f / 6), flower.SetAbstand(0);
                        flower.SetBlattLaenge(5.0f / 3), flower.SetBlattBreite(5.0f / 6);
                        extremes::SetConic(flower.PentalFill());
                        extremes::SetConic(flower.CenterFill());
                        addPatternField(F, flower);
                    }});
    list.push_back({"Linienrahmen 1000 Linien 0,1 mm", [](auto& F) {
                        auto* feld = new TFeldRahmen(front(F), &F.preview, 0, 0);
                        extremes::AddLines(*feld->LinienInfos(), 1000, RLinienDickeRange.Min, 0);
                        add(F, feld, 200, 200, 1200, 800);
                    }});
    list.push_back({"Musterrahmen 100 Linien, 8 Farben je 1 mm", [](auto& F) {
                        auto* feld = new TFeldRahmen(front(F), &F.preview, 0, 0);
                        feld->SetRahmenType(rtMuster);
                        extremes::AddPatternLines(*feld->MusterInfos(), 100, 8, RMusterColorWidthRange.Min,
                                                  RMusterDickeRange.Min);
                        add(F, feld, 200, 200, 1200, 800);
                    }});
    list.push_back({"Text Gluehen, Umriss und Hintergrund", [](auto& F) {
                        auto* feld = new TFeldText(front(F), &F.preview, 0, 0);
                        feld->SetText(QStringLiteral("Hallo Welt, ein Text mit Effekten"));
                        feld->SetUseParentFont(false);
                        feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
                        feld->DefinedFontInfo()->SetSize(24);
                        extremes::SetWidestGlow(*feld->SchriftInfo());
                        add(F, feld, 200, 200, 1200, 800);
                    }});
    for (const auto& [typ, name] :
         {std::pair{ftSternPoly, "Rahmen Stern Polygon"}, std::pair{ftSternAbger, "Rahmen Stern abgerundet"},
          std::pair{ftSternWeihn, "Rahmen Weihnachtsstern"}})
        list.push_back({std::string(name) + " 99 Ecken", [typ = typ](auto& F) {
                            auto* feld = new TFeldRahmen(front(F), &F.preview, 0, 0);
                            extremes::SetSharpestForm(feld->LinienInfos()->Form(), typ);
                            add(F, feld, 200, 200, 1200, 800);
                        }});
    list.push_back({"Faeden, Dialog-Maximum", [](auto& F) {
                        TPatternThreads threads;
                        extremes::SetLargestThreads(threads);
                        addPatternField(F, threads);
                    }});
    list.push_back({"10000 Ebenen", [](auto& F) {
                        TLayers* layers = F.karte.AussenS()->Layers();
                        for (int i = layers->Count(); i < 10000; ++i)
                            layers->AddNewLayer(layers->GetNextID(), QStringLiteral("Ebene %1").arg(10000 - i));
                    }});
    list.push_back({"Bild 11585 x 11585 1 Bit, 40 x 30 gespeichert", [](auto& F) { addPicture(F, standInPicture()); },
                    [](const QString& File) {
                        forgePicture(File, extremes::PaddedTo(extremes::BlankMonoPng(11585), PictureBytes));
                    }});
    list.push_back({"Bild 11585 x 11585 1 Bit", [](auto& F) { addPicture(F, extremes::BlankMonoPng(11585)); }});
    list.push_back({"Text 200 Zeichen 72 pt, jedes Gluehen am breitesten", [](auto& F) {
                        auto* feld = new TFeldText(front(F), &F.preview, 0, 0);
                        QString text;
                        while (text.size() < 200)
                            text += QStringLiteral("Gluehen ");
                        feld->SetText(text.left(200));
                        feld->SetUseParentFont(false);
                        feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
                        feld->DefinedFontInfo()->SetSize(72);
                        extremes::SetWidestGlow(*feld->SchriftInfo());
                        add(F, feld, 100, 100, 1900, 2700);
                    }});
    list.push_back({"Gruppen " + std::to_string(TFeldGruppe::MaxNesting) + " tief", [](auto& F) {
                        auto* feld = new TFeldFlaeche(front(F), &F.preview, 0, 0);
                        feld->InnerFill()->SetDoFill(true);
                        add(F, feld, 200, 200, 1200, 800);
                        TFeldBasis* top = feld;
                        for (int i = 0; i < TFeldGruppe::MaxNesting; ++i)
                            top = TFeldGruppe::Create({top});
                    }});
    list.push_back({"Fuehrungslinien 50000", [](auto& F) {
                        TFuehrungslinien* lines = F.karte.AussenS()->FLinien();
                        for (int i = benchtiming::SmokeRun() ? 100 : 50000; i > 0; --i)
                            lines->AddLinie(std::make_unique<TFuehrungslinie>(lines, float(i % 2000), 100, i % 180),
                                            true);
                    }});
    for (const auto& [parts, curve] : {std::pair{MaxOutlineParts, false}, std::pair{MaxOutlineParts, true}})
        list.push_back(
            {curve ? "Kurve " + std::to_string(parts) + " Punkte" : "Umriss " + std::to_string(parts) + " Linien",
             [parts = parts, curve = curve](auto& F) {
                 auto* feld = new TFeldShape(front(F), &F.preview, 0, 0);
                 if (curve)
                     extremes::SetOutlineOfCurve(*feld->OFPolygons(), parts);
                 else
                     extremes::SetOutlineOfLines(*feld->OFPolygons(), parts);
                 add(F, feld, 200, 200, 1200, 800);
             }});
    list.push_back({"Variabler Text, 100000 Laeufe", [](auto& F) {
                        auto* text = new TFeldVarText(front(F), &F.preview, 0, 0);
                        extremes::SetManyRuns(*text->VarText(), benchtiming::SmokeRun() ? 1000 : 100000);
                        add(F, text, 200, 200, 1200, 800);
                    }});
    return list;
}

// A fresh card, filled and saved as File.
void write(const QString& Base, const std::function<void(TLayoutFixture&)>& Fill)
{
    TLayoutFixture fixture;
    fixture.karte.SetDefault(kaA4_A4_Hochformat);
    Fill(fixture);
    fixture.datei.SaveLayout(Base, false);
}

// What the user's opening, looking at and saving costs: the file read into a fresh card, the front painted at
// 96 dpi, the card saved again. With Picture, the painted front is written there as a PNG.
void openPaintSave(const QString& Base, const QString& Picture = QString())
{
    // As opening a layout in the window does: no picture decoded for the last one is kept.
    ClearDisplayPictures();
    TLayoutFixture fixture;
    if (!fixture.datei.LoadLayoutFile(Base + QStringLiteral(".fwl"), false).Ok()) {
        std::printf("%s: not read\n", qPrintable(Base));
        return;
    }
    QImage page(794, 1123, QImage::Format_ARGB32_Premultiplied);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    PaintSeiteToBitmap(page, *fixture.karte.AussenS(), 0, 0, true);
    if (!Picture.isEmpty())
        page.save(Picture);
    fixture.datei.SaveLayout(Base + QStringLiteral("-gespeichert"), false);
}

// Resident memory of this process in MiB, as the kernel counts it: Key "VmRSS:" now, "VmHWM:" at the peak.
double statusMiB(const char* Key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(Key))
                return line.mid(qsizetype(qstrlen(Key))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// In a process of its own (memory a run frees stays with the allocator and would hide the next run's peak): the
// ordinary layout once, so that fonts and caches are there, then the case; prints the peak the case adds over what
// the process held before it.
int peakChild(const QString& Baseline, const QString& Base)
{
    openPaintSave(Baseline);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    reset.close();
    const double before = statusMiB("VmRSS:");
    openPaintSave(Base);
    std::printf("%.1f\n", statusMiB("VmHWM:") - before);
    return 0;
}

// The peak the case adds, measured in a child process; -1 when the child failed.
double peakMiB(const QString& Baseline, const QString& Base)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), Baseline, Base});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double value = child.readAllStandardOutput().trimmed().split('\n').last().toDouble(&ok);
    return ok ? value : -1;
}

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--peak") == 0)
        return peakChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QTemporaryDir dir;
    if (argc >= 3 && qstrcmp(argv[1], "--png") == 0) {
        // The painted front of each case (whose name holds the third argument) as FOLDER/<case>.png, to compare
        // what two builds paint.
        const std::string only = argc > 3 ? argv[3] : "";
        int n = 0;
        for (const TCase& c : cases()) {
            if (c.Name.find(only) == std::string::npos)
                continue;
            const QString base = dir.filePath(QStringLiteral("fall%1").arg(++n));
            // Random patterns draw the same in both builds.
            ProgramRandom().SetSeed(153);
            write(base, c.Fill);
            if (c.Forge)
                c.Forge(base + QStringLiteral(".fwl"));
            openPaintSave(base,
                          QDir(QString::fromLocal8Bit(argv[2])).filePath(QString::fromStdString(c.Name) + ".png"));
        }
        return 0;
    }
    const int pairs = benchtiming::RepeatsFromArguments(argc, argv, 5);
    const QString baseline = dir.filePath(QStringLiteral("gewoehnlich"));
    write(baseline, ordinary);
    std::printf(
        "Open, paint at 96 dpi and save each layout against an ordinary one (%lld bytes: default tiles over A4, "
        "a frame of three lines, a short variable text), medians of %d pairs after a warm-up, milliseconds of "
        "CPU; ratio: median of the pairs' ratios; peak: MiB a run of the case adds at its peak in a fresh process; "
        "x file: the peak in file sizes\n",
        QFileInfo(baseline + QStringLiteral(".fwl")).size(), pairs);
    std::printf("%-42s %10s %9s %9s %7s %8s %7s\n", "", "bytes", "ours", "ordinary", "ratio", "peak", "x file");
    int n = 0;
    const std::string only = argc > 2 ? argv[2] : "";
    for (const TCase& c : cases()) {
        if (c.Name.find(only) == std::string::npos)
            continue;
        const QString base = dir.filePath(QStringLiteral("fall%1").arg(++n));
        write(base, c.Fill);
        if (c.Forge)
            c.Forge(base + QStringLiteral(".fwl"));
        const auto timing = benchtiming::PairedRun(
            pairs, [&] { openPaintSave(base); }, [&] { openPaintSave(baseline); });
        const double peak = peakMiB(baseline, base);
        const qint64 bytes = QFileInfo(base + QStringLiteral(".fwl")).size();
        std::printf("%-42s %10lld %9.1f %9.1f %7.2f %8.1f %7.1f\n", c.Name.c_str(), bytes, timing.ours.cpu,
                    timing.base.cpu, timing.cpuRatio, peak, peak * 1024 * 1024 / double(bytes));
        std::fflush(stdout);
    }
    return 0;
}
