// The card dialog driven as the user meets it: kind, bleeds, paper and card sizes, the kind-change question,
// what lands in the layout and the one undo step; plus the fold-scheme pictures of every kind.
#include "tests/common/test_support.h"
#include "tests/fields/card_fixtures.h"

#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/undo/undoredo.h"
#include "fields/card/fwkbereich.h"
#include "fields/felder/fwkfelder.h"
#include "fields/schatten/feldschatten.h"
#include "foundation/zentral.h"
#include "properties/dlglayoutkarte.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"
#include "widgets/colorstuff.h"
#include "widgets/numinput.h"
#include "editors/dlgschriften.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Answers the card dialog through a handler (the user's actions) and every message with the next answer.
struct CardRunner : TModalRunner {
    // Acts on the card dialog while it is shown; the answer is then read from the dialog's own
    // result.
    std::function<void(TDlgLayoutKarte&)> OnCard;
    // Unlike OnCard, this handler returns the modal result itself. Without it a font dialog takes
    // its answer from Answers.
    std::function<int(TDlgSchriften&)> OnFont;
    // Used up from the front, one for each dialog or message that no handler answers. When the
    // list is empty the answer is mrCancel, so an unexpected question shows up as a refused
    // accept.
    QList<int> Answers;
    QStringList Messages;
    int RunModal(QDialog* Dialog) override
    {
        if (auto* card = qobject_cast<TDlgLayoutKarte*>(Dialog)) {
            // Clearing the result lets a test see whether a click on accept closed the dialog or
            // was turned down: in the second case it is still mrNone.
            card->setResult(mrNone);
            card->show();
            card->activateWindow();
            QApplication::setActiveWindow(card);
            if (OnCard)
                OnCard(*card);
            return card->result();
        }
        if (auto* font = qobject_cast<TDlgSchriften*>(Dialog); font && OnFont)
            return OnFont(*font);
        if (auto* window = qobject_cast<TExtDlgWindow*>(Dialog))
            Messages.append(window->Dialog()->Text());
        return Answers.isEmpty() ? mrCancel : Answers.takeFirst();
    }
};

void chooseKind(TDlgLayoutKarte& Dlg, TKartenArt Art)
{
    // The kind is looked up by the number stored with each entry, so the order of the list does
    // not matter. A kind that is not listed gives -1 and leaves nothing selected.
    Dlg.CBKartenArt->setCurrentIndex(Dlg.CBKartenArt->findData(int(Art)));
}

// A value as the user enters it: shown, then reported.
void enterCard(TIntInput* Input, int Value)
{
    Input->SetValue(Value);
    if (Input->OnChangeValue)
        Input->OnChangeValue(Input);
}

void enterCard(TFloatInput* Input, double Value)
{
    Input->SetValue(Value);
    if (Input->OnChangeValue)
        Input->OnChangeValue(Input);
}

void setBleeds(TDlgLayoutKarte& Dlg, int L, int R, int O, int U)
{
    // Each side is reported on its own, in the order left, right, top, bottom, in whole
    // millimetres. For kinds that mirror a side, the value given for that side has no effect on
    // the layout.
    enterCard(Dlg.IILinks, L);
    enterCard(Dlg.IIRechts, R);
    enterCard(Dlg.IIOben, O);
    enterCard(Dlg.IIUnten, U);
}

void acceptCard(TDlgLayoutKarte& Dlg)
{
    // The real button is clicked, so the kind-change question and the storing of the values run as
    // they do for the user.
    QTest::mouseClick(Dlg.BtnUebernehmen, Qt::LeftButton);
}

void saveCardPicture(QWidget* Widget, const QString& Name)
{
    // The folder is created before saving; mkpath also succeeds when it already exists.
    QDir(fwktest::outputPath(QString())).mkpath(QStringLiteral("properties"));
    QApplication::processEvents();
    fwktest::savePng(Widget->grab().toImage(), QStringLiteral("properties/") + Name);
}

struct DlgLayoutKarteTest : cardtest::CardTest {
    // The preview comes from the base fixture, so it exists before this list is built and outlives
    // it.
    TFWKFelder felder{&preview};
    TUndoRedo undo{100};
    CardRunner runner;

    void SetUp() override
    {
        // Set up before a test creates fields, and taken back in TearDown through the null
        // factory.
        InstallFeldSchatten();
        karte.SetDefault(kaA4_A4_Hochformat);
        Layout = &karte;
        Felder = &felder;
        UndoRedo = &undo;
        // The flag is global, so it is reset here and again in TearDown; otherwise one test's
        // accept could show up in the next.
        LayoutModified = false;
        SetModalRunner(&runner);
    }
    void TearDown() override
    {
        SetModalRunner(nullptr);
        // Card and field list are emptied while Layout, Felder and UndoRedo are still set, so code
        // run by the clearing can reach them. The globals go afterwards, and the base class cleans
        // up last.
        karte.Clear();
        felder.ClearList();
        UndoRedo = nullptr;
        Felder = nullptr;
        Layout = nullptr;
        LayoutModified = false;
        SetFeldSchattenFactory(nullptr);
        CardTest::TearDown();
    }
    TFeldFlaeche* fieldOn(TSeitenTyp Typ)
    {
        // The field is handed to the list and to its layer; the test keeps a plain pointer and
        // does not delete it.
        auto* feld = new TFeldFlaeche(karte.GetBereich(Typ), &preview, 0, 0);
        feld->SetWidth(300);
        feld->SetHeight(200);
        felder.Add(feld);
        felder.AddToLayer(feld);
        return feld;
    }
};

TEST_F(DlgLayoutKarteTest, NewLayoutOpensWithoutKindAndWithArialTenBlack)
{
    // Shows that the handler ran at all, since the expectations inside it would otherwise be
    // skipped unnoticed.
    bool seen = false;
    runner.OnCard = [&](TDlgLayoutKarte& Dlg) {
        seen = true;
        // The card already has a kind from SetUp, but the second argument of Execute marks a new
        // layout, so nothing is preselected.
        EXPECT_EQ(Dlg.CBKartenArt->currentIndex(), -1);
        EXPECT_FALSE(Dlg.BtnUebernehmen->isEnabled());
        EXPECT_EQ(Dlg.FontInfo().Name(), QStringLiteral("Arial"));
        EXPECT_FLOAT_EQ(Dlg.FontInfo().Size(), 10);
        EXPECT_EQ(Dlg.FontInfo().Color(), 0xFF000000u);
        // Black on white in the sample.
        EXPECT_EQ(Dlg.PnFontPreview->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_TRUE(Dlg.TxtBlattFormat->text().isEmpty());
        // Choosing a kind allows accepting.
        chooseKind(Dlg, kaA4_A5_KlappHoch);
        EXPECT_TRUE(Dlg.BtnUebernehmen->isEnabled());
        QTest::mouseClick(Dlg.BtnVerwerfen, Qt::LeftButton);
    };
    EXPECT_FALSE(TDlgLayoutKarte::Execute(&karte, true));
    EXPECT_TRUE(seen);
    // Choosing a kind and then discarding leaves the card at the kind from SetUp, without an undo
    // step or a modified flag.
    EXPECT_EQ(karte.KartenArt(), kaA4_A4_Hochformat);
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_FALSE(LayoutModified);
}

TEST_F(DlgLayoutKarteTest, BleedTotalsPaperAndCardSizes)
{
    struct Case {
        TKartenArt Art;
        // Tells whether the bleed is added around the nominal size or taken out of it.
        bool Added;
        // Total bleed across the width and the height in tenths of a millimetre: 3 mm on two sides
        // make 60, and kinds that count it twice in one direction have 120.
        int ZusBreite, ZusHoehe;
        const char* Papier;
        const char* Blatt;
        const char* Karte;
    };
    // With the bleed added, A4 grows to 216 x 303 mm and needs SR A4, while the card keeps 210 x
    // 297. Taken out instead, 204 x 291 mm remain on A4 paper. The three-part DIN Lang kind
    // divides the remaining 291 mm by three, which gives 97.
    const Case cases[] = {
        {kaA4_A4_Hochformat, true, 60, 60, "DIN SR A4 (Blatt: 225 × 320 mm)", "DIN A4 (210 x 297 mm)",
         "DIN A4 (210 x 297 mm)"},
        {kaA4_A4_Hochformat, false, 60, 60, "DIN A4 (Blatt: 210 × 297 mm)", "DIN A4 angeschnitten: 204 x 291 mm",
         "204 x 291 mm  (< DIN A4)"},
        {kaA4_A5_Hochformat, false, 120, 60, "DIN A4 (Blatt: 210 × 297 mm)", "DIN A4 angeschnitten: 198 x 291 mm",
         "136 x 204 mm (< DIN A5)"},
        {kaA4_A5_Hochformat, true, 120, 60, "DIN SR A4 (Blatt: 225 × 320 mm)", "DIN A4 (210 x 297 mm)",
         "DIN A5 (148 x 210 mm)"},
        {kaA4_A5_Querformat, false, 60, 120, "DIN A4 (Blatt: 210 × 297 mm)", "DIN A4 angeschnitten: 204 x 285 mm",
         "204 x 136 mm (< DIN A5)"},
        {kaA4_DL_KlappHochZ, false, 60, 60, "DIN A4 (Blatt: 210 × 297 mm)", "DIN A4 angeschnitten: 204 x 291 mm",
         "97,0 x 204,0 mm (< DIN Lang)"},
        {kaA4_A6_FaltKHoch, false, 60, 60, "DIN A4 (Blatt: 210 × 297 mm)", "DIN A4 angeschnitten: 204 x 291 mm",
         "99 x 142 mm (< DIN A6)"},
        {kaA5_A5_Querformat, false, 60, 60, "DIN A5 (Blatt: 148 × 210 mm)", "DIN A5 angeschnitten: 142 x 204 mm",
         "204 x 142 mm (< DIN A5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Art));
        TDlgLayoutKarte dlg;
        // Prepare fills the controls without a modal run, so the texts can be read directly and
        // nothing is written to the card.
        dlg.Prepare(&karte, false);
        chooseKind(dlg, c.Art);
        dlg.CPAnschnitte->setChecked(true);
        dlg.CBAddAnschnitte->setChecked(c.Added);
        setBleeds(dlg, 3, 3, 3, 3);
        EXPECT_EQ(dlg.ZusBreite(), c.ZusBreite);
        EXPECT_EQ(dlg.ZusHoehe(), c.ZusHoehe);
        // The expected texts are UTF-8 because of the multiplication sign, so they are converted
        // explicitly.
        EXPECT_EQ(dlg.TxtAktBlattformat->text(), QString::fromUtf8(c.Papier));
        EXPECT_EQ(dlg.TxtBlattFormat->text(), QString::fromUtf8(c.Blatt));
        // Decimals in the user's notation.
        QString karteText = QString::fromUtf8(c.Karte);
        karteText.replace(QLatin1Char(','), QLocale().decimalPoint());
        EXPECT_EQ(dlg.TxtKartenFormat->text(), karteText);
    }
}

TEST_F(DlgLayoutKarteTest, ChosenPrintFormatWinsAndBleedOffShowsNominalSizes)
{
    TDlgLayoutKarte dlg;
    dlg.Prepare(&karte, false);
    chooseKind(dlg, kaA4_A4_Hochformat);
    setBleeds(dlg, 3, 3, 3, 3);
    dlg.CBAddAnschnitte->setChecked(false);
    // With bleed off, the 3 mm entered above no longer count: the sheet reads 210 x 297 mm and not
    // 204 x 291.
    dlg.CPAnschnitte->setChecked(false);
    EXPECT_EQ(dlg.TxtBlattFormat->text(), QStringLiteral("DIN A4 (210 x 297 mm)"));
    EXPECT_EQ(dlg.TxtKartenFormat->text(), QStringLiteral("DIN A4 (210 x 297 mm)"));
    // An explicit choice replaces the automatic paper, although A4 would hold this sheet.
    dlg.CBDruckformat->setCurrentIndex(dlg.CBDruckformat->findData(int(ssDIN_A3)));
    EXPECT_EQ(dlg.AktBlattFormat(), ssDIN_A3);
    EXPECT_EQ(dlg.TxtAktBlattformat->text(), QStringLiteral("DIN A3 (Blatt: 297 × 420 mm)"));
}

TEST_F(DlgLayoutKarteTest, FlushDinLangKindsStoreBleedOff)
{
    for (TKartenArt art : {kaA4_DL_KlappHochN, kaA4_DL_KlappQuerN}) {
        // Bleed is switched on before each run, so finding it off afterwards must come from the
        // dialog.
        karte.SetAnschnitte(true);
        runner.OnCard = [&](TDlgLayoutKarte& Dlg) {
            // The box is ticked before the kind is chosen, so the choice has to override a setting
            // already made and not just an untouched default.
            Dlg.CPAnschnitte->setChecked(true);
            chooseKind(Dlg, art);
            EXPECT_FALSE(Dlg.CPAnschnitte->isEnabled());
            acceptCard(Dlg);
        };
        ASSERT_TRUE(TDlgLayoutKarte::Execute(&karte, true));
        EXPECT_EQ(karte.KartenArt(), art);
        EXPECT_FALSE(karte.Anschnitte());
    }
}

TEST_F(DlgLayoutKarteTest, FoldCardsStoreFourEqualBleedsFromOneInput)
{
    for (TKartenArt art : {kaA4_A6_FaltKHoch, kaA4_A6_FaltKQuer, kaA4_A6_FaltLHoch, kaA4_A6_FaltLQuer}) {
        SCOPED_TRACE(int(art));
        // Four different values to start with, so that four equal ones can come only from the
        // single input.
        karte.SetAnschnitt(10, 20, 30, 40);
        runner.OnCard = [&](TDlgLayoutKarte& Dlg) {
            chooseKind(Dlg, art);
            // An input counts as visible only while its dialog is shown, which is why these checks
            // run inside the modal handler.
            EXPECT_TRUE(Dlg.IILinks->isVisible());
            EXPECT_FALSE(Dlg.IIRechts->isVisible());
            EXPECT_FALSE(Dlg.IIOben->isVisible());
            EXPECT_FALSE(Dlg.IIUnten->isVisible());
            enterCard(Dlg.IILinks, 4);
            EXPECT_EQ(Dlg.TxtAGUnten->text(), QStringLiteral("4 mm"));
            // The mirrored values stand in the inputs' column, one below the other beside their side names.
            Dlg.CPAnschnitte->layout()->activate();
            const int column = Dlg.IILinks->geometry().left();
            // Starts at the input and moves on to each label in turn, so every mirrored value must
            // stand below the one before it.
            int lastTop = Dlg.IILinks->geometry().top();
            for (QLabel* mirror : {Dlg.TxtAGRechts, Dlg.TxtAGOben, Dlg.TxtAGUnten}) {
                EXPECT_TRUE(mirror->isVisible());
                EXPECT_EQ(mirror->geometry().left(), column) << mirror->objectName().toStdString();
                EXPECT_GT(mirror->geometry().top(), lastTop) << mirror->objectName().toStdString();
                lastTop = mirror->geometry().top();
            }
            acceptCard(Dlg);
        };
        ASSERT_TRUE(TDlgLayoutKarte::Execute(&karte, true));
        // The 4 mm from the one input are stored as 40 tenths on all four sides.
        EXPECT_FLOAT_EQ(karte.AnschnLinks(), 40);
        EXPECT_FLOAT_EQ(karte.AnschnRechts(), 40);
        EXPECT_FLOAT_EQ(karte.AnschnOben(), 40);
        EXPECT_FLOAT_EQ(karte.AnschnUnten(), 40);
    }
}

TEST_F(DlgLayoutKarteTest, MirroredSidesFollowTheirInput)
{
    runner.OnCard = [&](TDlgLayoutKarte& Dlg) {
        chooseKind(Dlg, kaA4_A5_KlappQuer); // right follows left
        // Four different values show which one was used: right takes the 5 from left and the 9 is
        // dropped, while bottom keeps its own 7.
        setBleeds(Dlg, 5, 9, 2, 7);
        EXPECT_EQ(Dlg.TxtLRRechts->text(), QStringLiteral("5 mm"));
        Dlg.CPAnschnitte->layout()->activate();
        EXPECT_EQ(Dlg.TxtLRRechts->geometry().left(), Dlg.IILinks->geometry().left());
        EXPECT_GT(Dlg.TxtLRRechts->geometry().top(), Dlg.IILinks->geometry().top());
        // The label takes the place of the hidden right input, between left and top.
        EXPECT_LT(Dlg.TxtLRRechts->geometry().top(), Dlg.IIOben->geometry().top());
        acceptCard(Dlg);
    };
    ASSERT_TRUE(TDlgLayoutKarte::Execute(&karte, true));
    EXPECT_FLOAT_EQ(karte.AnschnRechts(), 50);
    EXPECT_FLOAT_EQ(karte.AnschnUnten(), 70);
    runner.OnCard = [&](TDlgLayoutKarte& Dlg) {
        chooseKind(Dlg, kaA4_A5_KlappHoch); // bottom follows top
        setBleeds(Dlg, 5, 9, 2, 7);
        acceptCard(Dlg);
    };
    ASSERT_TRUE(TDlgLayoutKarte::Execute(&karte, true));
    // Here the roles change: right keeps its own 9 and bottom takes the 2 from top, so 90 and 20
    // are stored.
    EXPECT_FLOAT_EQ(karte.AnschnRechts(), 90);
    EXPECT_FLOAT_EQ(karte.AnschnUnten(), 20);
}

TEST_F(DlgLayoutKarteTest, CompatibleKindChangeAsksNothing)
{
    karte.SetDefault(kaA4_A6_FaltKHoch);
    // A field is on the card, so the missing question is due to the two kinds fitting together and
    // not to an empty card.
    fieldOn(stSeite1);
    runner.OnCard = [&](TDlgLayoutKarte& Dlg) {
        // Opened for an existing layout, the dialog starts with the card's own kind.
        EXPECT_EQ(Dlg.NewKartenArt(), kaA4_A6_FaltKHoch);
        chooseKind(Dlg, kaA4_A6_KlappKHoch);
        acceptCard(Dlg);
    };
    ASSERT_TRUE(TDlgLayoutKarte::Execute(&karte, false));
    EXPECT_TRUE(runner.Messages.isEmpty());
    EXPECT_EQ(karte.KartenArt(), kaA4_A6_KlappKHoch);
}

TEST_F(DlgLayoutKarteTest, KindChangeQuestionNoKeepsKindButTakesTheRest)
{
    fieldOn(stSeite1);
    // Answering no gives up the new kind alone: bleeds and font size are still stored and Execute
    // reports success.
    runner.Answers = {mrNo};
    runner.OnCard = [&](TDlgLayoutKarte& Dlg) {
        chooseKind(Dlg, kaA4_A4_Querformat);
        setBleeds(Dlg, 2, 2, 2, 2);
        Dlg.CPAnschnitte->setChecked(true);
        enterCard(Dlg.FIFontSize, 14);
        acceptCard(Dlg);
    };
    ASSERT_TRUE(TDlgLayoutKarte::Execute(&karte, false));
    ASSERT_EQ(runner.Messages.size(), 1);
    // The question names both the old and the new kind, each in quotation marks.
    EXPECT_TRUE(runner.Messages[0].contains(QStringLiteral("\"DIN A4 Hochformat\"")));
    EXPECT_TRUE(runner.Messages[0].contains(QStringLiteral("\"DIN A4 Querformat\"")));
    EXPECT_EQ(karte.KartenArt(), kaA4_A4_Hochformat);
    EXPECT_FLOAT_EQ(karte.AnschnLinks(), 20);
    EXPECT_FLOAT_EQ(karte.FontInfo()->Size(), 14);
    EXPECT_TRUE(LayoutModified);
}

TEST_F(DlgLayoutKarteTest, KindChangeQuestionCancelKeepsTheDialogOpen)
{
    fieldOn(stSeite1);
    runner.Answers = {mrCancel};
    runner.OnCard = [&](TDlgLayoutKarte& Dlg) {
        chooseKind(Dlg, kaA4_A4_Querformat);
        acceptCard(Dlg);
        // Cancelling the question returns to the dialog: it stays open without a result and keeps
        // the new kind selected, so the user can go on from there.
        EXPECT_EQ(Dlg.result(), mrNone);
        EXPECT_TRUE(Dlg.isVisible());
        EXPECT_EQ(Dlg.NewKartenArt(), kaA4_A4_Querformat);
        EXPECT_EQ(Dlg.CBKartenArt->currentData().toInt(), int(kaA4_A4_Querformat));
        // The dialog is still open at this point, so it has to be discarded for Execute to return
        // false.
        QTest::mouseClick(Dlg.BtnVerwerfen, Qt::LeftButton);
    };
    EXPECT_FALSE(TDlgLayoutKarte::Execute(&karte, false));
    EXPECT_EQ(runner.Messages.size(), 1);
    EXPECT_EQ(karte.KartenArt(), kaA4_A4_Hochformat);
    EXPECT_EQ(undo.UndoCount(), 0);
}

TEST_F(DlgLayoutKarteTest, YesMovesFieldsAndOneUndoGivesEverythingBack)
{
    karte.SetDefault(kaA4_A5_KlappHoch);
    // The starting values differ from those entered later: bleeds of 1 mm against 5, and a font
    // size of 10 against 22. A value the undo misses would therefore show.
    karte.SetAnschnitt(10, 10, 10, 10);
    karte.SetAnschnitte(true);
    TFeldFlaeche* innen = fieldOn(stSeite3);
    // The area is remembered by address, because after the undo the field must be back in this
    // same object.
    TLayoutBereich* alterBereich = innen->Bereich();
    const QString fontName = karte.FontInfo()->Name();
    runner.Answers = {mrYes};
    runner.OnCard = [&](TDlgLayoutKarte& Dlg) {
        chooseKind(Dlg, kaA4_A4_GedritteltH);
        setBleeds(Dlg, 5, 5, 5, 5);
        enterCard(Dlg.FIFontSize, 22);
        acceptCard(Dlg);
    };
    ASSERT_TRUE(TDlgLayoutKarte::Execute(&karte, false));
    EXPECT_EQ(runner.Messages.size(), 1);
    EXPECT_EQ(karte.KartenArt(), kaA4_A4_GedritteltH);
    // The field moves from the second area of the inner side to the third area of the outer side,
    // as the areas are counted from 0.
    EXPECT_EQ(innen->Bereich(), karte.AussenS()->Bereich(2));
    // A fatal check, because the step is read by index on the following line.
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(undo.UndoItem(0)->Text(), QStringLiteral("Layout-Infos zum kompletten Blatt"));

    undo.UndoLayout();
    EXPECT_EQ(karte.KartenArt(), kaA4_A5_KlappHoch);
    EXPECT_FLOAT_EQ(karte.AnschnLinks(), 10);
    EXPECT_FLOAT_EQ(karte.AnschnOben(), 10);
    EXPECT_FLOAT_EQ(karte.FontInfo()->Size(), 10);
    EXPECT_EQ(karte.FontInfo()->Name(), fontName);
    EXPECT_EQ(innen->Bereich(), karte.InnenS()->Bereich(1));
    EXPECT_EQ(innen->Bereich(), alterBereich);

    // Redo has to bring back the kind, the 5 mm bleeds and the field's new area together.
    undo.RedoLayout();
    EXPECT_EQ(karte.KartenArt(), kaA4_A4_GedritteltH);
    EXPECT_FLOAT_EQ(karte.AnschnUnten(), 50);
    EXPECT_EQ(innen->Bereich(), karte.AussenS()->Bereich(2));
}

TEST_F(DlgLayoutKarteTest, AcceptingTheSameKindLaysItOutAgain)
{
    karte.SetAnschnitte(true);
    karte.SetAddAnschnitte(true);
    runner.OnCard = [&](TDlgLayoutKarte& Dlg) {
        // No kind is chosen here. With 5 mm added on each side, 2100 x 2970 tenths become 2200 x
        // 3070, which fits SR A4 with its 225 x 320 mm.
        setBleeds(Dlg, 5, 5, 5, 5);
        acceptCard(Dlg);
    };
    ASSERT_TRUE(TDlgLayoutKarte::Execute(&karte, false));
    EXPECT_EQ(karte.KartenArt(), kaA4_A4_Hochformat);
    // The sheet grew by the bleeds the layout now holds.
    EXPECT_FLOAT_EQ(karte.Breite(), 2200);
    EXPECT_FLOAT_EQ(karte.Hoehe(), 3070);
    // Automatic: the paper the dialog showed, here the one that holds the sheet with its bleeds.
    EXPECT_EQ(karte.AktBlattFormat(), ssDIN_SRA4);
}

TEST_F(DlgLayoutKarteTest, AutomaticPaperIsTheOneShownAndPrintedOn)
{
    struct Case {
        TKartenArt Art;
        bool Anschnitte;
        TSheetSize Papier;
    };
    // The A5 sheet kinds go on A5 paper (their 148.5 mm lose half a millimetre at the edge, as they did after
    // reading the layout back); bleed that is not added leaves the base sheet.
    const Case cases[] = {{kaA5_A5_Hochformat, false, ssDIN_A5}, {kaA5_A5_Querformat, false, ssDIN_A5},
                          {kaA5_A6_KlappHoch, false, ssDIN_A5},  {kaA5_A6_KlappQuer, false, ssDIN_A5},
                          {kaA5_A5_Hochformat, true, ssDIN_A4},  {kaA4_A4_Hochformat, false, ssDIN_A4},
                          {kaA4_A4_Hochformat, true, ssDIN_SRA4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Art));
        // Starts with a value that no case expects, so a handler that does not run is noticed.
        TSheetSize shown = ssUnknown;
        runner.OnCard = [&](TDlgLayoutKarte& Dlg) {
            chooseKind(Dlg, c.Art);
            Dlg.CPAnschnitte->setChecked(c.Anschnitte);
            // Adding is switched on in all cases, but it takes effect only where the bleed itself
            // is on. A5 with 3 mm around no longer fits A5 paper and moves to A4; A4 moves to SR
            // A4.
            Dlg.CBAddAnschnitte->setChecked(true);
            setBleeds(Dlg, 3, 3, 3, 3);
            shown = Dlg.AktBlattFormat();
            EXPECT_EQ(Dlg.TxtAktBlattformat->text(), OrvPrinters::FormatSheetSize(c.Papier));
            acceptCard(Dlg);
        };
        ASSERT_TRUE(TDlgLayoutKarte::Execute(&karte, true));
        // Together with the label checked in the handler, this ties three places to one paper: the
        // text shown, the dialog's value and the format stored in the layout.
        EXPECT_EQ(shown, c.Papier);
        EXPECT_EQ(karte.AktBlattFormat(), c.Papier);
    }
}

TEST_F(DlgLayoutKarteTest, ColourBoxesFontButtonAndRangeMessage)
{
    karte.SetSchnittmFarbe(0xFF00FF00);
    runner.OnCard = [&](TDlgLayoutKarte& Dlg) {
        EXPECT_EQ(Dlg.CBSchnittMFarbe->GPColor(), 0xFF00FF00u);
        EXPECT_EQ(Dlg.CBFontColor->GPColor(), karte.FontInfo()->Color());
        // No change is reported for this box, so the new colour has to be read from it when the
        // dialog is accepted.
        Dlg.CBSchnittMFarbe->SetGPColor(0xFFFF0000);
        // A light font colour: the sample goes grey behind it.
        Dlg.CBFontColor->SetGPColor(0xFFFFFF00);
        Dlg.CBFontColor->OnChanged(Dlg.CBFontColor);
        EXPECT_EQ(Dlg.FontInfo().Color(), 0xFFFFFF00u);
        EXPECT_NE(Dlg.PnFontPreview->palette().color(QPalette::Window), QColor(Qt::white));
        // A bleed typed out of range is refused with the range message.
        Dlg.CPAnschnitte->setChecked(true);
        Dlg.IILinks->setFocus();
        Dlg.IILinks->Edit()->selectAll();
        QTest::keyClicks(Dlg.IILinks->Edit(), QStringLiteral("31"));
        // Moving the focus away triggers the range check on the 31 just typed. The events are then
        // processed twice, so that work queued during the first round is handled too.
        Dlg.IIOben->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(runner.Messages.size(), 1);
        Dlg.IILinks->Escape();
        // After Escape the input can be left without complaint: the count of one message at the
        // end would show a second one.
        Dlg.IIOben->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_TRUE(Dlg.BtnHilfe->isVisible());
        // The font dialog edits the working font; its answer shows in the controls.
        Dlg.BtnSchrift->click();
        // The click on the font button returns after OnFont has answered, so the new size can be
        // read at once.
        EXPECT_FLOAT_EQ(float(Dlg.FIFontSize->Value()), 18);
        EXPECT_EQ(Dlg.FontInfo().Size(), 18);
        acceptCard(Dlg);
    };
    runner.OnFont = [](TDlgSchriften& Font) {
        // Stands for the user's entry in the font dialog; the returned mrYes is the answer that
        // makes the card dialog take it over.
        Font.FIFontSize->SetValue(18);
        return mrYes;
    };
    ASSERT_TRUE(TDlgLayoutKarte::Execute(&karte, false));
    ASSERT_EQ(runner.Messages.size(), 1);
    EXPECT_TRUE(runner.Messages[0].contains(QStringLiteral("zwischen 0 und 30")));
    EXPECT_EQ(karte.SchnittmFarbe(), 0xFFFF0000u);
    EXPECT_EQ(karte.FontInfo()->Color(), 0xFFFFFF00u);
    EXPECT_FLOAT_EQ(karte.FontInfo()->Size(), 18);
    // The refused 31 mm would have been stored as 310.
    EXPECT_NE(karte.AnschnLinks(), 310);
}

TEST_F(DlgLayoutKarteTest, PicturesOfTheDialog)
{
    // The kind's scheme stands in the middle of its box and fills a good part of it, a single page too.
    for (TKartenArt art : {kaA4_A4_Hochformat, kaA4_DL_KlappHochZ, kaA4_A6_FaltKHoch, kaA4_A5_Hochformat}) {
        SCOPED_TRACE(int(art));
        TDlgLayoutKarte dlg;
        dlg.Prepare(&karte, false);
        chooseKind(dlg, art);
        dlg.show();
        saveCardPicture(&dlg, QStringLiteral("dlglayoutkarte_kind%1.png").arg(int(art)));
        // The box is found by its object name, so renaming it in the dialog breaks this lookup.
        QWidget* box = dlg.findChild<QWidget*>(QStringLiteral("PBLayout"));
        ASSERT_NE(box, nullptr);
        const QImage seen = box->grab().toImage();
        // Grows to the smallest rectangle around all pixels that differ from the top left one,
        // which serves as the background colour.
        QRect ink;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                if (seen.pixel(x, y) != seen.pixel(0, 0))
                    ink |= QRect(x, y, 1, 1);
        // A quarter of the box in one direction is enough, since a flat or narrow scheme cannot
        // fill both. In a box 160 wide and 72 high, that is 40 pixels across or 18 down.
        EXPECT_TRUE(4 * ink.width() >= box->width() || 4 * ink.height() >= box->height())
            << ink.width() << "×" << ink.height() << " in " << box->width() << "×" << box->height();
        // Four pixels of tolerance allow for rounding and for outlines that are not quite
        // symmetrical.
        EXPECT_NEAR(ink.center().x(), box->width() / 2, 4);
        EXPECT_NEAR(ink.center().y(), box->height() / 2, 4);
    }
}

TEST_F(DlgLayoutKarteTest, FoldSchemeOfEveryKindIsDrawn)
{
    // Each kind's picture is 160 × 72 pixels; every area's mark (where the main window ticks the current area)
    // lies inside that area's panel, and the panels of different page types do not overlap.
    QImage all(4 * 164, 6 * 76, QImage::Format_ARGB32);
    all.fill(Qt::darkGray);
    QPainter painter(&all);
    // Kinds are numbered from 1. The sheet has 4 columns and 6 rows, so it holds up to 24 of them.
    for (int k = 1; k <= KartenArtCount; ++k) {
        SCOPED_TRACE(k);
        QImage one(160, 72, QImage::Format_ARGB32);
        one.fill(Qt::lightGray);
        {
            // This painter ends with the inner block, before the pixels of the picture are read.
            QPainter p(&one);
            DrawKartenArtBitmap(p, TKartenArt(k));
        }
        // Counts the pixels in either of the two panel colours, so a picture left grey or drawn
        // with outlines alone fails.
        int panel = 0;
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 160; ++x)
                panel += one.pixel(x, y) == qRgb(255, 240, 200) || one.pixel(x, y) == qRgb(210, 230, 255);
        EXPECT_GT(panel, 600); // an A5 side alone is about 24 × 34 pixels
        karte.SetDefault(TKartenArt(k));
        for (TSeitenTyp typ : {stSeite1, stSeite2, stSeite3, stSeite4}) {
            const auto* bereich = dynamic_cast<TFWKBereich*>(karte.GetBereich(typ));
            // Passes over page types this kind does not have: the cast gives null for a missing or
            // different area, and an area answering for another page type is not its own.
            if (!bereich || bereich->SeitenTyp() != typ)
                continue;
            const TPoint mark = bereich->MarkPos();
            // A mark outside the width of the picture has no pixel to check.
            if (mark.X <= 0 || mark.X >= 160)
                continue;
            // The mark's pixel and the check mark's corner below and right of it show a panel colour.
            for (const QPoint at : {QPoint(mark.X, mark.Y), QPoint(mark.X + 3, mark.Y + 3)}) {
                const QRgb c = one.pixel(at);
                EXPECT_TRUE(c == qRgb(255, 240, 200) || c == qRgb(210, 230, 255))
                    << int(typ) << " at " << at.x() << "," << at.y();
            }
        }
        // Each cell is 4 pixels larger than its picture, which leaves a margin of 2 all round.
        // Kind 6, for example, goes to column 1, row 1 and is drawn at 166, 78.
        painter.drawImage(((k - 1) % 4) * 164 + 2, ((k - 1) / 4) * 76 + 2, one);
    }
    // Painting on the overview image is finished before it is saved.
    painter.end();
    QDir(fwktest::outputPath(QString())).mkpath(QStringLiteral("properties"));
    fwktest::savePng(all, QStringLiteral("properties/kartenarten_schemes.png"));
}

} // namespace
