// Tests of the rich edit: units, attributes, numbering and tabs, keys, and the RTF round trip through the writer.
#include "tests/text/rtf_fixtures.h"
#include "tests/text/rtf_support.h"

#include "foundation/errors.h"
#include "platform/colors.h"
#include "tests/common/test_support.h"
#include "tests/common/window_input.h"
#include "text/richtext/drawrichtext.h"
#include "text/richtext/myrichedit.h"
#include "text/richtext/rtftextdocument.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace rtftest;

namespace {

// A shown rich edit at 96 dpi with some text, the caret at the start.
struct RichEdit : ::testing::Test {
    // GoogleTest builds a new fixture object for each test, so units, handlers and text set in one
    // test do not reach the next.
    TMyRichEdit edit;
    RichEdit()
    {
        // A fixed resolution keeps the expected unit and pixel values independent of the screen
        // the tests run on.
        edit.SetScreenLogPixels(96);
        edit.resize(300, 200);
        edit.show();
        // Delivers the pending show and resize events, so the tests start with a control that has
        // its real size.
        QApplication::processEvents();
    }
    void load(const char* rtf) { edit.SetFormatedText(QByteArray(rtf)); }
    void select(int from, int to)
    {
        QTextCursor c = edit.textCursor();
        // The first call moves caret and anchor together and so drops an older selection. The
        // second moves only the caret, so equal positions leave a bare caret.
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
    }
};

// A run resolved against its tables: what a reader of the file sees.
QString resolvedRun(const TRTFDocument& doc, const TRTFRun& run)
{
    QString style;
    // Each of the low seven bits of Style adds its letter, so a Style of 5 (bits 0 and 2) gives
    // "bu".
    for (int bit = 0; bit < 7; ++bit)
        if (run.Style & (1 << bit))
            style += QLatin1Char("biuds^_"[bit]);
    // An index outside the font table falls back to the first font, and to Arial if the table is
    // empty. Two documents with differently ordered tables thus still compare equal when they show
    // the same font.
    const QString font = run.FontIndex >= 0 && size_t(run.FontIndex) < doc.Fonts.size()
                             ? doc.Fonts[size_t(run.FontIndex)].Name
                             : (doc.Fonts.empty() ? QStringLiteral("Arial") : doc.Fonts.front().Name);
    // Colours go in as resolved hexadecimal values rather than table indices, because the writer
    // may number its tables differently. A highlight index of 0 or less counts as none and leaves
    // the field empty.
    return QStringLiteral("%1 %2pt #%3 hl%4 %5")
        .arg(font)
        .arg(double(run.Size))
        .arg(doc.TextColorAt(run.ColorIndex), 8, 16)
        .arg(run.HighlightIndex > 0 ? QString::number(doc.HighlightColorAt(run.HighlightIndex), 16) : QString())
        .arg(style);
}

// Paragraph formats, bullets and the runs with their resolved formats, equal runs merged and empty ones left out;
// an empty paragraph after the last paragraph mark is no line (neither drawn nor edited) and is left out too.
QStringList normalized(const TRTFDocument& doc)
{
    QStringList out;
    size_t count = doc.Paragraphs.size();
    // A single empty paragraph is kept, since an empty document still has one line.
    if (count > 1 && !doc.Paragraphs.back().HasContent())
        --count;
    for (size_t i = 0; i < count; ++i) {
        const TRTFParagraph& p = doc.Paragraphs[i];
        QString para = QStringLiteral("align%1 fi%2 li%3 ri%4")
                           .arg(p.Alignment)
                           .arg(p.FirstIndent)
                           .arg(p.LeftIndent)
                           .arg(p.RightIndent);
        for (const TRTFTab& t : p.Tabs)
            para += QStringLiteral(" tab%1/%2/%3").arg(t.Position).arg(t.Alignment).arg(t.Leader);
        if (!p.BulletText.isEmpty()) {
            const int f = p.BulletFontIndex;
            para +=
                QStringLiteral(" bullet[%1 in %2]")
                    .arg(p.BulletText, f >= 0 && size_t(f) < doc.Fonts.size() ? doc.Fonts[size_t(f)].Name : "Arial");
        }
        out << para;
        QString lastFormat, text;
        for (const TRTFRun& r : p.Runs) {
            // An empty run with another format would otherwise split two equal runs around it and
            // make the comparison fail over something nobody sees.
            if (r.Text.isEmpty())
                continue;
            const QString format = resolvedRun(doc, r);
            // Text collects as long as the format stays the same and is written out when it
            // changes. The last stretch has no change after it, so it is written out after the
            // loop.
            if (format != lastFormat && !text.isEmpty()) {
                out << QStringLiteral("  [%1] %2").arg(lastFormat, text);
                text.clear();
            }
            lastFormat = format;
            text += r.Text;
        }
        if (!text.isEmpty())
            out << QStringLiteral("  [%1] %2").arg(lastFormat, text);
    }
    return out;
}

std::vector<QByteArray> allFixtures()
{
    std::vector<QByteArray> all;
    for (const TTextCase& c : textCases)
        all.push_back(c.length < 0 ? QByteArray(c.rtf) : QByteArray(c.rtf, c.length));
    for (const char* f : formatFixtures)
        all.push_back(QByteArray(f));
    return all;
}

QImage drawn(const QByteArray& rtf)
{
    QImage image(420, 260, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // fromLatin1 maps each byte to one character, so the RTF arrives unchanged. The fixed image
    // size lets two drawings be compared pixel by pixel.
    DrawRichText(&painter, QString::fromLatin1(rtf), TRect{0, 0, 420, 260}, 0, 96);
    return image;
}

} // namespace

TEST_F(RichEdit, UnitsAtTheScreensResolution)
{
    struct TCase {
        TRichEditUnits Units;
        int Twips1440, UnitsOf1, ClientOf50;
    } const cases[] = {{reuMM, 96, 15, 189}, {reuPixel, 72, 20, 50}, {reuTwips, 1440, 1, 2}};
    // With reuMM the twips conversion works in screen pixels, 1440 / 96 = 15 twips per unit, but
    // the client width is in millimetres: 50 × 96 / 25.4 = 188.98, rounded to 189. With reuPixel a
    // unit is 1440 / 72 = 20 twips and the client width is taken as it is.
    for (const TCase& c : cases) {
        edit.SetUnits(c.Units);
        EXPECT_EQ(edit.TwipsToUnits(1440), c.Twips1440) << c.Units;
        EXPECT_EQ(edit.UnitsToTwips(1), c.UnitsOf1) << c.Units;
        edit.ChangeClientWidth(50);
        QApplication::processEvents();
        EXPECT_EQ(edit.ClientWidth(), c.ClientOf50) << c.Units;
    }
    // Another resolution, injected.
    edit.SetUnits(reuMM);
    // At 144 dpi a reuMM unit shrinks to 1440 / 144 = 10 twips, so these conversions must follow
    // the resolution that was set.
    edit.SetScreenLogPixels(144);
    EXPECT_EQ(edit.TwipsToUnits(1440), 144);
    EXPECT_EQ(edit.UnitsToTwips(1), 10);
}

TEST_F(RichEdit, CharacterAttributesApplyToTheSelectionAndReachTheRtf)
{
    load("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0 ab\\f1 cd\\par}");
    select(0, 4);
    // A bit in ConsistentAttributes is set only if the attribute is the same over the whole
    // selection. "ab" and "cd" differ in font but not in size.
    EXPECT_FALSE(edit.SelAttributes()->ConsistentAttributes() & isFace);
    EXPECT_TRUE(edit.SelAttributes()->ConsistentAttributes() & isSize);

    // Single and dotted together give a single underline; a double underline reads as neither.
    edit.SelAttributes()->SetStyle(TREFontStyles(rfsUnderline) | rfsDotted | rfsBold);
    EXPECT_EQ(edit.SelAttributes()->Style(), TREFontStyles(rfsUnderline) | rfsBold);
    QTextCharFormat dbl;
    // Sets the underline through Qt directly, because the flags of SetStyle are not to take part.
    // Style() must then report neither the single nor the dotted flag.
    dbl.setUnderlineStyle(QTextCharFormat::DashUnderline);
    edit.mergeCurrentCharFormat(dbl);
    EXPECT_FALSE(edit.SelAttributes()->Style() & (TREFontStyles(rfsUnderline) | rfsDotted));
    edit.SelAttributes()->SetStyle(TREFontStyles(rfsDotted));
    EXPECT_EQ(edit.SelAttributes()->Style(), TREFontStyles(rfsDotted));

    // No background, and back again.
    edit.SelAttributes()->SetBkColor(clRed);
    EXPECT_EQ(edit.SelAttributes()->BkColor(), clRed);
    // RichNoBackColor removes the background, and reading it back must give the same marker and
    // not some colour.
    edit.SelAttributes()->SetBkColor(RichNoBackColor);
    EXPECT_EQ(edit.SelAttributes()->BkColor(), RichNoBackColor);
    edit.SelAttributes()->SetColor(clWindowText);
    // The system colour must come back as clWindowText itself, not as the RGB value it currently
    // stands for.
    EXPECT_EQ(edit.SelAttributes()->Color(), clWindowText);

    // A name marks the symbol character set; the face is then the same over the selection.
    edit.SelAttributes()->SetName(QStringLiteral("Times New Roman"));
    EXPECT_EQ(edit.SelAttributes()->Charset(), RichSymbolCharset);
    EXPECT_EQ(edit.SelAttributes()->Name(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(edit.SelAttributes()->ConsistentAttributes() & isFace);
    edit.SelAttributes()->SetSize(13);
    EXPECT_EQ(edit.SelAttributes()->Size(), 13);
    // The height is in pixels at the 96 dpi of the fixture: 13 × 96 / 72 = 17.33, cut to 17.
    EXPECT_EQ(edit.SelAttributes()->Height(), 17);
    // The written RTF carries it all.
    const QByteArray rtf = edit.FormatedText();
    EXPECT_TRUE(rtf.contains("\\fcharset2 Times New Roman;")) << rtf.constData();
    // RTF gives font sizes in half points, so 13 points are written as 26.
    EXPECT_TRUE(rtf.contains("\\fs26")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\uld")) << rtf.constData();
}

TEST_F(RichEdit, BulletsIndentAndTabStopsApplyPerParagraph)
{
    load("{\\rtf1 one\\par two\\par}");
    // With no selection the paragraph attributes apply to the paragraph holding the caret, here
    // "one".
    select(0, 0);
    // Bullets raise a left indent of 0 to 360 twips; none sets it back to 0.
    edit.Paragraph()->SetNumbering(nusBullet);
    // LeftIndent is given in the control's current units, so it is converted back before it is
    // compared with twips.
    EXPECT_EQ(edit.UnitsToTwips(edit.Paragraph()->LeftIndent()), 360);
    EXPECT_EQ(edit.Paragraph()->Numbering(), nusBullet);
    EXPECT_TRUE(edit.FormatedText().contains("\\'b7\\tab}{\\*\\pn\\pnlvlblt")) << edit.FormatedText().constData();
    edit.Paragraph()->SetNumbering(nusNone);
    EXPECT_EQ(edit.Paragraph()->LeftIndent(), 0);
    EXPECT_EQ(edit.Paragraph()->Numbering(), nusNone);

    // A third stop keeps the two there.
    edit.SetUnits(reuTwips);
    // In twips the positions set here are the very numbers that appear after \tx in the RTF. Each
    // call uses the index just past the existing stops and so adds one.
    edit.Paragraph()->SetTab(0, {720, tjLeft, tfNone});
    edit.Paragraph()->SetTab(1, {1440, tjRight, tfDotted});
    edit.Paragraph()->SetTab(2, {2880, tjCenter, tfNone});
    EXPECT_EQ(edit.Paragraph()->TabCount(), 3);
    EXPECT_EQ(edit.Paragraph()->Tab(1).Pos, 1440);
    EXPECT_EQ(edit.Paragraph()->Tab(1).Justify, tjRight);
    EXPECT_EQ(edit.Paragraph()->Tab(1).Filler, tfDotted);
    EXPECT_EQ(edit.Paragraph()->Tab(2).Justify, tjCenter);
    // Alignment and leader words stand before the \tx they belong to. A left stop without a leader
    // needs neither, so the first is a plain \tx720.
    EXPECT_TRUE(edit.FormatedText().contains("\\tx720\\tqr\\tldot\\tx1440\\tqc\\tx2880"));

    // Two paragraphs with different indents: the indent is mixed, the alignment not.
    edit.Paragraph()->SetFirstIndent(500);
    // "one" takes positions 0 to 2 and its paragraph mark 3, so position 6 lies inside "two" and
    // the selection touches both paragraphs. Only the first got the indent.
    select(0, 6);
    EXPECT_FALSE(edit.Paragraph()->SameParaAttributes() & isFirstIndent);
    EXPECT_TRUE(edit.Paragraph()->SameParaAttributes() & isAlignment);
}

TEST_F(RichEdit, PlainTextAndTheSoftHyphenKey)
{
    // Text that does not begin as RTF is taken literally, braces included.
    edit.SetFormatedText("Kein RTF {aber} Klammern");
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Kein RTF {aber} Klammern"));

    int keyDowns = 0;
    // QTest sends a press of the Control key itself before the combination, which must not be
    // counted.
    edit.OnKeyDown = [&](QObject*, QKeyEvent* key) { keyDowns += key->key() != Qt::Key_Control; };
    // Selects "RTF", which the soft hyphen then replaces.
    select(5, 8);
    QTest::keyClick(&edit, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Kein ") + QChar(0x00AD) + QStringLiteral(" {aber} Klammern"));
    // The control uses up Ctrl+Minus itself, so the handler does not see it, while the plain X
    // below reaches it.
    EXPECT_EQ(keyDowns, 0);
    QTest::keyClick(&edit, Qt::Key_X);
    EXPECT_EQ(keyDowns, 1);

    // Loading forgets the undo steps.
    edit.SetFormatedText("{\\rtf1 neu\\par}");
    EXPECT_FALSE(edit.document()->isUndoAvailable());
    // The popup's entries take their state from this call, so it has to come before the check. The
    // first entry is then disabled, as there is nothing to undo.
    edit.UpdateDefaultPopup();
    EXPECT_FALSE(edit.DefaultPopup()->actions().at(0)->isEnabled());
    EXPECT_EQ(edit.DefaultPopup()->actions().at(2)->text(), QStringLiteral("&Auschneiden"));
}

// Rich-edit text ends with a paragraph mark; what follows the last one is no line of the editor, as it is none in
// the drawing. An empty text (a new field's) is one line, and what is typed after Ctrl+End stands on it.
TEST_F(RichEdit, TheClosingParagraphMarkMakesNoLine)
{
    // Lines is the expected plain text with a line feed between paragraphs. The closing mark adds
    // none, so "eins" with no mark or one gives the same text, and with two marks gives "eins" and
    // one empty line.
    const struct {
        const char* Rtf;
        const char* Lines;
    } cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20\\par}",
         ""},
        {"{\\rtf1 }", ""},
        {"{\\rtf1 eins\\par}", "eins"},
        {"{\\rtf1 eins}", "eins"},
        {"{\\rtf1 eins\\par zwei\\par}", "eins\nzwei"},
        {"{\\rtf1 eins\\par\\par}", "eins\n"},
        {"{\\rtf1 \\par\\par}", "\n"},
    };
    for (const auto& c : cases) {
        // Names the RTF of the current case in each failure message, as the checks themselves show
        // only the plain text.
        SCOPED_TRACE(c.Rtf);
        load(c.Rtf);
        EXPECT_EQ(edit.toPlainText(), QString::fromLatin1(c.Lines));
        // Written and read again, the text keeps its lines.
        load(edit.FormatedText().constData());
        EXPECT_EQ(edit.toPlainText(), QString::fromLatin1(c.Lines));
    }

    // Begins again with the empty text, whose only content is its closing paragraph mark. The
    // click and the keys go through the window, as a user's would.
    load(cases[0].Rtf);
    fwktest::clickThroughWindow(&edit, QPoint(20, 10));
    fwktest::keyThroughWindow(&edit, Qt::Key_End, Qt::ControlModifier);
    fwktest::typeThroughWindow(&edit, QStringLiteral("Hallo"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Hallo"));
    // The \fs20 of the empty text, 20 half points, must still apply to what is typed into it.
    EXPECT_EQ(edit.textCursor().charFormat().fontPointSize(), 10.0);
    // The drawing shows it on the first line, where the text drawn alone stands.
    const QImage typed = drawn(edit.FormatedText());
    const QImage alone = drawn("{\\rtf1{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 Hallo}");
    fwktest::savePng(typed, QStringLiteral("richedit-typed-after-ctrl-end.png"));
    // Compares every pixel without tolerance, so a line too low or a different font size would
    // show at once.
    EXPECT_TRUE(typed == alone);
}

TEST_F(RichEdit, EveryReaderFixtureSurvivesTheRoundTrip)
{
    for (const QByteArray& fixture : allFixtures()) {
        // Fixtures the reader itself rejects have no document to compare with and are passed over.
        const auto original = ReadRTF(fixture);
        if (!original)
            continue;
        edit.SetFormatedText(fixture);
        const QByteArray written = edit.FormatedText();
        const auto reread = ReadRTF(written);
        // Stops the test here, because the next line dereferences the result.
        ASSERT_TRUE(reread) << written.constData();
        // The documents are compared by what they show, as the writer may build other tables than
        // the fixture had. Equal bytes are asked only of the control's own output, below.
        EXPECT_EQ(normalized(*reread), normalized(*original)) << fixture.constData() << "\n" << written.constData();
        // Writing what was read gives the same bytes.
        edit.SetFormatedText(written);
        EXPECT_EQ(edit.FormatedText(), written) << fixture.constData();
    }
}

TEST_F(RichEdit, WrittenRTFDrawsLikeTheOriginal)
{
    for (const char* fixture : formatFixtures) {
        edit.SetFormatedText(QByteArray(fixture));
        const QImage a = drawn(QByteArray(fixture));
        const QImage b = drawn(edit.FormatedText());
        int differing = 0, samples = 0;
        // Every second pixel in both directions gives 210 × 130 = 27300 samples.
        for (int y = 0; y < a.height(); y += 2)
            for (int x = 0; x < a.width(); x += 2, ++samples)
                if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 40)
                    ++differing;
        // 27300 / 500 is 54 in whole numbers, so up to 53 samples may differ by more than 40 grey
        // levels. That leaves room for slight differences at glyph edges but not for a shifted
        // word.
        EXPECT_LT(differing, samples / 500) << fixture;
    }
}

TEST_F(RichEdit, FindTextSearchesOnlyTheGivenRange)
{
    // The words begin at 0, 5, 14 and 19, and the text is 23 characters long. The expected results
    // count from the start of the text, not from the start of the range.
    edit.setPlainText(QStringLiteral("Haus Hausboot haus Maus"));
    const struct {
        const char* what;
        int start, length;
        TSearchTypes options;
        int found;
    } cases[] = {
        {"Haus", 0, 23, {}, 0},
        {"Haus", 1, 22, {}, 5},
        {"haus", 1, 22, stMatchCase, 14},
        {"Haus", 6, 17, stWholeWord, 14},
        {"Haus", 6, 17, stWholeWord | stMatchCase, -1},
        {"Maus", 0, 22, {}, -1}, // ends one past the range
        {"Maus", 0, 23, {}, 19},
        {"", 0, 23, {}, -1},
    };
    // A match must fit completely into the range: "Maus" takes 19 to 22, so a range of 22
    // characters from 0 misses its last letter. Nothing found, and an empty search text, give -1.
    for (const auto& c : cases)
        EXPECT_EQ(edit.FindText(QString::fromLatin1(c.what), c.start, c.length, c.options), c.found)
            << c.what << " " << c.start << "+" << c.length;
}

TEST_F(RichEdit, ProtectedTextChangesOnlyWhenTheHandlerAllows)
{
    edit.setPlainText(QStringLiteral("frei fest frei"));
    // Protects exactly "fest", positions 5 to 8.
    select(5, 9);
    edit.SelAttributes()->SetProtected(true);
    select(6, 6);
    EXPECT_TRUE(edit.SelAttributes()->Protected());

    // Without a handler: typing, deleting and cutting inside are refused, outside they work.
    QTest::keyClick(&edit, Qt::Key_X);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // The selection covers the free space before "fest" and its first letter. Touching protected
    // text in part is enough to refuse the whole change.
    select(4, 6);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("frei fest frei"));
    select(0, 0);
    // Typing in front of the protected word is allowed and moves it one place on, to positions 6
    // to 9. The positions below count from there.
    QTest::keyClick(&edit, Qt::Key_Y);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("yfrei fest frei"));

    // The handler sees the range and decides.
    std::vector<std::pair<int, int>> asked;
    bool allow = false;
    // The handler gets the range about to change and answers through allowChange. It records every
    // question, so refused attempts can be checked as well.
    edit.OnProtectChange = [&](QObject*, int start, int end, bool& allowChange) {
        asked.emplace_back(start, end);
        allowChange = allow;
    };
    select(7, 7);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("yfrei fest frei"));
    allow = true;
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("yfrei fst frei"));
    // With no selection, Delete at 7 concerns the one character from 7 to 8, the "e" of "fest".
    // The handler was asked afresh for each key press, whatever it had answered before.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{7, 8}, {7, 8}}));

    // A selection over mixed text reports protection as not consistent.
    select(3, 8);
    // Positions 3 to 7 hold free characters as well as the first two of "fst".
    EXPECT_FALSE(edit.SelAttributes()->ConsistentAttributes() & isProtected);
}

TEST_F(RichEdit, StreamsPlainTextRtfAndThroughConverters)
{
    edit.setPlainText(QStringLiteral("Grüße"));
    EXPECT_TRUE(edit.SaveToBytes().startsWith("{\\rtf"));
    // Switches the format used for loading and saving. It is not Qt's setPlainText, which replaces
    // the text.
    edit.SetPlainText(true);
    // The literal is split because a hexadecimal escape takes in every hex digit after it, and the
    // "e" would become part of \xDF. One byte per character is expected, not UTF-8.
    EXPECT_EQ(edit.SaveToBytes(), QByteArray("Gr\xFC\xDF"
                                             "e"));
    // In plain text mode even something that begins as RTF is shown letter by letter.
    edit.LoadFromBytes("{\\rtf1 kein Format}");
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("{\\rtf1 kein Format}"));
    edit.SetPlainText(false);
    edit.LoadFromBytes("{\\rtf1 {\\b fett}}");
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("fett"));

    // A converter registered for an extension is used for files of that extension.
    struct TUpper : TConversion {
        QByteArray ConvertRead(const QByteArray& Bytes) override { return Bytes.toUpper(); }
        // The brackets show that saving went through the converter, just as the capitals show it
        // for loading.
        QByteArray ConvertWrite(const QByteArray& Content) override { return "[" + Content + "]"; }
    };
    // Registered in capitals while the file below ends in ".gross", so the extension must be
    // matched without regard to case.
    RegisterConversionFormat(QStringLiteral("GROSS"), [] { return std::make_unique<TUpper>(); });
    const QString file = fwktest::outputPath(QStringLiteral("richedit-text.gross"));
    {
        // The inner block closes the file, which writes out its buffer before the control reads
        // it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("klein");
    }
    edit.SetPlainText(true);
    edit.LoadFromFile(file);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("KLEIN"));
    edit.SaveToFile(file);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("[KLEIN]"));
    // A missing file or an unwritable place: the message, the text and the old file as they were.
    try {
        // The call must throw. If it returns, the next line reports the failure, and an exception
        // of another type would fail the test too.
        edit.LoadFromFile(fwktest::outputPath(QStringLiteral("richedit-fehlt.txt")));
        ADD_FAILURE() << "no error for a missing file";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream konnte nicht geladen werden"));
    }
    // The failed load must leave the text from the last successful one in place.
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("KLEIN"));
    try {
        edit.SaveToFile(fwktest::outputPath(QStringLiteral("fehlt/richedit-text.gross")));
        ADD_FAILURE() << "no error for a folder that does not exist";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream konnte nicht gespeichert werden"));
    }
    edit.SetPlainText(false);
}

TEST_F(RichEdit, ResizeRequestsScrollBarsPageRectAndClipboard)
{
    std::vector<QRect> requests;
    edit.OnResizeRequest = [&](QObject*, const QRect& rect) { requests.push_back(rect); };
    edit.setPlainText(QStringLiteral("eins"));
    // Lets pending events run before the requests are examined, so the test does not depend on
    // whether they are raised at once.
    QApplication::processEvents();
    ASSERT_FALSE(requests.empty());
    const int oneLine = requests.back().height();
    edit.setPlainText(QStringLiteral("eins\nzwei\ndrei"));
    QApplication::processEvents();
    // Three lines must ask for more than twice the height of one, while the width stays that of
    // the client area.
    EXPECT_GT(requests.back().height(), 2 * oneLine);
    EXPECT_EQ(requests.back().width(), edit.ClientWidth());

    EXPECT_TRUE(edit.HideScrollBars());
    EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    edit.SetHideScrollBars(false);
    EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    edit.SetPageRect(QRect(1, 2, 300, 400));
    EXPECT_EQ(edit.PageRect(), QRect(1, 2, 300, 400));

    // Copied text stays on the clipboard after the control is gone, unless the handler says no.
    for (bool keep : {true, false}) {
        auto other = std::make_unique<TMyRichEdit>();
        other->setPlainText(QStringLiteral("kopiert"));
        other->selectAll();
        other->copy();
        int chars = 0;
        other->OnSaveClipboard = [&](QObject*, int, int numChars, bool& save) {
            chars = numChars;
            save = keep;
        };
        // Destroying the control is what raises OnSaveClipboard. The variables its handler
        // captures by reference are declared outside the control and are still alive then.
        other.reset();
        EXPECT_EQ(chars, 7);
        // When the handler sets save to false, the copied text goes away with the control and the
        // clipboard is empty.
        EXPECT_EQ(QApplication::clipboard()->text(), keep ? QStringLiteral("kopiert") : QString());
    }
}

TEST_F(RichEdit, TabLeadersAreDrawnOverTheTabs)
{
    // Four paragraphs: no leader, dots, a line, two lines; each "A<tab>B" to a stop at 2 inches.
    load("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\tx2880 A\\tab B\\par"
         "\\pard\\tldot\\tx2880 A\\tab B\\par"
         "\\pard\\tlul\\tx2880 A\\tab B\\par"
         "\\pard\\tleq\\tx2880 A\\tab B\\par}");
    // The loop below walks four blocks without checking for the end of the document, so fewer must
    // stop the test here.
    ASSERT_GE(edit.document()->blockCount(), 4);
    QApplication::processEvents();
    const QImage image = edit.viewport()->grab().toImage();
    fwktest::savePng(image, QStringLiteral("richedit-tab-leaders.png"));
    const auto* layout = edit.document()->documentLayout();
    // The number of separate ink strokes expected from top to bottom in each paragraph's gap:
    // none, one row of dots, one line, two lines.
    const int expected[] = {0, 1, 1, 2};
    int b = 0;
    for (QTextBlock block = edit.document()->begin(); b < 4; block = block.next(), ++b) {
        const QRectF r = layout->blockBoundingRect(block);
        // Position 1 is behind the "A" and position 2 behind the tab, so the mean of the two x
        // values lies in the middle of the gap, clear of both letters.
        const QTextLine line = block.layout()->lineAt(0);
        // Columns in the middle of the tab's gap that hold ink, and the ink rows there.
        const int x = int(r.left() + (line.cursorToX(1) + line.cursorToX(2)) / 2);
        int inkRows = 0;
        bool previous = false;
        int runs = 0;
        for (int y = int(r.top()); y < int(r.bottom()); ++y) {
            bool ink = false;
            // Looks at seven neighbouring columns, because a single one could fall between two
            // dots of the leader.
            for (int dx = -3; dx <= 3; ++dx)
                ink |= qGray(image.pixel(x + dx, y)) < 128;
            inkRows += ink;
            // Counts only the row where ink begins after a row without any, so a line several
            // pixels thick is still one stroke.
            runs += ink && !previous;
            previous = ink;
        }
        EXPECT_EQ(runs, expected[b]) << "paragraph " << b << " rows " << inkRows;
    }
}
