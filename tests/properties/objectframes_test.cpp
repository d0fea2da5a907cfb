// The form, line and graphic frames as the user meets them in the panel: which page and inputs each kind shows,
// what the inputs write, and what the small frames allow.
#include "tests/properties/objectframes_fixtures.h"

#include "drawing/images/extclipboard.h"
#include "editors/imagesource/imagesourceservices.h"
#include "editors/textframes/fratextinfos.h"
#include "foundation/zentral.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjform.h"
#include "properties/frames/fraobjgrafik.h"
#include "properties/frames/fraobjlinie.h"
#include "properties/frames/frashapeparams.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using namespace panelstest;

// Drives the controls of the form, line and graphic frames and reads the result back from the
// field, from neighbouring controls and from the undo count. Most tests create a field, show it in
// the panel and only then fetch the frame by its class name; the accessors cast statically, so
// name and type must agree. The polygon, rounding and bulge tests build their frame without a
// panel and hand it an info object whose callback does nothing. Values typed into a frame are
// compared with the model's own units, which often differ from the displayed ones.
struct ObjectFramesTest : ObjectPanelTest {
    TFraObjForm* formFrame() { return static_cast<TFraObjForm*>(frame(QStringLiteral("TFraObjForm"))); }
    TFraObjLinie* lineFrame() { return static_cast<TFraObjLinie*>(frame(QStringLiteral("TFraObjLinie"))); }
    TFraObjGrafik* graphicFrame() { return static_cast<TFraObjGrafik*>(frame(QStringLiteral("TFraObjGrafik"))); }
    TFraLageGroesse* position() { return static_cast<TFraLageGroesse*>(frame(QStringLiteral("TFraLageGroesse"))); }
};

// One entry of the form chooser and what selecting it must bring about. The position of a row in
// the table is also its index in the chooser, so the two must keep the same order. The flag tells
// whether the height input is usable while equal sides are on.
struct FormKindRow {
    const char* caption;
    TFormTyp typ;
    const char* page;
    bool heightWithEqualSides;
    int help;
};

// Equal sides are on, and the rectangle or the oval (help 18) was shown before each row.
const FormKindRow kindRows[] = {
    {"Rechteck", ftRechteck, "TSSimply", false, 18},
    {"Abgerundestes Rechteck", ftRoundRect, "TSSimply", false, 21},
    {"Abgeflachtes Rechteck (Achteck)", ftAchteck, "TSSimply", false, 14},
    {"Kissen (Seiten mit. Aus-/Einbuchtungen)", ftKissen, "TSKissen", true, 18},
    {"Zylinder (2D)", ftZylinder, "TSKissen", true, 18},
    {"Oval", ftOval, "TSSimply", false, 18},
    {"Ellipse", ftEllipse, "TSSimply", false, 18},
    {"Raute", ftRaute, "TSSimply", false, 18},
    {"Sechseck, liegend", ftSechseckH, "TSSimply", false, 18},
    {"Sechseck, stehend", ftSechseckV, "TSSimply", false, 18},
    {"Polygon", ftPolygon, "TSPolygon", true, 32},
    {"Stern", ftStern, "TSPolygon", true, 36},
    {"Polygon als Stern", ftSternPoly, "TSPolygon", true, 33},
    {"Abgerunderter Stern", ftSternAbger, "TSPolygon", true, 201},
    {"Konkaver Stern", ftSternKonkav, "TSPolygon", true, 203},
    {"Weihnachststern", ftSternWeihn, "TSPolygon", true, 205},
    {"Kreuz (eckig)", ftKreuz1, "TSKreuz", true, 28},
    {"Kreuz (konkav)", ftKreuz2, "TSKreuz", true, 29},
    {"Kreuz (abgerundet)", ftKreuz3, "TSKreuz", true, 27},
    {"Parallelogramm", ftParallel, "TSParalell", true, 30},
    {"Trapez", ftTrapez, "TSParalell", true, 39},
    {"Tafel, erhöht", ftErhTafel, "TSRahmen", true, 37},
    {"Tafel, vertieft", ftVertTafel, "TSRahmen", true, 38},
    {"Diagonaler Streifen", ftDiagStreifen, "TSStreifen", false, 39},
};

// One field serves all rows. Equal sides are switched on before it is shown, so the height input
// starts out locked and an unlocked one can be put down to the kind selected.
TEST_F(ObjectFramesTest, TheChooserOffersTheKindsInOrderAndEachShowsItsPageHeightAndHelp)
{
    TFeldForm* feld = form(ftRechteck);
    feld->SetGleichseitig(true);
    show(feld);
    TFraObjForm* f = formFrame();
    ASSERT_NE(f, nullptr);
    // Fatal on purpose: the loop below uses one index for both the chooser and the table.
    ASSERT_EQ(f->CBFormType->count(), 24);
    TFraTextInfos textInfos;
    QList<int> helps;
    // Collects the help numbers the frame reports. The list is emptied after the reset step, so
    // what remains comes from selecting the row itself.
    f->OnHelpContext = [&](QObject*, int Help) { helps.append(Help); };
    // The panel has no text-formatting frame yet; the frame takes one from its host.
    f->SetInfos(feld, &textInfos, position());
    // Each pass makes two selections: back to a plain form, then the row. For row 10, index 0
    // gives the rectangle with its height locked, then index 10 gives the polygon, which must show
    // TSPolygon, unlock the height and report help 32.
    for (int i = 0; i < 24; ++i) {
        const FormKindRow& row = kindRows[i];
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(f->CBFormType->itemText(i), QString::fromUtf8(row.caption));
        // The oval for the rectangle's own row: a combo reports only a change.
        f->CBFormType->setCurrentIndex(i == 0 ? 5 : 0);
        // These two stop the test if the reset failed, because the checks after the second
        // selection would then have no known starting point.
        ASSERT_EQ(feld->FormTyp(), i == 0 ? ftOval : ftRechteck);
        ASSERT_FALSE(position()->PnHoehe->Enabled());
        helps.clear();
        f->CBFormType->setCurrentIndex(i);
        EXPECT_EQ(feld->FormTyp(), row.typ);
        EXPECT_EQ(f->PCFormArt->currentWidget()->objectName(), QString::fromLatin1(row.page));
        EXPECT_EQ(position()->PnHoehe->Enabled(), row.heightWithEqualSides);
        EXPECT_EQ(f->FormHelpContext(), row.help);
        // Comparing the whole list also demands that the number is reported exactly once.
        EXPECT_EQ(helps, QList<int>{row.help});
        // Only the two hexagons offer the old form.
        EXPECT_EQ(f->PnAlteForm->isVisibleTo(f), row.typ == ftSechseckH || row.typ == ftSechseckV);
        // The stripe cannot carry circular, wavy or form-filling text.
        const bool stripe = row.typ == ftDiagStreifen;
        EXPECT_EQ(textInfos.RBRichtKreisfoermig->isEnabled(), !stripe);
        EXPECT_EQ(textInfos.RBRichtGeschwungen->isEnabled(), !stripe);
        EXPECT_EQ(textInfos.RBRichtFormFuellung->isEnabled(), !stripe);
    }
}

// Ticking brings the height to the width of 500 and locks it. Unticking only unlocks it: the
// earlier height does not come back. The height change belongs to the tick's own step, so two
// clicks leave two steps.
TEST_F(ObjectFramesTest, EqualSidesMakeTheFieldSquareAndLockTheHeightUntilUnticked)
{
    TFeldForm* feld = form(ftRechteck);
    show(feld);
    TFraObjForm* f = formFrame();
    EXPECT_TRUE(position()->PnHoehe->Enabled());
    f->CBGleichseitig->click();
    EXPECT_TRUE(feld->Gleichseitig());
    EXPECT_FLOAT_EQ(feld->Height(), 500);
    EXPECT_FALSE(position()->PnHoehe->Enabled());
    f->CBGleichseitig->click();
    EXPECT_FALSE(feld->Gleichseitig());
    EXPECT_TRUE(position()->PnHoehe->Enabled());
    EXPECT_FLOAT_EQ(feld->Height(), 500);
    EXPECT_FLOAT_EQ(feld->Width(), 500);
    EXPECT_EQ(undo.UndoCount(), 2);
}

// A cross takes its indentation either as a fixed length or as a percentage, and the radio buttons
// decide which panel is usable. The test starts from a stored percentage beyond the input's limit,
// goes to the fixed length and returns.
TEST_F(ObjectFramesTest, CrossIndentationFixedAndRelative)
{
    TFeldForm* feld = form(ftKreuz1);
    // A reference into the field's own data, so it shows what the frame writes later on.
    TPolygonInfos& infos = feld->FormInfos()->Form().FormInfos();
    infos.SetRelativ(true);
    infos.SetRelValue(60);
    show(feld);
    TFraObjForm* f = formFrame();
    // An older file's 60 % shows as the largest allowed.
    EXPECT_EQ(f->IIKrRelativ->Value(), 45);
    EXPECT_TRUE(f->PnKrRelativ->Enabled());
    EXPECT_FALSE(f->PnKrFest->Enabled());
    f->RBKrFest->click();
    EXPECT_FALSE(infos.Relativ());
    EXPECT_TRUE(f->PnKrFest->Enabled());
    // The model holds ten times the number shown: 2.5 typed is stored as 25.
    typeValue(f->FIKrFest, 2.5, 1);
    EXPECT_FLOAT_EQ(feld->FormInfos()->Form().Rundungen().RundungA(), 25);
    f->RBKrRelativ->click();
    // 44 is just under the limit of 45, so it must arrive unchanged.
    typeValue(f->IIKrRelativ, 44, 0);
    EXPECT_EQ(infos.RelValue(), 44);
}

// The chooser has no entry for the 3-D star. Showing such a field must therefore leave the chooser
// empty without that being taken for a choice, which would overwrite the form.
TEST_F(ObjectFramesTest, AThreeDStarKeepsItsFormUntilTheUserPicksAKind)
{
    TFeldForm* feld = form(ftStern3D);
    feld->FormInfos()->Form().FormInfos().SetEcken(6);
    show(feld);
    TFraObjForm* f = formFrame();
    EXPECT_EQ(f->CBFormType->currentIndex(), -1);
    EXPECT_EQ(feld->FormTyp(), ftStern3D);
    EXPECT_EQ(f->PCFormArt->currentWidget(), f->TSPolygon);
    // The upper end is 8 for this kind instead of 99, and the stored 6 lies within it.
    EXPECT_EQ(f->FraPolygonInfos->IIEcken->Max(), 8);
    EXPECT_EQ(f->FraPolygonInfos->IIEcken->Value(), 6);
    EXPECT_EQ(undo.UndoCount(), 0);
    // Index 11 is the plain star in the table above; going there from -1 is a change, so it is
    // written as one step.
    f->CBFormType->setCurrentIndex(11);
    EXPECT_EQ(feld->FormTyp(), ftStern);
    EXPECT_EQ(undo.UndoCount(), 1);
}

// Runs the colour dialog twice over: once with a result that must leave the field alone, then with
// the one that confirms.
TEST_F(ObjectFramesTest, BoardColoursChangeTheFieldOnlyWhenTheDialogIsConfirmed)
{
    TFeldForm* feld = form(ftErhTafel);
    feld->SetRahmenAuto(false);
    show(feld);
    TFraObjForm* f = formFrame();
    const TColor before = feld->RahmenHell();
    runner.Result = 2;
    f->CBRahmenHell->BtnClick();
    // Shows that the dialog really ran; otherwise a dead button would pass the unchanged-colour
    // check as well.
    EXPECT_GE(runner.Runs, 1);
    EXPECT_EQ(feld->RahmenHell(), before);
    EXPECT_EQ(undo.UndoCount(), 0);
    // Confirmed: the box's colour reaches the field as one step, the line colour with its opacity.
    runner.Result = 1;
    f->CBRahmenDunkel->BtnClick();
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("(Form geändert)"));
    // The expected value is read from the box, so the test does not depend on which colour the
    // dialog yields.
    EXPECT_EQ(feld->RahmenDunkel(), f->CBRahmenDunkel->InnerColor());
    f->CBTLFarbe->BtnClick();
    EXPECT_EQ(undo.UndoCount(), 2);
    EXPECT_EQ(feld->TLFarbe(), f->CBTLFarbe->GPColor());
}

// Takes one frame through all rows of PolygonBounds in turn, so bounds and panels left over from
// the previous kind would be noticed.
TEST_F(ObjectFramesTest, PolygonFrameBoundsAndPanelsFollowTheKind)
{
    TFraPolygonInfos frame;
    TPolygonInfos infos([](TShapeInfos*) {});
    // Five corners fit every range in the table, even 5 to 99 and 3 to 8. No bound has to correct
    // the value, and so no change may be reported while the kinds are switched.
    infos.SetEcken(5);
    int changes = 0;
    frame.OnChange = [&](QObject*) { ++changes; };
    for (const PolygonBoundsRow& row : PolygonBounds) {
        SCOPED_TRACE(row.label + std::to_string(int(row.typ)));
        frame.SetInfos(&infos, row.typ);
        EXPECT_EQ(frame.LbEckenAnz->text(), QString::fromUtf8(row.label));
        EXPECT_EQ(frame.IIEcken->Min(), row.min);
        EXPECT_EQ(frame.IIEcken->Max(), row.max);
        EXPECT_EQ(frame.PnSchaerfe->isVisibleTo(&frame), row.schaerfe);
        EXPECT_EQ(frame.PnAbrundung->isVisibleTo(&frame), row.abrundung);
    }
    EXPECT_EQ(changes, 0);
    // Other kinds leave the frame as it was.
    frame.ChangeTyp(ftRechteck);
    // The table ends with the 3-D star, so its maximum of 8 must still be in place after the
    // rectangle.
    EXPECT_EQ(frame.IIEcken->Max(), 8);
    // The rounding input is shown for this kind alone.
    frame.SetInfos(&infos, ftSternAbger);
    typeValue(frame.FIAbrundung, 20, 1);
    // The input shows percent, the model keeps a fraction: 20 becomes 0.2 and 99 becomes 0.99.
    EXPECT_FLOAT_EQ(infos.Abrundung(), 0.2f);
    typeValue(frame.FIAbrundung, 99, 1);
    EXPECT_FLOAT_EQ(infos.Abrundung(), 0.99f);
    // A lower bound only, as the number of reports for one typed value is not fixed here.
    EXPECT_GE(changes, 1);
    // Above the largest value nothing is written.
    typeValue(frame.FIAbrundung, 120, 1);
    EXPECT_FLOAT_EQ(infos.Abrundung(), 0.99f);
}

// The second argument of SetInfos selects the title, flattenings or roundings. The three stored
// values differ, so reading or writing the wrong one would show.
TEST_F(ObjectFramesTest, RoundingFrameTitlesAndItsUniformOrSeparateValues)
{
    TFraRundungen frame;
    TRundungenInfos infos([](TShapeInfos*) {});
    infos.SetRundungG(true);
    infos.SetRundungA(50);
    infos.SetRundungH(70);
    infos.SetRundungV(90);
    frame.SetInfos(&infos, false);
    EXPECT_EQ(frame.LbTitel->text(), QStringLiteral(" Abflachungen: "));
    frame.SetInfos(&infos, true);
    EXPECT_EQ(frame.LbTitel->text(), QStringLiteral(" Rundungen: "));
    EXPECT_TRUE(frame.PnRundungG->Enabled());
    EXPECT_FALSE(frame.PnRundungU->Enabled());
    frame.RBRundungU->click();
    EXPECT_FALSE(infos.RundungG());
    EXPECT_FALSE(frame.PnRundungG->Enabled());
    EXPECT_TRUE(frame.PnRundungU->Enabled());
    // Going over to separate values must not touch the uniform one, which is still 50.
    EXPECT_FLOAT_EQ(infos.RundungA(), 50);
    typeValue(frame.FIRundungH, 1.5, 1);
    // 1.5 typed is stored as 15, and the neighbouring 90 stays.
    EXPECT_FLOAT_EQ(infos.RundungH(), 15);
    EXPECT_FLOAT_EQ(infos.RundungV(), 90);
}

// With both flags set the frame takes outward bulges only, so the minimum rises from -30 to 0, and
// it hides the left and right sides. Values shown are a tenth of the stored ones: -40 appears as
// -4.
TEST_F(ObjectFramesTest, BulgeFrameMinimumAndHiddenSides)
{
    TFraBuchtung frame;
    TBuchtungenInfos infos([](TShapeInfos*) {});
    infos.SetBuchtungL(-40);
    infos.SetBuchtungR(30);
    frame.SetInfos(&infos, false, false);
    EXPECT_EQ(frame.LbTitel->text(), QStringLiteral(" Aus- und Einbuchtungen: "));
    EXPECT_DOUBLE_EQ(frame.FIBuchtungO->Min(), -30);
    EXPECT_DOUBLE_EQ(frame.FIBuchtungL->Value(), -4);
    frame.SetInfos(&infos, true, true);
    EXPECT_EQ(frame.LbTitel->text(), QStringLiteral(" Ausbuchtungen: "));
    for (TFloatInput* input : {frame.FIBuchtungO, frame.FIBuchtungR, frame.FIBuchtungU, frame.FIBuchtungL})
        EXPECT_DOUBLE_EQ(input->Min(), 0);
    EXPECT_FALSE(frame.PnBuchtungL->isVisibleTo(&frame));
    EXPECT_FALSE(frame.PnBuchtungR->isVisibleTo(&frame));
    typeValue(frame.FIBuchtungU, 3, 1);
    EXPECT_FLOAT_EQ(infos.BuchtungU(), 30);
    // The hidden left side holds -40, below the new minimum of 0. Neither the raised minimum nor
    // typing into another input may write a corrected value back.
    EXPECT_FLOAT_EQ(infos.BuchtungL(), -40);
    EXPECT_FLOAT_EQ(infos.BuchtungR(), 30);
    // Clearing the flags must lower the minimum and show the sides again, since one frame can
    // serve several kinds in turn.
    frame.SetInfos(&infos, false, false);
    EXPECT_DOUBLE_EQ(frame.FIBuchtungO->Min(), -30);
    EXPECT_TRUE(frame.PnBuchtungL->isVisibleTo(&frame));
}

// Disabling works in two stages: the kind "none" locks only the inner panel, switching the pattern
// off locks the outer panel and the pattern colour. Length 150 and distance 250 must survive both.
TEST_F(ObjectFramesTest, LinePatternPanelsKeepTheirValuesWhenDisabled)
{
    TFeldLinie* feld = line(true);
    feld->SetMusterLaenge(150);
    feld->SetMusterAbstand(250);
    feld->SetHintergrund(false);
    show(feld);
    TFraObjLinie* f = lineFrame();
    // The box states the opposite of the field's value: a background switched off shows as ticked,
    // and unticking it later switches the background on.
    EXPECT_TRUE(f->CBOhneHintergrund->isChecked());
    EXPECT_TRUE(f->PnMuster2->Enabled());
    // Index 0 is the entry for no pattern kind, while the pattern itself stays switched on.
    f->CBMusterType->setCurrentIndex(0);
    EXPECT_EQ(feld->MusterType(), mtKeins);
    EXPECT_FALSE(f->PnMuster2->Enabled());
    EXPECT_EQ(feld->MusterLaenge(), 150);
    EXPECT_EQ(f->IIMusterAbstand->Value(), 250);
    f->CBMuster->click();
    EXPECT_FALSE(feld->Muster());
    EXPECT_FALSE(f->PnMuster->Enabled());
    EXPECT_FALSE(f->CBMusterFarbe->Enabled());
    EXPECT_EQ(feld->MusterAbstand(), 250);
    f->CBMuster->click();
    f->CBOhneHintergrund->click();
    EXPECT_TRUE(feld->Hintergrund());
}

// Counts repaints of the pattern samples through SampleRefreshes. The line's thickness does not
// affect them; its colour does, but only while a pattern is on.
TEST_F(ObjectFramesTest, LineSamplesRepaintOnPatternAndLineColourChangesOnly)
{
    TFeldLinie* feld = line(true);
    show(feld);
    TFraObjLinie* f = lineFrame();
    int refreshes = f->SampleRefreshes();
    typeValue(f->FIDicke, 3);
    EXPECT_EQ(f->SampleRefreshes(), refreshes);
    f->CBFarbe->SetBlendFill(bfVert);
    // The increment before the comparison demands exactly one more repaint for each change,
    // neither none nor two.
    EXPECT_EQ(f->SampleRefreshes(), ++refreshes);
    typeValue(f->IIMusterDicke, 50, 0);
    EXPECT_EQ(f->SampleRefreshes(), ++refreshes);
    f->CBMusterFarbe->SetBlendFill(bfVert);
    EXPECT_EQ(f->SampleRefreshes(), ++refreshes);
    EXPECT_EQ(feld->MFuellung().ciFill, bfVert);
    // Without a pattern the line colour leaves the samples alone.
    f->CBMuster->click();
    // Read anew, because switching the pattern off may itself have repainted the samples.
    refreshes = f->SampleRefreshes();
    f->CBFarbe->SetBlendFill(bfHorz);
    EXPECT_EQ(f->SampleRefreshes(), refreshes);
    // The samples stay as they are, yet the colour must still reach the field.
    EXPECT_EQ(feld->HFuellung().ciFill, bfHorz);
    // Hidden, the blends' reports are ignored.
    const int steps = undo.UndoCount();
    f->hide();
    f->CBFarbe->SetBlendFill(bfVert);
    // The box was set to the vertical blend while hidden, so the field must keep the horizontal
    // one.
    EXPECT_EQ(feld->HFuellung().ciFill, bfHorz);
    EXPECT_EQ(undo.UndoCount(), steps);
}

// Offers the metafile as a graphic and a PNG as a picture, so a frame asking for the wrong kind stores the PNG.
struct FakeGraphicChooser : TImageSourceServices {
    // Empty stands for a cancelled dialog.
    QString File;
    QString Picture = QStringLiteral("/bilder/foto.png");
    QString AskedShow, AskedDefault, AskedTitle;
    bool ChoosePictureFile(QString&, const QString&, const QString&, QString& FileName) override
    {
        FileName = Picture;
        return true;
    }
    bool ChooseGraphicFile(QString& ShowPath, const QString& DefaultPath, const QString& Title,
                           QString& FileName) override
    {
        // The arguments are kept for the test to compare. ShowPath could be written through its
        // reference but is left alone, so a later change of the remembered folder does not come
        // from this fake.
        AskedShow = ShowPath;
        AskedDefault = DefaultPath;
        AskedTitle = Title;
        FileName = File;
        return !File.isEmpty();
    }
    bool GalleryAvailable() const override { return false; }
    bool ChooseGalleryPicture(QByteArray&, QString&, QString&) override { return false; }
    bool SelectDirectory(const QString&, const QString&, bool, QString&) override { return false; }
};

// Loads the same small file twice, through the file button and through the clipboard, and expects
// one undo step for each. A cancelled dialog comes first and must record nothing.
TEST_F(ObjectFramesTest, GraphicFromFileAndFromTheClipboard)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stern.wmf"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The length of 20 covers four leading bytes, fifteen of text and the literal's closing
        // null. It is no drawable metafile; the test only needs the frame to store it.
        out.write(QByteArray("\xD7\xCD\xC6\x9A metafile bytes", 20));
    }
    FakeGraphicChooser chooser;
    // The services keep a pointer to a local object, so it is taken out again at the end of the
    // test.
    SetImageSourceServices(&chooser);
    const TFolderGuard folders;
    OldGraphicsPath = QStringLiteral("/vorher/");
    TFeldGrafik* feld = graphic();
    show(feld);
    TFraObjGrafik* f = graphicFrame();
    // Cancelled: nothing.
    f->BtnDatei->click();
    EXPECT_EQ(chooser.AskedTitle, QStringLiteral("Grafik auswählen ..."));
    EXPECT_EQ(chooser.AskedShow, QStringLiteral("/vorher/"));
    EXPECT_EQ(undo.UndoCount(), 0);
    chooser.File = file;
    f->BtnDatei->click();
    EXPECT_EQ(feld->Datei(), QStringLiteral("stern.wmf"));
    // Both sides go through QDir, so a trailing separator in the stored path makes no difference.
    EXPECT_EQ(QDir(feld->Pfad()).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(OldGraphicsPath, feld->Pfad());
    EXPECT_TRUE(feld->HasGraphic());
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("(Grafik geändert)"));

    // The paste button follows the clipboard.
    QApplication::clipboard()->clear();
    // Lets a pending clipboard notification reach the frame before the button's state is read.
    QApplication::processEvents();
    EXPECT_FALSE(f->BtnZwischenablage->isEnabled());
    auto* data = new QMimeData;
    // The clipboard carries the file's address, not its contents, so pasting has to read the file.
    data->setUrls({QUrl::fromLocalFile(file)});
    // The clipboard takes ownership of the data, which is why nothing deletes it here.
    QApplication::clipboard()->setMimeData(data);
    QApplication::processEvents();
    EXPECT_TRUE(f->BtnZwischenablage->isEnabled());
    // Empties the field directly, which records no step. The graphic found afterwards can only
    // come from pasting, and the count goes from 1 to 2.
    feld->SetGrafik(QByteArray());
    f->BtnZwischenablage->click();
    EXPECT_TRUE(feld->HasGraphic());
    EXPECT_EQ(undo.UndoCount(), 2);
    QApplication::clipboard()->clear();
    SetImageSourceServices(nullptr);
}

} // namespace
