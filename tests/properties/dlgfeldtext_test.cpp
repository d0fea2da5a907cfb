// The form and shape field dialogs: one step per accepted change, nothing on discard, and the text's glyphs and
// the outline laid out anew wherever a change or a cancel moves them.
#include "tests/properties/dlgfeld_fixtures.h"

#include "editors/fill/frafuellung3.h"
#include "editors/promptediting.h"
#include "editors/texteffects/fraschrifteffekte.h"
#include "editors/textframes/fratext.h"
#include "editors/textframes/fratextinfos.h"
#include "fields/forms/feldform.h"
#include "outlines/frames/rahmeninfos.h"
#include "fields/shapes/feldshape.h"
#include "properties/dialogs/dlgfeldform.h"
#include "properties/dialogs/dlgfeldshape.h"
#include "properties/dialogs/felddialogs.h"
#include "properties/frames/fraobjform.h"
#include "properties/frames/frarahmen3.h"
#include "properties/frames/frarahmenfuellung.h"
#include "properties/frames/fraschatten.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"

#include <QMenu>
#include <QTest>

#include <memory>

namespace {

using namespace dlgfeldtest;

// Fields that note when their outline and glyphs are dropped, and what the painting saw then.
template <typename F>
struct Counting : F {
    using F::F;
    // Counts since the last zeroing, not since creation: a test sets them to 0 in the middle of a
    // dialog so that only the calls after that point are measured.
    int Paths = 0;
    int Glyphs = 0;
    // The text as it stood at the latest drop of the glyphs. It tells a reset made after the text
    // was restored from one made too early, which a bare count can't.
    QString TextAtGlyphs;
    // -1 means the outline was not dropped while Window was set. A value of 0 is therefore a real
    // finding: the drop came before any repaint since the window's counter was zeroed.
    int RepaintsAtPaths = -1;
    // Not owned, only read, and null until the field is set up.
    const CountingPreview* Window = nullptr;
    // Notes first and calls the base second, so the repaint count is the one at the moment the
    // drop is asked for. With several drops the last one overwrites the earlier ones.
    void ResetPaths() override
    {
        ++Paths;
        if (Window)
            RepaintsAtPaths = Window->Repaints;
        F::ResetPaths();
    }
    // F::Text() needs its qualifier: F depends on the template parameter, so the compiler does not
    // look into it for a bare name.
    void ResetTextChars() override
    {
        ++Glyphs;
        TextAtGlyphs = F::Text();
        F::ResetTextChars();
    }
};
using CountingForm = Counting<TFeldForm>;
using CountingShape = Counting<TFeldShape>;

// Each test installs its steps as a handler and then calls Execute. The steps run inside that
// call, while the dialog is up; what the dialog left behind in the field and the undo list is
// checked after it returns.
struct TextDialogTest : DlgFeldTest {
    void SetUp() override
    {
        DlgFeldTest::SetUp();
        // The state belongs to the dialog class and outlives a test. It holds the last page among
        // other things, so without this the page opened for index -1 would depend on which test
        // ran before.
        forget(TDlgFeldForm::UnitState());
        forget(TDlgFeldShape::UnitState());
    }
    // Builds a form in area 0. Window is set last: any outline drop caused by setting kind or text
    // still counts in Paths but leaves RepaintsAtPaths at -1.
    CountingForm* form(TFormTyp Typ = ftRechteck, const QString& Text = QStringLiteral("Einladung"))
    {
        auto* feld = existing(listed(new CountingForm(bereich(0), &window, 0, 0)));
        feld->FormInfos()->Form().SetForm(Typ);
        feld->SetText(Text);
        feld->Window = &window;
        return feld;
    }
    CountingShape* shape(const QString& Text = QStringLiteral("Willkommen"))
    {
        auto* feld = existing(listed(new CountingShape(bereich(0), &window, 0, 0)));
        feld->SetText(Text);
        feld->Window = &window;
        return feld;
    }
    // TDlg must be named at the call, since it can't be deduced from a lambda. The cast is
    // unchecked, so TDlg has to be the class whose Execute follows. Act is copied into the
    // handler, which stays installed until the next one replaces it; locals that Act captures by
    // reference must live as long as dialogs are opened with it.
    template <typename TDlg>
    void on(std::function<void(TDlg&)> Act)
    {
        dialogs.OnDialog = [Act](TDlgFeldBasis& D) { Act(static_cast<TDlg&>(D)); };
    }
    // A click toggles the box and emits clicked(), which setChecked() would not, so the change
    // takes the same way as the user's. A second call in the same dialog would toggle it back.
    static void changeFill(TFraRahmenFuellung* Frame) { Frame->FraFuellung->CPFuellung->CheckBox()->click(); }
    static void changeOutline(TFraRahmenFuellung* Frame) { Frame->FraRahmen->CPRahmen->CheckBox()->click(); }
};

// --- Form dialog

TEST_F(TextDialogTest, FormChangeAcceptedIsOneStepDiscardLeavesTheRecord)
{
    CountingForm* feld = form();
    // The whole written record serves as the yardstick, so a setting that discard or undo failed
    // to bring back shows up even if the test never names it.
    const QByteArray before = record(feld);
    on<TDlgFeldForm>([](TDlgFeldForm& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften der Form"));
        EXPECT_EQ(tabCaptions(d),
                  (QStringList{QStringLiteral("Eigenschaften der Form"), QStringLiteral("Textformatierung"),
                               QStringLiteral("Schrifteffekte"), QStringLiteral("Schrift"),
                               QStringLiteral("Rahmen + Füllung"), QStringLiteral("Formschatten"),
                               QStringLiteral("Lage + Größe der Form"), QStringLiteral("Einrastpunkt")}));
        // An existing field has nothing to accept until something is changed.
        EXPECT_FALSE(d.FraDlgButtons->BtnUebernehmen->isEnabled());
        d.FraSchriftEffekte->RBSchatten->click();
        d.FraSchatten->CBSchattenArt->setCurrentIndex(2);
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_FALSE(TDlgFeldForm::Execute(feld, &window, 0));
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(undo.UndoCount(), 0);

    // The same two edits as in the discarded round, so only the button makes the difference. They
    // lie on two pages and still have to end up in one undo step.
    on<TDlgFeldForm>([](TDlgFeldForm& d) {
        d.FraSchriftEffekte->RBSchatten->click();
        d.FraSchatten->CBSchattenArt->setCurrentIndex(2);
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(TDlgFeldForm::Execute(feld, &window, 0));
    EXPECT_NE(record(feld), before);
    EXPECT_EQ(steps(), QStringList{QStringLiteral("geändert")});
    undoOnce();
    EXPECT_EQ(record(feld), before);
}

TEST_F(TextDialogTest, FormCancelAfterAnOutlineChangeRebuildsPathsAndGlyphsFromTheRestoredValues)
{
    CountingForm* feld = form(ftRechteck);
    const QByteArray before = record(feld);
    int glyphsDuringChanges = 0;
    on<TDlgFeldForm>([&](TDlgFeldForm& d) {
        // Moves three entries on from the rectangle's own position in the list instead of naming a
        // fixed index. The assertion below makes sure the kind really changed; if it fails it
        // leaves only this lambda, not the test.
        d.FraObjForm->CBFormType->setCurrentIndex(d.FraObjForm->CBFormType->currentIndex() + 3);
        changeOutline(d.FraRahmenFuellung);
        ASSERT_NE(feld->FormTyp(), ftRechteck);
        // Read before the counters are zeroed. From there on they count only what the discard
        // causes, which is what the last two checks ask about.
        glyphsDuringChanges = feld->Glyphs;
        feld->Paths = 0;
        feld->Glyphs = 0;
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_FALSE(TDlgFeldForm::Execute(feld, &window, 0));
    EXPECT_GT(glyphsDuringChanges, 0);
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(feld->FormTyp(), ftRechteck);
    // At least one rebuild is required, not an exact number: how often the restore drops the
    // outline is left open, as long as it does.
    EXPECT_GE(feld->Paths, 1);
    EXPECT_GE(feld->Glyphs, 1);
}

TEST_F(TextDialogTest, FormEffectsNeverCountBelowFour)
{
    // The expected counts fit the larger of 4 and the number of characters that are not blanks. "a
    // b c d e" has nine characters, five of them letters, and gives 5; "Einladung!" has ten and
    // gives 10; "ab" has two and is lifted to 4, as are the empty text and the two blanks.
    const struct {
        const char* text;
        int count;
    } cases[] = {{"", 4}, {"  ", 4}, {"ab", 4}, {"a b c d e", 5}, {"Einladung!", 10}};
    for (const auto& c : cases) {
        CountingForm* feld = form(ftRechteck, QString::fromUtf8(c.text));
        // Stays -1 if the handler never runs, so a dialog that fails to open can't pass as a right
        // count.
        int counted = -1;
        on<TDlgFeldForm>([&](TDlgFeldForm& d) {
            counted = d.FraSchriftEffekte->GetCharCount();
            d.close();
        });
        TDlgFeldForm::Execute(feld, &window, 2);
        EXPECT_EQ(counted, c.count) << c.text;
    }
}

TEST_F(TextDialogTest, FormStripeHintOverEveryDisabledDirection)
{
    const QString stripeHint = QStringLiteral("Option ist bei der Form\r\"Digonaler Streifen\" nicht verfügbar!");
    // The rectangle comes second on purpose: after the stripe has disabled the three directions,
    // the next opening has to enable them again and leave the hint alone.
    for (TFormTyp typ : {ftDiagStreifen, ftRechteck}) {
        CountingForm* feld = form(typ);
        on<TDlgFeldForm>([&](TDlgFeldForm& d) {
            // isHidden() reports a widget that was itself hidden. isVisible() would also be false
            // for one that merely lies on a page not in front.
            TFraTextInfos* infos = d.FraTextInfos;
            // A form never offers the fitted direction; a shape does.
            EXPECT_TRUE(infos->RBRichtDeformieren->isHidden());
            // The casts give the braced list a single element type, without which the loop could
            // not deduce one.
            for (QWidget* direction :
                 {static_cast<QWidget*>(infos->RBRichtKreisfoermig), static_cast<QWidget*>(infos->RBRichtGeschwungen),
                  static_cast<QWidget*>(infos->RBRichtFormFuellung)}) {
                EXPECT_EQ(direction->isEnabled(), typ != ftDiagStreifen) << direction->objectName().toStdString();
                // Filled with a text of its own beforehand, so that a handler which leaves the
                // hint untouched can be told from one which empties it. The handler is called
                // directly, with no mouse hovering over the button.
                QString hint = QStringLiteral("eigener Hinweis");
                infos->OnGetDisabledText(infos, direction, hint);
                EXPECT_EQ(hint, typ == ftDiagStreifen ? stripeHint : QStringLiteral("eigener Hinweis"));
            }
            d.close();
        });
        TDlgFeldForm::Execute(feld, &window, 1);
    }
}

TEST_F(TextDialogTest, FormWithoutAreaHasNoPositionPageAlsoWhenAskedFor)
{
    // The null area is the point of the test. The field is not entered in any list here, so the
    // unique_ptr owns it, and a plain TFeldForm does because nothing is counted.
    auto feld = std::make_unique<TFeldForm>(nullptr, &window, 0, 0);
    feld->SetIstNeu(false);
    int shown = -1;
    QStringList captions;
    on<TDlgFeldForm>([&](TDlgFeldForm& d) {
        shown = d.ActivePageIndex();
        captions = tabCaptions(d);
        d.close();
    });
    // Index 6 is the position page in the dialog with eight pages. Here that page is missing, and
    // the request ends on page 0, not on whichever page now follows the gap.
    TDlgFeldForm::Execute(feld.get(), &window, 6);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(captions.contains(QStringLiteral("Lage + Größe der Form")));
    EXPECT_EQ(captions.size(), 7);
    // Remembered page 6 from an earlier field in an area: still the first page here.
    TDlgFeldForm::UnitState().LastPageIndex = 6;
    TDlgFeldForm::Execute(feld.get(), &window, -1);
    EXPECT_EQ(shown, 0);
}

TEST_F(TextDialogTest, FormHelpFollowsItsOwnContextNotThePageItOpensOn)
{
    // A dialog made now, as at the first opening in a program run.
    delete TDlgFeldForm::Instance();
    // Help is asked for six times, giving six contexts in order: 18 on page 3 right after opening,
    // 62 on page 1, 45 and 56 on page 2 with its inner tab 0 and 1, then two on page 0.
    CountingForm* feld = form();
    int kindHelp = -1;
    on<TDlgFeldForm>([&](TDlgFeldForm& d) {
        // The expected value for page 0: the context of the form kind shown, or 114 where the kind
        // has none greater than 0.
        kindHelp = d.FraObjForm->FormHelpContext() > 0 ? d.FraObjForm->FormHelpContext() : 114;
        click(d.FraDlgButtons->BtnHilfe);
        // The inner tabs go to 1 and back while another page is in front. The next help must still
        // be that of page 1 (62), and page 2 later starts from its inner tab 0 (45).
        d.FraSchriftEffekte->PCSchriftEffekte->TabBar()->setCurrentIndex(1);
        d.FraSchriftEffekte->PCSchriftEffekte->TabBar()->setCurrentIndex(0);
        d.PageControl1->TabBar()->setCurrentIndex(1);
        click(d.FraDlgButtons->BtnHilfe);
        d.PageControl1->TabBar()->setCurrentIndex(2);
        click(d.FraDlgButtons->BtnHilfe);
        d.FraSchriftEffekte->PCSchriftEffekte->TabBar()->setCurrentIndex(1);
        click(d.FraDlgButtons->BtnHilfe);
        d.PageControl1->TabBar()->setCurrentIndex(0);
        click(d.FraDlgButtons->BtnHilfe);
        // Calls the frame's handler by hand, as if it announced a new topic. Page 0 is in front,
        // so the very next help has to use 77.
        d.FraObjForm->OnHelpContext(d.FraObjForm, 77);
        click(d.FraDlgButtons->BtnHilfe);
        d.close();
    });
    TDlgFeldForm::Execute(feld, &window, 3);
    // The first page tells the topic of the form kind shown.
    EXPECT_EQ(help.Contexts, (QList<int>{18, 62, 45, 56, kindHelp, 77}));
}

// --- Shape dialog

TEST_F(TextDialogTest, ShapeChangeAcceptedIsOneStepDiscardLeavesTheRecord)
{
    CountingShape* feld = shape();
    const QByteArray before = record(feld);
    on<TDlgFeldShape>([](TDlgFeldShape& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Eigenschaften des Shapes:"));
        EXPECT_EQ(tabCaptions(d),
                  (QStringList{QStringLiteral("Äußere Form"), QStringLiteral("Text + Schrift"),
                               QStringLiteral("Textformatierung"), QStringLiteral("Schrifteffekte"),
                               QStringLiteral("Rahmen + Füllung"), QStringLiteral("Formschatten"),
                               QStringLiteral("Lage + Größe des Shapes"), QStringLiteral("Einrastpunkt")}));
        // The fitted direction is offered here.
        EXPECT_FALSE(d.FraTextInfos->RBRichtDeformieren->isHidden());
        changeFill(d.FraRahmenFuellung);
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_FALSE(TDlgFeldShape::Execute(feld, &window, 0));
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(undo.UndoCount(), 0);

    on<TDlgFeldShape>([](TDlgFeldShape& d) {
        // Fill and glow are two changes on different pages, and the accepted dialog still records
        // them as one step.
        changeFill(d.FraRahmenFuellung);
        d.FraSchriftEffekte->RBGluehen->click();
        click(d.FraDlgButtons->BtnUebernehmen);
    });
    EXPECT_TRUE(TDlgFeldShape::Execute(feld, &window, 0));
    EXPECT_NE(record(feld), before);
    EXPECT_EQ(steps(), QStringList{QStringLiteral("geändert")});
    undoOnce();
    EXPECT_EQ(record(feld), before);
}

TEST_F(TextDialogTest, ShapeOutlineLineChangeRebuildsThePathsBeforeTheRepaint)
{
    CountingShape* feld = shape();
    on<TDlgFeldShape>([&](TDlgFeldShape& d) {
        // The dialog is kept between openings with its focus: an input typed into at an earlier opening commits
        // when the outline switch disables it. That is a change of its own, counted here before this one.
        if (QWidget* focused = d.focusWidget())
            focused->clearFocus();
        // Zeroed right before the switch so that the order can be read off. Outline first:
        // ResetPaths() stores 0 and the repaint then raises the counter. Repaint first: it would
        // store 1 or more, and the old outline would have been painted.
        window.Repaints = 0;
        feld->Paths = 0;
        changeOutline(d.FraRahmenFuellung);
        EXPECT_GE(feld->Paths, 1);
        EXPECT_EQ(feld->RepaintsAtPaths, 0);
        // Without a repaint the 0 above would prove nothing about the order.
        EXPECT_GT(window.Repaints, 0);
        d.close();
    });
    TDlgFeldShape::Execute(feld, &window, 4);
}

TEST_F(TextDialogTest, ShapeCancelAfterTypingRestoresTheTextAndItsGlyphs)
{
    CountingShape* feld = shape(QStringLiteral("Hallo"));
    const QByteArray before = record(feld);
    on<TDlgFeldShape>([&](TDlgFeldShape& d) {
        d.FraText->MmText->setFocus();
        d.FraText->MmText->moveCursor(QTextCursor::End);
        QTest::keyClicks(d.FraText->MmText, QStringLiteral(" Welt"));
        // The field follows the typing at once, before anything is accepted. That is why a discard
        // has work to do.
        EXPECT_EQ(feld->Text(), QStringLiteral("Hallo Welt"));
        feld->Glyphs = 0;
        click(d.FraDlgButtons->BtnVerwerfen);
    });
    EXPECT_FALSE(TDlgFeldShape::Execute(feld, &window, 1));
    EXPECT_EQ(feld->Text(), QStringLiteral("Hallo"));
    EXPECT_EQ(record(feld), before);
    EXPECT_GE(feld->Glyphs, 1);
    // A reset made before the text was put back would have seen "Hallo Welt" here, and the glyphs
    // would belong to the discarded text.
    EXPECT_EQ(feld->TextAtGlyphs, QStringLiteral("Hallo"));
    EXPECT_EQ(undo.UndoCount(), 0);
}

// --- Both

TEST_F(TextDialogTest, TheMainWindowOpensBothThroughTheFieldType)
{
    CountingForm* formFeld = form();
    CountingShape* shapeFeld = shape();
    EXPECT_TRUE(HasFeldDialog(formFeld));
    EXPECT_TRUE(HasFeldDialog(shapeFeld));
    QStringList opened;
    // Set directly instead of through on(), because one handler has to serve two dialog classes
    // and needs only what their base offers.
    dialogs.OnDialog = [&](TDlgFeldBasis& d) {
        opened.append(d.objectName());
        d.close();
    };
    ExecuteFeldDialog(formFeld, &window, 0);
    ExecuteFeldDialog(shapeFeld, &window, 0);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("DlgFeldForm"), QStringLiteral("DlgFeldShape")}));
    QMenu menu;
    menu.addAction(QStringLiteral("Standard"));
    EXPECT_TRUE(FillFeldPagesMenu(shapeFeld, &menu));
    // The entry added above plus one for each of the eight pages.
    EXPECT_EQ(menu.actions().size(), 9);
}

TEST_F(TextDialogTest, PicturesOfEveryPage)
{
    // Returns a handler that holds its own copy of the prefix, since it runs long after this call
    // has ended. The pictures are numbered by page, as in dlgfeldform-0.png; the test itself
    // checks nothing about them.
    const auto pages = [](const QString& Prefix) {
        return [Prefix](TDlgFeldBasis& d) {
            for (int i = 0; i < d.PageControl1->PageCount(); ++i) {
                d.SetActivePageIndex(i);
                savePicture(&d, QStringLiteral("%1-%2.png").arg(Prefix).arg(i));
            }
            d.close();
        };
    };
    dialogs.OnDialog = pages(QStringLiteral("dlgfeldform"));
    // The line break gives the form a text of two lines for the pictures.
    TDlgFeldForm::Execute(form(ftRechteck, QStringLiteral("Herzliche\r\nEinladung")), &window, 0);
    dialogs.OnDialog = pages(QStringLiteral("dlgfeldshape"));
    TDlgFeldShape::Execute(shape(), &window, 0);
}

} // namespace
