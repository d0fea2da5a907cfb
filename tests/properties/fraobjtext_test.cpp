// The text-object frame as the user meets it: the fixed text with its delayed report and quick fonts, the
// mail-merge editor with protected references, and the record navigation over a filtered source.
#include "tests/properties/objtext_fixtures.h"

#include "drawing/fontinfopersistent.h"
#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "editors/textframes/fratextinfos.h"
#include "editors/textframes/textfontbuttons.h"
#include "printui/mergefields.h"
#include "properties/frames/fraobjtext.h"
#include "properties/frames/serienavigation.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QSpinBox>
#include "tests/common/wait_until.h"

namespace {

using namespace objtexttest;

// Sets the text frame beside the font frame and the text infos it works with, and counts what it
// reports. bind() starts the counts again, so a test sees only what happens after its last
// binding.
struct FraObjTextTest : ObjTextTest {
    // Owns the three frames through Qt's parent relation, so they live until the fixture itself is
    // destroyed, which is after TearDown.
    QWidget page;
    TFraObjText* frame = nullptr;
    TFraSchrift* fraSchrift = nullptr;
    TFraTextInfos* fraTextInfos = nullptr;
    int textChanges = 0;
    int serChanges = 0;
    QList<int> helpContexts;

    void SetUp() override
    {
        ObjTextTest::SetUp();
        frame = new TFraObjText(&page);
        fraSchrift = new TFraSchrift(&page);
        fraTextInfos = new TFraTextInfos(&page);
        auto* row = new QHBoxLayout(&page);
        row->addWidget(frame, 0, Qt::AlignTop);
        row->addWidget(fraSchrift, 0, Qt::AlignTop);
        row->addWidget(fraTextInfos, 0, Qt::AlignTop);
        frame->OnTextChanged = [this](QObject*) { ++textChanges; };
        frame->OnSerChanged = [this](QObject*) { ++serChanges; };
        frame->OnHelpContext = [this](QObject*, int Context) { helpContexts.append(Context); };
        page.resize(1300, 440);
        page.show();
        // Keyboard focus needs an active window. The tests depend on it, because a typed record
        // number is taken only when its input loses the focus.
        page.activateWindow();
        QApplication::setActiveWindow(&page);
    }
    void TearDown() override
    {
        // The fields go with the layout: the frame lets go of its field first.
        frame->SetInfos(nullptr, nullptr, nullptr);
        page.hide();
        ObjTextTest::TearDown();
    }
    // Font frame and text infos are filled from the field first, then the text frame receives
    // field and helpers together. The counters are cleared last, so reports made by the binding
    // itself do not count. The help contexts are not cleared; tests read the last one.
    void bind(CountingText* Feld)
    {
        fraSchrift->SetInfos(Feld->DefinedFontInfo(), Feld->ParentFontInfo(), Feld->UseParentFont(), QString(),
                             QStringLiteral("Feldschrift auswählen:"));
        fraTextInfos->SetInfos(Feld->TextInfo(), 96);
        frame->SetInfos(Feld, fraSchrift, fraTextInfos);
        textChanges = 0;
        serChanges = 0;
        Feld->Glyphs = 0;
    }
    QTextEdit* editor() const { return frame->RESDText; }
    TSerienNavigation* nav() const { return frame->SerNavigation; }
    QString plain() const { return editor()->toPlainText(); }
    // QTextCursor::charFormat() describes the character before the cursor, so the cursor goes one
    // behind the character asked about. A reference counts as marked only with both the property
    // and the underline.
    bool marked(int Position) const
    {
        QTextCursor cursor(editor()->document());
        cursor.setPosition(Position + 1);
        return cursor.charFormat().hasProperty(PlaceholderMarkProperty) && cursor.charFormat().fontUnderline();
    }
    void key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QTest::keyClick(editor(), Key, Modifiers);
    }
    // The record position the bars and the model show.
    int shownRecord() const { return nav()->NESDRecNo->value(); }
    // Typed over the record number; a number outside the records is refused as it is typed.
    void typeNumber(const QString& Text)
    {
        // Focus events are delivered before the selection is made, so they cannot disturb it, and
        // the typed digits replace the old number.
        nav()->NESDRecNo->setFocus();
        QApplication::processEvents();
        nav()->NESDRecNo->selectAll();
        QTest::keyClicks(nav()->NESDRecNo, Text);
    }
};

// --- Fixed text

TEST_F(FraObjTextTest, TenQuickKeystrokesWriteTheTextEachTimeAndReportOnceHalfASecondAfterTheLast)
{
    CountingText* feld = textField(QString());
    bind(feld);
    // The delay itself is checked here as a number, because the test later shortens it and no
    // longer waits it out.
    EXPECT_EQ(frame->Timer1->interval(), 500);
    frame->MmFixText->setFocus();
    // Ten letters. After each one the field already holds the text typed so far, while the timer
    // is still running and nothing has been reported.
    const QString typed = QStringLiteral("Geburtstag");
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClick(frame->MmFixText, typed.at(i).toLatin1());
        EXPECT_EQ(feld->FixText(), typed.left(i + 1));
        EXPECT_TRUE(frame->Timer1->isActive());
    }
    EXPECT_EQ(feld->Glyphs, 0);
    EXPECT_EQ(textChanges, 0);
    // Shortened and started again, so the test does not have to wait half a second for the report.
    frame->Timer1->setInterval(5);
    frame->Timer1->start();
    FWK_ASSERT_EVENTUALLY_EQ(textChanges, 1, 5000);
    EXPECT_EQ(feld->Glyphs, 1);
    // Waits six more intervals of 5 ms: a timer that went on firing would raise the count above
    // one.
    QTest::qWait(30);
    EXPECT_EQ(textChanges, 1);
    EXPECT_EQ(serChanges, 0);
}

TEST_F(FraObjTextTest, LinesAndTheConditionalHyphenGoIntoTheFixedText)
{
    // The field separates lines with CR LF and the memo with a single line feed. Text is converted
    // on the way in and back again on each change.
    CountingText* feld = textField(QStringLiteral("Alles\r\nGute"));
    bind(feld);
    EXPECT_EQ(frame->MmFixText->toPlainText(), QStringLiteral("Alles\nGute"));
    frame->MmFixText->setFocus();
    frame->MmFixText->moveCursor(QTextCursor::End);
    // Ctrl+Minus puts in U+00A6, the sign for the conditional hyphen. The button below does the
    // same at the caret, which by then stands behind the last word.
    QTest::keyClick(frame->MmFixText, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClicks(frame->MmFixText, QStringLiteral("wunsch"));
    EXPECT_EQ(feld->FixText(), QStringLiteral("Alles\r\nGute\u00A6wunsch"));
    frame->FontButtons->BtnTrennstelle->Click();
    EXPECT_TRUE(feld->FixText().endsWith(QStringLiteral("wunsch\u00A6")));
}

TEST_F(FraObjTextTest, TheMemoShowsASymbolFontsFaceAndEveryOtherTextInArial)
{
    CountingText* feld = textField(QStringLiteral("lnA"));
    // The field's own font has to be in use, or the name set in the loop would have no effect on
    // the memo.
    feld->SetUseParentFont(false);
    // First a symbol font, which the memo shows in its own face, then a text font, for which it
    // falls back to Arial.
    for (const auto& [font, face] : {std::pair{QStringLiteral("Testsymbole"), QStringLiteral("Testsymbole")},
                                     std::pair{QStringLiteral("Liberation Serif"), QStringLiteral("Arial")}}) {
        feld->DefinedFontInfo()->SetName(font);
        // Bound again in each round, since the font name was changed in the field and the frame
        // looks at it when binding.
        bind(feld);
        EXPECT_EQ(frame->FontName(), face);
        EXPECT_EQ(frame->MmFixText->font().family(), face);
    }
}

TEST_F(FraObjTextTest, AFontWithoutARegularFaceDisablesBoldAndNormalKeepsItBold)
{
    CountingText* feld = textField();
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetName(QStringLiteral("Z003"));
    // The test rests on this font having no regular face. Where it has one, the test stops here
    // instead of failing further down for the wrong reason.
    ASSERT_FALSE(feld->DefinedFontInfo()->HasRegular());
    // Starts bold and italic, so Normal has something to take away and something it must leave:
    // italic goes, and bold stays as the lightest face there is.
    feld->DefinedFontInfo()->SetStyle(TFontStyles{fsBold, fsItalic});
    bind(feld);
    EXPECT_FALSE(frame->FontButtons->BtnFSFett->isEnabled());
    QTest::mouseClick(frame->FontButtons->BtnFSNormal, Qt::LeftButton);
    EXPECT_TRUE(feld->DefinedFontInfo()->Bold());
    EXPECT_FALSE(feld->DefinedFontInfo()->Italic());
    // A click on a font button is reported at once and does not wait for the typing delay.
    EXPECT_EQ(textChanges, 1);
    EXPECT_EQ(feld->Glyphs, 1);
}

TEST_F(FraObjTextTest, BoldAndTheAreasFontWriteTheFieldAndRefillTheFontFrame)
{
    CountingText* feld = textField();
    // Starts with the area's font, so the first click has to switch the field to its own font
    // before bold can take effect.
    ASSERT_TRUE(feld->UseParentFont());
    bind(feld);
    ASSERT_TRUE(frame->FontButtons->BtnFSFett->isEnabled());
    QTest::mouseClick(frame->FontButtons->BtnFSFett, Qt::LeftButton);
    EXPECT_FALSE(feld->UseParentFont());
    EXPECT_TRUE(feld->DefinedFontInfo()->Bold());
    EXPECT_TRUE(frame->FontButtons->BtnFSFett->Down());
    // The font frame is a separate widget showing the same field. It has to follow the button, or
    // it would go on showing the area's font.
    EXPECT_FALSE(fraSchrift->AktUseParentFont());
    QTest::mouseClick(frame->FontButtons->BtnFSBereichSchrift, Qt::LeftButton);
    EXPECT_TRUE(feld->UseParentFont());
    EXPECT_TRUE(fraSchrift->AktUseParentFont());
    // One report for each of the two clicks.
    EXPECT_EQ(textChanges, 2);
}

TEST_F(FraObjTextTest, ThePageChoosesTheTextSourceAndTellsItsHelp)
{
    CountingText* feld = textField();
    bind(feld);
    // value() returns 0 for an index outside the list, so a missing report fails this check
    // instead of reading beyond the list.
    EXPECT_EQ(helpContexts.value(helpContexts.size() - 1), 161);
    // There is one font panel for both pages. It is moved to the page shown, which is why its
    // parent is checked again after the change.
    EXPECT_EQ(frame->PnSchrift->parentWidget(), frame->TSFixText);
    frame->PCTextQuelle->TabBar()->setCurrentIndex(1);
    EXPECT_EQ(feld->TextType(), ttSD);
    EXPECT_EQ(frame->PnSchrift->parentWidget(), frame->TSSerText);
    EXPECT_EQ(helpContexts.last(), 146);
    EXPECT_EQ(textChanges, 1);
    frame->PCTextQuelle->TabBar()->setCurrentIndex(0);
    EXPECT_EQ(feld->TextType(), ttFix);
    EXPECT_EQ(textChanges, 2);
    // Binding a mail-merge field opens its page and changes nothing.
    CountingText* ser = serField(QStringLiteral("\u00BBName\u00AB"));
    bind(ser);
    EXPECT_EQ(frame->PCTextQuelle->ActivePage(), frame->TSSerText);
    EXPECT_EQ(ser->TextType(), ttSD);
    EXPECT_EQ(textChanges, 0);
}

// --- Mail-merge text

TEST_F(FraObjTextTest, ReferencesAreProtectedAndUnderlinedAndTypingInsideIsRefused)
{
    CountingText* feld = serField(QStringLiteral("Liebe \u00BBVorname\u00AB,\r\nviele Grüße"));
    bind(feld);
    const QString before = plain();
    EXPECT_EQ(before, QStringLiteral("Liebe \u00BBVorname\u00AB,\nviele Grüße"));
    // "Liebe " fills positions 0 to 5, so the reference with its two marks takes 6 to 14. The
    // blank at 5 and the comma at 15 must stay unmarked.
    for (int p = 6; p < 15; ++p)
        EXPECT_TRUE(marked(p)) << p;
    EXPECT_FALSE(marked(5));
    EXPECT_FALSE(marked(15));
    editor()->setFocus();
    // Tries both ways into the reference: a caret within it, then a selection of two of its
    // characters, which typing would normally replace.
    selectIn(editor(), 9);
    QTest::keyClicks(editor(), QStringLiteral("xy"));
    selectIn(editor(), 8, 10);
    QTest::keyClicks(editor(), QStringLiteral("z"));
    EXPECT_EQ(plain(), before);
    EXPECT_EQ(feld->SDText(), QStringLiteral("Liebe \u00BBVorname\u00AB,\r\nviele Grüße"));
    // Inside, Backspace and Delete take the reference whole.
    for (Qt::Key deleting : {Qt::Key_Backspace, Qt::Key_Delete}) {
        // Each round binds again, because the text restored at its end is written to the field
        // only and the editor still shows the shortened one.
        bind(feld);
        editor()->setFocus();
        selectIn(editor(), 9);
        key(deleting);
        EXPECT_EQ(plain(), QStringLiteral("Liebe ,\nviele Grüße"));
        EXPECT_EQ(feld->SDText(), QStringLiteral("Liebe ,\r\nviele Grüße"));
        feld->SetSDText(QStringLiteral("Liebe \u00BBVorname\u00AB,\r\nviele Grüße"));
    }
}

TEST_F(FraObjTextTest, BackspaceBehindAndDeleteBeforeAReferenceRemoveItWholeOnAnyLine)
{
    // References at the start, in the middle and at the end of lines. A line break is one
    // character in the editor but two in the field, so positions on later lines would drift if the
    // two were mixed up.
    const QString text = QStringLiteral("Hallo\r\n\u00BBVorname\u00AB \u00BBName\u00AB\r\naus \u00BBOrt\u00AB");
    CountingText* feld = serField(text);
    bind(feld);
    editor()->setFocus();
    // Behind «Ort« at the end of the third line.
    selectIn(editor(), plain().size());
    key(Qt::Key_Backspace);
    EXPECT_EQ(plain(), QStringLiteral("Hallo\n\u00BBVorname\u00AB \u00BBName\u00AB\naus "));
    // Before »Name« on the second line.
    selectIn(editor(), plain().indexOf(QStringLiteral("\u00BBName")));
    // The caret stays where the reference was, behind the blank, so the next Backspace meets an
    // ordinary character.
    key(Qt::Key_Delete);
    EXPECT_EQ(plain(), QStringLiteral("Hallo\n\u00BBVorname\u00AB \naus "));
    // An ordinary character still goes one at a time.
    key(Qt::Key_Backspace);
    EXPECT_EQ(plain(), QStringLiteral("Hallo\n\u00BBVorname\u00AB\naus "));
    EXPECT_EQ(feld->SDText(), QStringLiteral("Hallo\r\n\u00BBVorname\u00AB\r\naus "));
}

TEST_F(FraObjTextTest, TextTypedRightBeforeAReferenceIsPlain)
{
    CountingText* feld = serField(QStringLiteral("\u00BBName\u00AB"));
    bind(feld);
    editor()->setFocus();
    // At the start of a line Qt takes the format for new text from the character behind the caret,
    // here the marked one. Without care the typed words would become part of the reference.
    selectIn(editor(), 0);
    QTest::keyClicks(editor(), QStringLiteral("Herr "));
    EXPECT_EQ(plain(), QStringLiteral("Herr \u00BBName\u00AB"));
    for (int p = 0; p < 5; ++p)
        EXPECT_FALSE(marked(p)) << p;
    // "Herr " has five characters, so the reference now begins at 5. The hyphen typed next pushes
    // it on to 6.
    EXPECT_TRUE(marked(5));
    EXPECT_EQ(feld->SDText(), QStringLiteral("Herr \u00BBName\u00AB"));
    // The conditional hyphen, also right before a reference, is plain text too.
    key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(feld->SDText(), QStringLiteral("Herr \u00A6\u00BBName\u00AB"));
    EXPECT_FALSE(marked(5));
    EXPECT_TRUE(marked(6));
}

TEST_F(FraObjTextTest, AFieldFromTheMenuIsInsertedAtTheCaretProtectedWithTheCaretBehindIt)
{
    CountingText* feld = serField(QStringLiteral("Grüße aus !"));
    bind(feld);
    const QList<QAction*> items = nav()->PMFields->actions();
    // One menu entry for each field of the source; the third is used below.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(2)->text(), QStringLiteral("Ort"));
    editor()->setFocus();
    // Position 10 lies between the blank and the exclamation mark. The five characters of the
    // inserted reference take 10 to 14, which leaves the caret at 15.
    selectIn(editor(), 10);
    items.at(2)->trigger();
    EXPECT_EQ(plain(), QStringLiteral("Grüße aus \u00BBOrt\u00AB!"));
    for (int p = 10; p < 15; ++p)
        EXPECT_TRUE(marked(p)) << p;
    EXPECT_EQ(editor()->textCursor().position(), 15);
    // The format for further typing must be free of the mark, or the next character would be
    // protected along with the reference. The exclamation mark typed below confirms it.
    EXPECT_FALSE(editor()->currentCharFormat().hasProperty(PlaceholderMarkProperty));
    EXPECT_EQ(feld->SDText(), QStringLiteral("Grüße aus \u00BBOrt\u00AB!"));
    QTest::keyClicks(editor(), QStringLiteral("!"));
    EXPECT_FALSE(marked(15));
}

TEST_F(FraObjTextTest, UndoBringsARemovedReferenceBackProtected)
{
    CountingText* feld = serField(QStringLiteral("Hallo \u00BBName\u00AB"));
    bind(feld);
    editor()->setFocus();
    // Loading marked the references: nothing there for undo to take back.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(marked(6));
    // "Hallo " ends at 5, so the reference fills 6 to 11. Backspace at the very end removes it in
    // one go.
    selectIn(editor(), plain().size());
    key(Qt::Key_Backspace);
    EXPECT_EQ(plain(), QStringLiteral("Hallo "));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(plain(), QStringLiteral("Hallo \u00BBName\u00AB"));
    for (int p = 6; p < 12; ++p)
        EXPECT_TRUE(marked(p)) << p;
    // Undo has to reach the field too and not only the editor's document.
    EXPECT_EQ(feld->SDText(), QStringLiteral("Hallo \u00BBName\u00AB"));
    // Still whole: a key inside is refused.
    selectIn(editor(), 8);
    QTest::keyClicks(editor(), QStringLiteral("x"));
    EXPECT_EQ(plain(), QStringLiteral("Hallo \u00BBName\u00AB"));
}

// --- Records

TEST_F(FraObjTextTest, TheNavigationFollowsTheFiveFilteredRecords)
{
    CountingText* feld = serField(QStringLiteral("\u00BBVorname\u00AB"));
    bind(feld);
    // The source counts filtered records from 0 and the input shows them from 1, so FilteredNo() 0
    // appears as record 1.
    ASSERT_EQ(source.FilteredCount(), 5);
    EXPECT_TRUE(nav()->TBSerDruck2->isEnabled());
    EXPECT_EQ(shownRecord(), 1);
    // On the first record both ways back are off, and on the last one both ways forward.
    EXPECT_FALSE(nav()->TBSDFirst->isEnabled());
    EXPECT_FALSE(nav()->TBSDPrev->isEnabled());
    EXPECT_TRUE(nav()->TBSDNext->isEnabled());
    EXPECT_TRUE(nav()->TBSDLast->isEnabled());

    nav()->TBSDNext->click();
    EXPECT_EQ(source.FilteredNo(), 1);
    EXPECT_EQ(shownRecord(), 2);
    EXPECT_TRUE(nav()->TBSDFirst->isEnabled());
    nav()->TBSDLast->click();
    EXPECT_EQ(source.FilteredNo(), 4);
    EXPECT_EQ(shownRecord(), 5);
    EXPECT_FALSE(nav()->TBSDNext->isEnabled());
    EXPECT_FALSE(nav()->TBSDLast->isEnabled());
    EXPECT_TRUE(nav()->TBSDPrev->isEnabled());
    nav()->TBSDPrev->click();
    EXPECT_EQ(source.FilteredNo(), 3);
    nav()->TBSDFirst->click();
    EXPECT_EQ(source.FilteredNo(), 0);
    // Moving changes no field: the glyphs go, the mail-merge texts are shown anew, no text change is reported.
    EXPECT_EQ(serChanges, 4);
    EXPECT_EQ(textChanges, 0);
    EXPECT_EQ(feld->Glyphs, 4);
}

TEST_F(FraObjTextTest, ATypedRecordNumberIsKeptWithinTheFilteredRecords)
{
    bind(serField(QStringLiteral("\u00BBVorname\u00AB")));
    // The rows build on each other: 99 and 0 are refused and leave the record at position 2, where
    // the 3 of the first row had put it. Only 5 and 1 move on from there.
    const struct {
        const char* typed;
        int position;
    } cases[] = {{"3", 2}, {"99", 2}, {"0", 2}, {"5", 4}, {"1", 0}};
    for (const auto& c : cases) {
        typeNumber(QString::fromLatin1(c.typed));
        // Taking the focus away is what hands the number over; until then the source keeps its
        // record.
        editor()->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(source.FilteredNo(), c.position) << c.typed;
        EXPECT_EQ(shownRecord(), c.position + 1) << c.typed;
    }
    // Return moves the focus on to the editor, which takes the number.
    typeNumber(QStringLiteral("4"));
    QTest::keyClick(nav()->NESDRecNo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(source.FilteredNo(), 3);
    EXPECT_EQ(textChanges, 0);
}

TEST_F(FraObjTextTest, TheViewModeButtonSwitchesTheModelAndChangesNoField)
{
    CountingText* feld = serField(QStringLiteral("\u00BBVorname\u00AB"));
    // The button shows the opposite of the source's flag: pressed means viewing, so it starts
    // released while EditMode is true.
    ASSERT_TRUE(source.EditMode());
    bind(feld);
    EXPECT_FALSE(nav()->TBSDEditMode->isChecked());
    QTest::mouseClick(nav()->TBSDEditMode, Qt::LeftButton);
    EXPECT_TRUE(nav()->TBSDEditMode->isChecked());
    EXPECT_FALSE(source.EditMode());
    QTest::mouseClick(nav()->TBSDEditMode, Qt::LeftButton);
    EXPECT_TRUE(source.EditMode());
    // Each switch shows the mail-merge texts in another way and is reported as such, but the
    // field's own text stays as it is.
    EXPECT_EQ(serChanges, 2);
    EXPECT_EQ(textChanges, 0);
}

TEST_F(FraObjTextTest, TheBarsFollowTheSource)
{
    CountingText* feld = serField(QStringLiteral("\u00BBVorname\u00AB"));
    const int serTab = 1;
    // The data file is the only source the record editor can edit.
    for (SD_FileType kind : {sdft_Data, sdft_Text, sdft_Word}) {
        // Fills the source again as the next kind before binding, so the bars are set up from it.
        // Only the edit button differs between the kinds.
        fillAddresses(source, kind);
        bind(feld);
        EXPECT_EQ(nav()->TBSDEdit->isEnabled(), kind == sdft_Data) << int(kind);
        EXPECT_TRUE(frame->RESDText->isVisible());
        EXPECT_FALSE(frame->LbKeineDatenquelle->isVisible());
        EXPECT_TRUE(frame->PCTextQuelle->TabBar()->isTabEnabled(serTab));
    }

    // No record passes the filter: the whole navigation bar is off, fields can still be inserted.
    source.Conditions[0] = TSDCondition{2, QString(), sdct_EQ, false, QStringLiteral("Berlin"), sdco_AND};
    // A changed condition takes effect only once the records are filtered again, and the frame
    // notices only when UpdateSeriendruck() is called.
    source.GetFilteredRecords();
    ASSERT_EQ(source.FilteredCount(), 0);
    frame->UpdateSeriendruck();
    EXPECT_FALSE(nav()->TBSerDruck2->isEnabled());
    // The bar as a whole is off, and a Qt widget with a disabled parent reports itself disabled
    // too, so each button is asked as well.
    for (QWidget* button :
         std::initializer_list<QWidget*>{nav()->TBSDFirst, nav()->TBSDPrev, nav()->TBSDNext, nav()->TBSDLast})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    // Inserting a field needs only the source's field names and no record, so it stays possible
    // with an empty result.
    EXPECT_TRUE(nav()->TBSerInsert->isEnabled());
    EXPECT_TRUE(frame->RESDText->isVisible());

    // No source at all: the editor gives way to the notice.
    source.Trennen();
    source.Reset();
    // The frame does not find out by itself that the source is gone; it has to be told before it
    // exchanges the editor for the notice.
    frame->UpdateSeriendruck();
    EXPECT_FALSE(frame->RESDText->isVisible());
    EXPECT_TRUE(frame->LbKeineDatenquelle->isVisible());
    EXPECT_EQ(frame->LbKeineDatenquelle->text(),
              QStringLiteral("Es muss zunächst eine Seriendruck-\nDatenquelle ausgewählt werden\n"
                             "und mind. 1 Datensatz vorhanden sein!"));
    EXPECT_FALSE(nav()->TBSerInsert->isEnabled());
    EXPECT_FALSE(nav()->TBSerDruck1->isEnabled());
    // A refresh after a change of the source is no change by the user, so neither count moves.
    EXPECT_EQ(textChanges, 0);
    EXPECT_EQ(serChanges, 0);
    // The page shown stays; once left, it cannot be chosen again.
    EXPECT_EQ(frame->PCTextQuelle->ActivePage(), frame->TSSerText);
    EXPECT_TRUE(frame->PCTextQuelle->TabBar()->isTabEnabled(serTab));
    // Leaving the page turns the field into a fixed text, and from then on the tab is disabled for
    // lack of a source.
    frame->PCTextQuelle->TabBar()->setCurrentIndex(0);
    EXPECT_EQ(feld->TextType(), ttFix);
    EXPECT_FALSE(frame->PCTextQuelle->TabBar()->isTabEnabled(serTab));
}

TEST_F(FraObjTextTest, PicturesWithAndWithoutASource)
{
    CountingText* fix = textField(QStringLiteral("Herzliche Einladung\r\nzum Sommerfest"));
    bind(fix);
    savePicture(frame, QStringLiteral("fraobjtext-fixtext.png"));
    CountingText* ser = serField(QStringLiteral("Liebe \u00BBVorname\u00AB \u00BBName\u00AB,\r\nwir freuen uns, "
                                                "Sie in \u00BBOrt\u00AB zu sehen."));
    bind(ser);
    // On the second record the way back is enabled as well, so the picture shows more of the bar
    // in use than the first record would.
    nav()->TBSDNext->click();
    savePicture(frame, QStringLiteral("fraobjtext-serienbrief.png"));
    // The same field stays bound while the source goes, so the last picture shows the notice on
    // the mail-merge page.
    source.Trennen();
    source.Reset();
    frame->UpdateSeriendruck();
    savePicture(frame, QStringLiteral("fraobjtext-ohne-datenquelle.png"));
}

} // namespace
