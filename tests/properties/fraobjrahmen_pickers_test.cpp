// The frame-field frame's pickers and dialogs as the panel runs them: the symbol graphic from the open-file dialog
// (an unreadable file changes nothing), the shape picker, the motif dialog from the pattern grid, the roundings and
// bulges of the line-frame page, and the glyphs of the grid's button columns.
#include "tests/properties/panel_fixtures.h"

#include "tests/drawing/metafile_writer.h"

#include "editors/imagesource/imagesourceservices.h"
#include "fields/frames/rahmensymbole.h"
#include "fields/frames/rmusterinfo.h"
#include "fills/passepartout/shapeinfo.h"
#include "foundation/zentral.h"
#include "outlines/frames/rahmeninfos.h"
#include "properties/dialogs/dlgrahmenmuster.h"
#include "properties/dialogs/dlgshapeinfo.h"
#include "widgets/orvpanel.h"
#include "properties/frames/fralinien.h"
#include "properties/frames/fraobjrahmen.h"
#include "properties/frames/frashapeparams.h"
#include "widgets/bitmapgrid.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/gridcolumns.h"
#include "widgets/inputgrid.h"
#include "widgets/modalresults.h"
#include "widgets/myimagelist.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

namespace {

using namespace panelstest;

// The open-file dialog as the user answers it: the chosen file, and the folder the dialog was left in.
struct ScriptedChooser : TImageSourceServices {
    // An empty answer is the user cancelling: ChooseGraphicFile then returns false.
    QString Answer;
    QString LeftIn;
    QString AskedPath;
    QString AskedTitle;
    int Calls = 0;
    bool ChoosePictureFile(QString&, const QString&, const QString&, QString&) override { return false; }
    bool ChooseGraphicFile(QString& ShowPath, const QString&, const QString& Title, QString& FileName) override
    {
        ++Calls;
        // ShowPath carries the folder both ways: the one asked for is kept before LeftIn, if set,
        // replaces it.
        AskedPath = ShowPath;
        AskedTitle = Title;
        if (!LeftIn.isEmpty())
            ShowPath = LeftIn;
        FileName = Answer;
        return !Answer.isEmpty();
    }
    bool GalleryAvailable() const override { return false; }
    bool ChooseGalleryPicture(QByteArray&, QString&, QString&) override { return false; }
    bool SelectDirectory(const QString&, const QString&, bool, QString&) override { return false; }
};

// Answers the frame's dialogs by their kind; everything else (messages) is counted and confirmed.
struct DialogScript : TModalRunner {
    // A script gets the dialog in place of the user, works its controls and returns the modal
    // result. Left empty, the dialog is answered with mrNo.
    std::function<int(TDlgShapeInfo*)> Shape;
    std::function<int(TDlgRahmenMuster*)> Muster;
    int Messages = 0;
    QString LastMessage;
    // No event loop is entered here; the dialog is told apart by its class. Anything else counts
    // as a message, and its text is taken from the window title.
    int RunModal(QDialog* Dialog) override
    {
        if (auto* d = qobject_cast<TDlgShapeInfo*>(Dialog))
            return Shape ? Shape(d) : mrNo;
        if (auto* d = qobject_cast<TDlgRahmenMuster*>(Dialog))
            return Muster ? Muster(d) : mrNo;
        ++Messages;
        LastMessage = Dialog->windowTitle();
        return mrOk;
    }
};

struct RahmenPickerTest : PanelTest {
    ScriptedChooser chooser;
    DialogScript script;
    QTemporaryDir folder;
    const TFolderGuard folders;

    void SetUp() override
    {
        PanelTest::SetUp();
        // Comes after the base SetUp, so that the base class cannot put its own runner over the
        // script.
        SetImageSourceServices(&chooser);
        SetModalRunner(&script);
    }
    void TearDown() override
    {
        // Both are replaced before the base TearDown and before chooser and script are destroyed,
        // so no pointer to a dead member stays registered.
        SetModalRunner(&runner);
        SetImageSourceServices(nullptr);
        PanelTest::TearDown();
    }
    TFraObjRahmen* fra() const { return props->FraObjRahmen(); }
    TFeldRahmen* shown()
    {
        TFeldRahmen* feld = frameField();
        show(feld);
        EXPECT_NE(fra(), nullptr);
        return feld;
    }
    // The QFile closes when it goes out of scope, so the bytes are written out by the time the
    // caller uses the path.
    QString file(const QString& Name, const QByteArray& Bytes)
    {
        const QString path = folder.filePath(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return path;
    }
    void undoAll()
    {
        QList<TFeldBasis*> sel;
        // The loop relies on each Undo lowering the count. Undo works on the fields and not on the
        // controls, hence the refresh of the panel at the end.
        while (undo.UndoCount())
            undo.Undo(sel);
        props->UpdateProps();
    }
};

// A red square on a placeable frame of 1000 × 1000 units.
QByteArray redSquare()
{
    // Select takes an object by its number in order of creation: 0 is the brush, 1 the pen; both
    // must be selected before the rectangle is drawn. The same bytes come out of each call, so
    // tests compare against a second call instead of keeping a copy.
    return mftest::TWmfWriter(QRect(0, 0, 1000, 1000), 1440)
        .Brush(0, mftest::Rgb(255, 0, 0))
        .Select(0)
        .Pen(5, 0, 0)
        .Select(1)
        .Rectangle(0, 0, 1000, 1000)
        .Finish();
}

TEST_F(RahmenPickerTest, TheSymbolGraphicComesFromTheOpenFileDialog)
{
    TFeldRahmen* feld = shown();
    // The recorded state of the field, compared again after undoAll: the steps must lead back to
    // it byte for byte.
    const QByteArray before = record(feld);
    OldSymbolPath = folder.path();
    // Differs from the folder in OldSymbolPath, so the checks below can tell where the dialog
    // started from where it was left.
    chooser.LeftIn = folder.path() + QStringLiteral("/elsewhere/");
    chooser.Answer = file(QStringLiteral("stern.wmf"), redSquare());
    fra()->BtnSRGrafikH->click();
    EXPECT_EQ(chooser.AskedTitle, QStringLiteral("Symbol auswählen:"));
    EXPECT_EQ(chooser.AskedPath, folder.path());
    // The folder the dialog was left in is where it starts next time.
    EXPECT_EQ(OldSymbolPath, chooser.LeftIn);
    ASSERT_NE(feld->SMetaInfoH(), nullptr);
    // The file's bytes are kept unchanged; the 100 tenths of width appear as 10.0 mm in the
    // control.
    EXPECT_EQ(feld->SMetaInfoH()->EMF(), redSquare());
    EXPECT_EQ(feld->SMetaInfoH()->Width(), 100);
    EXPECT_DOUBLE_EQ(fra()->FISRBreiteH->Value(), 10.0);
    EXPECT_TRUE(fra()->PnSRGrafikH->Enabled());
    EXPECT_EQ(lastStep(), QStringLiteral("(Rahmenart geändert)"));
    EXPECT_EQ(undo.UndoCount(), 1);

    // The preview plays the metafile: red fills the box.
    fra()->PCRahmen->SetActivePage(fra()->TSSymbol);
    fra()->PCSymbole->SetActivePage(fra()->TSGrafik);
    const QImage preview = fra()->PBSRGrafikH->grab().toImage();
    EXPECT_EQ(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(Qt::red));
    savePicture(fra(), QStringLiteral("fraobjrahmen_symbol_grafik.png"));
    // The panels holding the sizes and the reduction are no boxes of their own: enabled or disabled, their edges look
    // like the page around them.
    EXPECT_FALSE(fra()->PnSRGrafikV->Enabled());
    EXPECT_FALSE(fra()->PnSRMinGroesse->Enabled());
    // An edge is checked by comparing a pixel just inside the panel with its neighbour just
    // outside, both taken from the parent's picture.
    for (const TOrvPanel* panel : {fra()->PnSRGrafikH, fra()->PnSRGrafikV, fra()->PnSRMinGroesse}) {
        const QImage around = panel->parentWidget()->grab().toImage();
        const QRect place = panel->geometry();
        const int x = place.left() + 2;
        EXPECT_EQ(around.pixel(x, place.top()), around.pixel(x, place.top() - 1)) << panel->objectName().toStdString();
        // QRect's bottom() is the last row still inside, so + 1 is the first one outside.
        EXPECT_EQ(around.pixel(x, place.bottom()), around.pixel(x, place.bottom() + 1))
            << panel->objectName().toStdString();
        // A panel may reach the parent's right edge, where there is no pixel outside to compare.
        if (place.right() + 1 < around.width()) {
            EXPECT_EQ(around.pixel(place.right(), place.center().y()),
                      around.pixel(place.right() + 1, place.center().y()))
                << panel->objectName().toStdString();
        }
    }

    // A file without a readable metafile: the message, and nothing changes.
    const QByteArray loaded = record(feld);
    chooser.Answer = file(QStringLiteral("kaputt.wmf"), QByteArray("no metafile at all"));
    fra()->BtnSRGrafikH->click();
    EXPECT_EQ(script.Messages, 1);
    EXPECT_EQ(script.LastMessage, QStringLiteral("Grafik nicht lesbar!"));
    EXPECT_EQ(record(feld), loaded);
    // The frame gives out the graphic itself as well, and that has to survive the bad file too.
    EXPECT_EQ(fra()->GrafikH(), redSquare());
    EXPECT_EQ(undo.UndoCount(), 1);
    // A missing file as well.
    chooser.Answer = folder.filePath(QStringLiteral("fehlt.wmf"));
    fra()->BtnSRGrafikH->click();
    EXPECT_EQ(script.Messages, 2);
    EXPECT_EQ(record(feld), loaded);

    // Cancelled: nothing at all.
    chooser.Answer.clear();
    fra()->BtnSRGrafikH->click();
    EXPECT_EQ(script.Messages, 2);
    EXPECT_EQ(undo.UndoCount(), 1);

    // The vertical graphic joins the vertical sides once "vertikal anders:" is ticked.
    fra()->CPSRGVertikal->CheckBox()->click();
    EXPECT_TRUE(fra()->BtnSRGrafikV->isEnabled());
    // Without a vertical graphic yet, its sizes wait for one.
    EXPECT_FALSE(fra()->PnSRGrafikV->Enabled());
    chooser.Answer = file(QStringLiteral("stern2.wmf"), redSquare());
    fra()->BtnSRGrafikV->click();
    ASSERT_NE(feld->SMetaInfoV(), nullptr);
    EXPECT_TRUE(fra()->PnSRGrafikV->Enabled());

    undoAll();
    show(feld);
    EXPECT_EQ(record(feld), before);
}

TEST_F(RahmenPickerTest, TheShapePickerReportsOnlyWhatIsConfirmed)
{
    TFeldRahmen* feld = shown();
    TShapeInfo* shape = feld->SShapeInfoH();
    ASSERT_NE(shape, nullptr);
    const QByteArray before = record(feld);
    fra()->PCRahmen->SetActivePage(fra()->TSSymbol);
    fra()->PCSymbole->SetActivePage(fra()->TSShape);
    const QImage previewBefore = fra()->PBSRShapeH->grab().toImage();
    // The preview draws the shape itself, not an empty box.
    EXPECT_NE(previewBefore.pixelColor(previewBefore.width() / 2, previewBefore.height() / 2), QColor(Qt::white));

    // The handler of the form grid is called directly, as if the cell had been clicked. The form
    // is changed in the dialog, yet with mrNo the field must stay as it was.
    script.Shape = [&](TDlgShapeInfo* D) {
        EXPECT_FALSE(D->CanMultiColor());
        D->BGShapeForm->OnSelectCell(D->BGShapeForm, 0, 0, esfRectangle);
        return mrNo;
    };
    fra()->BtnSRShapeH->click();
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(undo.UndoCount(), 0);

    script.Shape = [&](TDlgShapeInfo* D) {
        D->BGShapeForm->OnSelectCell(D->BGShapeForm, 0, 0, esfRectangle);
        return mrYes;
    };
    fra()->BtnSRShapeH->click();
    // shape was fetched before the dialog ran: the new form is written into the same object, not
    // into a replacement.
    EXPECT_EQ(shape->ShapeForm(), esfRectangle);
    EXPECT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("(Rahmenart geändert)"));
    EXPECT_NE(fra()->PBSRShapeH->grab().toImage(), previewBefore);
    savePicture(fra(), QStringLiteral("fraobjrahmen_symbol_shape.png"));

    // The vertical preview is greyed while "vertikal anders:" is unticked.
    const QImage grey = fra()->PBSRShapeV->grab().toImage();
    // Equal red, green and blue mean a grey of some shade; the shade itself is left open.
    const QColor middle = grey.pixelColor(grey.width() / 2, grey.height() / 2);
    EXPECT_EQ(middle.red(), middle.green());
    EXPECT_EQ(middle.green(), middle.blue());

    undoAll();
    show(feld);
    EXPECT_EQ(record(feld), before);
}

TEST_F(RahmenPickerTest, TheMotifButtonOpensThePatternDialog)
{
    TFeldRahmen* feld = shown();
    const QByteArray before = record(feld);
    fra()->PCRahmen->SetActivePage(fra()->TSRaMuster);
    // Lets the page lay itself out first, since the cell's rectangle is needed for the click.
    QApplication::processEvents();
    TInputGrid* grid = fra()->IGMuster;
    TRMusterInfo* line = feld->MusterInfos()->GetInfo(0);
    // A copy by value: line points at the field's own entry and would change along with it.
    const TRMusterInfo original = *line;
    int runs = 0;
    script.Muster = [&](TDlgRahmenMuster* D) {
        ++runs;
        EXPECT_EQ(D->Txt1I->text(), QStringLiteral("13"));
        D->DBType->setCurrentIndex(rmType4);
        return mrNo;
    };
    // Column 5 holds the motif buttons, and the click goes to the viewport, which receives the
    // mouse in a scroll area. A failed assertion leaves just this lambda, not the test, so the run
    // count checked after it is what shows that the dialog opened.
    auto clickMotif = [&] {
        const QRect cell = grid->CellRect(5, 0).toQRect();
        ASSERT_FALSE(cell.isEmpty());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // Handles whatever the click has queued, so the dialog has been answered before the counts
        // are checked.
        QApplication::processEvents();
    };
    clickMotif();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(*line == original);
    EXPECT_EQ(undo.UndoCount(), 0);

    script.Muster = [&](TDlgRahmenMuster* D) {
        ++runs;
        D->DBType->setCurrentIndex(rmType4);
        D->CBSteigF->setCurrentIndex(rstTypeD);
        return mrYes;
    };
    clickMotif();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(line->Typ, rmType4);
    EXPECT_EQ(line->Steigung[2], rstTypeD);
    EXPECT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("(Rahmenart geändert)"));

    undoAll();
    show(feld);
    EXPECT_EQ(record(feld), before);
}

TEST_F(RahmenPickerTest, TheButtonColumnsShowTheirGlyphs)
{
    shown();
    TInputGrid* grid = fra()->IGMuster;
    ASSERT_NE(grid->EnabledImages(), nullptr);
    EXPECT_EQ(grid->EnabledImages()->Count(), 2);
    EXPECT_EQ(grid->Columns()[2]->EnabledIndex(), 0);
    EXPECT_EQ(grid->Columns()[5]->EnabledIndex(), 1);
    // The gradient glyph is coloured, the motif glyph a dark wave: neither is blank.
    for (int i = 0; i < 2; ++i) {
        const QImage glyph = grid->EnabledImages()->Image(i);
        // Counts the pixels that are more than half opaque. Asking for more than 10 keeps a few
        // stray pixels from passing for a glyph.
        int ink = 0;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                ink += qAlpha(glyph.pixel(x, y)) > 128;
        EXPECT_GT(ink, 10) << i;
    }
}

TEST_F(RahmenPickerTest, TheLineFramePageShowsRoundingsOrBulgesByForm)
{
    TFeldRahmen* feld = shown();
    const QByteArray before = record(feld);
    TFraRahmenLinien* page = fra()->FraRahmenLinien;
    TRahmenInfos* infos = feld->LinienInfos();
    // The box stores the form as pointer-sized item data; going through qintptr gives the enum the
    // pointer's width before the cast.
    auto select = [&](TFormTyp Form) { page->CBRahmenTyp->SetData(reinterpret_cast<void*>(qintptr(Form))); };
    // isHidden() asks for the frame's own setting. isVisible() would also be false when a parent
    // is not shown.
    EXPECT_TRUE(page->FraRundungen->isHidden());
    EXPECT_TRUE(page->FraBuchtung->isHidden());

    select(ftRoundRect);
    EXPECT_FALSE(page->FraRundungen->isHidden());
    // One frame serves both forms and changes its title: roundings for the round rectangle,
    // flattenings for the octagon.
    EXPECT_EQ(page->FraRundungen->LbTitel->text(), QStringLiteral(" Rundungen: "));
    select(ftAchteck);
    EXPECT_EQ(page->FraRundungen->LbTitel->text(), QStringLiteral(" Abflachungen: "));
    // Choosing a form may add steps of its own, so the count is taken here and the click is
    // checked as one more.
    const int steps = undo.UndoCount();
    page->FraRundungen->CBEckeOL->click();
    EXPECT_EQ(infos->Form().Rundungen().EckeOL(), page->FraRundungen->CBEckeOL->isChecked());
    EXPECT_EQ(undo.UndoCount(), steps + 1);

    savePicture(fra(), QStringLiteral("fraobjrahmen_linien_rundungen.png"));

    select(ftKissen);
    EXPECT_TRUE(page->FraRundungen->isHidden());
    EXPECT_FALSE(page->FraBuchtung->isHidden());
    // 2.5 mm are stored as 25 tenths.
    typeValue(page->FraBuchtung->FIBuchtungO, 2.5, 1);
    EXPECT_FLOAT_EQ(infos->Form().Buchtungen().BuchtungO(), 25);
    EXPECT_EQ(lastStep(), QStringLiteral("(Rahmenart geändert)"));
    // Out of range: the frame's range message, the bulge stays.
    typeValue(page->FraBuchtung->FIBuchtungO, 99.0, 1);
    EXPECT_EQ(script.Messages, 1);
    EXPECT_FLOAT_EQ(infos->Form().Buchtungen().BuchtungO(), 25);

    // The oval has neither roundings nor bulges, so both frames are hidden again.
    select(ftOval);
    EXPECT_TRUE(page->FraBuchtung->isHidden());
    EXPECT_TRUE(page->FraRundungen->isHidden());

    undoAll();
    show(feld);
    EXPECT_EQ(record(feld), before);
}

} // namespace
