// Benchmarks of the field dialogs: each opened from scratch (instance made) on a typical field up to shown and
// painted, then discarded. Target: each under 100 ms. The first opening of each (fonts, images and frames made
// for the first time) is reported as the counter "first_ms"; the empty dialog shown is the baseline. Also one
// keystroke in the text frame's mail-merge editor on a 2,000-character letter with 40 references (target 16 ms).
#include "bench/panel_scene.h"

#include "fields/forms/feldform.h"
#include "fields/frames/feldrahmen.h"
#include "fields/lines/feldlinie.h"
#include "fields/objekt/feldobjekt.h"
#include "fields/picture/feldgrafik.h"
#include "fields/picture/feldpassepartout.h"
#include "fields/shapes/feldshape.h"
#include "fields/text/feldgrafiktext.h"
#include "fields/text/feldmengentext.h"
#include "fields/text/feldtext.h"
#include "fields/text/feldvartext.h"
#include "properties/dialogs/dlgfeldbild.h"
#include "properties/dialogs/dlgfeldflaeche.h"
#include "properties/dialogs/dlgfeldform.h"
#include "properties/dialogs/dlgfeldgrafik.h"
#include "properties/dialogs/dlgfeldgrafiktext.h"
#include "properties/dialogs/dlgfeldlinie.h"
#include "properties/dialogs/dlgfeldmengentext.h"
#include "properties/dialogs/dlgfeldpassepartout.h"
#include "properties/dialogs/dlgfeldrahmen.h"
#include "properties/dialogs/dlgfeldshape.h"
#include "properties/dialogs/dlgfeldtext.h"
#include "properties/dialogs/dlgfeldvartext.h"
#include "properties/dialogs/dlgklonen.h"
#include "properties/frames/fraobjtext.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "text/formtext/formtext.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include "bench/bench_runs.h"
#include "bench/bench_timing.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Shows each dialog, paints it once and closes it with "Verwerfen".
struct ShowAndDiscard : TModalRunner {
    // Stands in for the modal loop: it returns straight after one show and grab, so an Execute
    // that reaches it comes back without a user closing the dialog. The instance is only hidden
    // here; deleting it is left to dropInstance or to the caller that owns it.
    int RunModal(QDialog* Dialog) override
    {
        Dialog->show();
        // show() leaves layout and paint work in the event queue; running the queue here puts that
        // work inside the measured time.
        QApplication::processEvents();
        // grab() renders the whole dialog into a pixmap, so the painting cost is counted even
        // where the platform has not yet asked for a paint. DoNotOptimize keeps the unused pixmap
        // from being dropped.
        benchmark::DoNotOptimize(Dialog->grab());
        Dialog->hide();
        return mrNo;
    }
};

// One set of typical fields shared by the dialog benchmarks. The field pointers are plain
// references for the benchmarks; the destructor here deletes none of them. The runner is a member
// because it is registered by address and has to live as long as it is installed.
struct DialogScene {
    benchpanel::PanelScene scene;
    ShowAndDiscard runner;
    TFeldLinie* linie = nullptr;
    TFeldGrafik* grafik = nullptr;
    TFeldObjekt* objekt = nullptr;
    TFeldRahmen* rahmen = nullptr;
    TFeldForm* form = nullptr;
    TFeldShape* shape = nullptr;
    TFeldGrafikText* grafikText = nullptr;
    TFeldMengenText* mengenText = nullptr;
    TFeldPassepartout* passepartout = nullptr;
    TFeldText* text = nullptr;

    DialogScene()
    {
        // Installed before anything can open a dialog; an Execute called without Scene() having
        // run would not meet this runner.
        SetModalRunner(&runner);
        fillMailMergeSource();
        linie = new TFeldLinie(scene.bereich, &scene.preview, 200, 800);
        linie->SetFeldType(ftLinie);
        linie->SetWidth(800);
        linie->SetHeight(40);
        grafik = new TFeldGrafik(scene.bereich, &scene.preview, 1000, 800);
        grafik->SetFeldType(ftGrafik);
        // The length is given explicitly, so the array is not cut by a strlen: 4 leading bytes, 15
        // characters and the literal's closing zero make 20.
        grafik->SetGrafik(QByteArray("\xD7\xCD\xC6\x9A metafile bytes", 20));
        objekt = new TFeldObjekt(scene.bereich, &scene.preview, 200, 1000);
        objekt->SetFeldType(ftObjekt);
        rahmen = new TFeldRahmen(scene.bereich, &scene.preview, 1000, 1000);
        rahmen->SetFeldType(ftDynRahmen);
        form = new TFeldForm(scene.bereich, &scene.preview, 200, 1400);
        form->SetText(QStringLiteral("Herzliche Einladung\r\nzum Sommerfest"));
        shape = new TFeldShape(scene.bereich, &scene.preview, 1000, 1400);
        shape->SetText(QStringLiteral("Willkommen"));
        grafikText = new TFeldGrafikText(scene.bereich, &scene.preview, 200, 1800);
        grafikText->Text = QStringLiteral("Alles Gute");
        mengenText = new TFeldMengenText(scene.bereich, &scene.preview, 1000, 1800);
        mengenText->SetMengenText(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Liebe G\\'e4ste,"
                                             "\\par wir laden \\b herzlich\\b0  ein.\\par}"));
        passepartout = new TFeldPassepartout(scene.bereich, &scene.preview, 1400, 200);
        text = new TFeldText(scene.bereich, &scene.preview, 1400, 1400);
        text->SetTextType(ttSD);
        // References stand between » and «, and their names match the three columns that
        // fillMailMergeSource creates.
        text->SetSDText(QStringLiteral("Liebe \u00BBVorname\u00AB \u00BBName\u00AB,\r\nbis bald in \u00BBOrt\u00AB!"));
        // The list needs its element type spelled out, because the pointers have ten different
        // classes and a bare braced list would not deduce a common base.
        for (TFeldBasis* feld : std::initializer_list<TFeldBasis*>{linie, grafik, objekt, rahmen, form, shape,
                                                                   grafikText, mengenText, passepartout, text}) {
            // Raises narrow fields to 400 and leaves wider ones alone: the line keeps its 800.
            // Heights stay as they were set or made.
            feld->SetWidth(std::max(feld->Width(), 400.0f));
            scene.Add(feld);
        }
    }
    // The destructor body runs before the members go, so the registered pointer is cleared while
    // the runner still exists.
    ~DialogScene() { SetModalRunner(nullptr); }

    // The program's source: three fields, forty records.
    static void fillMailMergeSource()
    {
        // This source is one object shared by the whole process, not part of the scene;
        // VarTextFeld later replaces its records.
        TSeriendruckInfo& info = GetSeriendruckInfo();
        info.CreateNewFields({QStringLiteral("Vorname"), QStringLiteral("Name"), QStringLiteral("Ort")});
        // The first line carries the column names, tab-separated and in the same order as the
        // fields created above; the records follow in that order.
        QStringList lines{QStringLiteral("Vorname\tName\tOrt")};
        for (int i = 0; i < 40; ++i)
            lines.append(QStringLiteral("Vorname%1\tName%1\tOrt%1").arg(i));
        // Hands over 41 lines: the header and forty records. QString::arg fills each %1 with the
        // same number, so i = 7 gives Vorname7, Name7 and Ort7.
        info.ImportDataBuffer(lines);
        info.FileType = sdft_Data;
        info.FileName = QStringLiteral("adressen.txt");
        info.SetRecordNo(0);
        info.GetFilteredRecords();
    }
};

// Builds the scene on the first call and returns the same one afterwards. The benchmarks call it
// ahead of their timed loop, so making the fields is not part of a figure.
DialogScene& Scene()
{
    static DialogScene* scene = [] {
        auto* made = new DialogScene;
        // The lambda takes ownership only when it runs, and deletes the scene then. A plain static
        // object would be destroyed after main, when the QApplication that its widgets need is
        // already gone.
        benchtiming::BeforeApplicationEnds([made] { const std::unique_ptr<DialogScene> gone(made); });
        return made;
    }();
    return *scene;
}

// The dialog's instance goes after every opening, so that each opening makes it anew.
template <typename TDlg>
void dropInstance()
{
    // The unique_ptr adopts the pointer that Instance() returns and deletes the dialog at the
    // closing brace, so a pointer to that dialog kept from before is dangling afterwards.
    const std::unique_ptr<TDlg> instance(TDlg::Instance());
}

// Lives for the whole process, because the library may call one benchmark function several times
// and the first opening happens only once.
std::map<std::string, double>& FirstOpenings()
{
    static std::map<std::string, double> first;
    return first;
}

// Times the first opening separately, then lets the library time the rest. Name is the key of the
// stored figure, so two dialogs must not share one, or the second would report the first one's
// time. Open has to leave things ready for the next opening, as it is repeated in the loop.
void measure(benchmark::State& state, const std::string& Name, const std::function<void()>& Open)
{
    auto& first = FirstOpenings();
    // Entered on the first call for a name only; later calls skip the extra opening and report the
    // stored value. What earlier dialogs have already loaded into shared caches is not counted
    // again, so first_ms depends on which benchmarks ran before.
    if (!first.count(Name)) {
        QElapsedTimer timer;
        timer.start();
        Open();
        // Nanoseconds to milliseconds: 12,500,000 ns is stored as 12.5.
        first[Name] = double(timer.nsecsElapsed()) / 1e6;
    }
    // The first opening lies outside this loop, so it does not distort the reported time.
    for (auto _ : state)
        Open();
    state.counters["first_ms"] = first[Name];
}

// Takes the same steps as ShowAndDiscard (show, event queue, grab) on a dialog without contents,
// made and destroyed in each pass, so the difference to another row is the cost of that dialog's
// own contents and code.
void BM_EmptyDialogShown(benchmark::State& state)
{
    for (auto _ : state) {
        QDialog dialog;
        dialog.resize(444, 420);
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.grab());
    }
}
BENCHMARK(BM_EmptyDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// The pattern of the dialog benchmarks that follow: Scene() comes first to install the runner and
// make the fields, then each pass opens the dialog and deletes it. The deletion is inside the
// timed part too.
void BM_AreaDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    measure(state, "area", [&] {
        TDlgFeldFlaeche::Execute(s.scene.flaeche, &s.scene.preview, 0);
        dropInstance<TDlgFeldFlaeche>();
    });
}
BENCHMARK(BM_AreaDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_ImageDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    measure(state, "image", [&] {
        TDlgFeldBild::Execute(s.scene.bild, &s.scene.preview, 0);
        dropInstance<TDlgFeldBild>();
    });
}
BENCHMARK(BM_ImageDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_LineDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    measure(state, "line", [&] {
        TDlgFeldLinie::Execute(s.linie, &s.scene.preview, 0);
        dropInstance<TDlgFeldLinie>();
    });
}
BENCHMARK(BM_LineDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_GraphicDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    measure(state, "graphic", [&] {
        TDlgFeldGrafik::Execute(s.grafik, &s.scene.preview, 0);
        dropInstance<TDlgFeldGrafik>();
    });
}
BENCHMARK(BM_GraphicDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_OleDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    // Made anew by every call already.
    measure(state, "ole", [&] { TDlgFeldObjekt::Execute(s.objekt, &s.scene.preview, 0); });
}
BENCHMARK(BM_OleDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_FrameFieldDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    measure(state, "frame", [&] {
        TDlgFeldRahmen::Execute(s.rahmen, &s.scene.preview, 0);
        dropInstance<TDlgFeldRahmen>();
    });
}
BENCHMARK(BM_FrameFieldDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_FormDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    measure(state, "form", [&] {
        TDlgFeldForm::Execute(s.form, &s.scene.preview, 0);
        dropInstance<TDlgFeldForm>();
    });
}
BENCHMARK(BM_FormDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_ShapeDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    measure(state, "shape", [&] {
        TDlgFeldShape::Execute(s.shape, &s.scene.preview, 0);
        dropInstance<TDlgFeldShape>();
    });
}
BENCHMARK(BM_ShapeDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_GraphicTextDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    measure(state, "graphic_text", [&] {
        TDlgFeldGrafikText::Execute(s.grafikText, &s.scene.preview, 0);
        dropInstance<TDlgFeldGrafikText>();
    });
}
BENCHMARK(BM_GraphicTextDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_RichTextDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    measure(state, "rich_text", [&] {
        TDlgFeldMengenText::Execute(s.mengenText, &s.scene.preview, 0);
        dropInstance<TDlgFeldMengenText>();
    });
}
BENCHMARK(BM_RichTextDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
void BM_PassepartoutDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    measure(state, "passe-partout", [&] {
        TDlgFeldPassepartout::Execute(s.passepartout, &s.scene.preview, 0);
        dropInstance<TDlgFeldPassepartout>();
    });
}
BENCHMARK(BM_PassepartoutDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// The field holds three references over two lines. In the order of registration this runs while
// the source still has the forty records of the scene.
void BM_TextDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    measure(state, "text", [&] {
        TDlgFeldText::Execute(s.text, &s.scene.preview, 0);
        dropInstance<TDlgFeldText>();
    });
}
BENCHMARK(BM_TextDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// One letter typed into the plain text between two references, with the editor shown; the baseline types the
// same into a plain editor of the same text.
void mailMergeKeystroke(benchmark::State& state, bool Frame)
{
    DialogScene& s = Scene();
    const QString names[] = {QStringLiteral("Vorname"), QStringLiteral("Name"), QStringLiteral("Ort")};
    QString letter;
    // Forty pieces of 48 fixed characters, plus name and separator, add up to 2,159 characters.
    // Every fourth piece (i = 3, 7, ... 39) ends a line, which gives ten line breaks.
    for (int i = 0; i < 40; ++i)
        letter += QStringLiteral("\u00BB") + names[i % 3]
                  + QStringLiteral("\u00AB wir freuen uns auf den schönen Abend mit euch")
                  + (i % 4 == 3 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    // Declared before the frame, so that the frame, which is given its address, is destroyed
    // first. It is not added to the scene and goes with this call.
    TFeldText feld(s.scene.bereich, &s.scene.preview, 0, 0);
    feld.SetTextType(ttSD);
    feld.SetSDText(letter);
    TFraObjText frame;
    QTextEdit plain;
    QTextEdit* editor = frame.RESDText;
    if (Frame) {
        frame.SetInfos(&feld, nullptr, nullptr);
        frame.resize(400, 300);
        frame.show();
    } else {
        plain.setPlainText(letter);
        plain.resize(400, 300);
        plain.show();
        editor = &plain;
    }
    // Lets the first layout and paint of the editor finish before timing starts, so that the loop
    // sees keystrokes only.
    QApplication::processEvents();
    QTextCursor cursor = editor->textCursor();
    // The first piece starts with »Vorname«, so " wir" is found at 9 and the cursor goes to 11,
    // between w and i: in plain text, outside a reference. No line break comes before it, so the
    // index in the string fits the position in the document.
    cursor.setPosition(int(letter.indexOf(QStringLiteral(" wir")) + 2));
    editor->setTextCursor(cursor);
    // Letters are not taken back, so the text grows by one x per pass; sendEvent delivers directly
    // to the editor and needs no keyboard focus. The closing processEvents brings the repaint that
    // a key causes into the measured time.
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(editor, &release);
        QApplication::processEvents();
    }
    // Read after the loop, so it includes the typed letters, and QTextDocument also counts the
    // final paragraph separator.
    state.counters["chars"] = double(editor->document()->characterCount());
}

void BM_MailMergeKeystroke(benchmark::State& state)
{
    mailMergeKeystroke(state, true);
}
BENCHMARK(BM_MailMergeKeystroke)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_PlainEditorKeystroke(benchmark::State& state)
{
    mailMergeKeystroke(state, false);
}
BENCHMARK(BM_PlainEditorKeystroke)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// Needs neither the runner nor dropInstance: the dialog is a local object, shown directly and
// destroyed at the end of each pass.
void BM_CloneDialogShown(benchmark::State& state)
{
    Scene();
    measure(state, "clone", [] {
        TDlgKlonen dialog;
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.grab());
    });
}
BENCHMARK(BM_CloneDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// The variable-text dialog on a letter text with variables, over a source of 200 addresses so that its editor and
// record bar are on.
TFeldVarText* VarTextFeld()
{
    static TFeldVarText* feld = [] {
        // Must come before the import below: building the scene fills the shared source with its
        // forty records and would overwrite the 200 addresses if it happened later.
        DialogScene& s = Scene();
        TSeriendruckInfo& info = GetSeriendruckInfo();
        info.CreateNewFields({QStringLiteral("Vorname"), QStringLiteral("Name"), QStringLiteral("Ort")});
        QStringList lines{QStringLiteral("Vorname\tName\tOrt")};
        for (int i = 0; i < 200; ++i)
            lines.append(QStringLiteral("Anna%1\tBerg%1\tOrt %1").arg(i));
        // Replaces the records for the whole process, so a dialog opened after this sees 200
        // addresses instead of forty. The file type and name set by the scene are not touched
        // here.
        info.ImportDataBuffer(lines);
        info.SetRecordNo(0);
        info.GetFilteredRecords();
        auto* made = new TFeldVarText(s.scene.bereich, &s.scene.preview, 1400, 1000);
        made->SetWidth(900);
        made->SetHeight(500);
        // Lines are parted by a single carriage return here, not by the CR LF pair used in the
        // other fields' texts; the two returns make three lines.
        made->VarText()->SetText(QStringLiteral("Liebe »Vorname« »Name«,\rwir laden Sie herzlich nach »Ort« ein."
                                                "\rBitte antworten Sie bis Freitag."),
                                 btjustLeft);
        s.scene.Add(made);
        return made;
    }();
    return feld;
}

void BM_VarTextDialogShown(benchmark::State& state)
{
    DialogScene& s = Scene();
    // Fetched ahead of measure, so neither the import nor making the field counts towards the
    // first opening.
    TFeldVarText* feld = VarTextFeld();
    measure(state, "var_text", [&] {
        TDlgFeldVarText::Execute(feld, &s.scene.preview, 0);
        dropInstance<TDlgFeldVarText>();
    });
}
BENCHMARK(BM_VarTextDialogShown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
