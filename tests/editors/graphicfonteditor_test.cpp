// Graphic-font editor: the glyph frame's picture and marker lines, files chosen and dropped, naming and saving a
// font in the fonts folder, discarding, and the failures a user must be told about.
#include "tests/editors/graphicfonteditor_support.h"
#include "tests/drawing/metafile_writer.h"
#include "tests/common/captions_whole.h"
#include "tests/common/leave_question.h"

#include "editors/graphicfonts/dlggraphicfonts.h"
#include "editors/graphicfonts/dlggraphicsfontchars.h"
#include "editors/graphicfonts/fragraphicsfonts.h"
#include "drawing/images/imagecodecs.h"
#include "foundation/protectedpicture.h"
#include "text/graphicfonts/graphicfont.h"
#include "text/graphicfonts/graphicfontspool.h"
#include "widgets/dirtreeview.h"
#include "platform/gdiplus/gpbitmap.h"
#include "widgets/imgbutton.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"

#include <QImageWriter>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

using namespace gfeditortest;

namespace {

// Holds the base mark's hit area and drags it to Y.
void dragBase(TFraGraphicsFonts& tile, int y)
{
    // The mark can be gripped beside the picture, five pixels left of its edge and at the height
    // of the base line.
    const QPoint mark(tile.ImgRect().Left - 5, tile.BLine());
    // The move without a button comes first, because hovering chooses the line to be dragged. The
    // check on Slider() makes sure the press below really grips the base line.
    sendMouse(tile.PBZeichen, QEvent::MouseMove, mark, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(tile.Slider(), fgfsBaseL);
    sendMouse(tile.PBZeichen, QEvent::MouseButtonPress, mark, Qt::LeftButton, Qt::LeftButton);
    // Only the height changes. It may lie outside the picture, since the tile limits the line
    // itself.
    sendMouse(tile.PBZeichen, QEvent::MouseMove, QPoint(mark.x(), y), Qt::NoButton, Qt::LeftButton);
    sendMouse(tile.PBZeichen, QEvent::MouseButtonRelease, QPoint(mark.x(), y), Qt::LeftButton, Qt::NoButton);
}

// Moves the left or right margin line to x, in the same order as dragBase: hover, press, move,
// release.
void dragMargin(TFraGraphicsFonts& tile, bool left, int x)
{
    // The margin lines are gripped below the picture, five pixels under its bottom edge.
    const QPoint mark(left ? tile.LLine() : tile.RLine(), tile.ImgRect().Bottom + 5);
    sendMouse(tile.PBZeichen, QEvent::MouseMove, mark, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(tile.Slider(), left ? fgfsLeft : fgfsRight);
    sendMouse(tile.PBZeichen, QEvent::MouseButtonPress, mark, Qt::LeftButton, Qt::LeftButton);
    sendMouse(tile.PBZeichen, QEvent::MouseMove, QPoint(x, mark.y()), Qt::NoButton, Qt::LeftButton);
    sendMouse(tile.PBZeichen, QEvent::MouseButtonRelease, QPoint(x, mark.y()), Qt::LeftButton, Qt::NoButton);
}

// A single tile without the editor around it, set up as slot 0 with the character A. UpdateImgRect
// gives it a picture rectangle before a test uses it.
struct GlyphFrame : ::testing::Test {
    QTemporaryDir dir;
    TEditorRunner runner;
    TFraGraphicsFonts tile;
    GlyphFrame()
    {
        tile.SetIndex(0);
        tile.LbZeichen->setText(QStringLiteral("A"));
        tile.UpdateImgRect();
    }
};

} // namespace

TEST_F(GlyphFrame, ALoadedPictureHasItsLinesOnTheEdgesAndTheMarksStopHalfway)
{
    // 114 × 80 fills the drawing area's width exactly: the picture rectangle is 80 pixels high.
    ASSERT_TRUE(tile.LoadImage(writePicture(dir.path(), QStringLiteral("breit.png"), Qt::yellow, 114, 80)));
    const TGlyphRect r = tile.ImgRect();
    EXPECT_EQ(r.Height(), 80);
    // A new picture has no metrics yet, so the base line lies on the bottom edge and both margins
    // lie on the sides.
    EXPECT_EQ(tile.BLine(), r.Bottom);
    EXPECT_EQ(tile.LLine(), r.Left);
    EXPECT_EQ(tile.RLine(), r.Right);
    // Loading a picture counts as a change by the user, unlike SetCharInfo, which only shows what
    // the font holds.
    EXPECT_TRUE(tile.Changed());
    EXPECT_TRUE(tile.BtnLoeschen->isEnabled());

    // -50 lies above the picture. The line may rise only to half the height, so a base line stays
    // between 0 and 50 percent.
    dragBase(tile, -50);
    EXPECT_EQ(tile.BLine(), (r.Top + r.Bottom) / 2) << "the base line stops at the middle";
    dragBase(tile, 500);
    EXPECT_EQ(tile.BLine(), r.Bottom) << "and at the bottom edge";
    // The margins have the same limit sideways: pulled far beyond the opposite edge, each one
    // stops at the middle.
    dragMargin(tile, true, 1000);
    EXPECT_EQ(tile.LLine(), (r.Left + r.Right) / 2);
    dragMargin(tile, false, -1000);
    EXPECT_EQ(tile.RLine(), (r.Left + r.Right) / 2);
    // Dragged back outwards, the line returns to its edge, so the stop at the middle does not pin
    // it there.
    dragMargin(tile, true, -1000);
    EXPECT_EQ(tile.LLine(), r.Left);

    tile.show();
    savePng(tile, QStringLiteral("glyph_frame.png"));
}

TEST_F(GlyphFrame, ABaseLineOfTwentyPercentLiesSixteenPixelsUpAndWritesBackTwenty)
{
    // At 114 × 80 the picture is shown in its own size, so 20 percent of 80 rows are exactly 16
    // pixels.
    TGFCharInfo glyph(pngBytes(Qt::cyan, 114, 80));
    glyph.FBaseLine = 20;
    glyph.FLOffset = 10;
    glyph.FROffset = 25;
    tile.SetCharInfo(&glyph);
    EXPECT_EQ(tile.ImgRect().Height(), 80);
    EXPECT_EQ(tile.ImgRect().Bottom - tile.BLine(), 16);
    // Showing a stored glyph is no change.
    EXPECT_FALSE(tile.Changed());
    TGraphicFont font;
    tile.GetCharInfo(font);
    ASSERT_NE(font.CharInfo(0), nullptr);
    EXPECT_FLOAT_EQ(font.CharInfo(0)->FBaseLine, 20);
    // 10 percent of 114 columns are 11.4 pixels. A margin read from a whole pixel may be off by
    // half a pixel, about 0.44 percentage points, which the tolerance covers.
    EXPECT_NEAR(font.CharInfo(0)->FLOffset, 10, 0.5);
    EXPECT_NEAR(font.CharInfo(0)->FROffset, 25, 0.5);
    // Storing leaves the picture's bytes as they were; only the metrics are written anew.
    EXPECT_EQ(font.CharInfo(0)->Stream(), glyph.Stream());
}

TEST_F(GlyphFrame, AnEmptySlotShowsItsCharacterGreyAndNoMarks)
{
    tile.show();
    QApplication::processEvents();
    // Grabs just the drawing area, so the tile's label and buttons cannot add grey or black
    // pixels.
    const QImage shown = tile.PBZeichen->grab().toImage();
    int grey = 0;
    int black = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // Grey means three equal channels close to 128. Black is counted on its own, since a
            // single dark pixel would be part of a marker line or of a character drawn as filled.
            if (std::abs(c.red() - 128) < 10 && c.red() == c.green() && c.green() == c.blue())
                ++grey;
            if (c.lightness() < 30)
                ++black;
        }
    // More than a hundred grey pixels are too many for stray ones, so the character was really
    // drawn.
    EXPECT_GT(grey, 100);
    EXPECT_EQ(black, 0);
    TGraphicFont font;
    tile.GetCharInfo(font);
    // An empty tile stores no glyph, not a glyph without a picture.
    EXPECT_EQ(font.CharInfo(0), nullptr);
}

TEST_F(GlyphFrame, RemovingAsksWithTheSlotsCharacterAndNoKeepsThePicture)
{
    ASSERT_TRUE(tile.LoadImage(writePicture(dir.path(), QStringLiteral("a.png"), Qt::red)));
    // The first round answers No and must leave the picture; the second answers Yes on the same
    // tile.
    runner.Answers = {mrNo};
    QTest::mouseClick(tile.BtnLoeschen, Qt::LeftButton);
    ASSERT_EQ(runner.Questions.size(), 1);
    EXPECT_TRUE(runner.Questions[0].startsWith(QStringLiteral("Entfernen?|Soll die Grafik für das Zeichen A")));
    EXPECT_TRUE(tile.HasPicture());
    runner.Answers = {mrYes};
    QTest::mouseClick(tile.BtnLoeschen, Qt::LeftButton);
    EXPECT_FALSE(tile.HasPicture());
    // With nothing left to remove, the button is switched off.
    EXPECT_FALSE(tile.BtnLoeschen->isEnabled());
    TGraphicFont font;
    // The font gets a glyph in this slot first, so the null afterwards shows that storing an
    // emptied tile deletes it.
    font.SetCharInfo(0, std::make_unique<TGFCharInfo>(pngBytes(Qt::red)));
    tile.GetCharInfo(font);
    EXPECT_EQ(font.CharInfo(0), nullptr);
}

// "Entfernen?" left by Escape or by its close box removes nothing.
TEST_F(GlyphFrame, RemovingLeftWithoutAnAnswerKeepsThePicture)
{
    ASSERT_TRUE(tile.LoadImage(writePicture(dir.path(), QStringLiteral("a.png"), Qt::red)));
    tile.show();
    // The question has to open as a real window here, since leaving it by key or close box is what
    // is tested.
    runner.ShowQuestions = true;
    for (const fwktest::TLeave how : {fwktest::TLeave::Escape, fwktest::TLeave::CloseBox}) {
        SCOPED_TRACE(fwktest::LeaveName(how));
        // Created before the click, which returns only after the question is gone.
        fwktest::TQuestionLeaver leaver(how);
        QTest::mouseClick(tile.BtnLoeschen, Qt::LeftButton);
        EXPECT_TRUE(leaver.Left);
        EXPECT_EQ(leaver.Title, QStringLiteral("Entfernen?"));
        EXPECT_TRUE(tile.HasPicture());
        // The button stays usable, so the next round can ask again on the same tile.
        EXPECT_TRUE(tile.BtnLoeschen->isEnabled());
    }
}

TEST_F(GlyphFrame, AnUnreadablePictureIsRefusedAndNoMetricBecomesNaN)
{
    QFile bad(dir.filePath(QStringLiteral("kaputt.png")));
    bad.open(QIODevice::WriteOnly);
    // Extension and opening bytes look like a PNG, so only an attempt to decode the picture can
    // tell that it is broken.
    bad.write("\x89PNG but nothing more");
    bad.close();
    EXPECT_FALSE(tile.LoadImage(bad.fileName()));
    ASSERT_EQ(runner.Questions.size(), 1);
    // The message names the bare file, without its folder.
    EXPECT_TRUE(runner.Questions[0].contains(QStringLiteral("Die Datei \"kaputt.png\" enthält keine lesbare Grafik.")));
    EXPECT_FALSE(tile.HasPicture());
    // A missing file is refused like an unreadable one, by returning false.
    EXPECT_FALSE(tile.LoadImage(dir.filePath(QStringLiteral("fehlt.png"))));

    // A picture a pixel wide fits into no width at all: the margins stay finite.
    ASSERT_TRUE(tile.LoadImage(writePicture(dir.path(), QStringLiteral("strich.png"), Qt::black, 1, 3000)));
    // Fitted to the tile, one column beside 3000 rows is far narrower than a pixel. Margins are
    // shares of that width, so a width rounded to 0 must not end up as a divisor.
    TGraphicFont font;
    tile.GetCharInfo(font);
    ASSERT_NE(font.CharInfo(0), nullptr);
    for (float v : {font.CharInfo(0)->FBaseLine, font.CharInfo(0)->FLOffset, font.CharInfo(0)->FROffset})
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(GlyphFrame, ANewPictureSavedStoresTheNewBytesAndTheGlyphShowsIt)
{
    TGraphicFont font;
    font.SetCharInfo(0, std::make_unique<TGFCharInfo>(pngBytes(Qt::red)));
    // Asks for the decoded picture before anything changes, so the glyph has already produced the
    // red one. Later it must not hand that out again.
    TGPImage* old = font.CharInfo(0)->CharImage();
    ASSERT_NE(old, nullptr);
    tile.SetCharInfo(font.CharInfo(0));
    const QString blue = writePicture(dir.path(), QStringLiteral("blau.png"), Qt::blue);
    ASSERT_TRUE(tile.LoadImage(blue));
    tile.GetCharInfo(font);
    // Bytes and path are both replaced, so the glyph does not keep pointing to the old source.
    EXPECT_EQ(font.CharInfo(0)->Stream(), fileBytes(blue));
    EXPECT_EQ(font.CharInfo(0)->Filename(), blue);
    TGPImage* now = font.CharInfo(0)->CharImage();
    ASSERT_NE(now, nullptr);
    auto* bitmap = dynamic_cast<TGPBitmap*>(now);
    ASSERT_NE(bitmap, nullptr);
    // The middle of the 60 × 80 picture, well away from the dark frame that writePicture draws.
    EXPECT_EQ(QColor(bitmap->image().pixel(30, 40)), QColor(Qt::blue));
}

// ---- the editor ----

namespace {

// The whole editor on an empty font, with the runner in place before the editor is made. Saving
// goes into the program's fonts folder, not into the temporary one, so tests have to note the
// names they use.
struct GraphicFontEditor : ::testing::Test {
    QTemporaryDir dir;
    TEditorRunner runner;
    std::unique_ptr<TDlgGraphicFonts> editor = std::make_unique<TDlgGraphicFonts>();
    TGraphicFont font;
    // Fonts that TearDown removes from the fonts folder.
    QStringList savedNames;

    // The program's start makes the data folders; a test run starts in an empty home.
    void SetUp() override { QDir().mkpath(GraphicFontsFolder()); }
    // Removes what a test saved. The path can also be a folder, since one test puts a folder where
    // its font file should go, and that needs the recursive way.
    void TearDown() override
    {
        for (const QString& name : savedNames) {
            const QString path = QDir(GraphicFontsFolder()).filePath(name + QStringLiteral(".qmb"));
            if (QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }
    // Hands the font to the editor and shows it; tests compare the same font afterwards to see
    // what reached it.
    void open(TGraphicFont& f)
    {
        editor->Prepare(&f);
        editor->show();
        editor->activateWindow();
    }
    // Answers the save dialog with a name typed into the fonts folder.
    void answerSave(const QString& name)
    {
        // Noted before anything is saved, so the file is cleaned up even when the test fails
        // halfway.
        savedNames << name;
        // The name is captured by value, because the runner calls this only later, when the save
        // dialog opens.
        runner.OnFile = [name](QFileDialog* d) {
            return typeFileName(d, GraphicFontsFolder(), name + QStringLiteral(".qmb"));
        };
    }
    // Drags towards the picture's top edge. The line stops at the middle, so the slot ends up with
    // a base line of about 50 percent.
    void moveBaseLine(int slot)
    {
        TFraGraphicsFonts& tile = *editor->Frame(slot);
        dragBase(tile, tile.ImgRect().Top);
    }
};

} // namespace

TEST_F(GraphicFontEditor, ANewFontIsNamedAtUebernehmenAndCancellingKeepsEverything)
{
    open(font);
    // A font without a file name is a new one, which gives it its own caption and help page.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Neue Grafikschrift festlegen ..."));
    EXPECT_EQ(editor->HelpContextId(), TDlgGraphicFonts::HelpNew);
    ASSERT_TRUE(editor->Frame(0)->LoadImage(writePicture(dir.path(), QStringLiteral("a.png"), Qt::red)));

    // The save dialog stays in the fonts folder: another folder entered snaps back.
    QString shownFolder;
    runner.OnFile = [&](QFileDialog* d) {
        // Setting the folder from code is not the same as a user entering it, so the signal is
        // sent by hand. The folder is read after that, once the editor has had its chance to
        // switch back.
        d->setDirectory(dir.path());
        emit d->directoryEntered(dir.path());
        shownFolder = d->directory().canonicalPath();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(editor->BtnUebernehmen, Qt::LeftButton);
    // Canonical paths on both sides, so a symbolic link in the path does not make equal folders
    // look different.
    EXPECT_EQ(shownFolder, QDir(GraphicFontsFolder()).canonicalPath());
    EXPECT_EQ(runner.FileDialogs, 1);
    // Leaving the save dialog ends neither the editor nor its changes: no result, no name, nothing
    // in the font, and the picture still in its tile.
    EXPECT_EQ(editor->result(), 0);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(font.Filename().isEmpty());
    EXPECT_EQ(font.CharInfo(0), nullptr);
    EXPECT_TRUE(editor->Frame(0)->HasPicture());

    // A file in another folder: told where fonts live, and asked again.
    int asked = 0;
    runner.OnFile = [&](QFileDialog* d) {
        // The first answer lies outside the fonts folder. The second gives up, as the editor would
        // otherwise keep asking.
        return ++asked == 1 ? typeFileName(d, dir.path(), dir.filePath(QStringLiteral("Anderswo.qmb")))
                            : int(QDialog::Rejected);
    };
    QTest::mouseClick(editor->BtnUebernehmen, Qt::LeftButton);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(runner.Questions.size(), 1);
    EXPECT_TRUE(runner.Questions[0].startsWith(QStringLiteral("Falscher Ordner!|")));
    EXPECT_TRUE(runner.Questions[0].contains(QStringLiteral("Ordner \"")
                                             + QDir::toNativeSeparators(GraphicFontsFolder())
                                             + QStringLiteral("\" verwaltet werden.")));
    // The refused name must not leave a file behind in the other folder either.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Anderswo.qmb"))));
    EXPECT_EQ(editor->result(), 0);
}

TEST_F(GraphicFontEditor, SavedAsMaerchenTheFontTakesTheNameAndReadsBackTheSame)
{
    open(font);
    const QString a = writePicture(dir.path(), QStringLiteral("a.png"), Qt::red, 50, 90);
    const QString b = writePicture(dir.path(), QStringLiteral("b.png"), Qt::blue, 70, 60);
    ASSERT_TRUE(editor->Frame(0)->LoadImage(a));
    // Slot 89 is the last one, so the file has to carry the whole range of slots with a long gap
    // in between.
    ASSERT_TRUE(editor->Frame(89)->LoadImage(b));
    moveBaseLine(0);
    // Both spacings get values of their own, one of them with a fraction, so they can neither be
    // mixed up nor rounded on the way through the file.
    editor->FISpaceSize->SetValue(80);
    editor->FICharSpace->SetValue(12.5);
    answerSave(QStringLiteral("Märchen"));
    QTest::mouseClick(editor->BtnUebernehmen, Qt::LeftButton);
    // Saving happens at the click; mrYes stands for a saved font, and Finish returns true for it.
    EXPECT_EQ(editor->result(), mrYes);
    EXPECT_TRUE(editor->Finish(editor->result()));
    // The font keeps the bare name, without folder and .qmb ending. LoadFromFile below takes the
    // same form.
    EXPECT_EQ(font.Filename(), QStringLiteral("Märchen"));
    ASSERT_TRUE(QFile::exists(QDir(GraphicFontsFolder()).filePath(QStringLiteral("Märchen.qmb"))));
    EXPECT_EQ(font.CharInfo(0)->Stream(), fileBytes(a));

    TGraphicFont reread;
    ASSERT_TRUE(reread.LoadFromFile(QStringLiteral("Märchen")));
    EXPECT_FLOAT_EQ(reread.FSpaceSize, 80);
    EXPECT_FLOAT_EQ(reread.FCharSpace, 12.5f);
    // Goes over all slots, so a glyph that appears in a wrong place is noticed as well as one that
    // is missing.
    for (int slot = 0; slot < TGraphicFont::SlotCount; ++slot) {
        SCOPED_TRACE(slot);
        // Either both fonts have a glyph here or neither does. Stopping otherwise protects the
        // lines below from a null pointer.
        ASSERT_EQ(reread.CharInfo(slot) != nullptr, font.CharInfo(slot) != nullptr);
        if (!font.CharInfo(slot))
            continue;
        EXPECT_EQ(reread.CharInfo(slot)->Stream(), font.CharInfo(slot)->Stream());
        EXPECT_FLOAT_EQ(reread.CharInfo(slot)->FBaseLine, font.CharInfo(slot)->FBaseLine);
        EXPECT_FLOAT_EQ(reread.CharInfo(slot)->FLOffset, font.CharInfo(slot)->FLOffset);
        EXPECT_FLOAT_EQ(reread.CharInfo(slot)->FROffset, font.CharInfo(slot)->FROffset);
    }
    // Shows that the drag really had an effect. Without it a base line of 0 on both sides would
    // pass the comparison above.
    EXPECT_GT(reread.CharInfo(0)->FBaseLine, 40);

    // Edited again: the name in the caption and the help of an existing font.
    TDlgGraphicFonts again;
    again.Prepare(&font);
    EXPECT_EQ(again.windowTitle(), QStringLiteral("Grafikschrift \"Märchen\" verwalten ..."));
    EXPECT_EQ(again.HelpContextId(), TDlgGraphicFonts::HelpExisting);
    EXPECT_EQ(again.Frame(0)->Stream(), fileBytes(a));
    // What was saved is no change: "Verwerfen" closes at once.
    EXPECT_FALSE(again.IsChanged());
}

// Saving writes what the user set; what he left alone keeps its stored value, however finely stored or outside
// what the inputs and the tile's pixels can show.
TEST_F(GraphicFontEditor, WhatTheUserLeftAloneIsSavedAsItWasStored)
{
    // The font already has a name, so the editor saves under it without a file dialog. It is noted
    // here because answerSave is not used.
    savedNames << QStringLiteral("Unberuehrt");
    font.SetFilename(QStringLiteral("Unberuehrt"));
    font.FSpaceSize = 12;
    font.FCharSpace = 33.33f;
    // Two equal glyphs: slot 0 is left alone, slot 1 gets only its base line moved.
    for (int slot : {0, 1}) {
        // Even at full size 23.7 percent of 95 rows are 22.5 pixels, so a value read back from the
        // line's pixel would not be the stored one.
        auto glyph = std::make_unique<TGFCharInfo>(pngBytes(Qt::cyan, 60, 95));
        glyph->FBaseLine = 23.7f;
        glyph->FLOffset = 11.3f;
        glyph->FROffset = 7.9f;
        font.SetCharInfo(slot, std::move(glyph));
    }
    open(font);
    // Only this one line is touched, which separates "tile changed" from "this value changed".
    moveBaseLine(1);
    QTest::mouseClick(editor->BtnUebernehmen, Qt::LeftButton);
    ASSERT_EQ(editor->result(), mrYes);
    ASSERT_TRUE(editor->Finish(editor->result()));

    // Had the spacings been read back from their inputs without a change by the user, a limit or
    // rounding there could have altered them.
    EXPECT_FLOAT_EQ(font.FSpaceSize, 12);
    EXPECT_FLOAT_EQ(font.FCharSpace, 33.33f);
    const TGFCharInfo* untouched = font.CharInfo(0);
    ASSERT_NE(untouched, nullptr);
    // Compared almost to the last bit, so a detour through pixels would show.
    EXPECT_FLOAT_EQ(untouched->FBaseLine, 23.7f);
    EXPECT_FLOAT_EQ(untouched->FLOffset, 11.3f);
    EXPECT_FLOAT_EQ(untouched->FROffset, 7.9f);
    // The moved line is written where it stands; the margins beside it were not moved.
    const TGFCharInfo* moved = font.CharInfo(1);
    ASSERT_NE(moved, nullptr);
    // The drag stops at half the height, hence 50. The tolerance allows for a middle that does not
    // fall on a whole pixel.
    EXPECT_NEAR(moved->FBaseLine, 50, 1);
    EXPECT_FLOAT_EQ(moved->FLOffset, 11.3f);
    EXPECT_FLOAT_EQ(moved->FROffset, 7.9f);

    // A new value typed into a spacing input is saved as typed.
    TDlgGraphicFonts again;
    again.Prepare(&font);
    again.show();
    // One spacing is set and the other left alone, so each must be judged by itself: 40 is written
    // and 12 stays.
    again.FICharSpace->SetValue(40);
    QTest::mouseClick(again.BtnUebernehmen, Qt::LeftButton);
    ASSERT_TRUE(again.Finish(again.result()));
    EXPECT_FLOAT_EQ(font.FSpaceSize, 12);
    EXPECT_FLOAT_EQ(font.FCharSpace, 40);
}

// "Verwerfen?" left by Escape, by its close box, or after the editor was asked to close again meanwhile: the
// changes and the editor stay, and the question showed once.
TEST_F(GraphicFontEditor, VerwerfenLeftWithoutAnAnswerKeepsTheChanges)
{
    // A named font with a glyph, so that leaving the question is tested on existing work and not
    // on a new font.
    font.SetFilename(QStringLiteral("Geaendert"));
    font.SetCharInfo(0, std::make_unique<TGFCharInfo>(pngBytes(Qt::red)));
    open(font);
    // Without a change the button would close the editor at once and no question would appear.
    moveBaseLine(0);
    ASSERT_TRUE(editor->IsChanged());
    runner.ShowQuestions = true;
    // Both ways of leaving, each with and without a second request to close. The editor is the
    // same in all rounds, as none of them may alter it.
    for (const bool again : {false, true})
        for (const fwktest::TLeave how : {fwktest::TLeave::Escape, fwktest::TLeave::CloseBox}) {
            SCOPED_TRACE(std::string(fwktest::LeaveName(how)) + (again ? ", closed again meanwhile" : ""));
            // Cleared for each round, so the count of 1 belongs to this round alone.
            runner.Questions.clear();
            fwktest::TQuestionLeaver leaver(how);
            if (again)
                leaver.Inside = [this](QWidget*) {
                    // Sent while the question is open. A second question or a closed editor would
                    // show within the short wait.
                    fwktest::requestClose(editor.get());
                    QTest::qWait(30);
                };
            QTest::mouseClick(editor->BtnVerwerfen, Qt::LeftButton);
            EXPECT_TRUE(leaver.Left);
            EXPECT_EQ(leaver.Title, QStringLiteral("Verwerfen?"));
            EXPECT_EQ(runner.Questions.size(), 1);
            EXPECT_EQ(editor->result(), 0);
            EXPECT_TRUE(editor->isVisible());
            // The moved line must still count as a change, since the next round depends on being
            // asked again.
            EXPECT_TRUE(editor->IsChanged());
        }
}

TEST_F(GraphicFontEditor, VerwerfenClosesAtOnceAndAsksOnlyAfterAChange)
{
    font.SetFilename(QStringLiteral("Unberuehrt"));
    font.SetCharInfo(0, std::make_unique<TGFCharInfo>(pngBytes(Qt::red)));
    // Remembered to show at the end that the font still holds the same object.
    const TGFCharInfo* glyph = font.CharInfo(0);
    open(font);
    QTest::mouseClick(editor->BtnVerwerfen, Qt::LeftButton);
    EXPECT_TRUE(runner.Questions.isEmpty());
    // As the editor's result mrNo means discarded, and Finish returns false for it. As an answer
    // to the question the same value means the opposite: keep editing.
    EXPECT_EQ(editor->result(), mrNo);
    EXPECT_FALSE(editor->Finish(editor->result()));

    // A fresh editor for the second half, as the first one has finished. The font can be used
    // again because nothing was written to it.
    editor = std::make_unique<TDlgGraphicFonts>();
    open(font);
    moveBaseLine(0);
    ASSERT_TRUE(editor->IsChanged());
    runner.Answers = {mrNo};
    QTest::mouseClick(editor->BtnVerwerfen, Qt::LeftButton);
    ASSERT_EQ(runner.Questions.size(), 1);
    EXPECT_TRUE(
        runner.Questions[0].startsWith(QStringLiteral("Verwerfen?|Sollen alle Änderungen wirklich verworfen werden?")));
    EXPECT_EQ(editor->result(), 0);
    EXPECT_TRUE(editor->isVisible());
    // The answer is still No, so the close box asks but leaves the editor open for the next click.
    editor->close();
    EXPECT_EQ(runner.Questions.size(), 2) << "the close box asks too";
    runner.Answers = {mrYes};
    QTest::mouseClick(editor->BtnVerwerfen, Qt::LeftButton);
    EXPECT_EQ(editor->result(), mrNo);
    EXPECT_EQ(font.CharInfo(0), glyph);
    // The base line was moved only in the tile; the font's own glyph still has its 0.
    EXPECT_FLOAT_EQ(glyph->FBaseLine, 0);
}

TEST_F(GraphicFontEditor, SeveralFilesFillTheFollowingSlotsInNameOrder)
{
    open(font);
    QStringList names;
    // Created out of order on purpose: names[0] is e.png, names[1] is c.png and names[2] is A.png,
    // which the drop further down uses.
    for (const char* n : {"e.png", "c.png", "A.png", "d.png", "b.png"})
        names << writePicture(dir.path(), QString::fromLatin1(n), QColor::fromHsv(names.size() * 60, 200, 220));
    runner.OnFile = [&](QFileDialog* d) {
        // Several files in one name field, each in quotes, as the file dialog expects them.
        return typeFileName(d, dir.path(), QStringLiteral("\"e.png\" \"c.png\" \"A.png\" \"d.png\" \"b.png\""));
    };
    QTest::mouseClick(editor->Frame(0)->BtnDatei, Qt::LeftButton);
    ASSERT_EQ(runner.FileDialogs, 1);
    // The order the names were typed in does not matter; the slots are filled by sorted name.
    const char* expected[] = {"A.png", "b.png", "c.png", "d.png", "e.png"};
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(QFileInfo(editor->Frame(slot)->Filename()).fileName(), QString::fromLatin1(expected[slot])) << slot;
    EXPECT_FALSE(editor->Frame(5)->HasPicture());

    // Dropped on slot 10: three pictures fill 10 to 12; a file of another kind is not taken.
    QFile text(dir.filePath(QStringLiteral("liesmich.txt")));
    text.open(QIODevice::WriteOnly);
    text.close();
    // Given as e, text, c, A. The text file is left out without leaving a gap, and the rest is
    // sorted, so A, c and e land in 10, 11 and 12.
    EXPECT_TRUE(editor->Frame(10)->DropFileTarget->DropFiles({names[0], text.fileName(), names[1], names[2]}));
    EXPECT_EQ(QFileInfo(editor->Frame(10)->Filename()).fileName(), QStringLiteral("A.png"));
    EXPECT_EQ(QFileInfo(editor->Frame(11)->Filename()).fileName(), QStringLiteral("c.png"));
    EXPECT_EQ(QFileInfo(editor->Frame(12)->Filename()).fileName(), QStringLiteral("e.png"));
    // With no picture among the files the drop is refused as a whole.
    EXPECT_FALSE(editor->Frame(20)->DropFileTarget->DropFiles({text.fileName()}));
    EXPECT_FALSE(editor->Frame(20)->HasPicture());

    // Beyond the last slot nothing is loaded, and the user hears how many files were left.
    EXPECT_TRUE(editor->Frame(88)->DropFileTarget->DropFiles(names));
    // From slot 88 only 88 and 89 are left, so two of the five files find a place and three are
    // reported.
    EXPECT_TRUE(editor->Frame(88)->HasPicture());
    EXPECT_TRUE(editor->Frame(89)->HasPicture());
    ASSERT_EQ(runner.Questions.size(), 1);
    EXPECT_TRUE(runner.Questions[0].contains(QStringLiteral("3 Dateien wurden nicht zugeordnet.")));
    moveBaseLine(0);
    // Gives the saved picture visible marker lines: a raised base line in the first tile, margins
    // of 12 and 8 pixels in the second.
    dragMargin(*editor->Frame(1), true, editor->Frame(1)->ImgRect().Left + 12);
    dragMargin(*editor->Frame(1), false, editor->Frame(1)->ImgRect().Right - 8);
    editor->show();
    QApplication::processEvents();
    savePng(*editor, QStringLiteral("graphicfont_editor.png"));
    // Every text whole and clear of the window's edge.
    EXPECT_EQ(fwktest::CutCaptions(editor.get()).join(QLatin1Char('\n')).toStdString(), std::string());
    for (const QLabel* label : editor->findChildren<const QLabel*>()) {
        // Only labels lying directly in the window are measured, because geometry() counts from
        // the parent and would not compare with the window's width for labels inside the tiles.
        if (label->isVisible() && label->parentWidget() == editor.get()) {
            EXPECT_LE(label->geometry().right(), editor->width() - 8) << label->text().toStdString();
        }
    }
}

TEST_F(GraphicFontEditor, AFailedSaveKeepsTheEditorOpenAndTheFontAsItWas)
{
    font.SetFilename(QStringLiteral("KaputtBeimSpeichern"));
    // TearDown then removes the folder that is put in the file's place below.
    savedNames << font.Filename();
    font.SetCharInfo(0, std::make_unique<TGFCharInfo>(pngBytes(Qt::red)));
    // A copy of the bytes, taken before the editor sees the font.
    const QByteArray before = font.CharInfo(0)->Stream();
    // A folder where the file should go: nothing can be written there.
    QDir(GraphicFontsFolder()).mkpath(font.Filename() + QStringLiteral(".qmb"));
    open(font);
    ASSERT_TRUE(editor->Frame(0)->LoadImage(writePicture(dir.path(), QStringLiteral("neu.png"), Qt::blue)));
    QTest::mouseClick(editor->BtnUebernehmen, Qt::LeftButton);
    ASSERT_EQ(runner.Questions.size(), 1);
    // The name is already known, so the only message is the one about the failed writing.
    EXPECT_TRUE(runner.Questions[0].startsWith(QStringLiteral("Fehler|")));
    EXPECT_EQ(editor->result(), 0);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->Saved());
    // The new blue picture must not have reached the font, or the font in memory would differ from
    // what is stored.
    EXPECT_EQ(font.CharInfo(0)->Stream(), before);
}

TEST(GraphicFontNames, OnlyPlainFileNamesAreAccepted)
{
    // Spaces and single dots inside a name are fine. Refused are blank names, both kinds of slash,
    // a leading dot, two dots in a row and control characters such as tab and newline.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"Märchen", true},     {"Schrift 2", true},   {"a.b", true},        {"", false},
        {"   ", false},        {"../Märchen", false}, {"a/b", false},       {"a\\b", false},
        {".versteckt", false}, {"a..b", false},       {"tab\there", false}, {"neu\nzeile", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidGraphicFontName(QString::fromUtf8(c.name)), c.valid) << c.name;
}

TEST_F(GraphicFontEditor, AnInvalidNameIsRefusedAndAskedAgain)
{
    open(font);
    ASSERT_TRUE(editor->Frame(0)->LoadImage(writePicture(dir.path(), QStringLiteral("a.png"), Qt::red)));
    int asked = 0;
    // The first name starts with a dot and lies in the right folder, so it is the name that is
    // refused. The second round gives up, which ends the asking.
    runner.OnFile = [&](QFileDialog* d) {
        return ++asked == 1 ? typeFileName(d, GraphicFontsFolder(), QStringLiteral(".versteckt.qmb"))
                            : int(QDialog::Rejected);
    };
    QTest::mouseClick(editor->BtnUebernehmen, Qt::LeftButton);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(runner.Questions.size(), 1);
    EXPECT_TRUE(runner.Questions[0].startsWith(QStringLiteral("Fehler|")));
    EXPECT_FALSE(QFile::exists(QDir(GraphicFontsFolder()).filePath(QStringLiteral(".versteckt.qmb"))));
    // Neither a file nor the font has taken the refused name.
    EXPECT_TRUE(font.Filename().isEmpty());
}

TEST_F(GraphicFontEditor, TheAssignmentDialogWorksOnACopyAndOnlyItsResultReachesTheTiles)
{
    const QString a = writePicture(dir.path(), QStringLiteral("a.png"), Qt::red);
    const QString c = writePicture(dir.path(), QStringLiteral("c.png"), Qt::blue);
    open(font);
    ASSERT_TRUE(editor->Frame(0)->LoadImage(a));
    // Loading the picture has marked the tile as changed. That is taken back, so IsChanged() below
    // tells only what the assignment dialog did.
    editor->Frame(0)->SetChanged(false);
    // The editor's button opens this same shared dialog, so the test can set its folder beforehand
    // and operate it from the runner.
    TDlgGraphicsFontChars* assign = TDlgGraphicsFontChars::Instance();
    assign->DirTreeView1->SetDirectory(dir.path() + QLatin1Char('/'));
    // Runs while the runner shows the dialog: gives c.png, the second file by name, to slot 2 and
    // empties slot 0. Both outcomes below use the same steps, so only the returned result makes
    // the difference.
    const auto change = [&](QDialog*) {
        // The tiles arrive through the event loop, so the index below is valid only once the
        // folder is filled. Thumbnails are not needed for this.
        EXPECT_TRUE(waitFor([&] { return assign->Filled() && !assign->FileFrames().empty(); }));
        AssignFileToGlyphSlot(assign->FileFrames()[1], assign->CharFrame(2), QLatin1Char('C'));
        QTest::mouseClick(assign->CharFrame(0)->BtnDelete, Qt::LeftButton);
    };
    // Verwerfen there leaves the tiles as they were.
    runner.OnOther = [&](QDialog* d) {
        change(d);
        // The runner's return value stands for the way the dialog was closed.
        return int(mrCancel);
    };
    QTest::mouseClick(editor->BtnZuordnen, Qt::LeftButton);
    // The dialog had emptied slot 0 and filled slot 2, and neither shows here, so it was not
    // working on the tiles' own glyphs.
    EXPECT_EQ(editor->Frame(0)->Stream(), fileBytes(a));
    EXPECT_FALSE(editor->Frame(2)->HasPicture());
    EXPECT_FALSE(editor->IsChanged());

    // Taken over: the new picture arrives changed, the removed one is gone, and the font itself is untouched.
    runner.OnOther = [&](QDialog* d) {
        change(d);
        return int(mrOk);
    };
    QTest::mouseClick(editor->BtnZuordnen, Qt::LeftButton);
    EXPECT_EQ(editor->Frame(2)->Stream(), fileBytes(c));
    EXPECT_TRUE(editor->Frame(2)->Changed());
    EXPECT_FALSE(editor->Frame(0)->HasPicture());
    // A removal counts as a change too; without that the editor could be closed without a
    // question.
    EXPECT_TRUE(editor->Frame(0)->Changed());
    EXPECT_TRUE(editor->IsChanged());
    // Even after taking over, the result stops at the editor's tiles. The font itself gets it only
    // when the editor saves.
    EXPECT_EQ(font.CharInfo(0), nullptr);
    EXPECT_EQ(font.CharInfo(2), nullptr);
}

TEST_F(GlyphFrame, AMetafileIsPlayedByTheProgramsOwnPlayerInTheTileAndInTheFont)
{
    const QByteArray wmf = mftest::TWmfWriter(QRect(0, 0, 600, 800), 1440)
                               .Brush(0, mftest::Rgb(255, 0, 0))
                               .Select(0)
                               .Rectangle(0, 0, 600, 800)
                               .Finish();
    QFile file(dir.filePath(QStringLiteral("rot.wmf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wmf);
    file.close();
    ASSERT_TRUE(tile.LoadImage(file.fileName()));
    EXPECT_TRUE(runner.Questions.isEmpty());
    // 600 to 800 is 0.75. The small tolerance covers the rounding of the picture rectangle to
    // whole pixels.
    EXPECT_NEAR(double(tile.ImgRect().Width()) / tile.ImgRect().Height(), 0.75, 0.02);
    TGraphicFont font;
    tile.GetCharInfo(font);
    ASSERT_NE(font.CharInfo(0), nullptr);
    // The font stores the metafile itself, not the bitmap made for showing it.
    EXPECT_EQ(font.CharInfo(0)->Stream(), wmf);
    // For drawing, the metafile is turned into a bitmap, so its pixels can be checked directly.
    auto* picture = dynamic_cast<TGPBitmap*>(font.CharInfo(0)->CharImage());
    ASSERT_NE(picture, nullptr);
    const QImage& image = picture->image();
    // The rectangle fills the whole frame, so the centre must be red if brush and rectangle were
    // both played.
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(Qt::red));
}

// Every kind the open dialog offers for a glyph loads into the tile: a file it lets through but cannot read would
// only end in "enthält keine lesbare Grafik".
TEST_F(GlyphFrame, EveryKindTheOpenDialogOffersLoads)
{
    // Taken from the dialog the button really opens, so the list of kinds cannot drift away from
    // what the user is offered.
    QStringList filters;
    runner.OnFile = [&](QFileDialog* d) {
        filters = d->nameFilters();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(tile.BtnDatei, Qt::LeftButton);
    ASSERT_EQ(runner.FileDialogs, 1);
    // A set in lower case, since one extension can stand in a combined filter as well as in its
    // own.
    QSet<QString> offered;
    // Picks the letters after each "*.": "*.png *.jpg" gives png and jpg.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    for (const QString& filter : filters)
        for (const QRegularExpressionMatch& m : pattern.globalMatch(filter))
            offered.insert(m.captured(1).toLower());
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_TRUE(offered.contains(QStringLiteral("ico"))); // the first entry lets icons through

    QImage picture(30, 40, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    // Makes a small picture of the wanted kind in memory. An unknown extension gives empty bytes,
    // which stops the test below, so a kind newly offered by the dialog needs a sample here.
    const auto sample = [&](const QString& Ext) -> QByteArray {
        if (Ext == QLatin1String("png"))
            return EncodeImage(picture, ikPng);
        if (Ext == QLatin1String("jpg") || Ext == QLatin1String("jpeg"))
            return EncodeJpeg(picture, 90);
        if (Ext == QLatin1String("bmp"))
            return EncodeImage(picture, ikBmp);
        if (Ext == QLatin1String("tif"))
            return EncodeTiff(picture);
        if (Ext == QLatin1String("ico")) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "ico").write(picture);
            return bytes;
        }
        if (Ext == QLatin1String("wmf"))
            return mftest::TWmfWriter(QRect(0, 0, 300, 400), 1440)
                .Brush(0, mftest::Rgb(0, 128, 0))
                .Select(0)
                .Rectangle(0, 0, 300, 400)
                .Finish();
        if (Ext == QLatin1String("emf"))
            return mftest::TEmfWriter(QRect(0, 0, 3000, 4000))
                .Brush(1, 0, mftest::Rgb(0, 128, 0))
                .Select(1)
                .Rect(43, QRect(0, 0, 3000, 4000))
                .Finish();
        if (Ext == QLatin1String("pvx")) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            TPVXImage pvx;
            pvx.SetImage(picture);
            pvx.SaveToStream(buffer);
            return bytes;
        }
        return {};
    };
    for (const QString& ext : offered) {
        const QByteArray bytes = sample(ext);
        // Tells a missing sample apart from a picture that the tile failed to load.
        ASSERT_FALSE(bytes.isEmpty()) << "offered, but no picture of the kind to try: " << ext.toStdString();
        QFile file(dir.filePath(QStringLiteral("glyph.") + ext));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Emptied for each kind, so a message is blamed on the extension that caused it.
        runner.Questions.clear();
        EXPECT_TRUE(tile.LoadImage(file.fileName())) << ext.toStdString();
        EXPECT_TRUE(runner.Questions.isEmpty()) << ext.toStdString();
    }
}
