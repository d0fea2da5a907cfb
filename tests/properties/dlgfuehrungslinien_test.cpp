// The guide-line dialog driven as the user meets it: list and line mode, new lines, discarding, typed values and
// the one undo step of an accepted dialog.
#include "tests/common/filer_support.h"
#include "tests/common/frame_edges.h"
#include "tests/common/test_support.h"
#include "tests/fields/card_fixtures.h"

#include "document/docstate.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/layout/layoutseite.h"
#include "document/undo/undoredo.h"
#include "properties/dialogs/dlgfuehrungslinien.h"
#include "widgets/extdialog.h"
#include "widgets/colorstuff.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// A click on the box's indicator: a wide check box takes clicks only on its indicator and text.
void tickLinesBox(QCheckBox* Box)
{
    // Six pixels from the left edge at half height lies on the indicator, however wide the box has
    // been stretched.
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, Box->height() / 2));
}

// A value as the user enters it: shown, then reported.
void enterLines(TFloatInput* Input, double Value)
{
    // The handler is called by hand after the value is set, so that the dialog takes the value
    // over into the line. It must be assigned, since nothing here tests it.
    Input->SetValue(Value);
    Input->OnChangeValue(Input);
}

// Takes the place of the modal loop: the guide-line dialog is shown, worked on by the test's
// handler and left with whatever result that produced. A question window is not shown at all; its
// text is noted and the prepared answer returned at once.
struct LinesRunner : TModalRunner {
    std::function<void(TDlgFuehrungslinien&)> OnDialog;
    QList<int> Answers;
    QStringList Messages;
    int RunModal(QDialog* Dialog) override
    {
        if (auto* dlg = qobject_cast<TDlgFuehrungslinien*>(Dialog)) {
            // Clears the result before the handler runs, so that mrNone afterwards means that no
            // button has closed the dialog.
            dlg->setResult(mrNone);
            dlg->show();
            // Keyboard focus needs an active window, and one of the tests types into an input.
            dlg->activateWindow();
            QApplication::setActiveWindow(dlg);
            if (OnDialog)
                OnDialog(*dlg);
            return dlg->result();
        }
        if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog))
            Messages.append(window->Dialog()->Text());
        // Answers are used up in the order of the questions. Once the list is empty the reply is
        // no, so a question the test did not expect is declined and still shows in Messages.
        return Answers.isEmpty() ? mrNo : Answers.takeFirst();
    }
};

void saveLinesPicture(QWidget* Widget, const QString& Name)
{
    QDir(fwktest::outputPath(QString())).mkpath(QStringLiteral("properties"));
    // Lets pending layout and paint events through first, so the picture shows the state after the
    // last click.
    QApplication::processEvents();
    fwktest::savePng(Widget->grab().toImage(), QStringLiteral("properties/") + Name);
}

// Sets up one card and works on the guide lines of its first page. Layout, UndoRedo and the modal
// runner are global pointers aimed at members of this fixture for the length of a test.
struct DlgLinienTest : cardtest::CardTest {
    TUndoRedo undo{100};
    LinesRunner runner;
    TLayoutSeite* seite = nullptr;
    TFuehrungslinien* linien = nullptr;

    void SetUp() override
    {
        karte.SetDefault(kaA4_A5_KlappHoch);
        Layout = &karte;
        UndoRedo = &undo;
        SetModalRunner(&runner);
        seite = static_cast<TLayoutSeite*>(karte.GetSeite(0));
        linien = seite->FLinien();
        ASSERT_NE(linien, nullptr);
        // The lines count in tenths of what the dialog shows: this page of 2970 by 2100 appears
        // there as 297 by 210.
        linien->UpdatePosition(TGPRectF(0, 0, 2970, 2100));
    }
    // The global pointers are cleared here because the members they point to die with the fixture.
    // The base is torn down last, after nothing refers to the card any more.
    void TearDown() override
    {
        SetModalRunner(nullptr);
        UndoRedo = nullptr;
        Layout = nullptr;
        CardTest::TearDown();
    }
    // The list takes ownership of the line; the returned pointer is only borrowed and ends with
    // the line. Making it the current one decides which line the dialog starts on.
    TFuehrungslinie* addLine(float X, float Y, float Drehung)
    {
        auto* linie = linien->AddLinie(std::make_unique<TFuehrungslinie>(linien, X, Y, Drehung), true);
        linie->UpdatePosition(linien->OutRect());
        linien->SetAktLinie(linie);
        return linie;
    }
    // The guide lines in written form, so one comparison covers the lines and the settings stored
    // with them.
    QByteArray bytes() const
    {
        return fwktest::written([&](TWriter& w) { linien->Write(w); }, 64 * 1024);
    }
};

TEST_F(DlgLinienTest, DiscardWithoutChangesAsksNothing)
{
    addLine(500, 600, 90);
    const QByteArray before = bytes();
    // The counterpart to the last test: with nothing changed, the same button closes the dialog
    // without a question.
    runner.OnDialog = [&](TDlgFuehrungslinien& Dlg) {
        EXPECT_FALSE(Dlg.LineMode());
        EXPECT_FALSE(Dlg.BtnUebernehmen->isEnabled());
        QTest::mouseClick(Dlg.BtnVerwerfen, Qt::LeftButton);
    };
    EXPECT_FALSE(TDlgFuehrungslinien::Execute(linien, seite->SeitenID(), nullptr));
    EXPECT_TRUE(runner.Messages.isEmpty());
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(undo.UndoCount(), 0);
}

// The list of guide lines shows its frame's right and bottom edge on a screen at 1, 1.5 and 2 device pixels a pixel
// (at 1.5 its viewport used to round over the frame's last row).
TEST_F(DlgLinienTest, TheListKeepsItsFrameWholeAtEveryRatio)
{
    addLine(500, 600, 90);
    runner.OnDialog = [&](TDlgFuehrungslinien& Dlg) {
        QApplication::processEvents();
        // An empty list of faults is expected. Joining them into one string makes a failure print
        // each fault on its own line.
        EXPECT_EQ(fwktest::FrameEdgeFaults(Dlg.LBLinien).join(QLatin1Char('\n')).toStdString(), std::string());
        QTest::mouseClick(Dlg.BtnVerwerfen, Qt::LeftButton);
    };
    TDlgFuehrungslinien::Execute(linien, seite->SeitenID(), nullptr);
}

TEST_F(DlgLinienTest, NewLineBesideAVerticalOneAndItsDiscard)
{
    TFuehrungslinie* alt = addLine(500, 600, 90);
    runner.OnDialog = [&](TDlgFuehrungslinien& Dlg) {
        EXPECT_EQ(Dlg.AktLinie(), alt);
        // The new line takes the direction of the current one and is set 10 units beside it: 500
        // becomes 510 across, 600 stays. The input shows 510 as 51.
        QTest::mouseClick(Dlg.BtnLinieNeu, Qt::LeftButton);
        EXPECT_TRUE(Dlg.LineMode());
        // While a line is being edited the whole dialog can't be discarded; the line has to be
        // confirmed or dropped first.
        EXPECT_FALSE(Dlg.BtnVerwerfen->isEnabled());
        ASSERT_EQ(linien->Count(), 2);
        TFuehrungslinie* neu = Dlg.AktLinie();
        ASSERT_NE(neu, alt);
        EXPECT_TRUE(neu->IstVertikal());
        EXPECT_FLOAT_EQ(neu->DrehPosX(), 510);
        EXPECT_FLOAT_EQ(neu->DrehPosY(), 600);
        EXPECT_DOUBLE_EQ(Dlg.FIDrehPosX->Value(), 51);
        // Dropping a line that was just created removes it from the list again and makes the
        // earlier one current, with its name back in the label.
        QTest::mouseClick(Dlg.BtnLineNo, Qt::LeftButton);
        EXPECT_FALSE(Dlg.LineMode());
        EXPECT_EQ(linien->Count(), 1);
        EXPECT_EQ(Dlg.AktLinie(), alt);
        EXPECT_EQ(Dlg.TxtBezeichnung->text(), alt->Name());
        QTest::mouseClick(Dlg.BtnVerwerfen, Qt::LeftButton);
    };
    EXPECT_FALSE(TDlgFuehrungslinien::Execute(linien, seite->SeitenID(), nullptr));
    EXPECT_EQ(linien->Count(), 1);
}

TEST_F(DlgLinienTest, FirstNewLineLiesHorizontallyThroughTheCurrentArea)
{
    // The area handed to Execute decides where a first line goes. There is no current line to lie
    // beside, so it runs through the middle of this area.
    const TLayoutBereich* bereich = karte.GetBereich(stSeite4);
    const TGPRectF rect = bereich->BereichRect();
    runner.OnDialog = [&](TDlgFuehrungslinien& Dlg) {
        EXPECT_EQ(Dlg.AktLinie(), nullptr);
        EXPECT_FALSE(Dlg.BtnLinieBearb->isEnabled());
        QTest::mouseClick(Dlg.BtnLinieNeu, Qt::LeftButton);
        // Stops the handler here if no line was made, since the checks below use the pointer.
        ASSERT_NE(Dlg.AktLinie(), nullptr);
        EXPECT_TRUE(Dlg.AktLinie()->IstHorizontal());
        EXPECT_FLOAT_EQ(Dlg.AktLinie()->DrehPosX(), rect.X + rect.Width / 2);
        EXPECT_FLOAT_EQ(Dlg.AktLinie()->DrehPosY(), rect.Y + rect.Height / 2);
        saveLinesPicture(&Dlg, QStringLiteral("dlgfuehrungslinien_linie.png"));
        QTest::mouseClick(Dlg.BtnLineYes, Qt::LeftButton);
        EXPECT_EQ(Dlg.LBLinien->count(), 1);
        EXPECT_TRUE(Dlg.CBSichtbar->isChecked());
        saveLinesPicture(&Dlg, QStringLiteral("dlgfuehrungslinien_liste.png"));
        QTest::mouseClick(Dlg.BtnUebernehmen, Qt::LeftButton);
    };
    EXPECT_TRUE(TDlgFuehrungslinien::Execute(linien, seite->SeitenID(), bereich));
    EXPECT_EQ(linien->Count(), 1);
    EXPECT_TRUE(linien->Sichtbar());
}

TEST_F(DlgLinienTest, PivotUpToThePageSizeAndLabelsFollow)
{
    addLine(500, 600, 0);
    runner.OnDialog = [&](TDlgFuehrungslinien& Dlg) {
        // The upper limits come from the page: 2970 by 2100 units, shown in tenths of that number.
        EXPECT_DOUBLE_EQ(Dlg.FIDrehPosX->Max(), 297);
        EXPECT_DOUBLE_EQ(Dlg.FIDrehPosY->Max(), 210);
        QTest::mouseClick(Dlg.BtnLinieBearb, Qt::LeftButton);
        ASSERT_TRUE(Dlg.LineMode());
        QTest::mouseClick(Dlg.BtnVertikal, Qt::LeftButton);
        // The limit itself is still allowed: 297 typed becomes 2970 in the line.
        enterLines(Dlg.FIDrehPosX, 297);
        EXPECT_FLOAT_EQ(Dlg.AktLinie()->DrehPosX(), 2970);
        // 150 puts the vertical line at 1500. Both ends then read 150 across, and the line runs
        // over the full height of the page, from 0 to 210.
        enterLines(Dlg.FIDrehPosX, 150);
        // German numbers, as the line list writes them.
        EXPECT_EQ(Dlg.TxtStartX->text(), QStringLiteral("150,00"));
        EXPECT_EQ(Dlg.TxtEndeX->text(), QStringLiteral("150,00"));
        EXPECT_EQ(Dlg.TxtStartY->text(), QStringLiteral("0,00"));
        EXPECT_EQ(Dlg.TxtEndeY->text(), QStringLiteral("210,00"));
        EXPECT_TRUE(Dlg.BtnLineYes->isEnabled());
        QTest::mouseClick(Dlg.BtnLineYes, Qt::LeftButton);
        QTest::mouseClick(Dlg.BtnUebernehmen, Qt::LeftButton);
    };
    EXPECT_TRUE(TDlgFuehrungslinien::Execute(linien, seite->SeitenID(), nullptr));
    EXPECT_TRUE(linien->Linie(0)->IstVertikal());
    EXPECT_FLOAT_EQ(linien->Linie(0)->DrehPosX(), 1500);
}

TEST_F(DlgLinienTest, TypedCaptureDistanceAndOneUndoRestoresAll)
{
    addLine(500, 600, 90);
    addLine(100, 1000, 0);
    const QByteArray before = bytes();
    // A default-constructed locale copies the current default, which is kept to be put back later.
    const QLocale oldLocale;
    // The comma in "2,5" counts as a decimal sign only in a locale such as German.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    runner.OnDialog = [&](TDlgFuehrungslinien& Dlg) {
        // The text field inside the number input, so that the value is typed key by key and not
        // set from the program. 2,5 has to arrive as a FangDelta of 25.
        QLineEdit* edit = Dlg.FIFangDelta->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("2,5"));
        tickLinesBox(Dlg.CBSichtbar);
        // The three colours, as the colour dialog would leave them.
        for (TOrvColorBox* box : {Dlg.CBFarbe, Dlg.CBAktFarbe, Dlg.CBBerFarbe}) {
            // The colour is set and then reported by hand, because no colour dialog is opened
            // here.
            box->SetGPColor(0xFF123456);
            box->OnChanged(box);
        }
        EXPECT_EQ(linien->Farbe(), 0xFF123456u);
        EXPECT_EQ(linien->BerFarbe(), 0xFF123456u);
        // One line is added to the two and the first one is then deleted, which leaves two again.
        // The count alone would hide both changes; the comparison of bytes after the undo does
        // not.
        QTest::mouseClick(Dlg.BtnLinieNeu, Qt::LeftButton);
        QTest::mouseClick(Dlg.BtnLineYes, Qt::LeftButton);
        Dlg.LBLinien->setCurrentRow(0);
        QTest::mouseClick(Dlg.BtnLinieLoeschen, Qt::LeftButton);
        QTest::mouseClick(Dlg.BtnUebernehmen, Qt::LeftButton);
    };
    runner.Answers = {mrYes};
    const bool accepted = TDlgFuehrungslinien::Execute(linien, seite->SeitenID(), nullptr);
    // Put back before the assertion, which would otherwise leave the test with the German locale
    // still set for those that follow.
    QLocale::setDefault(oldLocale);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(runner.Messages.size(), 1);
    EXPECT_FLOAT_EQ(linien->FangDelta(), 25);
    EXPECT_EQ(linien->Count(), 2);
    // Distance, visibility, colours, the new line and the deleted one share a single step, so one
    // undo has to bring back the bytes from before the dialog.
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(undo.GetUndoAction(), uaGuidelinesChanged);
    undo.UndoGuidelines();
    EXPECT_EQ(bytes(), before);
}

TEST_F(DlgLinienTest, DiscardingChangesAsksAndNoKeepsTheDialogOpen)
{
    addLine(500, 600, 90);
    const QByteArray before = bytes();
    // One answer for each press of the discard button. The first, no, leaves the dialog open with
    // its result still mrNone; the second, yes, closes it with mrNo. The answer to the question
    // and the result of the dialog are thus two different things.
    runner.Answers = {mrNo, mrYes};
    runner.OnDialog = [&](TDlgFuehrungslinien& Dlg) {
        tickLinesBox(Dlg.CBSichtbar);
        QTest::mouseClick(Dlg.BtnVerwerfen, Qt::LeftButton);
        EXPECT_EQ(Dlg.result(), mrNone);
        QTest::mouseClick(Dlg.BtnVerwerfen, Qt::LeftButton);
        EXPECT_EQ(Dlg.result(), mrNo);
    };
    EXPECT_FALSE(TDlgFuehrungslinien::Execute(linien, seite->SeitenID(), nullptr));
    EXPECT_EQ(runner.Messages.size(), 2);
    // The box ticked above is undone as well, although no undo step is involved: the discard
    // itself restores the lines.
    EXPECT_EQ(bytes(), before);
}

} // namespace
