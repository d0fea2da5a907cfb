// Mail-merge data of 100,000 records of 10 fields (about 15 MB UTF-8 with umlauts and quotes): reading the file
// against a plain read-decode-split baseline, filtering, sorting, filling placeholders, measuring a column and
// opening the envelope dialog (against the same dialog on an empty source), opening the import wizard on the file and
// switching its separator, opening the record list (against measuring every text of every column one at a time),
// changing its page and opening the options dialog.
// First, before anything else takes memory: a million records of five short fields and 64 MiB of one-character
// records loaded (time against reading the file, peak memory against its size), then filtered and sorted; and a record
// whose note holds 64 MiB in the record editor: browsed, deleted and restored, another field edited (time against
// reading and writing the file once, peak memory against its size).
// Usage: bench_mailmerge [repeats]; single-threaded, medians after a warm-up run.
#include "bench/bench_timing.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "printui/dlgdqbearbeiten.h"
#include "printui/dlgdqliste.h"
#include "printui/dlgdqoptionen.h"
#include "printui/dlgumschlaege.h"
#include "printui/frmtextimport.h"
#include "printui/pager.h"
#include "printui/widesttext.h"
#include "widgets/inputgrid.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A smoke run only shows that the program still runs to its end.
const int RecordCount = benchtiming::SmokeRun() ? 1000 : 100000;
// The positions matter: the conditions and sort keys in main address fields by index, for instance
// 1 for the first name, 2 for the name, 6 for the town, 8 for the amount and 9 for the note.
// dataFile writes its values in the same order.
const QStringList FieldNames = {"Anrede", "Vorname", "Name", "Firma",  "Straße",
                                "PLZ",    "Ort",     "Land", "Betrag", "Notiz"};

// Two fields exercise the quoting: the company contains doubled quotes, and the note contains the
// separator. The note's number counts down from RecordCount to 1, so no two notes are equal, which
// the sort by distinct keys in main depends on.
QByteArray dataFile()
{
    static const char* const first[] = {"Jürgen", "Anna", "Björn", "Käthe", "Özlem", "Lars", "Grete", "Uwe"};
    static const char* const last[] = {"Müller", "Schäfer", "Groß", "Weiß", "Köhler", "Bauer", "Lübke", "Zöller"};
    static const char* const towns[] = {"Köln", "München", "Düsseldorf", "Würzburg", "Lüneburg", "Görlitz"};
    QByteArray out = FieldNames.join(u';').toUtf8() + "\r\n";
    uint32_t state = 11;
    // Returns 0 to n - 1. The lowest 8 bits of the state are dropped because they vary least in
    // this kind of generator.
    const auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (int i = 0; i < RecordCount; ++i) {
        out += next(2) ? "Herr;" : "Frau;";
        out += first[next(8)];
        out += ';';
        out += last[next(8)];
        out += ";\"Firma \"\"Sonne\"\" GmbH & Co. KG\";Hauptstraße ";
        out += QByteArray::number(next(300));
        out += ';';
        out += QByteArray::number(10000 + next(89999));
        out += ';';
        out += towns[next(6)];
        out += ";Deutschland;";
        out += QByteArray::number(next(100000)) + ',' + QByteArray::number(next(100));
        out += ";\"Bemerkung; Nr. " + QByteArray::number(RecordCount - i) + " mit Trennzeichen und Ümläuten\"\r\n";
    }
    return out;
}

// What a plain reader does: the whole file, each line decoded, split at the separator.
qsizetype baseline(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    qsizetype cells = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        // A last line without a line break ends at the end of the data. The line length then
        // leaves out a carriage return: "abc\r\n" has its line feed at 4 and a length of 3. The
        // test end > start keeps an empty first line from reading before the buffer.
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const qsizetype length = end > start && bytes.at(end - 1) == '\r' ? end - start - 1 : end - start;
        // Splits without regard to quotes, so a data record yields 11 cells instead of 10: the
        // separator inside the quoted note counts as well. The sum is returned so that the work
        // has a used result.
        cells += QString::fromUtf8(bytes.constData() + start, length).split(u';').size();
        start = end + 1;
    }
    return cells;
}

// Resident and peak resident memory of the process in bytes; the peak can be reset.
qint64 statusBytes(const char* Key)
{
    // Key includes the colon, such as "VmRSS:". The line goes on with blanks, a number and "kB";
    // stoll skips the blanks and stops after the digits, so 1234 kB becomes 1263616 bytes. The
    // result is 0 if the file or the key does not exist, as on systems without /proc.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(Key, 0) == 0)
            return std::stoll(line.substr(std::string(Key).size())) * 1024;
    return 0;
}

// On Linux, writing 5 to this file sets the peak resident size (VmHWM) back to the current one.
// Without it a later peak could be that of earlier work. If the file cannot be written, the old
// peak silently stays.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Writes the file a piece at a time, so that generating it leaves no large free memory behind.
qint64 writeRecords(const QString& Path, qint64 Count, const std::function<void(qint64, QByteArray&)>& Record)
{
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    // Record has to append to the piece and must not replace it, because the piece still holds
    // earlier records that are not yet written. It goes to disk once it exceeds 1 MiB and after
    // the last record. The return value is the size of the file, or 0 if it could not be opened.
    QByteArray piece;
    for (qint64 i = 0; i < Count; ++i) {
        Record(i, piece);
        if (piece.size() > (1 << 20) || i + 1 == Count) {
            file.write(piece);
            piece.clear();
        }
    }
    return file.size();
}

struct TLoadFigures {
    double readMs = 0;    // reading the whole file and counting its lines
    double loadMs = 0;    // ImportTextFile, first run, wall clock
    double loadCpuMs = 0; // the same in CPU time
    // Peak and remaining resident memory, both counted from the level just before the load and
    // divided by the file size: 2.5 means two and a half bytes for each byte of the file.
    double peakRatio = 0;
    double heldRatio = 0;
    int records = 0;
};

// Expects Info with its fields and file name set, and a Size above zero, since the ratios divide
// by it. The memory figures mean most on a first load: memory left over from an earlier one could
// be reused and would hide the growth.
TLoadFigures loadFigures(TSeriendruckInfo& Info, const QString& Path, qint64 Size)
{
    TLoadFigures f;
    QElapsedTimer timer;
    timer.start();
    {
        QFile file(Path);
        qint64 lines = 0;
        if (file.open(QIODevice::ReadOnly)) {
            // Read in pieces of 1 MiB, so that the baseline does not itself raise the resident
            // memory that is taken as the starting level below.
            QByteArray piece(1 << 20, Qt::Uninitialized);
            for (qint64 n; (n = file.read(piece.data(), piece.size())) > 0;)
                lines += std::count(piece.constData(), piece.constData() + n, '\n');
        }
        // Stored only so that the counting has a result. The number of imported records replaces
        // it at the end.
        f.records = int(lines);
    }
    f.readMs = double(timer.nsecsElapsed()) / 1e6;
    // The starting level is taken after the baseline has released its buffer, and the peak is
    // reset before the import. The clocks are read right after the import, so reading the memory
    // figures does not count as load time.
    const qint64 before = statusBytes("VmRSS:");
    resetPeak();
    timer.restart();
    const double cpu = benchtiming::ProcessMilliseconds();
    Info.ImportTextFile();
    f.loadCpuMs = benchtiming::ProcessMilliseconds() - cpu;
    f.loadMs = double(timer.nsecsElapsed()) / 1e6;
    f.peakRatio = double(statusBytes("VmHWM:") - before) / double(Size);
    f.heldRatio = double(statusBytes("VmRSS:") - before) / double(Size);
    f.records = Info.RecordCount();
    return f;
}

// A million records of five short fields and the 64 MiB file of one-character records.
bool bigFiles(const QTemporaryDir& Dir, int Repeats)
{
    // Returns whether both first loads delivered the expected number of records; main stops with
    // an error if not. The limits in the output are only printed and not checked.
    const qint64 count = benchtiming::SmokeRun() ? 10000 : 1000000;
    const QString path = Dir.filePath(QStringLiteral("kunden.txt"));
    static const char* const first[] = {"Anna", "Jürgen", "Björn", "Käthe", "Uwe", "Grete", "Lars", "Özlem"};
    static const char* const last[] = {"Müller", "Schäfer", "Groß", "Weiß", "Bauer", "Lübke", "Zöller", "Koch"};
    static const char* const towns[] = {"Köln", "Bonn", "Essen", "Kiel", "Ulm", "Trier", "Hof", "Gera"};
    // One more than the number of records, because index 0 writes the header line.
    const qint64 size = writeRecords(path, count + 1, [](qint64 i, QByteArray& out) {
        if (i == 0) {
            out += "Anrede\tVorname\tName\tPLZ\tOrt\r\n";
            return;
        }
        // Spreads the index over 32 bits, wrapping on overflow, and picks each field from other
        // bits. Index 1 gives 2654435761: odd, so "Herr"; first name 6, "Lars"; last name 3,
        // "Weiß"; postcode 10000 + 36125 = 46125; town 3, "Kiel". The multiplier is odd, so odd
        // indexes give "Herr" and even ones "Frau".
        const uint32_t h = uint32_t(i) * 2654435761u;
        out += (h & 1) ? "Herr\t" : "Frau\t";
        out += first[(h >> 3) % 8];
        out += '\t';
        out += last[(h >> 7) % 8];
        out += '\t';
        out += QByteArray::number(10000 + (h >> 11) % 89999);
        out += '\t';
        out += towns[(h >> 17) % 8];
        out += "\r\n";
    });
    TSeriendruckInfo info;
    info.CreateNewFields({"Anrede", "Vorname", "Name", "PLZ", "Ort"});
    info.FileName = path;
    const TLoadFigures load = loadFigures(info, path, size);
    const auto again = benchtiming::MedianRun(
        Repeats, [] {}, [&] { info.ImportTextFile(); });

    // Indexes follow the field list above: 4 is the town, 0 the salutation. The sort below uses 2,
    // the name, and then 3, the postcode, descending. "köln" differs in case from the file's
    // "Köln".
    info.Conditions[0] = TSDCondition{4, QString(), sdct_EQ, true, QStringLiteral("köln"), sdco_AND};
    info.Conditions[1] = TSDCondition{0, QString(), sdct_EQ, true, QStringLiteral("Frau"), sdco_OR};
    info.UseFilter = true;
    info.SortFldIdx1 = 2;
    info.SortFldIdx2 = 3;
    info.SortType2 = sdst_Desc;
    const auto filterSort = benchtiming::MedianRun(
        Repeats, [] {}, [&] { info.GetFilteredRecords(); });
    const int passed = info.FilteredCount();
    info.Reset();

    // FWK_BENCH_ONECHAR_MIB makes the file smaller (figures of a slow build).
    const char* mib = std::getenv("FWK_BENCH_ONECHAR_MIB");
    // The shift applies only to the full run: 64 becomes 67108864 bytes, while the smoke run's 64
    // * 1024 is already a byte count.
    const qint64 oneCharBytes = benchtiming::SmokeRun() ? 64 * 1024 : (mib ? std::atoll(mib) : 64ll) << 20;
    const QString onePath = Dir.filePath(QStringLiteral("zeichen.txt"));
    // Each record is one letter and a line feed, two bytes, so half the byte count is the number
    // of records: 33554432 for 64 MiB. This is the extreme case for anything stored per record or
    // per field.
    const qint64 oneSize = writeRecords(onePath, oneCharBytes / 2, [](qint64 i, QByteArray& out) {
        out += char('a' + i % 26);
        out += '\n';
    });
    TSeriendruckInfo one;
    one.CreateNewFields({"Z"});
    // The file has no header line. The first letter must arrive as a record, or the count checked
    // at the end would be one short.
    one.NamesFirst = false;
    one.FileName = onePath;
    const TLoadFigures oneLoad = loadFigures(one, onePath, oneSize);
    one.Reset();
    // The import wizard on the same file, opened and finished as a user would: the guess, the pages, the import.
    TSeriendruckInfo viaWizard;
    const qint64 beforeWizard = statusBytes("VmRSS:");
    resetPeak();
    QElapsedTimer wizardTimer;
    wizardTimer.start();
    {
        TFrmTextImport wizard(viaWizard);
        wizard.Prepare(onePath);
        // Three clicks lead through the pages to the import. The wizard is also destroyed inside
        // this block, so its teardown belongs to the measured time, while the imported records
        // stay in viaWizard.
        for (int page = 0; page < 3; ++page)
            wizard.BtnWeiterClick();
    }
    const double wizardMs = double(wizardTimer.nsecsElapsed()) / 1e6;
    const double wizardPeak = double(statusBytes("VmHWM:") - beforeWizard) / double(oneSize);
    const int wizardRecords = viaWizard.RecordCount();
    viaWizard.Reset();

    std::printf("%lld records of five short fields, %.1f MB; %d runs\n", count, double(size) / 1e6, Repeats);
    std::printf("%-44s %9.1f\n", "baseline: the file read, lines counted", load.readMs);
    std::printf("%-44s %9.1f  (wall, first load; limit 2000 ms; %.1f ms CPU; %d records)\n", "ImportTextFile",
                load.loadMs, load.loadCpuMs, load.records);
    std::printf("%-44s %9.1f  (median CPU of later loads)\n", "ImportTextFile again", again.cpu);
    std::printf("%-44s %9.2f  (x file size; limit 2.5; %.2f x held after)\n", "peak memory of the load", load.peakRatio,
                load.heldRatio);
    std::printf("%-44s %9.1f  (%d pass; limit 500 ms)\n", "filter (2 conditions) and sort (2 keys)", filterSort.cpu,
                passed);
    std::printf("%.1f MB of one-character records\n", double(oneSize) / 1e6);
    std::printf("%-44s %9.1f\n", "baseline: the file read, lines counted", oneLoad.readMs);
    std::printf("%-44s %9.1f  (wall; limit 5000 ms; %.1f ms CPU; %d records)\n", "ImportTextFile", oneLoad.loadMs,
                oneLoad.loadCpuMs, oneLoad.records);
    std::printf("%-44s %9.2f  (x file size; limit 5; %.2f x held after)\n", "peak memory of the load",
                oneLoad.peakRatio, oneLoad.heldRatio);
    std::printf("%-44s %9.1f  (wall; %d records)\n", "import wizard opened and finished", wizardMs, wizardRecords);
    std::printf("%-44s %9.2f  (x file size)\n\n", "peak memory of the wizard", wizardPeak);
    return load.records == count && oneLoad.records == oneCharBytes / 2;
}

// The record editor opened on the first record, worked in by Act and closed with "Schließen".
class TEditorRunner : public TModalRunner {
public:
    // Has to be set before a dialog is run, since RunModal calls it unchecked. It works on the
    // editor while it is shown and must return by itself: no event loop waits for a user here.
    std::function<void(TDlgDQBearbeiten&)> Act;
    int RunModal(QDialog* Dialog) override
    {
        // Any other dialog that asks to be run is answered with mrCancel without being shown, so
        // the benchmark cannot hang waiting for input.
        auto* editor = qobject_cast<TDlgDQBearbeiten*>(Dialog);
        if (!editor)
            return mrCancel;
        editor->show();
        Act(*editor);
        editor->done(mrOk);
        return mrOk;
    }
};

// A note of 64 MiB in the first of two records: what each way through the record editor costs.
void longValue(const QTemporaryDir& Dir)
{
    const qint64 noteBytes = benchtiming::SmokeRun() ? 64 * 1024 : qint64(64) << 20;
    const QString path = Dir.filePath(QStringLiteral("notiz.txt"));
    const QString copy = Dir.filePath(QStringLiteral("kopie.txt"));
    // Index 0 writes the header and the start of the first record, indexes 1 to noteBytes one
    // letter of the note each, and the last one the rest, which makes noteBytes + 2 calls. The
    // note is thus written in pieces and never built whole in memory.
    const auto write = [&] {
        return writeRecords(path, noteBytes + 2, [noteBytes](qint64 i, QByteArray& out) {
            if (i == 0)
                out += "Name\tNotiz\tOrt\r\nAnna\t";
            else if (i <= noteBytes)
                out += char('a' + i % 26);
            else
                out += "\tBonn\r\nBernd\tkurz\tKiel\r\n";
        });
    };
    const qint64 size = write();
    // The least a change of the file costs: its bytes read and written once.
    QElapsedTimer timer;
    timer.start();
    // The block closes both files before the clocks are read, so flushing the copy counts as part
    // of the baseline.
    double cpu = benchtiming::ProcessMilliseconds();
    {
        QFile in(path);
        QFile out(copy);
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(in.readAll());
    }
    const double baseCpu = benchtiming::ProcessMilliseconds() - cpu;
    const double baseWall = double(timer.nsecsElapsed()) / 1e6;
    QFile::remove(copy);
    std::printf("a record with a note of %.1f MB in the record editor\n", double(size) / 1e6);
    std::printf("%-44s %9.1f ms CPU, %9.1f ms wall\n", "baseline: the file read and written once", baseCpu, baseWall);
    TEditorRunner runner;
    // Replaces the modal loop for the dialogs opened below. The runner is a local object, so it
    // has to be unregistered before this function returns.
    SetModalRunner(&runner);
    struct TWay {
        const char* Name;
        std::function<void(TDlgDQBearbeiten&)> Act;
    };
    // The last way changes only edit 2, the town, and leaves the long note in the same record
    // alone. It shows what a small edit costs beside a large value.
    const TWay ways[] = {
        {"only browsed",
         [](TDlgDQBearbeiten& D) {
             D.BtnNaechsterClick();
             D.BtnVorherigerClick();
         }},
        {"deleted and restored",
         [](TDlgDQBearbeiten& D) {
             D.BtnLoeschenClick();
             D.BtnWiederherstellenClick();
         }},
        {"its town edited", [](TDlgDQBearbeiten& D) { D.Edits().at(2)->setText(QStringLiteral("Beuel")); }},
    };
    for (const TWay& way : ways) {
        // Each way may change the file, so it starts from a newly written one and without the
        // ".fwbak" file of the way before.
        write();
        QFile::remove(path + QStringLiteral(".fwbak"));
        TSeriendruckInfo info;
        info.CreateNewFields({"Name", "Notiz", "Ort"});
        info.FileName = path;
        info.ImportTextFile();
        runner.Act = way.Act;
        // Taken after the import, so the loaded note is already in the starting level and the peak
        // shows only what the editor needs on top.
        const qint64 before = statusBytes("VmRSS:");
        resetPeak();
        timer.restart();
        cpu = benchtiming::ProcessMilliseconds();
        TDlgDQBearbeiten::Execute(info);
        const double ms = benchtiming::ProcessMilliseconds() - cpu;
        const double wall = double(timer.nsecsElapsed()) / 1e6;
        const double peak = double(statusBytes("VmHWM:") - before) / double(size);
        QString scratch;
        // The note is field 1 of record 0 and consists of ASCII letters, so its length in
        // characters equals its bytes. A way that shortened it is marked in its output line, so a
        // good time cannot hide lost text.
        const bool whole = info.FieldValues.ValueView(1, 0, scratch).size() == noteBytes;
        std::printf("%-44s %9.1f ms CPU, %9.1f ms wall (x%.1f the baseline); peak +%.2f x file size%s\n", way.Name, ms,
                    wall, ms / std::max(baseCpu, 1e-3), peak, whole ? "" : "; THE NOTE WAS CUT");
    }
    SetModalRunner(nullptr);
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".fwbak"));
    std::printf("\n");
}

} // namespace

// Returns 1 if a first load in bigFiles misses records, the address file cannot be written, the
// import count is wrong, or a column width differs from the one measured text by text. Times
// beyond the printed limits do not change the result. The big files come first because their
// memory figures need a process that has not yet grown.
int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QApplication app(argc, argv);
    const int repeats = benchtiming::RepeatsFromArguments(argc, argv, 7);
    QTemporaryDir dir;
    if (!bigFiles(dir, repeats))
        return 1;
    longValue(dir);
    const QString path = dir.filePath(QStringLiteral("adressen.csv"));
    const QByteArray bytes = dataFile();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }

    TFWKSeriendruckInfo info;
    info.CreateNewFields(FieldNames);
    info.FileType = sdft_Text;
    info.FileName = path;
    info.Separator = u';';
    // The quote as delimiter keeps the separator inside the note from splitting it, so the
    // importer does more work than the baseline, which splits at each separator.
    info.Delimiter = u'"';
    info.SetEditMode(false);

    // Results flow into a volatile variable, so the compiler cannot drop the work that produced
    // them.
    volatile qsizetype sink = 0;
    const auto base = benchtiming::MedianRun(
        repeats, [] {}, [&] { sink = sink + baseline(path); });
    const auto import = benchtiming::MedianRun(
        repeats, [] {}, [&] { info.ImportTextFile(); });
    // A wrong count ends the run here, since all later figures are stated for the full number of
    // records.
    if (info.RecordCount() != RecordCount) {
        std::printf("read %d records, expected %d\n", info.RecordCount(), RecordCount);
        return 1;
    }

    // Town equal to "KÖLN", which the file spells "Köln", and amount below 50000, joined by and.
    // The second compares decimal numbers written with a comma, so text and number comparison are
    // both covered.
    info.Conditions[0] = TSDCondition{6, QString(), sdct_EQ, true, QStringLiteral("KÖLN"), sdco_AND};
    info.Conditions[1] = TSDCondition{8, QString(), sdct_LT, false, QStringLiteral("50000"), sdco_AND};
    info.UseFilter = true;
    const auto filter = benchtiming::MedianRun(
        repeats, [] {}, [&] { info.GetFilteredRecords(); });
    const int passed = info.FilteredCount();

    // With the filter off every record is sorted. Name and first name have eight values each, so
    // at most 64 different pairs occur and most comparisons meet equal keys.
    info.UseFilter = false;
    info.SortFldIdx1 = 2;
    info.SortFldIdx2 = 1;
    const auto sort = benchtiming::MedianRun(
        repeats, [] {}, [&] { info.GetFilteredRecords(); });
    // The same with a key whose every value differs, so that each one needs its own collation key.
    info.SortFldIdx1 = 9;
    info.SortFldIdx2 = -1;
    const auto sortDistinct = benchtiming::MedianRun(
        repeats, [] {}, [&] { info.GetFilteredRecords(); });

    const QString text = QStringLiteral("»Vorname« »Name«\r»Straße«\r»PLZ« »Ort«");
    const auto values = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            qsizetype length = 0;
            // Fills the five placeholders for every record, as printing all letters would. The
            // lengths are summed only to give the work a used result.
            for (int r = 0; r < info.RecordCount(); ++r)
                length += info.GetValues(text, r).size();
            sink = sink + length;
        });

    const QFontMetrics metrics{QFont(QStringLiteral("Liberation Sans"), 10)};
    int widest = 0;
    const auto width = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            widest = info.GetMaxColWidth([&](const QString& s) { return metrics.horizontalAdvance(s); }, 2, false);
        });

    // Set before the envelope dialog is opened, so that it finds an address with placeholders. The
    // empty source has neither fields nor records, and what the dialog costs there is the
    // baseline.
    info.Empfaenger = text;
    TFWKSeriendruckInfo emptySource;
    const auto openDialog = [](TFWKSeriendruckInfo& Source) {
        TDlgUmschlaege dialog(Source);
        dialog.Prepare();
    };
    const auto dialogEmpty = benchtiming::MedianRun(
        repeats, [] {}, [&] { openDialog(emptySource); });
    const auto dialogFull = benchtiming::MedianRun(
        repeats, [] {}, [&] { openDialog(info); });

    TSeriendruckInfo wizardTarget;
    // The wizard is opened and dropped without being finished, so the figure holds no import into
    // wizardTarget.
    const auto openWizard = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            TFrmTextImport wizard(wizardTarget);
            wizard.Prepare(path);
        });
    // This second wizard stays open, moved on by one page, and serves all runs of the separator
    // switch.
    TFrmTextImport wizard(wizardTarget);
    wizard.Prepare(path);
    wizard.BtnWeiterClick();
    bool comma = false;
    const auto switchSeparator = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            // The choice has to alternate: checking a radio button that is already checked emits
            // no toggled signal, and nothing would be measured.
            comma = !comma;
            (comma ? wizard.RBKomma : wizard.RBSemikolon)->setChecked(true);
        });

    // The record list on every record, no filter, no sort.
    info.UseFilter = false;
    info.SortFldIdx1 = -1;
    info.SortFldIdx2 = -1;
    // The list reads records through the filtered index, so it must be rebuilt after the filter
    // and sort settings change.
    info.GetFilteredRecords();
    TDlgDQListe list;
    list.show();
    const QFontMetrics gridMetrics(list.IGListe->font());
    // Every text of every column measured one at a time, as opening the list would without help.
    std::vector<int> oneByOne;
    // Runs once only, because it measures the text of every field of every record singly. The
    // widths it leaves in oneByOne are also the reference for the check that follows.
    const auto listBase = benchtiming::MedianRun(
        1, [] {},
        [&] {
            oneByOne.clear();
            for (int f = 0; f < info.FieldCount(); ++f) {
                int widest = 0;
                for (int p = 0; p < info.FilteredCount(); ++p)
                    widest =
                        std::max(widest, gridMetrics.horizontalAdvance(info.GetFieldValue(info.GetFiltered(p), f)));
                oneByOne.push_back(widest);
            }
        });
    // Uses the same font as the reference, so the widths can be compared exactly. Reset is needed
    // for each column, or the widest text of the previous one would carry over. Each equal width
    // adds 1, and the sum must reach the number of fields for the program to succeed.
    TWidestText widestText(list.IGListe->font());
    int sameWidths = 0;
    for (int f = 0; f < info.FieldCount(); ++f) {
        widestText.Reset();
        sameWidths += info.GetMaxColWidth([&](const QString& t) { return widestText.Offer(t); }, f, true)
                      == oneByOne.at(size_t(f));
    }
    bool listOpen = false;
    // Pairs each Prepare with one Finish. Passed as the first callback of the opening benchmark,
    // it closes the list left open by the previous run, and does nothing if none is open.
    const auto closeList = [&] {
        if (listOpen)
            list.Finish();
        listOpen = false;
    };
    const auto listOpening = benchtiming::MedianRun(repeats, closeList, [&] {
        list.Prepare(info);
        listOpen = true;
    });
    // The page changes need an open list; it is prepared here only if the benchmark above did not
    // leave one.
    if (!listOpen)
        list.Prepare(info);
    listOpen = true;
    int page = 0;
    // A page change with the repaint of its rows.
    const auto pageChange = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            // Wraps from the last page to the first. The lower bound of 1 avoids a division by
            // zero if the pager reports no pages.
            page = (page + 1) % std::max(1, list.Pager->Pages());
            list.Pager->SetPageIndex(page);
            // grab paints the rows at once, so the repaint falls into the measured time without
            // waiting for the event loop.
            sink = sink + list.IGListe->grab().width();
        });
    // Row count and page number are read while the list is still open. The page index counts from
    // 0, the printed page from 1.
    const int listRows = list.IGListe->RowCount();
    const int listPage = list.CurrentPage() + 1;
    closeList();
    const auto optionsOpening = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            TDlgDQOptionen options(info);
            options.Prepare();
        });

    std::printf("%d records, %d fields, %.1f MB UTF-8; median of %d runs after a warm-up, CPU milliseconds\n",
                RecordCount, int(FieldNames.size()), double(bytes.size()) / 1e6, repeats);
    std::printf("%-44s %9.1f\n", "baseline: read, decode lines, split", base.cpu);
    // The floor of 0.001 ms under the divisor keeps the ratio finite when a smoke run's baseline
    // is too short to measure.
    std::printf("%-44s %9.1f  (%.2f x baseline; limit 500 ms, 2 x)\n", "ImportTextFile", import.cpu,
                import.cpu / std::max(base.cpu, 0.001));
    std::printf("%-44s %9.1f  (%d pass; limit 50 ms)\n", "GetFilteredRecords: Gleich (case) and Kleiner", filter.cpu,
                passed);
    std::printf("%-44s %9.1f  (limit 400 ms)\n", "sort by two text keys", sort.cpu);
    std::printf("%-44s %9.1f  (limit 400 ms)\n", "sort by one text key, every value distinct", sortDistinct.cpu);
    std::printf("%-44s %9.1f  (limit 150 ms)\n", "GetValues, five placeholders, all records", values.cpu);
    std::printf("%-44s %9.1f  (widest %d px)\n", "GetMaxColWidth of one field", width.cpu, widest);
    std::printf("%-44s %9.1f\n", "baseline: envelope dialog, empty source", dialogEmpty.cpu);
    std::printf("%-44s %9.1f  (%.2f x baseline; limit 100 ms)\n", "envelope dialog opened on all records",
                dialogFull.cpu, dialogFull.cpu / std::max(dialogEmpty.cpu, 0.001));
    std::printf("%-44s %9.1f  (%.2f x baseline; limit 300 ms)\n", "import wizard opened on the file", openWizard.cpu,
                openWizard.cpu / std::max(base.cpu, 0.001));
    std::printf("%-44s %9.1f  (limit 50 ms)\n", "import wizard: separator switched, preview", switchSeparator.cpu);
    std::printf("%-44s %9.1f  (once)\n", "baseline: every text of every column measured", listBase.cpu);
    std::printf("%-44s %9.1f  (%.3f x baseline; limit 150 ms; %d of %d widest texts as measured one by one)\n",
                "record list opened on all records", listOpening.cpu, listOpening.cpu / std::max(listBase.cpu, 0.001),
                sameWidths, info.FieldCount());
    std::printf("%-44s %9.2f  (%d rows of page %d painted; limit 16 ms)\n", "record list page change", pageChange.cpu,
                listRows, listPage);
    std::printf("%-44s %9.1f  (limit 100 ms)\n", "options dialog opened", optionsOpening.cpu);
    return sameWidths == info.FieldCount() ? 0 : 1;
}
