// The text groups of forms, shapes and graphic text and the rich-text frame in the panel: each user change one step
// with its caption that undoes to the record before, the hints, the character count and the posted follow-ups.
#include "tests/properties/textgroups_fixtures.h"

#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "editors/texteffects/fraschrifteffekte.h"
#include "editors/texteffects/fratanzendezeichen.h"
#include "editors/textframes/fratext.h"
#include "editors/textframes/fratextformatierung.h"
#include "editors/textframes/fratextinfos.h"
#include "properties/frames/fralagegroesse.h"
#include "properties/frames/fraobjform.h"
#include "properties/frames/fraobjgrafiktext.h"
#include "properties/frames/fraobjmengentext.h"
#include "properties/frames/graphicfontbox.h"
#include "text/richtext/myrichedit.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/orvpanel.h"
#include "widgets/speedbuttons.h"

#include <QCheckBox>

namespace {

using namespace panelstest;

// Drives the text frames of the properties panel through their own controls and checks what
// reaches the field, the undo list and the main window. A fixture makes a field and shows it in
// the panel, a frame is looked up by class name, and a click or key acts on one of its controls.
// Typed text reaches the field at each key but its undo step only after a pause, and calls to the
// main window are posted, so many checks compare the state before and after the event loop has
// run. The table of changes and the later tests share the sample text and the step captions.
enum class TextKind { Form, Shape, RichText, GraphicText };

// One change of the table. The act gets the frame that was found under frameClass for a field of
// the given kind, and the caption is UTF-8 that the newest undo step must match exactly.
struct TextRow {
    const char* caption;
    TextKind kind;
    const char* frameClass;
    std::function<void(QWidget* Frame)> act;
};

// Clicks 8 pixels from the left edge at half height, so the spot does not move with the width of
// the button as the default click in the centre would.
void clickAt(QAbstractButton* Button)
{
    QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(8, Button->height() / 2));
}

// The memo gets a key; its notice comes after the pause.
void typeIntoMemo(QPlainTextEdit* Memo, const QString& Text)
{
    Memo->setFocus();
    QTest::keyClicks(Memo, Text);
}

// Shared by the table and the single tests. They hold umlauts as UTF-8 bytes, so comparisons go
// through fromUtf8.
const char* const textCaption = "(Text geändert)";
const char* const formatCaption = "(Textformatierung geändert)";

// A new row must choose something the fresh field does not have yet. Setting a combo box to the
// index it already shows sends no change signal, for example, so no step would come and the test
// would fail in its wait.
const TextRow textRows[] = {
    {textCaption, TextKind::Form, "TFraText", [](QWidget* f) { typeIntoMemo(control<TPromptMemo>(f, "MmText"), "x"); }},
    {formatCaption, TextKind::Form, "TFraTextInfos",
     [](QWidget* f) { clickAt(control<TMyRadioButton>(f, "RBRichtNachUnten")); }},
    {"(Schrifteffekte geändert)", TextKind::Form, "TFraSchriftEffekte",
     [](QWidget* f) { clickAt(control<TMyRadioButton>(f, "RBSchatten")); }},
    {"(Schrift geändert)", TextKind::Form, "TFraSchrift",
     [](QWidget* f) { clickAt(control<TMyRadioButton>(f, "RBFontDefined")); }},
    {textCaption, TextKind::Shape, "TFraText",
     [](QWidget* f) { typeIntoMemo(control<TPromptMemo>(f, "MmText"), "y"); }},
    {formatCaption, TextKind::Shape, "TFraTextInfos",
     [](QWidget* f) { clickAt(control<TMyRadioButton>(f, "RBRichtNachOben")); }},
    {"(Schrifteffekte geändert)", TextKind::Shape, "TFraSchriftEffekte",
     [](QWidget* f) { clickAt(control<TMyRadioButton>(f, "RBRelief")); }},
    {textCaption, TextKind::RichText, "TFraObjMengentext",
     [](QWidget* f) { control<TDataComboBox>(f, "CBVertAusrichtung")->setCurrentIndex(2); }},
    {formatCaption, TextKind::GraphicText, "TFraTextFormatierung",
     [](QWidget* f) { clickAt(control<TMyRadioButton>(f, "RBRichtNachUnten")); }},
    {"(\"Tanzende Zeichen\" geändert)", TextKind::GraphicText, "TFraTanzendeZeichen",
     [](QWidget* f) {
         // The click goes to the check box inside the panel, near its left edge, as the panel
         // itself is only the container around it.
         auto* panel = control<TOrvCheckPanel>(f, "CPRotate");
         QTest::mouseClick(panel->CheckBox(), Qt::LeftButton, {}, QPoint(6, panel->CheckBox()->height() / 2));
     }},
    {"(Grafiktext geändert)", TextKind::GraphicText, "TFraObjGrafikText",
     [](QWidget* f) { typeValue(control<TFloatInput>(f, "FILineSpace"), 12.5, 1); }},
    {"(Grafiktext geändert)", TextKind::GraphicText, "TFraObjGrafikText",
     [](QWidget* f) { typeIntoMemo(control<TPromptMemo>(f, "MmText"), "b"); }},
};

// Tests select by position in this text: "Klein " is 0 to 5, "Groß" 6 to 9, the paragraph break
// 10, "Weiß" 11 to 14, a blank 15 and "Schwarz" 16 to 22. Sizes are in half points, so fs20 is 10
// pt and fs36 is 18 pt. The colour table opens with an empty entry, which makes cf1 white and cf2
// black. Changing the text moves the positions the tests rely on.
const QByteArray sampleRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
                             "{\\colortbl;\\red255\\green255\\blue255;\\red0\\green0\\blue0;}"
                             "\\pard\\ql\\f0\\fs20 Klein \\fs36 Gro\\'df\\par"
                             "\\pard\\qc\\cf1\\fs20 Wei\\'df\\cf2  Schwarz\\par}";

struct TextGroupsTest : TextPanelTest {
    // Makes a new field with a short text for each kind. Graphic text also needs a font, which is
    // put into the shared pool here, so a test that clears the pool must do so before calling
    // this.
    TFeldBasis* make(TextKind Kind)
    {
        switch (Kind) {
        case TextKind::Form: return textForm(ftRechteck, QStringLiteral("Hallo"));
        case TextKind::Shape: return shape(QStringLiteral("Welt"));
        case TextKind::RichText: return richText(sampleRtf);
        case TextKind::GraphicText: return graphicText(QStringLiteral("ab"), poolFont(QStringLiteral("Probe")));
        }
        return nullptr;
    }
};

// Runs each row from an empty undo list and font pool, and compares whole records before the
// change, after it and after the undo.
TEST_F(TextGroupsTest, EveryTextGroupChangeIsOneStepThatUndoesToTheRecordBefore)
{
    for (const TextRow& row : textRows) {
        SCOPED_TRACE(std::string(row.caption) + " " + row.frameClass);
        undo.Clear();
        GraphicFontsPool()->Clear();
        TFeldBasis* feld = make(row.kind);
        show(feld);
        QWidget* f = frame(QString::fromLatin1(row.frameClass));
        ASSERT_NE(f, nullptr);
        // Reset only after the field is shown, so that a set flag at the end can come only from
        // the row's change.
        LayoutModified = false;
        const QByteArray before = record(feld);
        // The panel's snapshot must equal the field before the change. The same comparison after
        // the change then proves that the snapshot was renewed.
        EXPECT_EQ(record(props->OldFeld()), before);

        row.act(f);
        // Typing reports after its pause; everything else at once.
        ASSERT_TRUE(gfeditortest::waitFor([&] { return undo.UndoCount() > 0; }));
        // A second, late step would arrive in this time and break the count of one.
        QTest::qWait(50);

        ASSERT_EQ(undo.UndoCount(), 1);
        EXPECT_EQ(lastStep(), QString::fromUtf8(row.caption));
        EXPECT_TRUE(LayoutModified);
        const QByteArray after = record(feld);
        EXPECT_NE(after, before);
        // Without a renewed snapshot the next change would be compared with a state that is two
        // changes old.
        EXPECT_EQ(record(props->OldFeld()), after);
        QList<TFeldBasis*> sel;
        undo.Undo(sel);
        EXPECT_EQ(record(feld), before);
        props->ShowPropsClear(true, false);
    }
}

// The undo list is not cleared between the kinds, so a single step recorded by any of the four
// would make this and the later checks fail.
TEST_F(TextGroupsTest, ShowingTextFieldsRecordsNothingAndLeavesTheirRecords)
{
    for (TextKind kind : {TextKind::Form, TextKind::Shape, TextKind::RichText, TextKind::GraphicText}) {
        TFeldBasis* feld = make(kind);
        const QByteArray before = record(feld);
        show(feld);
        // Gives delayed and posted reports time to run before the record is compared.
        QTest::qWait(600);
        EXPECT_EQ(record(feld), before) << int(kind);
        EXPECT_EQ(undo.UndoCount(), 0);
        EXPECT_FALSE(LayoutModified);
    }
}

// Checks the order of effects: the step and the new alignment are there as soon as the combo box
// has changed, the main window's action runs only with the next pass of the event loop.
TEST_F(TextGroupsTest, FormattingRecordsItsStepThenTheMainWindowFollowsAfterTheHandler)
{
    TFeldForm* feld = textForm(ftRechteck, QStringLiteral("Links"));
    // The old alignment model: the horizontal box decides.
    feld->TextInfo()->SetNeueAusricht(false);
    show(feld);
    auto* infos = static_cast<TFraTextInfos*>(frame(QStringLiteral("TFraTextInfos")));
    auto* text = static_cast<TFraText*>(frame(QStringLiteral("TFraText")));
    ASSERT_TRUE(infos && text);
    EXPECT_EQ(props->FraTextInfos(), infos);

    // Right-aligned text, and the memo takes it.
    const int rectBefore = mainActions.TextRect;
    // Looked up by its caption rather than by a fixed index. findText gives -1 for a missing item,
    // which the assertion stops before it is set as the index.
    const int right = infos->CBAHorzAusrichtung->findText(QStringLiteral("Rechts"));
    ASSERT_GE(right, 0);
    infos->CBAHorzAusrichtung->setCurrentIndex(right);
    EXPECT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(feld->TextInfo()->AktHorzAlignment(), taRightJustify);
    EXPECT_EQ(lastStep(), QString::fromUtf8(formatCaption));
    // Posted: nothing before the handler returned to the event loop.
    EXPECT_EQ(mainActions.TextRect, rectBefore);
    QApplication::processEvents();
    // Exactly one more call than before the change, so a follow-up posted twice would show up
    // here.
    EXPECT_EQ(mainActions.TextRect, rectBefore + 1);
    EXPECT_EQ(text->MmText->Alignment(), feld->TextInfo()->AktHorzAlignment());
    // The form's frame asks for the text-rectangle action alone, while the graphic-text frame
    // further down asks for the text-path action.
    EXPECT_EQ(mainActions.TextPath, 0);

    // The graphic-text formatting frame asks for the text-path action.
    TFeldGrafikText* grafik = graphicText(QStringLiteral("ab"));
    show(grafik);
    auto* formatierung = static_cast<TFraTextFormatierung*>(frame(QStringLiteral("TFraTextFormatierung")));
    ASSERT_NE(formatierung, nullptr);
    clickAt(formatierung->RBRichtNachOben);
    EXPECT_EQ(lastStep(), QString::fromUtf8(formatCaption));
    EXPECT_EQ(mainActions.TextPath, 0);
    QApplication::processEvents();
    EXPECT_EQ(mainActions.TextPath, 1);
}

// The directions are turned off by the form of the field shown, and the reason comes from a
// callback that the panel sets on the frame.
TEST_F(TextGroupsTest, AStripeFormOffersNoRoundDirectionsAndSaysWhy)
{
    show(textForm(ftDiagStreifen, QStringLiteral("Streifen")));
    auto* infos = props->FraTextInfos();
    ASSERT_NE(infos, nullptr);
    // The form frame works on the panel's real formatting frame.
    EXPECT_FALSE(infos->RBRichtKreisfoermig->isEnabled());
    EXPECT_FALSE(infos->RBRichtGeschwungen->isEnabled());
    EXPECT_FALSE(infos->RBRichtFormFuellung->isEnabled());
    ASSERT_TRUE(bool(infos->OnGetDisabledText));
    for (QWidget* option :
         {static_cast<QWidget*>(infos->RBRichtKreisfoermig), static_cast<QWidget*>(infos->RBRichtGeschwungen),
          static_cast<QWidget*>(infos->RBRichtFormFuellung)}) {
        // The hint goes in with the frame's general text and the callback may replace it. For the
        // stripe it becomes two lines, divided by a carriage return.
        QString hint = OneLineOptionHint();
        infos->OnGetDisabledText(infos, option, hint);
        EXPECT_EQ(hint, QStringLiteral("Option ist bei der Form\r\"Digonaler Streifen\" nicht verfügbar!"));
    }

    // Another form keeps the frame's own hint, and its directions.
    show(textForm(ftRechteck, QStringLiteral("Rechteck")));
    // The pointer from the first field is used again, as the panel keeps the same formatting frame
    // for the next field.
    EXPECT_TRUE(infos->RBRichtKreisfoermig->isEnabled());
    QString hint = OneLineOptionHint();
    // For a rectangle the callback leaves the hint as it was handed in.
    infos->OnGetDisabledText(infos, infos->RBRichtGeschwungen, hint);
    EXPECT_EQ(hint, OneLineOptionHint());
}

// Blanks and line break characters do not count, and results below four are raised to four. "a b"
// has two characters and gives 4, "abcd efghi" has nine and gives 9, "a\r\nbcdef" has six and
// gives 6, and the empty text gives 4.
TEST_F(TextGroupsTest, TheEffectFramesCountTheCharactersAboveABlankButAtLeastFour)
{
    const std::pair<const char*, int> cases[] = {{"a b", 4}, {"abcd efghi", 9}, {"", 4}, {"a\r\nbcdef", 6}};
    for (const auto& [text, count] : cases) {
        SCOPED_TRACE(text);
        show(textForm(ftRechteck, QString::fromUtf8(text)));
        auto* effekte = static_cast<TFraSchriftEffekte*>(frame(QStringLiteral("TFraSchriftEffekte")));
        ASSERT_TRUE(effekte && effekte->OnGetCharCount);
        EXPECT_EQ(effekte->OnGetCharCount(effekte), count);

        show(graphicText(QString::fromUtf8(text)));
        auto* zeichen = static_cast<TFraTanzendeZeichen*>(frame(QStringLiteral("TFraTanzendeZeichen")));
        ASSERT_NE(zeichen, nullptr);
        EXPECT_EQ(zeichen->GetCharCount(), count);
    }
}

// The frame does not exist until something asks for it, so the update has to create it first and
// then fill it.
TEST_F(TextGroupsTest, TheTextPathEditorsFormattingReachesTheFrameEvenBeforeItWasShown)
{
    EXPECT_EQ(props->FraTextFormatierung(), nullptr);
    TTextInfo info;
    info.SetTextRichtung(trNachUnten);
    props->UpdateTextFormatierung(&info);
    ASSERT_NE(props->FraTextFormatierung(), nullptr);
    // The same address shows that the frame works on the caller's own object and not on a copy.
    EXPECT_EQ(props->FraTextFormatierung()->Info(), &info);
    EXPECT_TRUE(props->FraTextFormatierung()->RBRichtNachUnten->isChecked());
}

// --- The rich-text frame

struct RichTextTest : TextGroupsTest {
    // Both pointers are set by open() and are null until then.
    TFraObjMengentext* fra = nullptr;
    TFeldMengenText* feld = nullptr;

    // The inner width is in tenths of a millimetre, so the default of 500 stands for 50 mm.
    void open(const QByteArray& Rtf, float InnerWidth = 500)
    {
        feld = richText(Rtf, InnerWidth);
        show(feld);
        fra = static_cast<TFraObjMengentext*>(frame(QStringLiteral("TFraObjMengentext")));
        ASSERT_NE(fra, nullptr);
        EXPECT_EQ(props->FraObjMengentext(), fra);
    }
    // The anchor is at From and the caret at To. Equal values set just the caret without a
    // selection, and the character at To is not part of the selection.
    void selectRange(int From, int To)
    {
        QTextCursor cursor(fra->REText->document());
        cursor.setPosition(From);
        cursor.setPosition(To, QTextCursor::KeepAnchor);
        fra->REText->setTextCursor(cursor);
    }
};

// The field is to hold the editor's text after each key, while the undo step waits until typing
// stops, so ten keys end in one step.
TEST_F(RichTextTest, TenKeystrokesStoreTheTextEachTimeAndGiveOneStepAfterThePause)
{
    open(sampleRtf);
    fra->REText->setFocus();
    fra->REText->moveCursor(QTextCursor::End);
    QByteArray last = feld->MengenText();
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(fra->REText, char('a' + i));
        EXPECT_NE(feld->MengenText(), last) << i;
        EXPECT_EQ(feld->MengenText(), fra->REText->FormatedText()) << i;
        last = feld->MengenText();
        EXPECT_EQ(undo.UndoCount(), 0);
    }
    ASSERT_TRUE(gfeditortest::waitFor([&] { return undo.UndoCount() > 0; }, 2000));
    // Waits on after the first step, since a pause running separately for each key would bring
    // further steps now.
    QTest::qWait(600);
    EXPECT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QString::fromUtf8(textCaption));
    EXPECT_TRUE(fra->REText->toPlainText().contains(QStringLiteral("abcdefghij")));
}

// Leaving the field must bring the pending step forward. The undo then still restores the typed
// field, although the panel shows another one.
TEST_F(RichTextTest, TypingThenShowingAnotherFieldGivesTheTypedFieldItsStep)
{
    open(sampleRtf);
    const QByteArray before = record(feld);
    fra->REText->setFocus();
    QTest::keyClicks(fra->REText, QStringLiteral("neu"));
    show(area());
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QString::fromUtf8(textCaption));
    // The pause that was running when the field changed must not report the same typing a second
    // time.
    QTest::qWait(600);
    EXPECT_EQ(undo.UndoCount(), 1);
    QList<TFeldBasis*> sel;
    undo.Undo(sel);
    EXPECT_EQ(record(feld), before);
}

// Showing a field renews the panel's snapshot. If that happened before the pending step was
// recorded, the state before typing would be lost and the undo could not bring it back.
TEST_F(RichTextTest, TypingThenShowingTheSameFieldAgainGivesItsStepFirst)
{
    open(sampleRtf);
    const QByteArray before = record(feld);
    fra->REText->setFocus();
    QTest::keyClicks(fra->REText, QStringLiteral("neu"));
    const QByteArray typed = record(feld);
    // Proves that the typed text is already in the field while its step is still missing, which is
    // the situation this test needs.
    ASSERT_NE(typed, before);
    // The same field shown anew (as after an undo elsewhere) while the pause still runs.
    show(feld);
    ASSERT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QString::fromUtf8(textCaption));
    QTest::qWait(600);
    EXPECT_EQ(undo.UndoCount(), 1);
    QList<TFeldBasis*> sel;
    undo.Undo(sel);
    EXPECT_EQ(record(feld), before);
}

// Letters are dropped while typing, so "x1y4z" leaves 14, and the Return key applies the size to
// the selection.
TEST_F(RichTextTest, TheSizeBoxTakesDigitsOnlyAndAnEmptySizeIsEight)
{
    open(sampleRtf);
    QLineEdit* edit = fra->CBSize->lineEdit();
    selectRange(0, 5);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("x1y4z"));
    EXPECT_EQ(edit->text(), QStringLiteral("14"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Selecting again makes the frame read the size back from the text, so the check does not
    // depend on what was typed into the box.
    selectRange(0, 5);
    EXPECT_EQ(fra->REText->SelAttributes()->Size(), 14);
    EXPECT_EQ(fra->CBSize->currentText(), QStringLiteral("14"));

    edit->setFocus();
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Return);
    selectRange(0, 5);
    EXPECT_EQ(fra->REText->SelAttributes()->Size(), 8);
    // An item chosen from the list.
    const int item = fra->CBSize->findText(QStringLiteral("24"));
    ASSERT_GE(item, 0);
    fra->CBSize->setCurrentIndex(item);
    // Qt sends activated only when a user picks an item, and setCurrentIndex alone does not, so
    // the signal is sent by hand.
    emit fra->CBSize->activated(item);
    selectRange(0, 5);
    EXPECT_EQ(fra->REText->SelAttributes()->Size(), 24);
}

// Walks through selections of the sample text and reads from the buttons, the size box and the
// background what the frame made of each.
TEST_F(RichTextTest, MixedSelectionsEmptyTheSizeAndRaiseTheAlignmentsAndLightTextDarkensTheEditor)
{
    open(sampleRtf);
    // "Klein " 10 pt then "Groß" 18 pt in a left paragraph, then a centred paragraph.
    selectRange(0, 3);
    EXPECT_EQ(fra->CBSize->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(fra->TBLinks->Down());
    // Covers "ein " at 10 pt and "Gro" at 18 pt. With two sizes in the selection the box is left
    // empty instead of showing one of them.
    selectRange(2, 9);
    EXPECT_TRUE(fra->CBSize->currentText().isEmpty());
    // Reaches across the break at 10 from the left-aligned into the centred paragraph, so no
    // alignment button may be down.
    selectRange(2, 14);
    for (TImgSpeedBtn* button : {fra->TBLinks, fra->TBZentriert, fra->TBRechts, fra->TBBlock})
        EXPECT_FALSE(button->Down()) << button->objectName().toStdString();
    // The caret in the white word, then in the black one.
    selectRange(13, 13);
    EXPECT_TRUE(fra->TBZentriert->Down());
    // White text on a white editor could not be read, so the background turns dark grey while the
    // caret is in the white word.
    EXPECT_EQ(fra->REText->palette().color(QPalette::Base), QColor(85, 85, 85));
    selectRange(20, 20);
    EXPECT_EQ(fra->REText->palette().color(QPalette::Base), QColor(Qt::white));
    // A style button applies to the selection.
    selectRange(0, 5);
    QTest::mouseClick(fra->TBFett, Qt::LeftButton);
    selectRange(0, 5);
    EXPECT_TRUE(fra->REText->SelAttributes()->Style().testFlag(rfsBold));
    EXPECT_TRUE(fra->TBFett->Down());
}

// Converts the inner width from tenths of a millimetre to pixels, rounded up: 50 mm * 96 / 25.4 is
// 188.98 and gives 189.
TEST_F(RichTextTest, TheEditorIsAsWideAsTheFieldAndFollowsItsWidthAfterThePanelsStep)
{
    open(QByteArray(DefaultMengenText), 500);
    // 50 mm at 96 dpi.
    EXPECT_EQ(fra->REText->ClientWidth(), 189);
    EXPECT_GE(fra->REText->height(), TFraObjMengentext::MinEditorHeight);

    auto* lage = props->FraLageGroesse();
    ASSERT_NE(lage, nullptr);
    const double growBy = 30.0; // millimetres
    // Width() is in tenths of a millimetre and the input takes millimetres, hence the division by
    // ten.
    typeValue(lage->FIWidth, feld->Width() / 10.0 + growBy, 1);
    ASSERT_EQ(lastStep(), QStringLiteral("(Größe geändert)"));
    // Posted: the step first, then the editor.
    EXPECT_EQ(fra->REText->ClientWidth(), 189);
    QApplication::processEvents();
    // 30 mm more make 80 mm, and 80 * 96 / 25.4 is 302.36, which is rounded up to 303.
    EXPECT_EQ(fra->REText->ClientWidth(), int(std::ceil(std::nearbyint(feld->InnerWidth() / 10.0) * 96 / 25.4)));
    EXPECT_EQ(fra->REText->ClientWidth(), 303);
}

// Thirty line breaks push the height above the minimum, and clearing the text brings it back to
// exactly that. The heights are read without running the event loop, so the editor has to adjust
// them while it handles the key.
TEST_F(RichTextTest, TheEditorNeverGetsLowerThanItsMinimumAndGrowsWithTheText)
{
    open(QByteArray(DefaultMengenText), 300);
    EXPECT_EQ(fra->REText->height(), TFraObjMengentext::MinEditorHeight);
    fra->REText->setFocus();
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(fra->REText, Qt::Key_Return);
    EXPECT_GT(fra->REText->height(), TFraObjMengentext::MinEditorHeight);
    fra->REText->clear();
    EXPECT_EQ(fra->REText->height(), TFraObjMengentext::MinEditorHeight);
}

// --- The graphic-text frame

struct GrafikTextTest : TextGroupsTest {
    TFraObjGrafikText* fra = nullptr;
    TFeldGrafikText* feld = nullptr;
    int changes = 0;

    // Opens a graphic text with a font from the pool and takes the frame from the panel's
    // accessor, which is set once the field is shown.
    void open(const QString& Text)
    {
        feld = graphicText(Text, poolFont(QStringLiteral("Probe")));
        show(feld);
        fra = props->FraObjGrafikText();
        ASSERT_NE(fra, nullptr);
    }
};

// Checks after each key that the text is stored and that no step exists yet. "ab" with a, b and a
// typed at its end gives "ababa".
TEST_F(GrafikTextTest, TypingStoresAtEachKeyAndTheGlyphsAndTheStepFollowOnce)
{
    open(QStringLiteral("ab"));
    fra->MmText->setFocus();
    fra->MmText->moveCursor(QTextCursor::End);
    for (const char* key : {"a", "b", "a"}) {
        QTest::keyClicks(fra->MmText, QString::fromLatin1(key));
        EXPECT_TRUE(feld->Text.endsWith(QString::fromLatin1(key)));
    }
    EXPECT_EQ(feld->Text, QStringLiteral("ababa"));
    EXPECT_EQ(undo.UndoCount(), 0);
    ASSERT_TRUE(gfeditortest::waitFor([&] { return undo.UndoCount() > 0; }, 2000));
    QTest::qWait(600);
    EXPECT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("(Grafiktext geändert)"));
}

// The break is stored as carriage return and line feed at once, but the directions are looked at
// only after the pause, so the vertical one is still enabled right after typing.
TEST_F(GrafikTextTest, ALineBreakTurnsOffTheVerticalAndWavyDirectionsAfterThePause)
{
    open(QStringLiteral("ab"));
    TFraTextFormatierung* formatierung = props->FraTextFormatierung();
    ASSERT_NE(formatierung, nullptr);
    EXPECT_TRUE(formatierung->RBRichtSenkrecht->isEnabled());
    fra->MmText->setFocus();
    fra->MmText->moveCursor(QTextCursor::End);
    QTest::keyClick(fra->MmText, Qt::Key_Return);
    QTest::keyClicks(fra->MmText, QStringLiteral("b"));
    EXPECT_EQ(feld->Text, QStringLiteral("ab\r\nb"));
    EXPECT_TRUE(formatierung->RBRichtSenkrecht->isEnabled());
    ASSERT_TRUE(gfeditortest::waitFor([&] { return !formatierung->RBRichtSenkrecht->isEnabled(); }, 2000));
    EXPECT_FALSE(formatierung->RBRichtGeschwungen->isEnabled());
}

// The runner answers the dialog with Cancel. The rise in its run count proves that the dialog was
// opened at all, otherwise the unchanged pool, list and record would say nothing.
TEST_F(GrafikTextTest, CancellingANewFontLeavesPoolListAndField)
{
    open(QStringLiteral("ab"));
    TGraphicFont* font = feld->GraphicFont();
    const int pool = GraphicFontsPool()->Count();
    const int items = fra->CBSchrift->count();
    const QByteArray before = record(feld);
    runner.Result = mrCancel;
    const int runs = runner.Runs;
    fra->BtnSchriftNew->click();
    EXPECT_EQ(runner.Runs, runs + 1);
    EXPECT_EQ(GraphicFontsPool()->Count(), pool);
    EXPECT_EQ(fra->CBSchrift->count(), items);
    EXPECT_EQ(fra->CBSchrift->Font(), font);
    EXPECT_EQ(feld->GraphicFont(), font);
    EXPECT_EQ(record(feld), before);
    EXPECT_EQ(undo.UndoCount(), 0);
}

TEST_F(GrafikTextTest, ChoosingAnotherFontIsOneStep)
{
    open(QStringLiteral("ab"));
    TGraphicFont* other = poolFont(QStringLiteral("Zweite"), Qt::blue);
    // The box was filled when the field was shown, before the second font existed, so it has to be
    // filled again for findText to find it.
    fra->CBSchrift->FillFromPool(feld->GraphicFont());
    const int index = fra->CBSchrift->findText(QStringLiteral("Zweite"));
    ASSERT_GE(index, 0);
    fra->CBSchrift->setCurrentIndex(index);
    emit fra->CBSchrift->activated(index);
    EXPECT_EQ(feld->GraphicFont(), other);
    EXPECT_EQ(lastStep(), QStringLiteral("(Grafiktext geändert)"));
}

// The height is entered in millimetres and stored in tenths, so 7.5 becomes 75, while the line
// spacing is stored as the number entered.
TEST_F(GrafikTextTest, TheHeightStaysAtLeastFiveMillimetresAndTheSpacingIsStoredAsEntered)
{
    open(QStringLiteral("ab"));
    feld->FontSize = 120;
    // Shown again so that the input takes over the size that was set directly in the field.
    show(feld);
    const int runs = runner.Runs;
    typeValue(fra->FIFontSize, 3.0, 1);
    EXPECT_GE(feld->FontSize, 50.0f);
    // 3 mm is refused and the old 12 mm stay, rather than being raised to the minimum of 5 mm. The
    // runner's count also goes up, so a dialog tells the user.
    EXPECT_FLOAT_EQ(feld->FontSize, 120.0f);
    EXPECT_GT(runner.Runs, runs);
    typeValue(fra->FIFontSize, 7.5, 1);
    EXPECT_FLOAT_EQ(feld->FontSize, 75.0f);
    typeValue(fra->FILineSpace, 12.3, 1);
    EXPECT_FLOAT_EQ(feld->LineSpace, 12.3f);
}

// The old alignment model is switched on before the field is shown, so that the horizontal box
// decides.
TEST_F(GrafikTextTest, TheMemoFollowsTheFieldsAlignment)
{
    feld = graphicText(QStringLiteral("ab"), poolFont(QStringLiteral("Probe")));
    feld->TextInfo()->SetNeueAusricht(false);
    show(feld);
    fra = props->FraObjGrafikText();
    TFraTextFormatierung* formatierung = props->FraTextFormatierung();
    ASSERT_TRUE(fra && formatierung);
    // Box index 0 is left, 1 is centre and 2 is right. The order 0, 2, 1 changes the index at each
    // step after the first.
    for (const auto& [index, alignment] :
         {std::pair{0, taLeftJustify}, std::pair{2, taRightJustify}, std::pair{1, taCenter}}) {
        formatierung->CBHorzAusrichtung->setCurrentIndex(index);
        EXPECT_EQ(feld->TextInfo()->AktHorzAlignment(), alignment);
        EXPECT_EQ(fra->MmText->Alignment(), alignment) << index;
    }
}

} // namespace
