// Glyph assignment: the candidate list, the drop rules between file tiles and character slots, and the assignment
// dialog driven as a user meets it (folders, thumbnails, typed characters, taking over and discarding).
#include "tests/editors/graphicfonteditor_support.h"
#include "tests/common/leave_question.h"

#include "editors/graphicfonts/dlggraphicsfontchars.h"
#include "editors/graphicfonts/glyphtiles.h"
#include "foundation/options.h"
#include "text/graphicfonts/graphicfont.h"
#include "widgets/dirtreeview.h"
#include "widgets/imgbutton.h"
#include "widgets/orvscrollbox.h"
#include "widgets/speedbuttons.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace gfeditortest;

namespace {

// Drops the folder, which is a fresh temporary one on each run, and keeps the order of Items(), so
// one comparison checks both the choice and the sorting of the candidates.
QStringList candidateNames(const TGraphicsFontCharsInfos& infos)
{
    QStringList names;
    for (int i = 0; i < infos.Count(); ++i)
        names << QFileInfo(infos.Items(i)->Filename()).fileName();
    return names;
}

// Returns the palette's text colour as QRgb, the same type as the glyphcolors constants, so the
// two compare directly.
QRgb labelColor(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText).rgba();
}

} // namespace

TEST(GlyphCandidates, ListsPicturesByTheirWholeExtensionSortedWithoutRegardToCase)
{
    QTemporaryDir dir;
    // The files stay empty, so listing has to go by the name alone. Left out are another kind
    // (d.tif), no extension (e), one cut short (f.jp), a hidden file (.g.png) and a picture
    // extension that is not the last one (h.bmp.txt).
    for (const char* name : {"c.gif", "b.jpg", "A.PNG", "d.tif", "e", "f.jp", ".g.png", "h.bmp.txt"})
        QFile(dir.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    // A folder whose name ends like a picture must not turn up as a candidate.
    QDir(dir.path()).mkdir(QStringLiteral("folder.png"));
    TGraphicsFontCharsInfos infos;
    ASSERT_TRUE(infos.CreateInfos(dir.path() + QLatin1Char('/')));
    EXPECT_EQ(candidateNames(infos), (QStringList{"A.PNG", "b.jpg", "c.gif"}));
    // The lookup takes a full path and ignores case: a.png finds the entry for A.PNG, the first
    // one. A file that exists but was not listed gives nullptr.
    EXPECT_EQ(infos.FindInfo(dir.filePath(QStringLiteral("a.png"))), infos.Items(0));
    EXPECT_EQ(infos.FindInfo(dir.filePath(QStringLiteral("d.tif"))), nullptr);

    // Refilling from a folder without pictures returns false and also drops the three entries of
    // the earlier call.
    QTemporaryDir empty;
    QFile(empty.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    EXPECT_FALSE(infos.CreateInfos(empty.path() + QLatin1Char('/')));
    EXPECT_EQ(infos.Count(), 0);
}

TEST(GlyphCandidates, ThumbnailsAreHundredPixelsAndAFileThatIsNoPictureKeepsNone)
{
    QTemporaryDir dir;
    // At 300 × 100 the picture is scaled by a third to 100 × 33, so in the square thumbnail it
    // covers roughly rows 33 to 66.
    writePicture(dir.path(), QStringLiteral("wide.png"), Qt::red, 300, 100);
    QFile bad(dir.filePath(QStringLiteral("bad.png")));
    bad.open(QIODevice::WriteOnly);
    bad.write("no picture at all");
    // Closing flushes the text to disk before the loader opens the file.
    bad.close();
    TGraphicsFontCharsInfos infos;
    ASSERT_TRUE(infos.CreateInfos(dir.path()));
    // Entries are sorted by name, so bad.png comes before wide.png.
    TGraphicsFontCharsInfo* badInfo = infos.Items(0);
    TGraphicsFontCharsInfo* wide = infos.Items(1);
    // The result says whether this call did the loading, not whether a picture came out of it. The
    // second call finds the work done and returns false.
    EXPECT_TRUE(wide->LoadImage());
    EXPECT_FALSE(wide->LoadImage()) << "made once";
    EXPECT_EQ(wide->Image().size(), QSize(GlyphThumbSide, GlyphThumbSide));
    // Fitted and centred: red across the middle, transparent above the band.
    EXPECT_EQ(QColor(wide->Image().pixel(50, 50)).red(), 255);
    EXPECT_EQ(qAlpha(wide->Image().pixel(50, 5)), 0);
    // The failed file still counts as loaded, so it is not tried again. Only the null image tells
    // it apart from wide.png.
    EXPECT_TRUE(badInfo->LoadImage());
    EXPECT_TRUE(badInfo->ImageLoaded());
    EXPECT_TRUE(badInfo->Image().isNull());
}

namespace {

// Two file tiles and two character slots without the dialog around them. The host widget owns all
// four. It is declared after infos and therefore destroyed first, so the tiles are gone before the
// entries they were given.
struct GlyphTiles : ::testing::Test {
    QTemporaryDir dir;
    QTemporaryDir other;
    TGraphicsFontCharsInfos infos;
    QWidget host;
    TFraGraphicFontFile* file1 = new TFraGraphicFontFile(&host);
    TFraGraphicFontFile* file2 = new TFraGraphicFontFile(&host);
    TFraGraphicFontChar* slotA = new TFraGraphicFontChar(&host);
    TFraGraphicFontChar* slotB = new TFraGraphicFontChar(&host);
    // Characters passed to OnDropAccept, in order. It stays empty as long as no drop needed a
    // question.
    QStringList asked;
    // The answer OnDropAccept gives; tests switch it between drops to play Yes and No.
    bool accept = true;
    // Counts OnChanged over both slots, so a refused drop shows as an unchanged number.
    int changes = 0;

    void SetUp() override
    {
        writePicture(dir.path(), QStringLiteral("eins.png"), Qt::red);
        writePicture(dir.path(), QStringLiteral("zwei.png"), Qt::blue);
        // The shown folder is a program-wide setting that decides between Green and Blue outlines.
        // It has to be set before the next line, which reads it back to fill the list.
        SetGraphicsFontCharsPath(dir.path() + QLatin1Char('/'));
        ASSERT_TRUE(infos.CreateInfos(GraphicsFontCharsPath()));
        // Sorted by name, entry 0 is eins.png and entry 1 is zwei.png; the tests rely on file1 and
        // file2 standing for them.
        file1->SetInfo(0, infos.Items(0));
        file2->SetInfo(1, infos.Items(1));
        slotA->SetInfo(0, QLatin1Char('A'));
        slotB->SetInfo(1, QLatin1Char('B'));
        for (TFraGraphicFontChar* slot : {slotA, slotB}) {
            // Emptied before the callbacks are attached, so setting up can neither ask nor count
            // as a change.
            slot->SetCharInfo(nullptr);
            slot->OnDropAccept = [this](TFraGraphicFontChar*, QChar Ch) {
                asked << QString(Ch);
                return accept;
            };
            slot->OnChanged = [this](TFraGraphicFontChar*) { ++changes; };
        }
    }
    // Clears the program-wide folder again, since the temporary one disappears with the fixture
    // and later tests would inherit its path.
    void TearDown() override { SetGraphicsFontCharsPath(QString()); }
};

} // namespace

// Follows one slot through three drops: taken while empty, refused while filled, then replaced.
// After each one the slot, the tile's mark and the change counter have to agree.
TEST_F(GlyphTiles, AFileTileOnAnEmptySlotAndAnotherOnTheSameSlot)
{
    EXPECT_EQ(slotA->OutlineColor(), glyphcolors::Gray);
    EXPECT_TRUE(slotA->BtnDelete->isHidden());
    ASSERT_TRUE(DropOnGlyphSlot(file1, slotA));
    EXPECT_TRUE(asked.isEmpty()) << "an empty slot takes the picture without a question";
    EXPECT_EQ(slotA->OutlineColor(), glyphcolors::Green);
    EXPECT_FALSE(slotA->BtnDelete->isHidden());
    EXPECT_EQ(slotA->CurrentFilename(), infos.Items(0)->Filename());
    // The slot holds the file's bytes as they are on disk, not a re-encoded picture.
    EXPECT_EQ(slotA->NewInfo()->Stream(), fileBytes(infos.Items(0)->Filename()));
    EXPECT_FALSE(slotA->Image().isNull());
    // The drop also marks the source tile: it shows the slot's character, and outline and label
    // both turn Green.
    EXPECT_EQ(file1->Ch(), QLatin1Char('A'));
    EXPECT_EQ(file1->OutlineColor(), glyphcolors::Green);
    EXPECT_EQ(labelColor(file1->TxtChar), glyphcolors::Green);
    EXPECT_FALSE(file1->TxtChar->isHidden());
    EXPECT_EQ(changes, 1);

    // Another tile: the question names the slot's character; No changes nothing.
    accept = false;
    // A refused drop returns false and leaves slot, both marks and counter alone; only the
    // question itself is recorded.
    EXPECT_FALSE(DropOnGlyphSlot(file2, slotA));
    EXPECT_EQ(asked, QStringList{"A"});
    EXPECT_EQ(slotA->CurrentFilename(), infos.Items(0)->Filename());
    EXPECT_EQ(file1->Ch(), QLatin1Char('A'));
    EXPECT_TRUE(file2->Ch().isNull());
    EXPECT_EQ(changes, 1);

    // Yes: the slot takes the second picture and the first tile loses its mark.
    accept = true;
    EXPECT_TRUE(DropOnGlyphSlot(file2, slotA));
    EXPECT_EQ(slotA->CurrentFilename(), infos.Items(1)->Filename());
    // A slot is linked to one tile at a time, so replacing the picture clears A from the first
    // tile before the second is seen to carry it.
    EXPECT_TRUE(file1->Ch().isNull());
    EXPECT_EQ(file1->OutlineColor(), glyphcolors::Gray);
    EXPECT_TRUE(file1->TxtChar->isHidden());
    EXPECT_EQ(file2->Ch(), QLatin1Char('A'));
    // Replacing counts as one change, not as a removal plus an assignment.
    EXPECT_EQ(changes, 2);
}

TEST_F(GlyphTiles, ASlotOntoAnotherMovesPictureAndMarkAndNeverOntoItself)
{
    ASSERT_TRUE(DropOnGlyphSlot(file1, slotA));
    // The check used while dragging and the drop itself have to agree, so both are asked about
    // each refused pair.
    EXPECT_FALSE(CanDropOnGlyphSlot(slotA, slotA));
    EXPECT_FALSE(DropOnGlyphSlot(slotA, slotA));
    // A slot without a glyph has nothing to give: it is refused as a source.
    EXPECT_FALSE(CanDropOnGlyphSlot(slotB, slotA));
    EXPECT_FALSE(DropOnGlyphSlot(slotB, slotA));
    // A filled slot is still a possible target for a tile; whether its picture gives way is
    // settled by OnDropAccept during the drop.
    EXPECT_TRUE(CanDropOnGlyphSlot(file2, slotA));

    // Slot to slot is a move: the target gets the picture, the source falls back to its empty
    // look, and the tile's mark changes from A to B.
    ASSERT_TRUE(DropOnGlyphSlot(slotA, slotB));
    EXPECT_EQ(slotB->CurrentFilename(), infos.Items(0)->Filename());
    EXPECT_EQ(slotB->OutlineColor(), glyphcolors::Green);
    EXPECT_FALSE(slotB->BtnDelete->isHidden());
    EXPECT_FALSE(slotA->HasGlyph());
    EXPECT_EQ(slotA->OutlineColor(), glyphcolors::Gray);
    EXPECT_TRUE(slotA->BtnDelete->isHidden());
    EXPECT_EQ(file1->Ch(), QLatin1Char('B'));
    // Source() is the link from a slot to its marked tile. It has to travel with the picture,
    // because deleting on slot B below must find file1 to unmark it.
    EXPECT_EQ(slotB->Source(), file1);
    EXPECT_EQ(slotA->Source(), nullptr);

    // The delete button empties the slot and unmarks its tile.
    QTest::mouseClick(slotB->BtnDelete, Qt::LeftButton);
    EXPECT_FALSE(slotB->HasGlyph());
    EXPECT_TRUE(file1->Ch().isNull());
}

TEST_F(GlyphTiles, AFontGlyphMovedToAnotherSlotKeepsBytesAndMetrics)
{
    TGFCharInfo glyph(pngBytes(Qt::green));
    // No such file exists. The glyph lives from its own bytes, and the path only decides the
    // outline.
    glyph.SetFilename(QStringLiteral("/anderswo/gruen.png"));
    // Three different values, so metrics that got swapped or reset during the move would show.
    glyph.FBaseLine = 20;
    glyph.FLOffset = 5;
    glyph.FROffset = 7;
    slotA->SetCharInfo(&glyph);
    EXPECT_EQ(slotA->OutlineColor(), glyphcolors::Blue) << "a file outside the shown folder";
    ASSERT_TRUE(DropOnGlyphSlot(slotA, slotB));
    ASSERT_NE(slotB->NewInfo(), nullptr);
    EXPECT_EQ(slotB->NewInfo()->Stream(), glyph.Stream());
    EXPECT_EQ(slotB->NewInfo()->FBaseLine, 20);
    EXPECT_EQ(slotB->NewInfo()->FLOffset, 5);
    EXPECT_EQ(slotB->NewInfo()->FROffset, 7);
    // After the move the source slot no longer refers to the glyph it was given.
    EXPECT_EQ(slotA->CharInfo(), nullptr);

    // Handing the result to a font: the emptied slot frees the font's glyph, the new one arrives marked changed.
    TGraphicFont font;
    // Slot 0 of the font is filled so that its removal can be seen. The glyph goes in as a copy,
    // because the local one is still needed for the comparison below.
    font.SetCharInfo(0, std::make_unique<TGFCharInfo>(glyph));
    // Each slot writes to its own index: slotA clears index 0, slotB puts its new glyph at index
    // 1.
    slotA->StoreNewInfo(font);
    slotB->StoreNewInfo(font);
    EXPECT_EQ(font.CharInfo(0), nullptr);
    ASSERT_NE(font.CharInfo(1), nullptr);
    EXPECT_TRUE(font.CharInfo(1)->FChanged);
    EXPECT_EQ(font.CharInfo(1)->Stream(), glyph.Stream());
}

// Green needs a file that is really present in the shown folder. A matching name or a matching
// folder path alone is not enough.
TEST_F(GlyphTiles, OutlineColoursFollowTheShownFolder)
{
    const QString inFolder = infos.Items(0)->Filename();
    // Same file name as the first candidate but in another folder, so comparing names without
    // paths would wrongly give Green.
    const QString elsewhere = writePicture(other.path(), QStringLiteral("eins.png"), Qt::red);
    struct Case {
        const char* what;
        QString file;
        QRgb colour;
    };
    const Case cases[] = {
        {"file in the shown folder", inFolder, glyphcolors::Green},
        {"file in another folder", elsewhere, glyphcolors::Blue},
        {"named in the folder but gone", dir.filePath(QStringLiteral("fehlt.png")), glyphcolors::Blue},
        {"name without folder", QStringLiteral("eins.png"), glyphcolors::Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGFCharInfo glyph(pngBytes(Qt::red));
        glyph.SetFilename(c.file);
        slotA->SetCharInfo(&glyph);
        EXPECT_EQ(slotA->OutlineColor(), c.colour);
        // Emptying between the cases makes each one start from Gray, so a colour left over from
        // the case before cannot pass.
        slotA->SetCharInfo(nullptr);
        EXPECT_EQ(slotA->OutlineColor(), glyphcolors::Gray);
    }
}

// ---- the dialog ----

namespace {

// The real dialog on twelve pictures and a font with glyphs for A, B and z. The dialog is declared
// after the runner and the font, so it is destroyed while both still exist.
struct GlyphAssignDialog : ::testing::Test {
    QTemporaryDir pictures;
    QTemporaryDir second;
    QTemporaryDir empty; // made before the tree reads its parent folder
    TEditorRunner runner;
    TGraphicFont font;
    std::unique_ptr<TDlgGraphicsFontChars> dlg;
    QString glyphFile;

    void SetUp() override
    {
        // The dialog's constructor opens the remembered folder, so the setting is cleared before
        // the dialog is made at the end of this method.
        GetProgOptionen().GSPath.clear();
        const QColor colours[] = {Qt::red,  Qt::green,   Qt::blue,      Qt::yellow,   Qt::cyan,       Qt::magenta,
                                  Qt::gray, Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkYellow, Qt::darkCyan};
        // The number is padded to two digits, so name order equals number order and tile(i) stands
        // for bild00 to bild11.
        for (int i = 0; i < 12; ++i)
            writePicture(pictures.path(), QStringLiteral("bild%1.png").arg(i, 2, 10, QLatin1Char('0')), colours[i]);
        glyphFile = pictures.filePath(QStringLiteral("bild00.png"));
        // Bytes and path both belong to bild00.png, which makes A the one glyph with a file in the
        // shown folder: Green slot, marked tile 0.
        auto glyph = std::make_unique<TGFCharInfo>(fileBytes(glyphFile));
        glyph->SetFilename(glyphFile);
        font.SetCharInfo(0, std::move(glyph)); // A
        auto b = std::make_unique<TGFCharInfo>(pngBytes(Qt::black));
        // B points to a folder that is not shown, so its slot is Blue and no tile carries its
        // mark.
        b->SetFilename(QStringLiteral("/weg/b.png"));
        font.SetCharInfo(1, std::move(b)); // B
        // z has a picture but no file name at all.
        auto z = std::make_unique<TGFCharInfo>(pngBytes(Qt::white));
        font.SetCharInfo(67, std::move(z)); // z
        dlg = std::make_unique<TDlgGraphicsFontChars>();
    }

    // The folder is chosen before Prepare fills the dialog. Showing and activating the window
    // gives it the keyboard focus that type() looks for.
    void open(const QString& folder)
    {
        dlg->DirTreeView1->SetDirectory(folder + QLatin1Char('/'));
        dlg->Prepare(&font);
        dlg->show();
        dlg->activateWindow();
        // Tiles appear first and thumbnails follow through the event loop, so both conditions are
        // needed before a test may look at pictures.
        ASSERT_TRUE(waitFor([&] { return !dlg->FileFrames().empty() && !dlg->Loading(); }));
    }

    // Looks the tile up afresh on each call, because changing the folder refills the list.
    TFraGraphicFontFile* tile(int i) const { return dlg->FileFrames()[size_t(i)]; }
    // Sends the key where a user's key would go, to the focused widget; the dialog itself is the
    // fallback when nothing has the focus.
    void type(QChar ch)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dlg.get();
        QTest::keyClicks(target, QString(ch));
    }
};

} // namespace

TEST_F(GlyphAssignDialog, FillsTheFolderMarksAssignedFilesAndLoadsEveryThumbnail)
{
    open(pictures.path());
    ASSERT_EQ(dlg->FileFrames().size(), 12u);
    // The dialog publishes its folder as the program-wide one, with the closing slash. The outline
    // colours below depend on it.
    EXPECT_EQ(GraphicsFontCharsPath(), pictures.path() + QLatin1Char('/'));
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(tile(i)->CharInfo()->Image().isNull()) << i;
    EXPECT_EQ(tile(0)->Ch(), QLatin1Char('A'));
    EXPECT_EQ(tile(1)->Ch(), QChar());
    // One slot of each kind: A's file is shown here, B's lies elsewhere, C has no glyph.
    EXPECT_EQ(dlg->CharFrame(0)->OutlineColor(), glyphcolors::Green);
    EXPECT_EQ(dlg->CharFrame(1)->OutlineColor(), glyphcolors::Blue);
    EXPECT_EQ(dlg->CharFrame(2)->OutlineColor(), glyphcolors::Gray);
    // Preparing the dialog is no change, so there is nothing to take over yet.
    EXPECT_FALSE(dlg->BtnOK->isEnabled());

    QTest::mouseClick(tile(3), Qt::LeftButton, {}, QPoint(50, 60));
    EXPECT_EQ(dlg->SelIndex(), 3);
    EXPECT_EQ(tile(3)->OutlineColor(), glyphcolors::Red);
    // Slot 4 is empty, so this drop asks nothing; it gives the saved picture a fresh assignment
    // beside the selected tile.
    ASSERT_TRUE(DropOnGlyphSlot(tile(5), dlg->CharFrame(4)));
    dlg->CharFrame(4)->update();
    QApplication::processEvents();
    savePng(*dlg, QStringLiteral("glyph_assignment.png"));
    dlg->hide();
    dlg->Finish(mrCancel);
}

TEST_F(GlyphAssignDialog, TypedCharactersAssignTheSelectedTile)
{
    open(pictures.path());
    QTest::mouseClick(tile(2), Qt::LeftButton, {}, QPoint(50, 60));
    ASSERT_EQ(dlg->SelIndex(), 2);

    // Outside the 90 characters nothing happens.
    type(QLatin1Char('~'));
    EXPECT_FALSE(dlg->Changed());
    EXPECT_FALSE(dlg->BtnOK->isEnabled());

    // "b" with its slot empty and B's filled goes to B, without a question; the tile shows the typed character.
    type(QLatin1Char('b'));
    // A lower-case letter falls back to its capital when only the capital has a picture: slot 1 is
    // B, slot 43 is b. The existing picture of B is replaced without a question, unlike with a
    // drop.
    EXPECT_TRUE(runner.Questions.isEmpty());
    EXPECT_EQ(dlg->CharFrame(1)->CurrentFilename(), tile(2)->CharInfo()->Filename());
    EXPECT_EQ(dlg->CharFrame(43)->CurrentFilename(), QString());
    EXPECT_EQ(tile(2)->Ch(), QLatin1Char('b'));
    EXPECT_TRUE(dlg->BtnOK->isEnabled());

    // "z" lies in a lower row: the slot is scrolled into view.
    QTest::mouseClick(tile(4), Qt::LeftButton, {}, QPoint(50, 60));
    // Scrolled to the top first, so any value above 0 afterwards comes from typing z.
    dlg->SCGraphicChars->verticalScrollBar()->setValue(0);
    type(QLatin1Char('z'));
    EXPECT_EQ(dlg->CharFrame(67)->CurrentFilename(), tile(4)->CharInfo()->Filename());
    EXPECT_GT(dlg->SCGraphicChars->verticalScrollBar()->value(), 0);
    // The visible part in the coordinates of the scrolled content: the scroll value is its top
    // edge, the viewport gives its size. Slot 67 has to lie in it completely.
    const QRect visible(QPoint(0, dlg->SCGraphicChars->verticalScrollBar()->value()),
                        dlg->SCGraphicChars->viewport()->size());
    EXPECT_TRUE(visible.contains(dlg->CharFrame(67)->geometry()));

    // Taken over: the font holds the new glyphs, marked changed.
    QTest::mouseClick(dlg->BtnOK, Qt::LeftButton);
    EXPECT_EQ(dlg->result(), mrOk);
    // Finish with mrOk hands the slots to the font and returns true; it also clears the tiles, as
    // the last check shows.
    EXPECT_TRUE(dlg->Finish(mrOk));
    EXPECT_EQ(font.CharInfo(1)->Stream(), fileBytes(pictures.filePath(QStringLiteral("bild02.png"))));
    EXPECT_TRUE(font.CharInfo(1)->FChanged);
    EXPECT_EQ(font.CharInfo(67)->Filename(), pictures.filePath(QStringLiteral("bild04.png")));
    EXPECT_TRUE(dlg->FileFrames().empty());
}

// A typed character whose slot and case partner are both empty means its own slot: the font's missing-character
// picture is neither replaced nor is the typing lost.
TEST_F(GlyphAssignDialog, ATypedCharacterWithoutAnyPictureTakesItsOwnSlotAndLeavesTheMissingCharacterPicture)
{
    // Has to be in the font before open(), which reads the font's glyphs into the slots.
    auto question = std::make_unique<TGFCharInfo>(pngBytes(Qt::gray));
    question->SetFilename(QStringLiteral("/weg/fragezeichen.png"));
    font.SetCharInfo(TGraphicFont::NoCharSlot, std::move(question));
    // The cases run one after the other on the same dialog and build on each other. "?" has to
    // stay last, since it replaces the very picture that the earlier cases check as untouched.
    const struct {
        QChar typed;
        int slot;
    } cases[] = {
        {QLatin1Char('D'), 3},  // D and d empty, "?" filled
        {QLatin1Char('c'), 44}, // c and C empty
        {QLatin1Char('b'), 1},  // b empty, its partner B filled: B, as before
        {QLatin1Char('?'), 89}, // the missing-character slot itself
    };
    open(pictures.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.typed).toStdString());
        QTest::mouseClick(tile(5), Qt::LeftButton, {}, QPoint(50, 60));
        ASSERT_EQ(dlg->SelIndex(), 5);
        type(c.typed);
        EXPECT_EQ(dlg->CharFrame(c.slot)->CurrentFilename(), tile(5)->CharInfo()->Filename());
        // Left out for "?" itself, where the slot has just received the tile's picture.
        if (c.slot != TGraphicFont::NoCharSlot) {
            EXPECT_EQ(dlg->CharFrame(TGraphicFont::NoCharSlot)->CurrentFilename(),
                      QStringLiteral("/weg/fragezeichen.png"));
        }
    }
    dlg->hide();
    dlg->Finish(mrCancel);
}

TEST_F(GlyphAssignDialog, DiscardingAsksAfterAChangeAndCancelLeavesTheFontAlone)
{
    open(pictures.path());
    // Keeping the pointer lets the last line show that the font still owns the very same glyph
    // object, not an equal copy.
    const TGFCharInfo* a = font.CharInfo(0);
    QTest::mouseClick(dlg->CharFrame(0)->BtnDelete, Qt::LeftButton);
    ASSERT_TRUE(dlg->BtnOK->isEnabled());
    // No to the question means the dialog stays open, and its result stays 0.
    runner.Answers = {mrNo};
    QTest::mouseClick(dlg->BtnCancel, Qt::LeftButton);
    ASSERT_EQ(runner.Questions.size(), 1);
    EXPECT_TRUE(runner.Questions[0].contains(QStringLiteral("Wollen Sie alle Änderungen wirklich verwerfen?")));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);
    runner.Answers = {mrYes};
    QTest::mouseClick(dlg->BtnCancel, Qt::LeftButton);
    EXPECT_EQ(dlg->result(), mrCancel);
    // With mrCancel Finish returns false and the emptied slot does not reach the font.
    EXPECT_FALSE(dlg->Finish(mrCancel));
    EXPECT_EQ(font.CharInfo(0), a);
}

// "Verwerfen?" left by Escape, by its close box, or after the dialog was asked to close again meanwhile: the
// emptied slot and the dialog stay, and the question showed once.
TEST_F(GlyphAssignDialog, DiscardingLeftWithoutAnAnswerKeepsTheChanges)
{
    open(pictures.path());
    QTest::mouseClick(dlg->CharFrame(0)->BtnDelete, Qt::LeftButton);
    ASSERT_TRUE(dlg->BtnOK->isEnabled());
    // The runner now really opens the question window, as it could not be left by Escape or its
    // close box otherwise.
    runner.ShowQuestions = true;
    // All four rounds use one dialog. That works only because leaving the question changes
    // nothing, which each round checks.
    for (const bool again : {false, true})
        for (const fwktest::TLeave how : {fwktest::TLeave::Escape, fwktest::TLeave::CloseBox}) {
            SCOPED_TRACE(std::string(fwktest::LeaveName(how)) + (again ? ", closed again meanwhile" : ""));
            runner.Questions.clear();
            // Has to exist before the click, because the click does not return until the question
            // has been left.
            fwktest::TQuestionLeaver leaver(how);
            if (again)
                leaver.Inside = [this](QWidget*) {
                    // Asks the dialog to close while its question is still open. The short wait
                    // lets a second question appear, which the count below would catch.
                    fwktest::requestClose(dlg.get());
                    QTest::qWait(30);
                };
            QTest::mouseClick(dlg->BtnCancel, Qt::LeftButton);
            EXPECT_TRUE(leaver.Left);
            EXPECT_EQ(leaver.Title, QStringLiteral("Verwerfen?"));
            EXPECT_EQ(runner.Questions.size(), 1);
            EXPECT_EQ(dlg->result(), 0);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_TRUE(tile(0)->Ch().isNull());
            EXPECT_TRUE(dlg->BtnOK->isEnabled());
        }
    // Back to queued answers, so the last click is answered Yes without a window.
    runner.ShowQuestions = false;
    runner.Answers = {mrYes};
    QTest::mouseClick(dlg->BtnCancel, Qt::LeftButton);
    dlg->Finish(mrCancel);
}

TEST_F(GlyphAssignDialog, AnEmptiedSlotHasNoGlyphAfterTakingOver)
{
    open(pictures.path());
    QTest::mouseClick(dlg->CharFrame(0)->BtnDelete, Qt::LeftButton);
    EXPECT_TRUE(tile(0)->Ch().isNull());
    QTest::mouseClick(dlg->BtnOK, Qt::LeftButton);
    // Uses the dialog's own result, so the test also fails if the OK button sets anything other
    // than mrOk.
    EXPECT_TRUE(dlg->Finish(dlg->result()));
    EXPECT_EQ(font.CharInfo(0), nullptr);
    ASSERT_NE(font.CharInfo(1), nullptr) << "untouched slots keep their glyph";
    // B was not touched, so taking over must not mark it as changed.
    EXPECT_FALSE(font.CharInfo(1)->FChanged);
}

TEST_F(GlyphAssignDialog, WithoutChangesVerwerfenClosesAtOnce)
{
    open(pictures.path());
    QTest::mouseClick(dlg->BtnCancel, Qt::LeftButton);
    EXPECT_TRUE(runner.Questions.isEmpty());
    EXPECT_EQ(dlg->result(), mrCancel);
    dlg->Finish(mrCancel);
}

TEST_F(GlyphAssignDialog, AFolderChangeWhileLoadingRefillsAndMarksAgain)
{
    // Sixty large pictures keep the loader busy long enough for the folder to change in the middle
    // of its work.
    for (int i = 0; i < 60; ++i)
        writePicture(second.path(), QStringLiteral("gross%1.png").arg(i, 2, 10, QLatin1Char('0')), Qt::cyan, 800, 600);
    // The copy brings the count to 61 and sorts before the gross files.
    QFile::copy(glyphFile, second.filePath(QStringLiteral("bild00.png")));
    dlg->DirTreeView1->SetDirectory(second.path() + QLatin1Char('/'));
    dlg->Prepare(&font);
    dlg->show();
    // Waits for the tiles only. Waiting for the loading to end would remove the situation under
    // test.
    ASSERT_TRUE(waitFor([&] { return dlg->FileFrames().size() == 61u; }));
    ASSERT_TRUE(dlg->Loading());
    // Makes a selection in the old folder, so the -1 further down shows that refilling drops it.
    QTest::mouseClick(tile(10), Qt::LeftButton, {}, QPoint(50, 60));
    ASSERT_EQ(dlg->SelIndex(), 10);

    dlg->DirTreeView1->SetDirectory(pictures.path() + QLatin1Char('/'));
    ASSERT_TRUE(waitFor([&] { return dlg->FileFrames().size() == 12u && !dlg->Loading(); }));
    EXPECT_EQ(dlg->SelIndex(), -1);
    EXPECT_EQ(tile(0)->Ch(), QLatin1Char('A'));
    EXPECT_EQ(dlg->CharFrame(0)->OutlineColor(), glyphcolors::Green);
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(tile(i)->CharInfo()->Image().isNull()) << i;

    // A folder without pictures: the old tiles stand for nothing and can be neither seen nor used.
    dlg->DirTreeView1->SetDirectory(empty.path() + QLatin1Char('/'));
    // The number of tiles is no signal here, because the old ones may remain; the published folder
    // is.
    ASSERT_TRUE(waitFor([&] { return GraphicsFontCharsPath() == empty.path() + QLatin1Char('/'); }));
    QApplication::processEvents();
    EXPECT_EQ(dlg->SelIndex(), -1);
    for (TFraGraphicFontFile* old : dlg->FileFrames()) {
        EXPECT_FALSE(old->isVisible());
        EXPECT_FALSE(old->isEnabled());
        EXPECT_EQ(old->CharInfo(), nullptr);
    }
    // A's file still exists but is no longer in the shown folder, so its slot turns from Green to
    // Blue.
    EXPECT_EQ(dlg->CharFrame(0)->OutlineColor(), glyphcolors::Blue);
    EXPECT_FALSE(CanDropOnGlyphSlot(tile(0), dlg->CharFrame(5)));
    dlg->hide();
    dlg->Finish(mrCancel);
}

TEST_F(GlyphAssignDialog, TheFolderShownLastIsOpenedAgainInALaterRun)
{
    open(pictures.path());
    dlg->hide();
    dlg->Finish(mrCancel);
    EXPECT_EQ(GetProgOptionen().GSPath, pictures.path() + QLatin1Char('/'));
    // A second dialog stands for the later run: its constructor takes the folder from the program
    // options.
    TDlgGraphicsFontChars later;
    EXPECT_EQ(later.DirTreeView1->Directory(), pictures.path() + QLatin1Char('/'));

    // A remembered folder that no longer exists must not be selected.
    GetProgOptionen().GSPath = pictures.path() + QStringLiteral("/gibt-es-nicht/");
    TDlgGraphicsFontChars missing;
    EXPECT_NE(missing.DirTreeView1->Directory(), GetProgOptionen().GSPath);
    // The options outlive the test, so the made-up folder is removed from them.
    GetProgOptionen().GSPath.clear();
}

TEST_F(GlyphAssignDialog, ATileDroppedOnAFilledSlotAsksWithTheSlotsCharacter)
{
    open(pictures.path());
    runner.Answers = {mrNo};
    // Here the dialog's own OnDropAccept is at work, so the question goes through the runner,
    // which records it as title, bar and text.
    EXPECT_FALSE(DropOnGlyphSlot(tile(3), dlg->CharFrame(0)));
    ASSERT_EQ(runner.Questions.size(), 1);
    EXPECT_TRUE(
        runner.Questions[0].startsWith(QStringLiteral("Warnung!|Für das Zeichen \"A\" gibt es bereits eine Grafik!")));
    EXPECT_TRUE(runner.Questions[0].contains(QStringLiteral("Soll die vorhandene Grafik ersetzt werden?")));
    EXPECT_EQ(dlg->CharFrame(0)->CurrentFilename(), glyphFile);
    // A refused drop is no change, so there is still nothing to take over.
    EXPECT_FALSE(dlg->BtnOK->isEnabled());
    runner.Answers = {mrYes};
    EXPECT_TRUE(DropOnGlyphSlot(tile(3), dlg->CharFrame(0)));
    EXPECT_EQ(dlg->CharFrame(0)->CurrentFilename(), tile(3)->CharInfo()->Filename());
    // A's mark moves from tile 0 to tile 3 although A came from the font, because open() had
    // linked its slot to bild00.png.
    EXPECT_TRUE(tile(0)->Ch().isNull());
    EXPECT_EQ(tile(3)->Ch(), QLatin1Char('A'));
    EXPECT_TRUE(dlg->BtnOK->isEnabled());
    dlg->hide();
    dlg->Finish(mrCancel);
}
