// Tests of the plain-text frame on a real form field in a card: typing, the delayed notice, the style buttons,
// the font dialog, special characters and the conditional hyphen.
#include "editors/textframes/fratext.h"

#include "drawing/fontinfopersistent.h"
#include "editors/dlgschriften.h"
#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "editors/textframes/fratextinfos.h"
#include "editors/textframes/textfontbuttons.h"
#include "document/layout/layoutbereich.h"
#include "fields/card/fwkbereich.h"
#include "fields/forms/feldform.h"
#include "tests/common/layout_fixture.h"
#include "tests/editors/editors_support.h"
#include "texteffects/textinfo.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/speedbuttons.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QTest>
#include <QTimer>

using namespace editorstest;

namespace {

// Runs the plain-text frame together with the font frame and the formatting frame, bound to one
// form field as in use. Typed text reaches the field at once, while the change notice waits for a
// pause of half a second; style buttons, font dialog and character map write the field's font or
// text and refresh the font frame. The fixture's bind loads the two side frames first and then
// hands them to the text frame, which keeps them up to date. A field changed directly by a test
// has to be bound again before the frame shows it.
const QString SymbolFont = QStringLiteral("Testsymbole");

// The page owns the three frames through Qt's parent relation. It is declared after the field, so
// on destruction it goes first and takes the frames with it while the field they are bound to
// still exists.
struct TextFrame : ::testing::Test {
    TLayoutFixture fixture;
    TLayoutBereich* area = fixture.karte.GetBereich(stSeite1);
    TFeldForm feld{area, &fixture.preview, 0, 0};
    QWidget page;
    TFraText* frame = new TFraText(&page);
    TFraSchrift* fraSchrift = new TFraSchrift(&page);
    TFraTextInfos* fraTextInfos = new TFraTextInfos(&page);
    int changes = 0;

    TextFrame()
    {
        // The area's font is the parent font of the field. It gets a fixed name before the first
        // bind, so the tests do not depend on a default font.
        area->GetCurrentFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        auto* layout = new QHBoxLayout(&page);
        layout->addWidget(frame);
        layout->addWidget(fraSchrift);
        layout->addWidget(fraTextInfos);
        frame->OnChange = [this](QObject* Sender) {
            EXPECT_EQ(Sender, frame);
            ++changes;
        };
        page.resize(1300, 420);
        page.show();
        page.activateWindow();
        QApplication::setActiveWindow(&page);
        bind(&feld);
    }
    // Also serves to switch to another field or to reload the same one. A notice still waiting for
    // the previous field is sent during the text frame's SetInfos.
    void bind(TFeldForm* target)
    {
        fraTextInfos->SetInfos(target->TextInfo(), TextRichtungBit(trKreisfoermig) | TextRichtungBit(trGeschwungen)
                                                       | TextRichtungBit(trFormFuellung));
        fraTextInfos->TextChanged(target->Text());
        fraSchrift->SetInfos(target->DefinedFontInfo(), target->ParentFontInfo(), target->UseParentFont(), QString(),
                             QStringLiteral("Feldschrift auswählen:"));
        frame->SetInfos(target, fraSchrift, fraTextInfos, QStringLiteral("Hier den Text eingeben"));
    }
    // Sends key events to the memo, so the text passes through the same handling as a user's
    // typing. It adds at the cursor; to replace the text a test selects it beforehand.
    void type(const QString& text)
    {
        frame->MmText->setFocus();
        QTest::keyClicks(frame->MmText, text);
    }
};

} // namespace

// A line break is stored in the field as carriage return plus line feed, whatever the memo uses
// inside.
TEST_F(TextFrame, TypingWritesTheFieldAtOnceAndNotifiesHalfASecondLater)
{
    feld.SetText(QStringLiteral("Alt"));
    bind(&feld);
    EXPECT_EQ(frame->MmText->toPlainText(), QStringLiteral("Alt"));
    frame->MmText->selectAll();
    type(QStringLiteral("eins"));
    QTest::keyClick(frame->MmText, Qt::Key_Return);
    type(QStringLiteral("zwei"));
    EXPECT_EQ(feld.Text(), QStringLiteral("eins\r\nzwei"));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(frame->Timer1->isActive());
    EXPECT_EQ(frame->Timer1->interval(), 500);
    // The formatting frame hears of the line break only with the notice.
    EXPECT_TRUE(fraTextInfos->RBRichtSenkrecht->isEnabled());
    // 300 ms pass, a key is pressed, 300 more pass: 600 since the first text but only 300 since
    // the last key, so nothing is sent yet. The final 350 bring it to 650 and the one notice goes
    // out.
    QTest::qWait(300);
    type(QStringLiteral("!"));
    QTest::qWait(300);
    EXPECT_EQ(changes, 0); // each key starts the half second anew
    QTest::qWait(350);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(fraTextInfos->RBRichtSenkrecht->isEnabled());
    EXPECT_FALSE(fraTextInfos->RBRichtGeschwungen->isEnabled());
    fwktest::savePng(Picture(*frame), QStringLiteral("textlayout-plaintext.png"));
}

// A waiting notice belongs to the field that was edited. It must go out before the frame takes the
// new field, or the host would look at the wrong one.
TEST_F(TextFrame, RebindingFlushesThePendingNoticeForTheOldField)
{
    TFeldForm other(area, &fixture.preview, 10, 10);
    other.SetText(QStringLiteral("Anderes"));
    type(QStringLiteral("a"));
    QTest::keyClick(frame->MmText, Qt::Key_Return);
    ASSERT_TRUE(frame->Timer1->isActive());
    int noticesForFeld = 0;
    // This handler replaces the fixture's, because it has to look at the frame's field at the very
    // moment of the notice.
    frame->OnChange = [&](QObject*) {
        EXPECT_EQ(frame->OrgFeld(), &feld);
        ++noticesForFeld;
    };
    bind(&other);
    EXPECT_EQ(noticesForFeld, 1);
    EXPECT_FALSE(frame->Timer1->isActive());
    // Longer than the timer's 500 ms, so a timer left running would send a second notice and be
    // caught.
    QTest::qWait(600);
    EXPECT_EQ(noticesForFeld, 1);
    EXPECT_EQ(other.Text(), QStringLiteral("Anderes"));
    EXPECT_EQ(frame->MmText->toPlainText(), QStringLiteral("Anderes"));

    // Hiding the frame flushes too.
    type(QStringLiteral("x"));
    frame->OnChange = [&](QObject*) { ++noticesForFeld; };
    page.hide();
    EXPECT_EQ(noticesForFeld, 2);
    EXPECT_FALSE(frame->Timer1->isActive());
}

// The field starts on the area's font. The first style click gives it a font of its own, and the
// font frame must follow. Normal takes back bold and italic together, so three clicks bring three
// notices.
TEST_F(TextFrame, StyleButtonsWriteTheOwnFontAndRefreshTheFontFrame)
{
    ASSERT_TRUE(feld.UseParentFont());
    ASSERT_TRUE(frame->FontButtons->BtnFSFett->isEnabled());
    QTest::mouseClick(frame->FontButtons->BtnFSFett, Qt::LeftButton);
    EXPECT_FALSE(feld.UseParentFont());
    EXPECT_TRUE(feld.DefinedFontInfo()->Bold());
    EXPECT_TRUE(frame->FontButtons->BtnFSFett->Down());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(fraSchrift->AktUseParentFont());
    QTest::mouseClick(frame->FontButtons->BtnFSKursiv, Qt::LeftButton);
    EXPECT_TRUE(feld.DefinedFontInfo()->Italic());
    QTest::mouseClick(frame->FontButtons->BtnFSNormal, Qt::LeftButton);
    EXPECT_FALSE(feld.DefinedFontInfo()->Bold());
    EXPECT_FALSE(feld.DefinedFontInfo()->Italic());
    EXPECT_FALSE(frame->FontButtons->BtnFSFett->Down());
    EXPECT_EQ(changes, 3);
}

// Where a family has no regular face, Normal cannot clear the whole style: italic goes, bold
// stays, and the bold button is disabled. The test needs such a family to be installed and stops
// at the ASSERT otherwise.
TEST_F(TextFrame, NormalOnAFamilyWithoutARegularFaceKeepsBold)
{
    feld.SetUseParentFont(false);
    feld.DefinedFontInfo()->SetName(QStringLiteral("Z003"));
    ASSERT_FALSE(feld.DefinedFontInfo()->HasRegular());
    feld.DefinedFontInfo()->SetStyle(TFontStyles{fsBold, fsItalic});
    // The font was changed behind the frame's back, so binding again makes the buttons take up the
    // new family and style.
    bind(&feld);
    EXPECT_FALSE(frame->FontButtons->BtnFSFett->isEnabled());
    QTest::mouseClick(frame->FontButtons->BtnFSNormal, Qt::LeftButton);
    EXPECT_TRUE(feld.DefinedFontInfo()->Bold());
    EXPECT_FALSE(feld.DefinedFontInfo()->Italic());
    EXPECT_EQ(changes, 1);
}

// The memo uses the symbol font itself, so that its signs can be seen, but shows an ordinary font
// such as Liberation Serif as Arial.
TEST_F(TextFrame, TheAreasFontShowsASymbolFontsFaceInTheMemo)
{
    feld.SetUseParentFont(false);
    for (const auto& [areaFont, memoFace] :
         {std::pair{SymbolFont, SymbolFont}, std::pair{QStringLiteral("Liberation Serif"), QStringLiteral("Arial")}}) {
        area->GetCurrentFontInfo()->SetName(areaFont);
        QTest::mouseClick(frame->FontButtons->BtnFSBereichSchrift, Qt::LeftButton);
        EXPECT_TRUE(feld.UseParentFont());
        EXPECT_EQ(frame->FontName(), memoFace);
        EXPECT_EQ(frame->MmText->font().family(), memoFace);
        EXPECT_TRUE(fraSchrift->AktUseParentFont());
        if (areaFont == SymbolFont) {
            // The fixture face draws a disc, a square and a triangle for these letters.
            frame->MmText->setPlainText(QStringLiteral("lnA lnA"));
            fwktest::savePng(Picture(*frame), QStringLiteral("textlayout-plaintext-symbolfont.png"));
        }
    }
    // One notice for each click, even though the field already used the area's font at the second
    // one.
    EXPECT_EQ(changes, 2);
}

// The dialog's preview gets only the first line, "Probe", of the two typed. Cancelling leaves the
// field on the area's font.
TEST_F(TextFrame, TheFontDialogsOkGivesTheFieldItsOwnFont)
{
    type(QStringLiteral("Probe"));
    QTest::keyClick(frame->MmText, Qt::Key_Return);
    type(QStringLiteral("Zeile"));
    int runs = 0;
    {
        TAnswerRunner runner([&](QDialog* dialog) {
            // The cast is unchecked and relies on the font dialog being the one that this button
            // opens.
            auto* fonts = static_cast<TDlgSchriften*>(dialog);
            ++runs;
            EXPECT_EQ(fonts->windowTitle(), QStringLiteral("Feldschrift auswählen:"));
            EXPECT_EQ(fonts->VorschauText(), QStringLiteral("Probe"));
            return int(mrCancel);
        });
        QTest::mouseClick(frame->FontButtons->BtnFSSchrift, Qt::LeftButton);
    }
    EXPECT_TRUE(feld.UseParentFont());
    {
        TAnswerRunner runner([&](QDialog* dialog) {
            auto* fonts = static_cast<TDlgSchriften*>(dialog);
            fonts->SelectFamily(QStringLiteral("DejaVu Serif"));
            fonts->SelectStyleButton(1);
            // The dialog is accepted with mrYes, not mrOk; the style button with index 1 stands
            // for bold, as the checks below show.
            return int(mrYes);
        });
        QTest::mouseClick(frame->FontButtons->BtnFSSchrift, Qt::LeftButton);
    }
    EXPECT_FALSE(feld.UseParentFont());
    EXPECT_EQ(feld.DefinedFontInfo()->Name(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(feld.DefinedFontInfo()->Bold());
    EXPECT_TRUE(frame->FontButtons->BtnFSFett->Down());
    EXPECT_EQ(fraSchrift->CBFontName->currentText(), QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(fraSchrift->AktUseParentFont());
    // A lower bound, because the typed text has a delayed notice of its own besides the one for
    // the font.
    EXPECT_GE(changes, 1);
}

// Act plays the user inside the character map, Answer replies to the question whether its font
// should be taken over as well. A cancelled map inserts nothing and asks nothing.
TEST_F(TextFrame, SpecialCharactersWithAndWithoutTheirFont)
{
    TMapRunner runner;
    runner.Act = [](TDlgSonderzeichen* map) {
        pick(map, 0x41);
        return int(mrCancel);
    };
    QTest::mouseClick(frame->FontButtons->BtnFSSonderzeichen, Qt::LeftButton);
    EXPECT_EQ(feld.Text(), QString());
    EXPECT_EQ(changes, 0);

    // Another font, not taken: only the character.
    runner.Act = [](TDlgSonderzeichen* map) {
        QTest::mouseClick(map->BtnAllFamilies, Qt::LeftButton);
        chooseFont(map, QStringLiteral("DejaVu Serif"));
        pick(map, 0xE9);
        return int(mrOk);
    };
    runner.Answer = mrNo;
    QTest::mouseClick(frame->FontButtons->BtnFSSonderzeichen, Qt::LeftButton);
    EXPECT_EQ(feld.Text(), QString(QChar(0xE9)));
    EXPECT_TRUE(feld.UseParentFont());
    EXPECT_EQ(runner.Questions, 1);

    // Taken over: the field's own font changes too.
    runner.Answer = mrYes;
    // Act is still the one from the step before, so the same character is inserted a second time,
    // now with its font.
    QTest::mouseClick(frame->FontButtons->BtnFSSonderzeichen, Qt::LeftButton);
    EXPECT_EQ(feld.Text(), QString(QChar(0xE9)) + QChar(0xE9));
    EXPECT_FALSE(feld.UseParentFont());
    EXPECT_EQ(feld.DefinedFontInfo()->Name(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(fraSchrift->CBFontName->currentText(), QStringLiteral("DejaVu Serif"));
}

TEST_F(TextFrame, CtrlMinusPutsTheConditionalHyphen)
{
    frame->MmText->setFocus();
    QTest::keyClick(frame->MmText, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(frame->MmText, Qt::Key_Minus);
    QTest::mouseClick(frame->FontButtons->BtnTrennstelle, Qt::LeftButton);
    // Ctrl with minus gives the first mark, plain minus stays a hyphen, and the button gives the
    // second mark.
    EXPECT_EQ(feld.Text(), QStringLiteral("¦-¦"));
    // The keypad's minus is no hyphen key.
    QTest::keyClick(frame->MmText, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_FALSE(feld.Text().endsWith(QStringLiteral("¦¦")));
}
