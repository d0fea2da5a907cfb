// Tests of the image-source dialog: opening, adding, deleting and moving steps, the views, the cut-out, the zoom,
// colour picking and what reaches the caller's picture.
#include "editors/imagesource/dlgbildquelle.h"

#include "drawing/imagefilter/bildinfos.h"
#include "drawing/imagefilter/filtersteps.h"
#include "drawing/imagefilter/imageinfos.h"
#include "editors/imagesource/filterframes.h"
#include "editors/imagesource/stepframes.h"
#include "tests/editors/editors_support.h"
#include "tests/editors/imagesource_support.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/dragablepanelgroups.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/myupdown.h"
#include "widgets/numinput.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace imagesourcetest;
using editorstest::TAnswerRunner;

namespace {

// Each test gets a fresh dialog, fills a TImageInfos of its own and hands it to open(), which runs
// the dialog without a modal loop. The dialog then edits its working copy, so the tests compare
// three things: the controls, WorkingCopy() and, where it matters, the caller's object. Panel 0 is
// the source, the last panel is the output, and the steps lie between them, so step i of the chain
// belongs to panel i + 1.
class ImageSourceDialog : public ::testing::Test {
protected:
    void open(const TImageInfos& infos)
    {
        // Prepare() comes before show() so that the first painting already has the picture. The
        // events are processed because the tests read widget sizes and map picture points right
        // afterwards.
        dlg->Prepare(infos);
        dlg->show();
        QApplication::processEvents();
    }
    // Runs after every test, also one that has already called EndRun(), so a second call must do
    // no harm. It needs a dialog: a test that destroys dlg has to put a new one in its place.
    void TearDown() override { dlg->EndRun(); }
    TDragablePanel* panel(int index) const { return dlg->DPGEffekte->Panels(index); }
    // Null for the source and output panels if their client is not a TFraBFFilter; the index is
    // the panel's, one more than the step's.
    TFraBFFilter* frameOf(int index) const { return qobject_cast<TFraBFFilter*>(panel(index)->Client()); }
    QPoint deleteButton(TDragablePanel* p) const
    {
        // The header rectangles are worked out anew before one is read, so the point fits the
        // panel as it is now, even after steps were added or removed.
        p->CalcHeaderRects();
        return p->ButtonRect().toQRect().center();
    }
    QPoint caption(TDragablePanel* p) const
    {
        p->CalcHeaderRects();
        return p->TextRect().toQRect().center();
    }
    QImage preview() const { return editorstest::Picture(*dlg->PBBild); }

    // Declared before dlg, so it is set up before the dialog is built and outlives it.
    TScriptedChoosers choosers;
    std::unique_ptr<TDlgBildQuelle> dlg = std::make_unique<TDlgBildQuelle>();
};

// The dialog windows of a run answered by kind: the image-source dialog by Act, every message by Answer.
struct TDialogScript {
    // Must be set before a TDlgBildQuelle is run, as calling an empty std::function throws.
    // Scripts that only answer messages leave it empty.
    std::function<int(TDlgBildQuelle*)> Act;
    int Answer = mrYes;
    QStringList Messages;
    // The lambda keeps a pointer to this script, so a script must stay where it was created and
    // not be copied. As the last member, Runner is built after the fields it uses and destroyed
    // before them. It can be entered again while Act is running, when a click in the dialog brings
    // up a message.
    TAnswerRunner Runner{[this](QDialog* d) {
        if (auto* dialog = qobject_cast<TDlgBildQuelle*>(d))
            return Act(dialog);
        Messages.append(d->windowTitle());
        return Answer;
    }};
};

bool IsRed(QRgb c)
{
    // The limits leave room for blended edges but keep other warm colours out: wheat, 245/222/179,
    // has enough red but fails on green.
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

} // namespace

TEST_F(ImageSourceDialog, OpensOnTheFinalPictureOrOnTheMissingPictureNote)
{
    TImageInfos withPicture;
    withPicture.OriginalBild()->LoadBitmap(QuarterPicture());
    open(withPicture);
    // Without steps there is none to show, so that view cannot be chosen; the two panels counted
    // below are the source and the output.
    EXPECT_FALSE(dlg->RBEffekt->isEnabled());
    EXPECT_EQ(dlg->ShowImage(), siAusgabe);
    EXPECT_TRUE(dlg->RBAusgabe->isChecked());
    EXPECT_FALSE(dlg->Changed());
    EXPECT_EQ(dlg->DPGEffekte->Count(), 2);
    // The same dialog is used for a second run, so the first one has to be ended before open()
    // prepares the next.
    dlg->EndRun();

    TImageInfos empty;
    open(empty);
    EXPECT_EQ(dlg->ShowImage(), siOriginal);
    EXPECT_TRUE(dlg->RBOriginal->isChecked());
    const QImage shot = preview();
    // A strip of 160 x 24 around the middle of the preview, where the note's red letters are
    // expected. The picture is missing here, so the red can only come from the note.
    const QRect centre(shot.width() / 2 - 80, shot.height() / 2 - 12, 160, 24);
    EXPECT_FALSE(editorstest::InkBox(shot, centre, IsRed).isEmpty());
    // Every view says the same without a picture.
    dlg->SetShowImage(siAusgabe);
    EXPECT_FALSE(editorstest::InkBox(preview(), centre, IsRed).isEmpty());
}

TEST_F(ImageSourceDialog, AddMenuListsTheFiltersWithTheirTypeCodes)
{
    // Rows are compared with the menu by index, so they must stand in the menu's order, which is
    // not strictly alphabetical. The codes cover 2 to 38, each once; a new filter needs a row here
    // and a higher count below.
    const std::pair<const char*, int> expected[] = {
        {"Abschwächen", 34},
        {"Abstrakte Farben", 38},
        {"Bewegung", 31},
        {"Buntglas Mosaik", 36},
        {"Cartoon-artig", 23},
        {"Deckungsgrad", 5},
        {"Dilatation (Ausdehnung) und Erosion", 35},
        {"Dreiecks-Kräuselung", 15},
        {"Farbe ersetzen", 26},
        {"Farben / Graustufen", 3},
        {"Farbige Alterung (Sepia)", 7},
        {"Farbiges Rauschen", 12},
        {"Farbenmittelwert", 25},
        {"Farbkanäle tauschen / verschieben", 27},
        {"Farbverfälschung", 18},
        {"Gaußsche Unschärfe", 10},
        {"Graues Rauschen", 11},
        {"Helligkeit / Kontrast", 2},
        {"Hochpass-Filter", 32},
        {"Kanten hervorheben", 22},
        {"Monochrome Alterung (Sepia)", 6},
        {"Mosaik", 13},
        {"Negativ (invertieren)", 21},
        {"Ölgemälde", 24},
        {"Relief", 8},
        {"Sägezahn-Kräuselung", 16},
        {"Schärfen", 33},
        {"Solarisation", 19},
        {"Solarisation (je Farbkanal)", 20},
        {"Transparenz", 4},
        {"Unscharfe Weichzeichnung", 37},
        {"Verschmiert", 14},
        {"Verwackelt", 9},
        {"Verwischt", 30},
        {"Verzeichnung", 29},
        {"Zufällige Kräuselung", 17},
        {"Zweifarbig", 28},
    };
    const QList<QAction*> actions = dlg->PMAddEffekt->actions();
    // Stops the test on a different count, since the loop would otherwise index past the end of
    // the list.
    ASSERT_EQ(actions.size(), 37);
    for (int i = 0; i < 37; ++i) {
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(expected[i].first));
        EXPECT_EQ(actions[i]->data().toInt(), expected[i].second);
        // The panel of a step has the caption of its menu item.
        EXPECT_EQ(BildFilterCaption(TBildFilterTyp(expected[i].second)), QString::fromUtf8(expected[i].first));
    }
}

TEST_F(ImageSourceDialog, AddingAFilterAppendsItsStepAndShowsItsPanel)
{
    TImageInfos infos;
    infos.OriginalBild()->LoadBitmap(QuarterPicture());
    infos.AddEffekt(bft_Helligkeit);
    infos.AddEffekt(bft_Blur);
    open(infos);
    EXPECT_TRUE(dlg->RBEffekt->isEnabled());
    QAction* bitonal = nullptr;
    for (QAction* a : dlg->PMAddEffekt->actions())
        if (a->data().toInt() == bft_Bitonal)
            bitonal = a;
    // Also guards the trigger() below, which would otherwise go through a null pointer.
    ASSERT_NE(bitonal, nullptr);
    bitonal->trigger();
    TImageInfos* copy = dlg->WorkingCopy();
    ASSERT_EQ(copy->Count(), 3);
    EXPECT_EQ(copy->GetEffekt(2)->FilterTyp(), bft_Bitonal);
    // Two steps were there, so the panels are source 0, steps 1 and 2, the new step 3, and the
    // output, which moves on to 4.
    TDragablePanel* added = panel(3);
    EXPECT_EQ(added->Caption(), QStringLiteral("Zweifarbig"));
    // The panel carries the pointer of its step, which is how a panel and its place in the chain
    // are kept together.
    EXPECT_EQ(added->Data(), copy->GetEffekt(2));
    EXPECT_FALSE(added->Collapsed());
    EXPECT_EQ(dlg->DPGEffekte->LastPanel()->PanelIndex(), 4);
    EXPECT_TRUE(dlg->DPGEffekte->LastPanel()->Collapsed());
    EXPECT_EQ(dlg->ShowImage(), siEffekt);
    EXPECT_TRUE(dlg->RBEffekt->isChecked());
    EXPECT_EQ(dlg->AktEffekt(), copy->GetEffekt(2));
    EXPECT_TRUE(dlg->Changed());
    // The caller's chain is untouched so far.
    EXPECT_EQ(infos.Count(), 2);
}

TEST_F(ImageSourceDialog, CallerChangesOnlyOnUebernehmen)
{
    TImageInfos caller;
    FillThreeSteps(caller);
    // The whole chain is compared as bytes, so a changed parameter shows up as well as a changed
    // number of steps.
    const QByteArray before = ChainBytes(caller);
    // The shared dialog that Execute() runs. It outlives each run, which is why its working copy
    // and its panels can be checked after Execute() has returned.
    auto* dialog = TDlgBildQuelle::Instance();

    // Discarding after a change: asked, answered Yes.
    TDialogScript discard;
    // The click on the discard button raises the question while Act is still running; the same
    // script answers it with its default, mrYes. By the time click() returns, the dialog's result
    // is set and can be handed back as the result of the run.
    discard.Act = [](TDlgBildQuelle* d) {
        d->AddEffektClick(bft_Mosaik);
        d->BtnVerwerfen->click();
        return d->result();
    };
    EXPECT_FALSE(TDlgBildQuelle::Execute(&caller));
    EXPECT_EQ(discard.Messages, QStringList{QStringLiteral("Eingaben verwerfen?")});
    EXPECT_EQ(ChainBytes(caller), before);
    // No copy may be left over from a finished run.
    EXPECT_EQ(dialog->WorkingCopy(), nullptr);

    // The title bar's close button.
    TDialogScript close;
    // The earlier scripts are still in scope, so the one created last has to be the one that
    // answers.
    close.Act = [](TDlgBildQuelle* d) {
        d->AddEffektClick(bft_Inverse);
        d->close();
        return d->result();
    };
    EXPECT_FALSE(TDlgBildQuelle::Execute(&caller));
    EXPECT_EQ(ChainBytes(caller), before);

    // A failure during the run leaves the caller alone and frees the copy.
    TDialogScript failing;
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a function returning int.
    failing.Act = [](TDlgBildQuelle* d) -> int {
        d->AddEffektClick(bft_Solarise);
        throw std::runtime_error("step failed");
    };
    EXPECT_THROW(TDlgBildQuelle::Execute(&caller), std::runtime_error);
    EXPECT_EQ(ChainBytes(caller), before);
    EXPECT_EQ(dialog->WorkingCopy(), nullptr);
    // The source and output panels alone: the panels of the three steps and of the added one are
    // gone although the run ended by an exception.
    EXPECT_EQ(dialog->DPGEffekte->Count(), 2);

    // "Übernehmen" writes the copy.
    QByteArray expected;
    TDialogScript accept;
    accept.Act = [&](TDlgBildQuelle* d) {
        d->AddEffektClick(bft_Bitonal);
        // Taken inside the run and before the click, while the working copy surely exists; a
        // finished run leaves none to compare with.
        expected = ChainBytes(*d->WorkingCopy());
        d->BtnUebernehmen->click();
        return d->result();
    };
    EXPECT_TRUE(TDlgBildQuelle::Execute(&caller));
    EXPECT_EQ(ChainBytes(caller), expected);
    // Three steps and the one just accepted. The steps added in the three runs before must not
    // turn up here.
    EXPECT_EQ(caller.Count(), 4);

    // A picture field's description keeps its vignette.
    TBildInfos field;
    FillThreeSteps(field);
    field.SetVignette(true);
    field.SetVignetteFarbe(0xFF123456);
    field.SetDeckung(40);
    TDialogScript acceptField;
    acceptField.Act = [](TDlgBildQuelle* d) {
        d->AddEffektClick(bft_Inverse);
        d->BtnUebernehmen->click();
        return d->result();
    };
    EXPECT_TRUE(TDlgBildQuelle::Execute(&field));
    EXPECT_EQ(field.Count(), 4);
    EXPECT_TRUE(field.Vignette());
    EXPECT_EQ(field.VignetteFarbe(), 0xFF123456u);
    EXPECT_EQ(field.Deckung(), 40);
}

TEST_F(ImageSourceDialog, DiscardingWithoutAChangeClosesAtOnceAndNoKeepsTheDialogOpen)
{
    TImageInfos infos;
    FillThreeSteps(infos);
    open(infos);
    TDialogScript script;
    script.Answer = mrNo;
    // A known starting value: if the refused question closed the dialog after all, the result
    // would no longer be mrNone.
    dlg->setResult(mrNone);
    // The change is what makes the discard button ask; the script then refuses.
    dlg->AddEffektClick(bft_Inverse);
    dlg->BtnVerwerfen->click();
    EXPECT_EQ(script.Messages.size(), 1);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), mrNone);
}

TEST_F(ImageSourceDialog, DeletingAStepAsksFirst)
{
    TImageInfos infos;
    FillThreeSteps(infos);
    open(infos);
    TDialogScript script;
    script.Answer = mrNo;
    TDragablePanel* first = panel(1);
    // The click runs through the question before it returns, so the checks can follow directly.
    // After No, neither the chain nor the changed flag may have moved.
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, deleteButton(first));
    EXPECT_EQ(script.Messages, QStringList{QStringLiteral("Filter / Effekt entfernen?")});
    EXPECT_EQ(dlg->WorkingCopy()->Count(), 3);
    EXPECT_FALSE(dlg->Changed());

    script.Answer = mrYes;
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, deleteButton(first));
    // Objects given to deleteLater() wait for an event loop that this test does not run, so their
    // deletion is carried out by hand. The pointer to the first panel must not be used from here
    // on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dlg->WorkingCopy()->Count(), 2);
    // The former second step has moved up to index 0. With two steps left, source and output make
    // it four panels.
    EXPECT_EQ(dlg->WorkingCopy()->GetEffekt(0)->FilterTyp(), bft_Bitonal);
    EXPECT_TRUE(dlg->Changed());
    EXPECT_EQ(dlg->DPGEffekte->Count(), 4);
}

TEST_F(ImageSourceDialog, StepFramesGoWithTheirPanelsAndWithTheRun)
{
    TImageInfos infos;
    FillThreeSteps(infos);
    open(infos);
    // A QPointer turns null when its object is destroyed, so it can be asked afterwards where a
    // plain pointer would dangle.
    QPointer<TFraBFFilter> deleted = frameOf(1);
    QPointer<TFraBFFilter> kept = frameOf(2);
    QPointer<QWidget> original = panel(0)->Client();
    // If one of them were null from the start, the isNull() checks below would pass without
    // proving anything.
    ASSERT_TRUE(deleted && kept && original);

    TDialogScript script;
    script.Answer = mrYes;
    TDragablePanel* first = panel(1);
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, deleteButton(first));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(deleted.isNull()) << "the deleted step's frame";
    EXPECT_FALSE(kept.isNull());

    // Ending the run releases the remaining step frames; they too are deleted only when the
    // deferred deletions are carried out.
    dlg->EndRun();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull()) << "the frames of a finished run";
    EXPECT_FALSE(original.isNull()) << "the source frame belongs to the dialog for good";

    QPointer<QWidget> output = dlg->FraBFAusgabe();
    dlg.reset();
    EXPECT_TRUE(original.isNull() && output.isNull()) << "the source and output frames go with the dialog";
    dlg = std::make_unique<TDlgBildQuelle>(); // for TearDown
}

TEST_F(ImageSourceDialog, DraggingTheThirdPanelAboveTheFirstMovesItsStepToTheFront)
{
    TImageInfos infos;
    FillThreeSteps(infos);
    open(infos);
    // The step's address is kept so that the test can tell a moved step from a new one of the same
    // type.
    TBildFilterBasis* third = dlg->WorkingCopy()->GetEffekt(2);
    TDragablePanel* dragged = panel(3);
    TDragablePanel* target = panel(1);
    QTest::mousePress(dragged, Qt::LeftButton, Qt::NoModifier, caption(dragged));
    // The pressed panel receives the whole drag, so the place on the target has to be given in the
    // dragged panel's coordinates. The way there goes over the screen position, because the two
    // are different widgets.
    const QPoint onTarget = dragged->mapFromGlobal(target->mapToGlobal(QPoint(120, 10)));
    QTest::mouseMove(dragged, onTarget);
    QTest::mouseRelease(dragged, Qt::LeftButton, Qt::NoModifier, onTarget);
    QApplication::processEvents();
    EXPECT_EQ(dlg->WorkingCopy()->GetEffekt(0), third);
    EXPECT_EQ(dlg->WorkingCopy()->GetEffekt(0)->FilterTyp(), bft_Blur);
    // A new order counts as a change.
    EXPECT_TRUE(dlg->Changed());
}

TEST_F(ImageSourceDialog, CutOutIsDrawnNormalisedAndResizedInsideThePicture)
{
    TImageInfos infos;
    infos.OriginalBild()->LoadBitmap(QuarterPicture(200, 120));
    open(infos);
    // Switches from the whole picture to a cut-out; a frame can be drawn only after that.
    dlg->FraBFOriginal()->RBBildAusschnitt->click();
    EXPECT_FALSE(dlg->WorkingCopy()->OriginalBild()->Komplett());
    dlg->RBOriginal->click();
    ASSERT_EQ(dlg->ShowImage(), siOriginal);
    TPaintBox* box = dlg->PBBild;
    // Drawn from the lower right to the upper left, so the corners arrive in the wrong order and
    // must be swapped before they are stored: Left 20, Right 150.
    const QPoint from = dlg->PicturePointToBox(150, 100);
    const QPoint to = dlg->PicturePointToBox(20, 10);
    QTest::mousePress(box, Qt::RightButton, Qt::NoModifier, from);
    QTest::mouseMove(box, to);
    QTest::mouseRelease(box, Qt::RightButton, Qt::NoModifier, to);
    const TRect stored = dlg->WorkingCopy()->OriginalBild()->Ausschnitt();
    // The preview is scaled, so a trip from picture to box pixels and back may be off by rounding;
    // hence the tolerance of 2.
    EXPECT_NEAR(stored.Left, 20, 2);
    EXPECT_NEAR(stored.Top, 10, 2);
    EXPECT_NEAR(stored.Right, 150, 2);
    EXPECT_NEAR(stored.Bottom, 100, 2);
    EXPECT_LT(stored.Left, stored.Right);
    EXPECT_TRUE(dlg->Changed());

    // The zones: a corner drag far outside stops at the picture's edge, the inside moves the whole frame.
    auto leftDrag = [&](QPoint start, QPoint end) {
        QTest::mouseMove(box, start);
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(box, end);
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, end);
    };
    QApplication::processEvents();
    // One box pixel up and left of the mapped picture point, so that the press lands on the
    // frame's line.
    auto corner = [&](int x, int y) { return dlg->PicturePointToBox(x, y) - QPoint(1, 1); };
    // (QTest reads a null point as the centre.)
    leftDrag(corner(stored.Left, stored.Top), QPoint(1, 1));
    TRect r = dlg->WorkingCopy()->OriginalBild()->Ausschnitt();
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(r.Top, 0);
    EXPECT_NEAR(r.Right, 150, 2);
    // Row 60 is well between the top at 0 and the bottom near 100, so this takes the right side,
    // not a corner. The end lies in the same row, at the last column of the box, and Right must
    // stop at 200, the picture's width.
    leftDrag(corner(r.Right, 60), QPoint(box->width() - 1, dlg->PicturePointToBox(0, 60).y()));
    r = dlg->WorkingCopy()->OriginalBild()->Ausschnitt();
    EXPECT_EQ(r.Right, 200);
    EXPECT_EQ(r.Left, 0);
    // The lower left corner, from about (0, 100) to (50, 60): the cut-out is now about 50, 0, 200,
    // 60.
    leftDrag(corner(r.Left, r.Bottom), dlg->PicturePointToBox(50, 60));
    r = dlg->WorkingCopy()->OriginalBild()->Ausschnitt();
    EXPECT_NEAR(r.Left, 50, 2);
    EXPECT_NEAR(r.Bottom, 60, 2);
    const TRect before = r;
    // Starts inside the frame and shifts it by -20 and +10, to about 30, 10, 180, 70. That still
    // fits into 200 x 120, so nothing is clamped and width and height must stay exactly the same.
    leftDrag(dlg->PicturePointToBox(100, 30), dlg->PicturePointToBox(80, 40));
    r = dlg->WorkingCopy()->OriginalBild()->Ausschnitt();
    EXPECT_EQ(r.Width(), before.Width());
    EXPECT_EQ(r.Height(), before.Height());
    EXPECT_NEAR(r.Left, before.Left - 20, 2);
    EXPECT_NEAR(r.Top, before.Top + 10, 2);
    // The frame is drawn in red over the picture.
    const QImage shot = preview();
    SavePicture(shot, QStringLiteral("cut_out_frame.png"));
    // The middle of the upper side, away from the corners. Rounding may put the line one row
    // higher, so the row above counts too.
    const QPoint edge = dlg->PicturePointToBox((r.Left + r.Right) / 2, r.Top);
    EXPECT_TRUE(IsRed(shot.pixel(edge.x(), edge.y())) || IsRed(shot.pixel(edge.x(), edge.y() - 1)));
}

// The user draws a frame and at once, without moving the mouse, takes the corner where they let go: the place
// pressed decides what moves, not where the pointer last rested.
TEST_F(ImageSourceDialog, TheCornerJustDrawnIsDraggedWithoutMovingTheMouseFirst)
{
    TImageInfos infos;
    infos.OriginalBild()->LoadBitmap(QuarterPicture(200, 120));
    open(infos);
    dlg->FraBFOriginal()->RBBildAusschnitt->click();
    dlg->RBOriginal->click();
    ASSERT_EQ(dlg->ShowImage(), siOriginal);
    TPaintBox* box = dlg->PBBild;
    // The pointer comes to rest inside the whole-picture frame, where a drag would move the whole frame.
    QTest::mouseMove(box, dlg->PicturePointToBox(100, 60));
    const QPoint from = dlg->PicturePointToBox(150, 100);
    const QPoint to = dlg->PicturePointToBox(20, 10);
    QTest::mousePress(box, Qt::RightButton, Qt::NoModifier, from);
    QTest::mouseMove(box, to);
    QTest::mouseRelease(box, Qt::RightButton, Qt::NoModifier, to);
    // The second half of the test needs the drawn frame's corner to be at this place; without it
    // the next drag would start somewhere else.
    ASSERT_NEAR(dlg->WorkingCopy()->OriginalBild()->Ausschnitt().Left, 20, 2);

    const QPoint end = dlg->PicturePointToBox(5, 4);
    // Pressed at the very point of the release, with no move in between, unlike the leftDrag of
    // the test above.
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, to);
    QTest::mouseMove(box, end);
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, end);
    const TRect r = dlg->WorkingCopy()->OriginalBild()->Ausschnitt();
    EXPECT_NEAR(r.Left, 5, 2);
    EXPECT_NEAR(r.Top, 4, 2);
    EXPECT_NEAR(r.Right, 150, 2) << "the far corner stays";
    EXPECT_NEAR(r.Bottom, 100, 2);
}

TEST_F(ImageSourceDialog, AStoredCutOutOutsideThePictureIsClamped)
{
    TImageInfos infos;
    infos.OriginalBild()->LoadBitmap(QuarterPicture(200, 120));
    infos.OriginalBild()->SetKomplett(false);
    infos.OriginalBild()->SetAusschnitt(TRect{-30, 10, 260, 400});
    open(infos);
    // Each side is clamped by itself for a 200 x 120 picture: -30 becomes 0, 260 becomes 200, 400
    // becomes 120, and the 10 that fits stays.
    EXPECT_EQ(dlg->BmpRect(), (TRect{0, 10, 200, 120}));
}

TEST_F(ImageSourceDialog, ZoomSizesThePaintBox)
{
    TImageInfos infos;
    infos.OriginalBild()->LoadBitmap(QuarterPicture());
    open(infos);
    const QSize client = dlg->SBBild->maximumViewportSize();
    // At the first position the box fills the viewport except for 4 pixels on each side, which is
    // also why it sits at (4, 4) below.
    EXPECT_EQ(dlg->PBBild->size(), QSize(client.width() - 8, client.height() - 8));
    // The label tells the scale the picture is shown at, not the up-down's position.
    const auto shownScale = [&] {
        return 100 * std::min(double(dlg->PBBild->width()) / 200, double(dlg->PBBild->height()) / 120);
    };
    const auto label = [&] { return dlg->TxtZoom->text().chopped(1).toDouble(); };
    ASSERT_TRUE(dlg->TxtZoom->text().endsWith(QLatin1Char('%')));
    EXPECT_NEAR(label(), shownScale(), 1.0);
    dlg->UDZoom->SetPosition(250);
    // The handler is called directly after the position is set from code. 250 means 2.5 times the
    // fitted size, without the 4 pixels at the edges being scaled.
    dlg->UDZoomChange();
    EXPECT_EQ(dlg->PBBild->width(), qRound((client.width() - 8) * 2.5));
    EXPECT_EQ(dlg->PBBild->height(), qRound((client.height() - 8) * 2.5));
    EXPECT_EQ(dlg->PBBild->pos(), QPoint(4, 4));
    EXPECT_NEAR(label(), shownScale(), 1.0);
}

TEST_F(ImageSourceDialog, TheZoomLabelReadsTheScaleAPictureIsShownAt)
{
    // A picture far larger than the preview is shown scaled down at the first position: never "100%".
    TImageInfos infos;
    infos.OriginalBild()->LoadBitmap(QuarterPicture(4000, 3000));
    open(infos);
    const double fitted = 100 * std::min(dlg->PBBild->width() / 4000.0, dlg->PBBild->height() / 3000.0);
    // Makes sure that the case is a real one: with a fitted scale this low, a label reading 100 is
    // far outside the tolerance below.
    ASSERT_LT(fitted, 50);
    ASSERT_TRUE(dlg->TxtZoom->text().endsWith(QLatin1Char('%')));
    EXPECT_NEAR(dlg->TxtZoom->text().chopped(1).toDouble(), fitted, 1.0);
}

TEST_F(ImageSourceDialog, PickingAColourFromThePicture)
{
    TImageInfos infos;
    infos.OriginalBild()->LoadBitmap(QuarterPicture(200, 120));
    infos.AddEffekt(bft_Bitonal);
    open(infos);
    // The cast holds because the only step was added as bft_Bitonal.
    auto* step = static_cast<TBF_Bitonal*>(dlg->WorkingCopy()->GetEffekt(0));
    // Selecting a step's panel also switches the preview to that step.
    dlg->DPGEffekte->SetCurrentPanel(panel(1));
    ASSERT_EQ(dlg->ShowImage(), siEffekt);
    TFraBFFilter* frame = frameOf(1);
    auto* dark = frame->findChild<TImgSpeedBtn*>(QStringLiteral("BtnDarkColor"));
    auto* darkBox = frame->findChild<TOrvColorBox*>(QStringLiteral("CBDarkColor"));
    auto* light = frame->findChild<TImgSpeedBtn*>(QStringLiteral("BtnLightColor"));
    ASSERT_NE(dark, nullptr);
    ASSERT_NE(light, nullptr);
    TPaintBox* box = dlg->PBBild;

    // A left click takes the colour under the mouse (the step's input: the quarters).
    QTest::mouseClick(dark, Qt::LeftButton);
    ASSERT_EQ(dlg->ColPickEffekt(), step);
    // The final view is locked while a pick is running and free again once it has ended.
    EXPECT_FALSE(dlg->RBAusgabe->isEnabled());
    QApplication::processEvents();
    const QPoint red = dlg->PicturePointToBox(40, 30);
    QTest::mouseMove(box, red);
    // Moving the mouse only previews the colour in the box; the step itself is checked after the
    // click. The point (40, 30) lies in the red quarter at the upper left.
    EXPECT_EQ(darkBox->GPColor(), 0xFFFF0000u);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, red);
    EXPECT_EQ(dlg->ColPickEffekt(), nullptr);
    EXPECT_FALSE(dark->Down());
    EXPECT_EQ(step->DarkColor, 0xFFFF0000u);
    EXPECT_TRUE(dlg->RBAusgabe->isEnabled());

    // Selecting another panel ends the pick and the step keeps its colour.
    QTest::mouseClick(light, Qt::LeftButton);
    QApplication::processEvents();
    // The box now follows another quarter, so the wheat colour found below must have been put back
    // and is not merely untouched.
    QTest::mouseMove(box, dlg->PicturePointToBox(150, 30));
    dlg->DPGEffekte->SetCurrentPanel(panel(0));
    EXPECT_EQ(dlg->ColPickEffekt(), nullptr);
    EXPECT_EQ(step->LightColor, 0xFFF5DEB3u);
    EXPECT_EQ(frame->findChild<TOrvColorBox*>(QStringLiteral("CBLightColor"))->GPColor(), 0xFFF5DEB3u);

    // Escape takes the colour shown.
    dlg->DPGEffekte->SetCurrentPanel(panel(1));
    QTest::mouseClick(light, Qt::LeftButton);
    QApplication::processEvents();
    QTest::mouseMove(box, dlg->PicturePointToBox(40, 100));
    // Escape ends the pick but not the dialog, and unlike a change of panel it keeps the previewed
    // colour, here the blue of the lower left quarter.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(dlg->ColPickEffekt(), nullptr);
    EXPECT_EQ(step->LightColor, 0xFF0000FFu);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(ImageSourceDialog, AutomaticTransparencyEndsARunningPick)
{
    TImageInfos infos;
    infos.OriginalBild()->LoadBitmap(QuarterPicture());
    infos.AddEffekt(bft_Transparenz);
    open(infos);
    dlg->DPGEffekte->SetCurrentPanel(panel(1));
    TFraBFFilter* frame = frameOf(1);
    // Chooses transparency by a given colour first, the mode in which the pipette is used.
    frame->findChild<QAbstractButton*>(QStringLiteral("RBTransFarbe"))->click();
    auto* pipette = frame->findChild<TImgSpeedBtn*>(QStringLiteral("BtnTransFarbe"));
    QTest::mouseClick(pipette, Qt::LeftButton);
    ASSERT_NE(dlg->ColPickEffekt(), nullptr);
    // The mode change must leave nothing of the pick behind: no step waiting for a colour, no
    // pressed button, and the colour controls disabled.
    frame->findChild<QAbstractButton*>(QStringLiteral("RBTransAuto"))->click();
    EXPECT_EQ(dlg->ColPickEffekt(), nullptr);
    EXPECT_FALSE(pipette->Down());
    EXPECT_TRUE(static_cast<TBF_Transparenz*>(dlg->WorkingCopy()->GetEffekt(0))->TransAuto);
    EXPECT_FALSE(frame->findChild<QWidget*>(QStringLiteral("PnTransFarbe"))->isEnabled());
}

TEST_F(ImageSourceDialog, PicturesOfTheThreeViews)
{
    TImageInfos infos;
    FillThreeSteps(infos, QuarterPicture(400, 260));
    open(infos);
    // Panel 2 belongs to the second step, the two-colour one, so the selected-step view has a step
    // to show.
    dlg->DPGEffekte->SetCurrentPanel(panel(2));
    const struct {
        TShowImage View;
        const char* Name;
    } views[] = {
        {siOriginal, "dialog_original.png"}, {siEffekt, "dialog_selected_step.png"}, {siAusgabe, "dialog_final.png"}};
    for (const auto& v : views) {
        dlg->SetShowImage(v.View);
        QApplication::processEvents();
        SavePicture(editorstest::Picture(*dlg), QString::fromLatin1(v.Name));
        // Each view shows a picture, not the note.
        const QImage shot = preview();
        // The middle pixel would have the window's colour if no picture had been painted there.
        EXPECT_NE(shot.pixel(shot.width() / 2, shot.height() / 2), dlg->palette().window().color().rgba());
    }
    // The two-colour step turns the picture brown and wheat: no pure red in the final view.
    dlg->SetShowImage(siAusgabe);
    const QImage final = preview();
    // The source has a pure red quarter, so any red left here would mean that the steps were not
    // applied, or that the note is shown.
    EXPECT_TRUE(editorstest::InkBox(final, final.rect(), IsRed).isEmpty());
}

TEST_F(ImageSourceDialog, UebernehmenCommitsTheInputThatHasTheFocus)
{
    TImageInfos infos;
    infos.OriginalBild()->LoadBitmap(QuarterPicture());
    infos.AddEffekt(bft_Helligkeit);
    open(infos);
    dlg->DPGEffekte->SetCurrentPanel(panel(1));
    // Without an active window the line edit would not get the focus, and the test depends on it
    // being there when the button is clicked.
    QApplication::setActiveWindow(dlg.get());
    auto* input = frameOf(1)->findChild<TIntInput*>(QStringLiteral("IIHelligkeit"));
    QLineEdit* edit = input->Edit();
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    // Selects the old text so that the typed 50 replaces it and is not added to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("50"));
    // Typing alone does not reach the step yet; that makes the value after the click proof of the
    // commit.
    EXPECT_EQ(static_cast<TBF_Helligkeit*>(dlg->WorkingCopy()->GetEffekt(0))->Helligkeit, 0);
    // click() from code does not move the focus, so the edit is not left the usual way and the
    // button's handler has to commit the pending input itself.
    dlg->BtnUebernehmen->click();
    EXPECT_EQ(dlg->result(), mrYes);
    // The input and the step use different scales: 50 in the field is 128 in the step.
    EXPECT_EQ(static_cast<TBF_Helligkeit*>(dlg->WorkingCopy()->GetEffekt(0))->Helligkeit, 128);
}
