// The page and area dialogs driven as the user meets them: working copies, what lands in the page or area, the
// one undo step and its exact record, captions, heights and the margin range message.
#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"
#include "tests/fields/card_fixtures.h"

#include "document/docstate.h"
#include "document/layout/layoutbereich.h"
#include "document/undo/undoredo.h"
#include "drawing/fontinfopersistent.h"
#include "editors/fill/frafuellung3.h"
#include "editors/fraschrift.h"
#include "fills/fillinfo.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "properties/dialogs/dlgbereichlayout.h"
#include "properties/dialogs/dlglayoutseite.h"
#include "widgets/buttoncontrols.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

// Answers the page or area dialog through a handler (the user's actions) and records every message.
struct TeilRunner : TModalRunner {
    // The handler runs inside RunModal while the dialog is open, and it usually captures locals of
    // the test by reference, so a second Execute in the same test needs a fresh handler. Left
    // empty, the dialog is only shown and hidden, and RunModal returns mrNone.
    std::function<void(TDlgLayoutTeil&)> OnDialog;
    QStringList Messages;
    int RunModal(QDialog* Dialog) override
    {
        // Message windows are tested for first because they arrive in a nested RunModal while the
        // page or area dialog is still open. They are confirmed without being shown, and only
        // their text is kept.
        if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog)) {
            Messages.append(window->Dialog()->Text());
            return mrOk;
        }
        auto* dlg = qobject_cast<TDlgLayoutTeil*>(Dialog);
        // A dialog of another kind is cancelled at once, so a test fails on its expectations
        // instead of waiting for an answer.
        if (!dlg)
            return mrCancel;
        // The area dialog is one instance for the program, so the result of its previous run could
        // still be set. Cleared first, the value read below comes from this run alone.
        dlg->setResult(mrNone);
        dlg->show();
        dlg->activateWindow();
        // The active window is set explicitly because keyboard focus depends on it; the margin
        // test asks an edit for hasFocus().
        QApplication::setActiveWindow(dlg);
        if (OnDialog)
            OnDialog(*dlg);
        // No event loop runs here. The handler's clicks are processed synchronously, so the
        // pressed button has already set the result when it is read.
        const int result = dlg->result();
        dlg->hide();
        return result;
    }
};

// Creates the picture folder if needed and lets pending layout and paint events finish, so the
// grab shows the settled dialog.
void saveTeilPicture(QWidget* Widget, const QString& Name)
{
    QDir(fwktest::outputPath(QString())).mkpath(QStringLiteral("properties"));
    QApplication::processEvents();
    fwktest::savePng(Widget->grab().toImage(), QStringLiteral("properties/") + Name);
}

// The user's font edit: an own font of 24 pt.
void ownFont24(TDlgLayoutTeil& Dlg)
{
    // The choice of an own font is made before the size, as the size belongs to that own font. The
    // change handler is called by hand, so the frame takes over the 24 without relying on SetValue
    // to report it.
    Dlg.FraSchrift->RBFontDefined->click();
    Dlg.FraSchrift->FIFontSize->SetValue(24);
    Dlg.FraSchrift->FIFontSize->OnChangeValue(Dlg.FraSchrift->FIFontSize);
}

// The fill dialog's outcome on the chooser's clone: a red background.
void redFill(TDlgLayoutTeil& Dlg)
{
    // An ASSERT in a helper leaves only the helper, not the calling test. It guards the two calls
    // below against a missing clone.
    ASSERT_NE(Dlg.FraFuellung->FillInfo(), nullptr);
    Dlg.FraFuellung->FillInfo()->SetBGColor(0xFFFF0000);
    Dlg.FraFuellung->FillInfo()->SetDoFill(true);
}

// Gives each test a fresh card with one page and one area picked out, and points the program's
// globals at the fixture's own members. Those globals must be cleared before the members die,
// which TearDown does.
struct DlgLayoutTeilTest : cardtest::CardTest {
    TUndoRedo undo{100};
    TeilRunner runner;
    // Both pointers refer into karte, which owns the objects. They are looked up again for each
    // test and are not to be deleted here.
    TLayoutBasisSeite* seite = nullptr;
    TLayoutBereich* bereich = nullptr;

    void SetUp() override
    {
        // The card is built first, because the page and area fetched below exist only after it.
        karte.SetDefault(kaA4_A5_KlappHoch);
        Layout = &karte;
        UndoRedo = &undo;
        // Starts from false, so a test that finds the flag set knows the dialog did it.
        LayoutModified = false;
        SetModalRunner(&runner);
        seite = karte.GetSeite(0);
        ASSERT_NE(seite, nullptr);
        bereich = seite->GetBereiche(0);
        ASSERT_NE(bereich, nullptr);
        // Left, top, right and bottom get four different values, so mixed-up sides would show.
        // They are tenths of a millimetre: 100 appears in the dialog as 10.0.
        bereich->SetRaender(100, 120, 140, 160);
    }
    void TearDown() override
    {
        SetModalRunner(nullptr);
        UndoRedo = nullptr;
        Layout = nullptr;
        LayoutModified = false;
        CardTest::TearDown();
    }
    // The page in its written form serves as a snapshot: comparing two of them covers every value
    // that is written, not just those a test names.
    QByteArray pageBytes() const
    {
        return fwktest::written([&](TWriter& w) { seite->_Write(w); });
    }
    QByteArray areaBytes() const
    {
        return fwktest::written([&](TWriter& w) { bereich->_Write(w); });
    }
};

// --- Page

TEST_F(DlgLayoutTeilTest, PageCancelKeepsFillAndFontAndFreesTheClone)
{
    const TFillInfo* fill = seite->Fuellung();
    const QByteArray before = pageBytes();
    // A QPointer turns null when its dialog is destroyed, which makes the end of the dialog
    // visible after the call. The plain clone pointer cannot do that and is later only compared,
    // not followed.
    QPointer<TDlgLayoutTeil> shown;
    TFillInfo* clone = nullptr;
    runner.OnDialog = [&](TDlgLayoutTeil& Dlg) {
        shown = &Dlg;
        EXPECT_EQ(Dlg.windowTitle(), QStringLiteral("Layout der Seite: ") + seite->Name());
        EXPECT_EQ(Dlg.FraSchrift->RBFontParent->text(), QStringLiteral("wie Karte"));
        EXPECT_EQ(Dlg.FraSchrift->BtnBereich->text(), QStringLiteral("Übernehme Kartenschrift"));
        clone = Dlg.FraFuellung->FillInfo();
        // The chooser must hold another object than the page's fill; otherwise redFill would
        // change the page at once and discarding could not take it back.
        EXPECT_NE(clone, fill);
        redFill(Dlg);
        ownFont24(Dlg);
        QTest::mouseClick(Dlg.BtnVerwerfen, Qt::LeftButton);
        // The clone is still the chooser's until the dialog is finished.
        EXPECT_EQ(Dlg.FraFuellung->FillInfo(), clone);
    };
    EXPECT_FALSE(TDlgLayoutSeite::Execute(seite));
    // Shows that the handler really ran. Without it, the checks for an unchanged page would also
    // pass if no dialog had appeared.
    EXPECT_TRUE(clone != nullptr);
    EXPECT_TRUE(shown.isNull()); // made for the call and gone with it (the clone freed with it: sanitizer build)
    EXPECT_EQ(seite->Fuellung(), fill);
    EXPECT_EQ(pageBytes(), before); // also the font: the frame worked on a copy
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_FALSE(LayoutModified);
}

TEST_F(DlgLayoutTeilTest, PageAcceptHandsOverAndOneUndoGivesBackFillFontAndChoice)
{
    // Starting from the parent's font, the edit changes both the choice and the size, so the undo
    // has to bring back the choice as well.
    seite->SetUseParentFont(true);
    const TFillInfo* fill = seite->Fuellung();
    const QByteArray before = pageBytes();
    TFillInfo* clone = nullptr;
    runner.OnDialog = [&](TDlgLayoutTeil& Dlg) {
        clone = Dlg.FraFuellung->FillInfo();
        redFill(Dlg);
        ownFont24(Dlg);
        saveTeilPicture(&Dlg, QStringLiteral("dlglayoutseite.png"));
        QTest::mouseClick(Dlg.BtnUebernehmen, Qt::LeftButton);
    };
    EXPECT_TRUE(TDlgLayoutSeite::Execute(seite));
    // The same address proves that the clone itself passes to the page, not a copy of it. It must
    // therefore outlive the dialog that held it.
    EXPECT_EQ(seite->Fuellung(), clone); // handed over, the old one released
    EXPECT_NE(seite->Fuellung(), fill);
    EXPECT_FALSE(seite->UseParentFont());
    EXPECT_FLOAT_EQ(seite->FontInfo()->Size(), 24);
    EXPECT_TRUE(LayoutModified);
    const QByteArray after = pageBytes();
    EXPECT_NE(after, before);
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(undo.GetUndoAction(), uaPageChanged);
    QList<TFeldBasis*> sel;
    undo.Undo(sel);
    EXPECT_EQ(pageBytes(), before);
    EXPECT_TRUE(seite->UseParentFont());
    undo.Redo(sel);
    EXPECT_EQ(pageBytes(), after);
    // A second undo after the redo shows that the step can be walked in both directions repeatedly
    // and gives the same bytes each time.
    undo.Undo(sel);
    EXPECT_EQ(pageBytes(), before);
}

// --- Area

TEST_F(DlgLayoutTeilTest, AreaWithoutHostEventAndItsHeights)
{
    const QString name = bereich->Name();
    // Both rounds use the same dialog instance, so the second one also shows that the box is
    // hidden again and the height goes back after a round with it.
    for (const bool alle : {true, false}) {
        runner.OnDialog = [&](TDlgLayoutTeil& Dlg) {
            auto& dlg = static_cast<TDlgBereichLayout&>(Dlg);
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Eigenschaften: ") + name);
            EXPECT_EQ(dlg.FraSchrift->RBFontParent->text(), QStringLiteral("wie Blatt"));
            EXPECT_EQ(dlg.FraSchrift->BtnBereich->text(), QStringLiteral("Übernehme Blattschrift"));
            EXPECT_EQ(dlg.CBAlleSeiten->isVisible(), alle);
            // The designed height, grown only where the font frame's rows would lie over one another (the
            // whole-text check of the texts' pictures catches that), and within a small screen.
            EXPECT_GE(dlg.height(), ScaleToDpi(alle ? 477 : 454));
            // Before scaling, the accepted heights are 477 to 517 with the box for all pages and
            // 454 to 494 without it.
            EXPECT_LE(dlg.height(), ScaleToDpi(alle ? 477 : 454) + ScaleToDpi(40));
            EXPECT_DOUBLE_EQ(dlg.FILinks->Value(), 10.0);
            EXPECT_DOUBLE_EQ(dlg.FIOben->Value(), 12.0);
            EXPECT_DOUBLE_EQ(dlg.FIRechts->Value(), 14.0);
            EXPECT_DOUBLE_EQ(dlg.FIUnten->Value(), 16.0);
            if (alle)
                saveTeilPicture(&dlg, QStringLiteral("dlgbereichlayout.png"));
            QTest::mouseClick(dlg.BtnVerwerfen, Qt::LeftButton);
        };
        EXPECT_FALSE(TDlgBereichLayout::Execute(bereich, nullptr, alle, nullptr));
    }
    // With the host event the host titles it.
    runner.OnDialog = [&](TDlgLayoutTeil& Dlg) {
        EXPECT_EQ(Dlg.windowTitle(), QStringLiteral("Layout: ") + name);
        EXPECT_EQ(Dlg.FraSchrift->RBFontParent->text(), QStringLiteral("wie Innens."));
        // The last argument of Execute, area 1, is the one the dialog reports, while the host
        // event is given the first argument, area 0. The two must not be confused.
        EXPECT_EQ(static_cast<TDlgBereichLayout&>(Dlg).Bereich(), seite->GetBereiche(1));
        QTest::mouseClick(Dlg.BtnVerwerfen, Qt::LeftButton);
    };
    int calls = 0;
    TDlgBereichLayout::Execute(
        bereich,
        [&](TDlgBereichLayout* Sender, TLayoutBereich* Area) {
            ++calls;
            EXPECT_EQ(Area, bereich);
            Sender->setWindowTitle(QStringLiteral("Layout: ") + Area->Name());
            // The handler above already finds this text, so the event has to run before the dialog
            // is shown and after the default captions are set.
            Sender->FraSchrift->RBFontParent->setText(QStringLiteral("wie Innens."));
        },
        true, seite->GetBereiche(1));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(undo.UndoCount(), 0);
}

TEST_F(DlgLayoutTeilTest, AreaCancelKeepsEverythingAndTheTickStays)
{
    const TFillInfo* fill = bereich->Fuellung();
    const QByteArray before = areaBytes();
    runner.OnDialog = [&](TDlgLayoutTeil& Dlg) {
        auto& dlg = static_cast<TDlgBereichLayout&>(Dlg);
        redFill(dlg);
        ownFont24(dlg);
        // Differs from the stored 10.0, so a margin that slipped through in spite of the discard
        // would show in the bytes as 30 instead of 100.
        dlg.FILinks->SetValue(3);
        dlg.CBAlleSeiten->setChecked(true);
        QTest::mouseClick(dlg.BtnVerwerfen, Qt::LeftButton);
    };
    EXPECT_FALSE(TDlgBereichLayout::Execute(bereich, nullptr, true, nullptr));
    EXPECT_EQ(bereich->Fuellung(), fill);
    // The dialog outlives the call, so its chooser must be emptied; a clone left there would still
    // be held when the next area is opened.
    EXPECT_EQ(TDlgBereichLayout::Instance()->FraFuellung->FillInfo(), nullptr); // the clone freed
    EXPECT_EQ(areaBytes(), before);
    EXPECT_FALSE(LayoutModified);
    // One dialog for the program run: the box keeps its tick.
    runner.OnDialog = [&](TDlgLayoutTeil& Dlg) {
        EXPECT_TRUE(static_cast<TDlgBereichLayout&>(Dlg).CBAlleSeiten->isChecked());
        QTest::mouseClick(Dlg.BtnVerwerfen, Qt::LeftButton);
    };
    TDlgBereichLayout::Execute(bereich, nullptr, true, nullptr);
    // The instance is shared by all tests of the process, so the tick is taken back here and does
    // not reach the next one.
    TDlgBereichLayout::Instance()->CBAlleSeiten->setChecked(false);
}

TEST_F(DlgLayoutTeilTest, AreaAcceptRecordsTheAreaBeforeTheDialog)
{
    bereich->SetUseParentFont(true);
    const QByteArray before = areaBytes();
    TFillInfo* clone = nullptr;
    runner.OnDialog = [&](TDlgLayoutTeil& Dlg) {
        auto& dlg = static_cast<TDlgBereichLayout&>(Dlg);
        clone = dlg.FraFuellung->FillInfo();
        redFill(dlg);
        ownFont24(dlg);
        dlg.FILinks->SetValue(2.5);
        // Exactly 30 is still accepted and lands as 300; the margin test below is refused at 30.1.
        // The left margin's 2.5 becomes 25, and the untouched top stays 120.
        dlg.FIUnten->SetValue(30);
        QTest::mouseClick(dlg.BtnUebernehmen, Qt::LeftButton);
    };
    EXPECT_TRUE(TDlgBereichLayout::Execute(bereich, nullptr, false, nullptr));
    EXPECT_EQ(bereich->Fuellung(), clone);
    EXPECT_FLOAT_EQ(bereich->RandLinks(), 25);
    EXPECT_FLOAT_EQ(bereich->RandUnten(), 300);
    EXPECT_FLOAT_EQ(bereich->RandOben(), 120);
    EXPECT_FALSE(bereich->UseParentFont());
    EXPECT_FLOAT_EQ(bereich->DefinedFontInfo()->Size(), 24);
    EXPECT_TRUE(LayoutModified);
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(undo.GetUndoAction(), uaRegionChanged);
    const QByteArray after = areaBytes();
    QList<TFeldBasis*> sel;
    undo.Undo(sel);
    EXPECT_EQ(areaBytes(), before); // the font from before the dialog too
    undo.Redo(sel);
    EXPECT_EQ(areaBytes(), after);
}

TEST_F(DlgLayoutTeilTest, AreaMarginAboveThirtyIsRefusedWithTheRangeMessage)
{
    runner.OnDialog = [&](TDlgLayoutTeil& Dlg) {
        auto& dlg = static_cast<TDlgBereichLayout&>(Dlg);
        dlg.FIRechts->setFocus();
        dlg.FIRechts->Edit()->selectAll();
        // The selected text is replaced by the typing. The decimal sign comes from the locale, so
        // the input reads as 30.1 under a comma locale too.
        QTest::keyClicks(dlg.FIRechts->Edit(), QStringLiteral("30") + QLocale().decimalPoint() + u'1');
        // Moving the focus away is what makes the input check its value; typing alone brings no
        // message.
        dlg.FIOben->setFocus();
        // Two rounds give anything queued during the first, such as the return of the focus, its
        // turn before the focus is checked.
        QApplication::processEvents();
        QApplication::processEvents();
        // Refused: the input keeps the focus until the user corrects the value or takes it back.
        EXPECT_TRUE(dlg.FIRechts->Edit()->hasFocus());
        // Takes the typed text back to the stored 14.0. With a valid value in place, closing the
        // dialog raises no second message and the count below stays at one.
        dlg.FIRechts->Escape();
        EXPECT_DOUBLE_EQ(dlg.FIRechts->Value(), 14.0);
        QTest::mouseClick(dlg.BtnVerwerfen, Qt::LeftButton);
    };
    EXPECT_FALSE(TDlgBereichLayout::Execute(bereich, nullptr, true, nullptr));
    // Stops the test when there is no message, since the next line reads the first entry.
    ASSERT_EQ(runner.Messages.size(), 1);
    EXPECT_TRUE(runner.Messages[0].contains(QStringLiteral("zwischen")));
    EXPECT_EQ(TDlgBereichLayout::Instance()->MsgRangeError.Title(), QStringLiteral("Fehlerhafter Wert!"));
    EXPECT_FLOAT_EQ(bereich->RandRechts(), 140);
}

} // namespace
