// Tests of the rich-text font dialog on mixed selections, and of the character map inserting into both editors.
#include "editors/charlistbox.h"
#include "editors/dlgricheditfont.h"
#include "editors/dlgsonderzeichen.h"
#include "editors/myformtextedit.h"
#include "tests/editors/editors_support.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtextpart.h"
#include "text/formtext/formtextpos.h"
#include "widgets/imgbutton.h"
#include "widgets/numinput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBlock>

using namespace editorstest;

namespace {

// A rich edit holding "Arial" and "Courier" runs, underlined in the first half only, all selected.
struct RichFontForm : ::testing::Test {
    TMyRichEdit edit;
    QStringList fonts = QFontDatabase::families();
    // The lasting fixture state: two runs at 12 points, with the face and the underline differing
    // between them. Tests that need another selection replace the text and select again.
    RichFontForm()
    {
        // RTF counts \fs in half points, so \fs24 gives 12 points. The underline ends exactly
        // where the face changes, which leaves two runs and not three.
        edit.SetFormatedText(
            "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0\\fs24\\ul Ein \\f1\\ulnone Test\\par}");
        // The dialog edits the attributes of the selection, so the text has to be selected before
        // run() hands SelAttributes() over.
        edit.selectAll();
        // Tests look this face up in the dialog's list, so it is added where the font database
        // does not report it under that name.
        if (!fonts.contains(QStringLiteral("Courier New")))
            fonts << QStringLiteral("Courier New");
    }
    // Runs of the first paragraph as "face size style" strings.
    QStringList runs()
    {
        QStringList out;
        // The first block is the only one read; later paragraphs would not show up in the result.
        const QTextBlock block = edit.document()->begin();
        // Qt keeps neighbouring text of equal format in one fragment, so the number of strings
        // tells how often the format changes within the paragraph.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Example: the fixture's first run gives "Arial 12 1", with 1 being Qt's number for a
            // single underline, and its second "Courier New 12 0". Strike-out and script position
            // are left out, so comparing two results says nothing about them.
            out << QStringLiteral("%1 %2 %3%4")
                       .arg(f.fontFamilies().toStringList().value(0))
                       .arg(f.fontPointSize())
                       .arg(f.underlineStyle())
                       .arg(f.fontWeight() > QFont::Medium ? QStringLiteral(" bold") : QString());
        }
        return out;
    }
    bool run(const std::function<void(TDlgRichEditFont*)>& act, int answer = mrYes)
    {
        // The runner has to be alive before Execute is called, since the callback works on the
        // dialog while Execute is still waiting for its answer.
        TAnswerRunner runner([&](QDialog* d) {
            // The cast is unchecked: no dialog of another type may come up while this runner is
            // active.
            act(static_cast<TDlgRichEditFont*>(d));
            return answer;
        });
        // The empty text stands for no marked sample; the test of the preview text calls Execute
        // itself to pass one.
        return TDlgRichEditFont::Execute(edit.SelAttributes(), QString(), fonts);
    }
};

} // namespace

TEST_F(RichFontForm, MixedFacesAndUnderlinesOpenEmptyAndStayMixed)
{
    const QStringList before = runs();
    // Without two differing runs the selection would not be mixed, and the checks for empty and
    // half-ticked controls would have no ground.
    ASSERT_EQ(before.size(), 2);
    // Set at the end of the callback, so the test fails if the dialog did not come up and the
    // checks inside were skipped.
    bool checked = false;
    EXPECT_TRUE(run([&](TDlgRichEditFont* d) {
        EXPECT_TRUE(d->EdtArt->text().isEmpty());
        EXPECT_EQ(d->LBArt->selectedItems().size(), 0);
        // An empty face means "leave the faces as they are" and may be accepted, unlike a typed
        // name that matches nothing.
        EXPECT_TRUE(d->BtnUebernehmen->isEnabled());
        // With no common face to show, the preview falls back to a fixed one.
        EXPECT_EQ(d->PreviewFace(), QStringLiteral("Times New Roman"));
        EXPECT_EQ(d->CBUnderline->checkState(), Qt::PartiallyChecked);
        // Plain and dotted underline are two values of one attribute. As that attribute differs
        // within the selection, both boxes open half ticked, though no run is dotted.
        EXPECT_EQ(d->CBDotted->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(d->CBStrikeOut->checkState(), Qt::Unchecked);
        // The size is shown because both runs share it; each attribute is judged for itself, not
        // the selection as a whole.
        EXPECT_EQ(d->IIGrad->Value(), 12);
        EXPECT_EQ(d->LBGrad->currentItem()->text(), QStringLiteral("12"));
        fwktest::savePng(Picture(*d), QStringLiteral("dlgricheditfont.png"));
        checked = true;
    }));
    EXPECT_TRUE(checked);
    // Accepting with the mixed controls untouched must write neither a face nor an underline, or
    // the two runs would become alike.
    EXPECT_EQ(runs(), before);
}

TEST_F(RichFontForm, EffectsExcludeEachOtherAndApply)
{
    EXPECT_TRUE(run([](TDlgRichEditFont* d) {
        // A single click leads from the half-ticked state to ticked, so the effect is set for the
        // whole selection and not removed.
        d->CBUnderline->click();
        EXPECT_EQ(d->CBUnderline->checkState(), Qt::Checked);
        d->CBDotted->click();
        EXPECT_EQ(d->CBDotted->checkState(), Qt::Checked);
        EXPECT_EQ(d->CBUnderline->checkState(), Qt::Unchecked);
        EXPECT_TRUE(d->PreviewStyles() & rfsDotted);
        EXPECT_FALSE(d->PreviewStyles() & rfsUnderline);
        // Superscript and subscript exclude each other in the same way, the later click winning.
        d->CBSuperScript->click();
        d->CBSubScript->click();
        EXPECT_EQ(d->CBSuperScript->checkState(), Qt::Unchecked);
    }));
    edit.selectAll();
    // The mask cuts the style down to three flags. Equality then proves two of them set and the
    // plain underline gone, while other effects may have any value.
    EXPECT_EQ(edit.SelAttributes()->Style() & (TREFontStyles(rfsDotted) | rfsUnderline | rfsSubScript),
              TREFontStyles(rfsDotted) | rfsSubScript);
    // The selection opened with differing underlines; after accepting, the attribute has one value
    // throughout.
    EXPECT_TRUE(edit.SelAttributes()->ConsistentAttributes() & isUnderline);
}

TEST_F(RichFontForm, TypingAFaceAndASizeNotInTheList)
{
    EXPECT_TRUE(run([this](TDlgRichEditFont* d) {
        // A prefix scrolls the list and changes nothing else.
        QTest::keyClicks(d->EdtArt, QStringLiteral("Cour"));
        // Lets pending events run so that the list has its final scroll position before the row at
        // its top is read.
        QApplication::processEvents();
        EXPECT_EQ(d->LBArt->selectedItems().size(), 0);
        EXPECT_TRUE(d->BtnUebernehmen->isEnabled());
        // The point lies just inside the list's upper left corner, so this is the first visible
        // row, whatever its index.
        const QListWidgetItem* top = d->LBArt->itemAt(QPoint(4, 4));
        ASSERT_TRUE(top);
        EXPECT_TRUE(top->text().startsWith(QStringLiteral("Cour"), Qt::CaseInsensitive)) << top->text().toStdString();
        // The whole name selects it.
        d->EdtArt->setText(QStringLiteral("Courier New"));
        // Setting the text sends no key events, so the list has to follow the change of the text
        // itself.
        EXPECT_EQ(d->LBArt->currentItem()->text(), QStringLiteral("Courier New"));
        EXPECT_EQ(d->PreviewFace(), QStringLiteral("Courier New"));
        // A text no face begins with: nothing selected, nothing to take.
        d->EdtArt->setText(QStringLiteral("Qqqxz"));
        EXPECT_FALSE(d->BtnUebernehmen->isEnabled());
        d->EdtArt->setText(QStringLiteral("Courier New"));
        // The block lasts only as long as the unknown text: a known name makes accepting possible
        // again.
        EXPECT_TRUE(d->BtnUebernehmen->isEnabled());
        // 13 points: no list item, but the preview and the selection take it.
        QLineEdit* size = d->IIGrad->Edit();
        size->setFocus();
        // Marks the old "12" so that the typed digits replace it and are not added to it.
        QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(size, QStringLiteral("13"));
        // The list steps from 12 to 14, so 13 has no row; the former row must lose its selection,
        // or list and input would contradict each other.
        EXPECT_EQ(d->LBGrad->selectedItems().size(), 0);
        EXPECT_EQ(d->PreviewSize(), 13);
        (void)this;
    }));
    // The check stops after the size because the untouched underline may still differ between the
    // runs.
    for (const QString& r : runs())
        EXPECT_TRUE(r.startsWith(QStringLiteral("Courier New 13"))) << r.toStdString();
}

// Arrows in the three lists choose as a click does: the face with its styles, the style, the size.
TEST_F(RichFontForm, KeysInTheListsChooseAsClicksDo)
{
    // One face in the whole text gives the face list a current row, from which the Down key can
    // move on.
    edit.SetFormatedText("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Ein Test\\par}");
    edit.selectAll();
    QString face;
    EXPECT_TRUE(run([&](TDlgRichEditFont* d) {
        d->LBArt->setFocus();
        QTest::keyClick(d->LBArt, Qt::Key_Down);
        face = d->LBArt->currentItem()->text();
        // Makes sure the key moved the row; otherwise the following comparisons would hold for the
        // old face as well.
        EXPECT_NE(face, QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(d->EdtArt->text(), face);
        EXPECT_EQ(d->PreviewFace(), face);
        d->LBSchnitt->setFocus();
        // End goes to the last style of the chosen face, which has to be a bold one for the checks
        // below.
        QTest::keyClick(d->LBSchnitt, Qt::Key_End);
        ASSERT_TRUE(d->LBSchnitt->currentItem());
        EXPECT_EQ(d->EdtSchnitt->text(), d->LBSchnitt->currentItem()->text());
        EXPECT_TRUE(d->PreviewStyles() & rfsBold);
        d->LBGrad->setFocus();
        // The text opened at 12 points, so one step down the size list is 14.
        QTest::keyClick(d->LBGrad, Qt::Key_Down);
        EXPECT_EQ(d->IIGrad->Text(), QStringLiteral("14"));
        EXPECT_EQ(d->PreviewSize(), 14);
    }));
    // Start and end of the string are compared; the underline number in between does not matter
    // here.
    for (const QString& r : runs())
        EXPECT_TRUE(r.startsWith(face + QStringLiteral(" 14")) && r.endsWith(QStringLiteral(" bold")))
            << r.toStdString();
}

// The size input holds up to 72 points: a larger size of the selection stays unless the user sets a size.
TEST_F(RichFontForm, ALargerSizeThanTheInputHoldsStaysUnlessTheUserSetsOne)
{
    // \fs200 is 100 points, above the 72 that the input can hold.
    edit.SetFormatedText("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs200 Gross\\par}");
    edit.selectAll();
    EXPECT_TRUE(run([](TDlgRichEditFont* d) { d->CBStrikeOut->click(); }));
    edit.selectAll();
    // Writing back the input's own value would have shrunk the text to 72 or less; only the
    // strike-out may have changed.
    EXPECT_EQ(edit.SelAttributes()->Size(), 100);
    EXPECT_TRUE(edit.SelAttributes()->Style() & rfsStrikeOut);
    // A size chosen in the list is taken.
    EXPECT_TRUE(run([](TDlgRichEditFont* d) {
        QListWidgetItem* item = d->LBGrad->findItems(QStringLiteral("48"), Qt::MatchExactly).value(0);
        ASSERT_TRUE(item);
        // A click reaches only what is visible, and the rectangle of a row scrolled out of sight
        // lies outside the viewport.
        d->LBGrad->scrollToItem(item);
        QTest::mouseClick(d->LBGrad->viewport(), Qt::LeftButton, {}, d->LBGrad->visualItemRect(item).center());
    }));
    edit.selectAll();
    EXPECT_EQ(edit.SelAttributes()->Size(), 48);
}

TEST_F(RichFontForm, VerwerfenChangesNothing)
{
    const QStringList before = runs();
    EXPECT_FALSE(run([](TDlgRichEditFont* d) { d->CBStrikeOut->click(); }, mrNo));
    EXPECT_EQ(runs(), before);
}

TEST(CharacterMapInto, TheRichEditAndTheFormattedTextEditor)
{
    TMyRichEdit rich;
    rich.SetFormatedText("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 ab\\par}");
    QTextCursor c = rich.textCursor();
    // textCursor() returns a copy, so the new position between "a" and "b" counts only once the
    // cursor is set back.
    c.setPosition(1);
    rich.setTextCursor(c);
    {
        TAnswerRunner runner([](QDialog* d) {
            static_cast<TDlgSonderzeichen*>(d)->CharListBox1->SetSelChar(QChar(0x80));
            return mrOk;
        });
        EXPECT_EQ(TDlgSonderzeichen::Execute(&rich, false), mrOk);
    }
    // The code in the ANSI code page: 0x80 is the euro sign, in the font of the dialog.
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("a\u20ACb"));
    // Selects just the inserted character, from position 1 to 2, so that the attributes read next
    // are its own and not those of its neighbours.
    c.setPosition(1);
    c.setPosition(2, QTextCursor::KeepAnchor);
    rich.setTextCursor(c);
    EXPECT_EQ(rich.SelAttributes()->Name(), QStringLiteral("Arial"));
    // The name alone would not tell the character from the text around it; the charset is what
    // marks it.
    EXPECT_EQ(rich.SelAttributes()->Charset(), RichSymbolCharset);

    TMyFormTextEdit editor;
    TMyFormText text(QStringLiteral("Arial"), 10.0f, false, false);
    text.SetText(QStringLiteral("xy"), btjustLeft);
    editor.SetEditSize(1000, 300);
    // The editor works on the text object passed by pointer, which the test keeps on its stack.
    editor.SetFormText(&text);
    int changes = 0;
    editor.OnChange = [&](QObject*) { ++changes; };
    QString other;
    {
        TAnswerRunner runner([&](QDialog* d) {
            auto* map = static_cast<TDlgSonderzeichen*>(d);
            // Another face of the class the list offers.
            for (int i = 0; i < map->CBFontname->count() && other.isEmpty(); ++i)
                if (map->CBFontname->itemText(i) != QStringLiteral("Arial"))
                    other = map->CBFontname->itemText(i);
            map->CBFontname->setCurrentIndex(map->CBFontname->findText(other));
            map->CharListBox1->SetSelChar(QChar('Q'));
            return mrOk;
        });
        EXPECT_EQ(TDlgSonderzeichen::Execute(&editor, false), mrOk);
    }
    // The caret was not moved after the text was set, so the character lands in front. What
    // follows "xy" in the string is left open.
    EXPECT_TRUE(editor.FormText()->AsString().startsWith(QStringLiteral("Qxy")));
    // One insertion is one change, although it brings both a character and a font with it.
    EXPECT_EQ(changes, 1);
    // The character gets a part of its own in the chosen face, and the text behind it keeps Arial.
    EXPECT_EQ(editor.FormText()->GetPara(0)->GetPart(0)->AktFontName(), other);
    EXPECT_EQ(editor.FormText()->GetPara(0)->GetPart(1)->AktFontName(), QStringLiteral("Arial"));
}

TEST_F(RichFontForm, FaceListDrawsEachNameInItsOwnFace)
{
    // A symbol face shows its name in Arial; another face in itself, in its first style.
    for (const QString& family : QFontDatabase::families()) {
        // Runs over the installed families, so the fixed pixel size holds for whatever fonts the
        // machine has.
        const QFont font = FaceItemFont(family, FaceItemPixelHeight);
        EXPECT_EQ(font.pixelSize(), 18) << family.toStdString();
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol)) {
            EXPECT_EQ(font.family(), QStringLiteral("Arial")) << family.toStdString();
        }
    }
    const QFont serif = FaceItemFont(QStringLiteral("DejaVu Serif"), FaceItemPixelHeight);
    EXPECT_EQ(serif.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(serif.bold());
    EXPECT_FALSE(serif.italic());
    // A name that is not installed falls back to Arial and does not fail.
    EXPECT_EQ(FaceItemFont(QStringLiteral("Kein Font da"), 10).family(), QStringLiteral("Arial"));

    // The list as the user sees it: narrow, so that long names end in an ellipsis.
    fonts = {QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Standard Symbols PS"),
             QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
    // The answer is cancel and the result is ignored, as only the drawing of the list matters
    // here.
    run(
        [&](TDlgRichEditFont* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("LBArt"));
            list->setFixedWidth(110);
            dialog->show();
            QApplication::processEvents();
            // Each 18-pixel name gets a 22-pixel row, so the five rows need 110 pixels of
            // viewport; a row below the picture would count no dark pixels and fail.
            EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 22);
            const QImage image = list->viewport()->grab().toImage();
            fwktest::savePng(image, QStringLiteral("richfont-facelist.png"));
            // Something is drawn in every row.
            for (int row = 0; row < list->count(); ++row) {
                const QRect r = list->visualItemRect(list->item(row));
                int dark = 0;
                for (int y = r.top(); y <= r.bottom() && y < image.height(); ++y)
                    for (int x = r.left(); x <= r.right() && x < image.width(); ++x)
                        dark += qGray(image.pixel(x, y)) < 128;
                // More than 20 dark pixels are asked for, so a few stray ones do not pass for a
                // name.
                EXPECT_GT(dark, 20) << row;
            }
        },
        mrCancel);
}

// The preview shows the marked text the caller hands over, also when the marking begins with a paragraph's end, and
// the face name with the sample without one.
TEST_F(RichFontForm, ThePreviewShowsTheMarkedText)
{
    // U+2029 is the paragraph separator that Qt puts into selected text. Placed first, it makes
    // the first line of the sample empty, which must not leave the preview blank.
    const QString texts[] = {QString(), QStringLiteral("Hallo Welt"), QStringLiteral("\u2029Hallo Welt"),
                             QStringLiteral("Hallo\u2029Welt")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // Stays at -1 if the dialog is not shown, which fails the final check just as an empty
        // preview does.
        int ink = -1;
        TAnswerRunner runner([&](QDialog* d) {
            auto* dlg = static_cast<TDlgRichEditFont*>(d);
            const QImage shown = dlg->PBVorschau->grab().toImage();
            ink = 0;
            // Leaves out a border of 4 pixels so that a frame does not count as ink.
            for (int y = 4; y < shown.height() - 4; ++y)
                for (int x = 4; x < shown.width() - 4; ++x)
                    ink += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
            return int(mrNo);
        });
        TDlgRichEditFont::Execute(edit.SelAttributes(), text, fonts);
        EXPECT_GT(ink, 20) << "the preview is empty";
    }
}
