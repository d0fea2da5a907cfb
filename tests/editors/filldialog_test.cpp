// The fill and pattern dialog as a user meets it: cancel and accept, pattern sheets, fill kinds, preview, structures.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/frafuellung.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternkonfetti.h"
#include "fills/patterns/patternquadrate.h"
#include "fills/patterns/patternrays.h"
#include "fills/patterns/patternshapes.h"
#include "fills/patterns/patternstripes.h"
#include "fills/patterns/patterntartan.h"
#include "fills/patterns/patterntexture.h"
#include "fills/patterns/patternthreads.h"
#include "fills/patterns/patterntiles.h"
#include "fills/patterns/patternvichy.h"
#include "fills/patterns/patternxmasstar.h"
#include "drawing/imagefilter/imageinfos.h"
#include "tests/editors/editors_support.h"
#include "tests/editors/fill_support.h"
#include "tests/editors/filldialog_support.h"
#include "tests/editors/imagesource_support.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include <set>
#include <QTableWidget>

#include <gtest/gtest.h>

using editorstest::TAnswerRunner;
using namespace filltest;

namespace {

// Makes a pattern with its default settings for each kind. The tile kind counts for ptTiles alone,
// where a value without its own case gives a TPatternTileRechteck. A pattern kind without a case,
// as ptNone, gives the shared EmptyPattern().
TPatternPtr makePattern(TPatternType kind, int tileKind = 0)
{
    switch (kind) {
    case ptFlower: return TPatternPtr(new TPatternFlower());
    case ptStar: return TPatternPtr(new TPatternStar());
    case ptCircles: return TPatternPtr(new TPatternCircles());
    case ptRays: return TPatternPtr(new TPatternRays());
    case ptStripes: return TPatternPtr(new TPatternStripes());
    case ptThreads: return TPatternPtr(new TPatternThreads());
    case ptTiles: {
        std::unique_ptr<TPatternTileBasic> tile;
        switch (tileKind) {
        case pttRaute: tile = std::make_unique<TPatternTileRaute>(); break;
        case pttSechseck: tile = std::make_unique<TPatternTileSechseck>(); break;
        case pttAchteck: tile = std::make_unique<TPatternTileAchteck>(); break;
        case pttEllenbogen: tile = std::make_unique<TPatternTileEllenbogen>(); break;
        case pttParkett: tile = std::make_unique<TPatternTileParkett>(); break;
        default: tile = std::make_unique<TPatternTileRechteck>(); break;
        }
        tile->SetFugenBreite(7);
        // The unique_ptr still owns the tile and destroys it when this block ends, so the new
        // pattern must not depend on that pointer afterwards.
        return TPatternPtr(new TPatternTiles(tile.get()));
    }
    case ptVichy: return TPatternPtr(new TPatternVichy());
    case ptTartan: return TPatternPtr(new TPatternTartan());
    case ptKonfetti: return TPatternPtr(new TPatternKonfetti());
    case ptQuadrate: return TPatternPtr(new TPatternQuadrate());
    case ptShapes: return TPatternPtr(new TPatternShapes());
    case ptRauten: return TPatternPtr(new TPatternRauten());
    case ptXmasStar: return TPatternPtr(new TPatternXmasStar());
    case ptTexturen: return TPatternPtr(new TPatternTexture());
    default: return TPatternPtr(EmptyPattern());
    }
}

// A fill that uses every layer: a hatch background, a blend element fill, a pattern and a structure.
std::unique_ptr<TFillInfo> richFill(TPatternType kind, TStruktur* structure, int tileKind = 0)
{
    // Each layer gets its own colours, some of them translucent, so that a layer lost or swapped
    // on the way through the dialog changes the bytes.
    auto info = std::make_unique<TFillInfo>(true, frtReadFirst);
    info->ChangeBGTo(TFillHatch(THatchStyle(5), 0xFF102030, 0x80405060));
    info->ChangePFTo(TFillBlending(bfHorz, 0xFF00A000, 0xC0A00000));
    TPatternPtr pattern = makePattern(kind, tileKind);
    // The local pointer gives up the pattern when this function returns; the fill must not need it
    // beyond this call.
    info->SetPattern(pattern.get());
    info->SetStructure(structure);
    // The draw flag follows the pointer: passing nullptr gives a fill with no structure and with
    // drawing switched off.
    info->SetDrawStructure(structure != nullptr);
    return info;
}

// Gives each test one texture and one structure in temporary folders. GoogleTest builds a new
// fixture object per test, so the folders member cleans the global lists again before the next
// test starts.
class FillDialogTest : public ::testing::Test {
protected:
    TFillFolders folders;
    // Borrowed from the global structure list, which owns it; valid until folders is destroyed.
    TStruktur* structure = nullptr;
    void SetUp() override
    {
        folders.AddTexture(QStringLiteral("Karo.png"), 0xFFC03030);
        structure = folders.AddStructure(QStringLiteral("Leinen.png"), 0x80000000);
    }
};

} // namespace

// Changes all four areas of the dialog (background, element fill, pattern sheet, structure switch)
// before cancelling. Comparing the written bytes rather than single properties also catches a
// change nobody thought of checking.
TEST_F(FillDialogTest, CancelLeavesTheFillByteIdenticalWhateverWasEdited)
{
    auto info = richFill(ptStar, structure);
    const QByteArray before = FillBytes(*info);
    const bool result = runDialog(*info, [](TDlgFuellung* dialog) {
        dialog->FraBGFuellung->RBKeine->click();
        dialog->FraPFFuellung->RBSchraffur->click();
        dialog->ShowPatternSheet(ptStripes);
        dialog->CPStruktur->SetChecked(false);
        return int(mrCancel);
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(FillBytes(*info), before);
}

// Opens and accepts without editing, so any difference in the bytes comes from the dialog loading
// a fill into its controls and writing it back.
TEST_F(FillDialogTest, AcceptingOnTheOwnSheetKeepsEveryKindByteIdentical)
{
    struct Case {
        TPatternType kind;
        int tile;
    };
    // One case per pattern kind except ptTiles, which is replaced by six cases, one per tile kind,
    // since each of those has a sheet of its own.
    std::vector<Case> cases;
    for (int kind = 0; kind < PatternTypeCount; ++kind)
        if (kind != ptTiles)
            cases.push_back({TPatternType(kind), 0});
    for (int tile = 0; tile < 6; ++tile)
        cases.push_back({ptTiles, tile});
    for (const Case& c : cases) {
        // Adds the pair to each failure message below; without it a failing byte comparison would
        // not tell which case it belongs to.
        SCOPED_TRACE(testing::Message() << "pattern " << int(c.kind) << " tile " << c.tile);
        auto info = richFill(c.kind, structure, c.tile);
        const QByteArray before = FillBytes(*info);
        EXPECT_TRUE(runDialog(*info, [&](TDlgFuellung* dialog) {
            // Checks that the dialog opened on the sheet of the fill's own pattern. On another
            // sheet, accepting would store that sheet's pattern instead.
            EXPECT_EQ(dialog->PatternType(), c.kind);
            if (c.kind == ptTiles) {
                EXPECT_EQ(dialog->TileType(), c.tile);
            }
            return int(mrOk);
        }));
        EXPECT_EQ(FillBytes(*info), before);
    }
}

// Runs one accept per background kind and compares the bytes before and after. The saved pictures
// are for looking at; nothing here compares them.
TEST_F(FillDialogTest, EveryBackgroundKindSurvivesAnAcceptAndIsPictured)
{
    const QImage picture = imagesourcetest::QuarterPicture(40, 30);
    struct Case {
        const char* name;
        std::function<void(TFillInfo&)> set;
    };
    const Case cases[] = {
        {"none", [](TFillInfo& i) { i.SetFillBG(nullptr); }},
        {"image",
         [&](TFillInfo& i) {
             // The picture is put in as a bitmap in memory, so this case needs no image file on
             // disk.
             TFillImage image;
             image.Bild().OriginalBild()->LoadBitmap(picture);
             i.ChangeBGTo(image);
         }},
        {"blend", [](TFillInfo& i) { i.ChangeBGTo(TFillBlending(bfVertM, 0xFFFFD700, 0xFF0050A0)); }},
        {"texture", [](TFillInfo& i) { i.ChangeBGTo(TFillTexture(QStringLiteral("Karo"))); }},
        {"hatch", [](TFillInfo& i) { i.ChangeBGTo(TFillHatch(THatchStyle(9), 0xFF000080, 0xFFFFFFE0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fill per case keeps a background set by one case from reaching the next.
        TFillInfo info(true, frtReadFirst);
        c.set(info);
        TPatternPtr circles = makePattern(ptCircles);
        info.SetPattern(circles.get());
        const QByteArray before = FillBytes(info);
        EXPECT_TRUE(runDialog(info, [&](TDlgFuellung* dialog) {
            // A fixed size makes the pictures of all kinds comparable; the events are handled so
            // that the new layout is in place before the grab.
            dialog->resize(958, 576);
            QApplication::processEvents();
            SavePng(editorstest::Picture(*dialog), QStringLiteral("filldialog_bg_%1.png").arg(QLatin1String(c.name)));
            return int(mrOk);
        }));
        EXPECT_EQ(FillBytes(info), before);
    }
}

// The gradient list names its kind: every name but the long ones of the diagonal and reversed kinds whole in the
// closed field ("vert. zur Mitte" in the background's box, picture filldialog_bg_blend.png), each kind in its tip
// and every name whole in the open list.
TEST_F(FillDialogTest, TheGradientListNamesItsKindReadably)
{
    TFillInfo info(true, frtReadFirst);
    info.ChangeBGTo(TFillBlending(bfVertM, 0xFFFFD700, 0xFF0050A0));
    EXPECT_FALSE(runDialog(info, [&](TDlgFuellung* dialog) {
        dialog->resize(958, 576);
        QApplication::processEvents();
        QComboBox* combo = dialog->FraBGFuellung->CBFarbe->ComboBox();
        // Widths are measured in the bold variant of the field's font, with 2 pixels to spare. A
        // name passes only if it fits in that face too.
        QFont bold = combo->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const auto needs = [&](const QString& caption) { return metrics.horizontalAdvance(caption) + 2; };

        QStyleOptionComboBox option;
        // QComboBox fills its own style option in a protected method, so the test takes over just
        // the general widget data, such as rectangle and font, which the style needs to place the
        // edit field.
        option.initFrom(combo);
        const int field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
        // Every name but the long ones of the diagonal and reversed kinds.
        for (int i = 0; i < combo->count(); ++i) {
            const QString caption = combo->itemText(i);
            // Skips names with "diag." or an opening bracket: "horizontal (umgekehrt)" is left
            // out, "vert. zur Mitte" is measured.
            if (caption.contains(QStringLiteral("diag.")) || caption.contains(u'('))
                continue;
            EXPECT_GE(field, needs(caption)) << caption.toStdString();
        }
        // The tip is read twice, for the kind loaded from the fill and after a change of
        // selection, so a tip set just once at opening would fail.
        EXPECT_EQ(combo->toolTip(), QStringLiteral("vert. zur Mitte"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("horizontal (umgekehrt)")));
        EXPECT_EQ(combo->toolTip(), QStringLiteral("horizontal (umgekehrt)"));

        // The list gets its final size when it is shown, so the popup is opened and the events
        // handled before its width is read.
        combo->showPopup();
        QApplication::processEvents();
        const QAbstractItemView* list = combo->view();
        EXPECT_TRUE(list->isVisible());
        // Here the long names count as well, since the open list has to show what the closed field
        // may cut off.
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, needs(combo->itemText(i)));
        EXPECT_GE(list->viewport()->width(), widest);
        // The open list is a window of its own, so a grab of the dialog would not contain it.
        QImage open(list->window()->size(), QImage::Format_ARGB32);
        list->window()->render(&open);
        SavePng(open, QStringLiteral("filldialog_gradient_list.png"));
        combo->hidePopup();
        return int(mrCancel);
    }));
}

// Covers three ways of leaving the original sheet: to another pattern, to no pattern, and from one
// tile kind to another. In each case the sheet shown at acceptance decides what is stored.
TEST_F(FillDialogTest, AcceptingOnAnotherSheetStoresThatSheetsWorkingPattern)
{
    auto flowers = richFill(ptFlower, structure);
    ASSERT_TRUE(runDialog(*flowers, [](TDlgFuellung* dialog) {
        dialog->ShowPatternSheet(ptStripes);
        return int(mrOk);
    }));
    ASSERT_EQ(flowers->Pattern()->PatternType(), ptStripes);
    // The fill brought no stripes along, so the stored pattern has to equal a newly made one byte
    // for byte.
    TPatternStripes defaults;
    EXPECT_EQ(fwktest::written([&](TWriter& w) { flowers->Pattern()->Write(w); }),
              fwktest::written([&](TWriter& w) { defaults.Write(w); }));

    auto none = richFill(ptFlower, structure);
    ASSERT_TRUE(runDialog(*none, [](TDlgFuellung* dialog) {
        dialog->ShowPatternSheet(ptNone);
        return int(mrOk);
    }));
    // Compares the pointers: having no pattern is expressed by the shared empty object, not by
    // null.
    EXPECT_EQ(none->Pattern(), EmptyPattern());

    auto tiles = richFill(ptTiles, structure, pttRaute);
    ASSERT_TRUE(runDialog(*tiles, [](TDlgFuellung* dialog) {
        dialog->ShowTileSheet(pttAchteck);
        return int(mrOk);
    }));
    const auto* stored = dynamic_cast<const TPatternTiles*>(tiles->Pattern());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Tile()->TileType(), pttAchteck);
}

// First run: edit the blend, go to the hatch and back, accept; the edited blend must have outlived
// the detour. Second run: start from that stored blend and accept on the hatch, which must replace
// it.
TEST_F(FillDialogTest, OnlyTheKindSelectedAtAcceptanceIsWrittenAndTheBlendIsKeptAcrossKinds)
{
    TFillInfo info(true, frtReadFirst);
    info.ChangeBGTo(TFillBlending(bfHorz, 0xFF112233, 0xFF445566));
    // Differs from the blend in the fill in its style and both colours, so the later comparisons
    // cannot succeed with the old values.
    const TBlendInfo edited(bfVertM, 0xFFAA0000, 0x8000AA00);
    ASSERT_TRUE(runDialog(info, [&](TDlgFuellung* dialog) {
        dialog->FraBGFuellung->CBFarbe->SetBlendInfo(edited);
        dialog->FraBGFuellung->RBSchraffur->click();
        EXPECT_EQ(dialog->FillBGType(), ftHatched);
        dialog->FraBGFuellung->RBFarbe->click();
        EXPECT_EQ(dialog->FraBGFuellung->CBFarbe->GetBlendInfo(), edited);
        return int(mrOk);
    }));
    ASSERT_EQ(info.FillBG()->FillType(), ftBlending);
    // The cast relies on the assertion above, which leaves the test if the background is of
    // another type.
    EXPECT_EQ(static_cast<TFillBlending*>(info.FillBG())->BlendInfo(), edited);

    ASSERT_TRUE(runDialog(info, [](TDlgFuellung* dialog) {
        dialog->FraBGFuellung->RBSchraffur->click();
        return int(mrOk);
    }));
    EXPECT_EQ(info.FillBG()->FillType(), ftHatched);
}

// The element fill is edited while its tab is visible, then a pattern sheet is chosen that hides
// the tab. Both the hatch and the new pattern must arrive in the fill, so writing back may not
// depend on the tab being visible.
TEST_F(FillDialogTest, TheElementFillIsWrittenBackAlsoWhenItsSheetWasHidden)
{
    TFillInfo info(true, frtReadFirst);
    ASSERT_TRUE(runDialog(info, [](TDlgFuellung* dialog) {
        dialog->ShowPatternSheet(ptFlower);
        dialog->PCFuellung->SetActivePage(dialog->TSMusterFuellung);
        dialog->FraPFFuellung->RBSchraffur->click();
        dialog->ShowPatternSheet(ptKonfetti);
        EXPECT_FALSE(dialog->TSMusterFuellung->TabVisible());
        return int(mrOk);
    }));
    EXPECT_EQ(info.FillPF()->FillType(), ftHatched);
    EXPECT_EQ(info.Pattern()->PatternType(), ptKonfetti);
}

TEST_F(FillDialogTest, ElementFillSheetAndHelpContextsFollowTheSheets)
{
    // Indexed by pattern kind. The entry for ptTiles is not compared, because there the help
    // context depends on the tile sheet and is checked against tileHelp.
    const int help[PatternTypeCount] = {1000, 1003, 1013, 1012, 1014, 1015, 1004, 0,
                                        1017, 1016, 207,  209,  211,  214,  216,  202};
    const int tileHelp[6] = {1010, 1009, 1011, 1006, 1007, 1008};
    TFillInfo info(true, frtReadFirst);
    runDialog(info, [&](TDlgFuellung* dialog) {
        for (int kind = 0; kind < PatternTypeCount; ++kind) {
            SCOPED_TRACE(kind);
            // Every round starts from ptFlower with the element fill page in front, so that the
            // previous kind has no influence. Kind 4 must then leave that page active; kind 5
            // hides it, and the dialog must fall back to the background page.
            dialog->ShowPatternSheet(ptFlower);
            dialog->PCFuellung->SetActivePage(dialog->TSMusterFuellung);
            dialog->ShowPatternSheet(TPatternType(kind));
            const bool shown =
                kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 7 || kind == 12 || kind == 14;
            EXPECT_EQ(dialog->TSMusterFuellung->TabVisible(), shown);
            EXPECT_EQ(dialog->PCFuellung->ActivePage(), shown ? dialog->TSMusterFuellung : dialog->TSBGFuellung);
            // Checks the way there and back: the sheet found for a kind must carry that same kind
            // as its tag.
            EXPECT_EQ(TDlgFuellung::SheetTag(dialog->PatternSheet(TPatternType(kind))), kind);
            if (kind != ptTiles) {
                EXPECT_EQ(GetHelpContext(dialog), help[kind]);
            }
        }
        dialog->ShowPatternSheet(ptTiles);
        for (int tile = 0; tile < 6; ++tile) {
            dialog->ShowTileSheet(tile);
            EXPECT_EQ(GetHelpContext(dialog), tileHelp[tile]);
            EXPECT_EQ(TDlgFuellung::SheetTag(dialog->TileSheet(tile)), tile);
        }
        EXPECT_EQ(dialog->PatternSheet(ptNone)->Caption(), QStringLiteral("Ohne Muster"));
        EXPECT_EQ(dialog->PatternSheet(ptTexturen)->Caption(), QStringLiteral("Bitmaps"));
        EXPECT_EQ(dialog->TileSheet(pttEllenbogen)->Caption(), QStringLiteral("Ellenbogenverband"));
        EXPECT_EQ(GetHelpContext(dialog->TSBGFuellung), 1001);
        EXPECT_EQ(GetHelpContext(dialog->TSMusterFuellung), 1019);
        EXPECT_EQ(GetHelpContext(dialog->CPStruktur), 1018);
        return int(mrCancel);
    });
}

// The picture starts out white, so the test can tell whether the chequerboard was painted beneath
// the translucent background.
TEST_F(FillDialogTest, PreviewShowsTheChequerboardThroughAHalfTransparentBackground)
{
    TFillInfo info(true, frtReadFirst);
    // Alpha 0x80 is about one half. Over a grey of value g the result is roughly red 128 + g/2 and
    // green g/2, so the gap stays near 128, well above the 40 asked for below. Over bare white,
    // red would come to 255 and break the limit of 250.
    info.ChangeBGTo(TFillBlending(bfColor1, 0x80FF0000, 0x80FF0000));
    runDialog(info, [](TDlgFuellung* dialog) {
        const QImage image = previewPicture(dialog);
        SavePng(image, QStringLiteral("filldialog_preview_translucent.png"));
        // Red over the dark grey and over the silver squares: two shades, both reddish.
        std::set<QRgb> shades;
        // A single row is enough: 64 pixels have to cross an edge between squares and so meet both
        // greys.
        for (int x = 0; x < 64; ++x)
            shades.insert(image.pixel(x, 10));
        EXPECT_GE(shades.size(), 2u);
        for (QRgb c : shades) {
            EXPECT_GT(qRed(c), qGreen(c) + 40);
            EXPECT_LT(qRed(c), 250);
        }
        return int(mrCancel);
    });
}

// Takes two previews in one run, with the element fill and after switching it off. previewPicture
// paints directly into an image, so the click needs no repaint event before the second picture.
TEST_F(FillDialogTest, PreviewPaintsElementsInTheElementFillUnlessItIsNone)
{
    // Accepts up to 30 per channel around the element fill's 0xFF00C800, which is (0, 200, 0). An
    // edge pixel blended with white to (100, 227, 100) is not counted.
    auto isGreen = [](QRgb c) { return Near(c, qRgb(0, 200, 0), 30); };
    TFillInfo info(true, frtReadFirst);
    info.ChangeBGTo(TFillBlending(bfColor1, 0xFFFFFFFF, 0xFFFFFFFF));
    TPatternPtr circles = makePattern(ptCircles);
    info.SetPattern(circles.get());
    info.ChangePFTo(TFillBlending(bfColor1, 0xFF00C800, 0xFF00C800));
    runDialog(info, [&](TDlgFuellung* dialog) {
        const QImage withFill = previewPicture(dialog);
        SavePng(withFill, QStringLiteral("filldialog_preview_elementfill.png"));
        EXPECT_GT(CountPixels(withFill, isGreen), 200);
        dialog->FraPFFuellung->RBKeine->click();
        const QImage plain = previewPicture(dialog);
        SavePng(plain, QStringLiteral("filldialog_preview_ownfills.png"));
        EXPECT_EQ(CountPixels(plain, isGreen), 0);
        // The absence of green would also hold for an empty preview, so this makes sure that the
        // circles are still painted, now in their own fills.
        EXPECT_GT(CountPixels(plain, [](QRgb c) { return !Near(c, qRgb(255, 255, 255), 8); }), 200);
        return int(mrCancel);
    });
}

// The fixture has a structure loaded, so the dialog could offer it as a default. Accepting without
// a pick must still leave the fill with the shared empty structure.
TEST_F(FillDialogTest, AFillWithoutAStructureKeepsNoneUnlessTheUserPicksOne)
{
    TFillInfo info(true, frtReadFirst);
    ASSERT_TRUE(runDialog(info, [](TDlgFuellung*) { return int(mrOk); }));
    EXPECT_EQ(info.Structure(), TStrukturen::Empty());

    ASSERT_TRUE(runDialog(info, [](TDlgFuellung* dialog) {
        // Stands for the user's pick; with one structure loaded, the first cell is that structure.
        dialog->SGStruktur->setCurrentCell(0, 0);
        return int(mrOk);
    }));
    EXPECT_EQ(info.Structure(), structure);
}

// Uses no fixture, because the structure list has to be empty when the dialog opens. It then
// follows one added file through the copy, the list, the grid and the selection.
TEST(FillDialogStructures, NoneLoadedHidesTheGridAndAddingAFileFromElsewhereCopiesItUnderAFreeName)
{
    TFillFolders folders;
    imagesourcetest::TScriptedChoosers choosers;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.path() + QStringLiteral("/Leinen.png");
    WriteFile(outside, PngBytes(0xFF336699));
    // Occupies the name on disk without entering the list. The dialog therefore finds no
    // structures, yet the copy has to move on to Leinen1.png.
    WriteFile(StructureFolder + QStringLiteral("Leinen.png"), PngBytes(0xFF000000));
    choosers.Files.push_back(outside);
    TFillInfo info(true, frtReadFirst);
    runDialog(info, [&](TDlgFuellung* dialog) {
        // isHidden asks for the control's own state; isVisible would also be false merely because
        // a page around it is not in front.
        EXPECT_TRUE(dialog->SGStruktur->isHidden());
        EXPECT_FALSE(dialog->TxtKeineStrukturen->isHidden());
        EXPECT_EQ(dialog->TxtKeineStrukturen->text(),
                  QStringLiteral("Es wurden keine Strukturen gefunden bzw. geladen!"));
        // Remembered because adding a structure selects it but must not change whether structures
        // are drawn.
        const bool flag = dialog->DrawStructure();
        dialog->BtnStrukturAddClick();
        EXPECT_EQ(choosers.Titles.value(0), QStringLiteral("Datei mit Strukturmuster hinzufügen:"));
        EXPECT_TRUE(QFileInfo::exists(StructureFolder + QStringLiteral("Leinen1.png")));
        // One entry, the copy: the file that was already in the folder is not picked up along with
        // it.
        EXPECT_EQ(Strukturen().Count(), 1);
        EXPECT_EQ(Strukturen().ByName(0)->Name(), QStringLiteral("Leinen1.png"));
        EXPECT_TRUE(dialog->TxtKeineStrukturen->isHidden());
        EXPECT_FALSE(dialog->SGStruktur->isHidden());
        EXPECT_EQ(dialog->Structure(), Strukturen().ByName(0));
        EXPECT_EQ(dialog->DrawStructure(), flag);
        return int(mrCancel);
    });
}

// Here the chosen file already lies in the structure folder. A single file there afterwards shows
// that no second one was made, and the count shows that it was still added.
TEST(FillDialogStructures, AFileFromTheFolderItselfIsAddedWithoutCopying)
{
    TFillFolders folders;
    imagesourcetest::TScriptedChoosers choosers;
    WriteFile(StructureFolder + QStringLiteral("Eigen.png"), PngBytes(0xFF00FF00));
    choosers.Files.push_back(StructureFolder + QStringLiteral("Eigen.png"));
    TFillInfo info(true, frtReadFirst);
    runDialog(info, [&](TDlgFuellung* dialog) {
        dialog->BtnStrukturAddClick();
        EXPECT_EQ(QDir(StructureFolder).entryList(QDir::Files).size(), 1);
        EXPECT_EQ(Strukturen().Count(), 1);
        return int(mrCancel);
    });
}

TEST(FillDialogStructures, AFileThatCannotBeCopiedIsReportedAndNothingIsAdded)
{
    TFillFolders folders;
    imagesourcetest::TScriptedChoosers choosers;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.path() + QStringLiteral("/Leinen.png");
    WriteFile(outside, PngBytes(0xFF336699));
    // The structures folder lies below a plain file, so it cannot be made and nothing can be copied there.
    WriteFile(elsewhere.path() + QStringLiteral("/blocker"), QByteArray("x"));
    // Has to come after folders is built, whose constructor sets the same global, and before the
    // dialog runs the add step.
    StructureFolder = elsewhere.path() + QStringLiteral("/blocker/Strukturen/");
    choosers.Files.push_back(outside);
    QStringList messages;
    TFillInfo info(true, frtReadFirst);
    // runDialog would cancel other dialogs without a trace. This runner works on the fill dialog
    // and, while that call is still running, is entered again for the message, whose text it
    // keeps.
    TAnswerRunner runner([&](QDialog* dialog) -> int {
        if (auto* fill = dynamic_cast<TDlgFuellung*>(dialog)) {
            fill->BtnStrukturAddClick();
            return int(mrCancel);
        }
        if (auto* window = dynamic_cast<TExtDlgWindow*>(dialog))
            messages << window->Dialog()->Text();
        return int(mrOk);
    });
    TDlgFuellung::Execute(&info, nullptr);
    EXPECT_EQ(Strukturen().Count(), 0);
    // Looks for the file name in all messages together, which leaves their number and exact
    // wording open.
    EXPECT_TRUE(messages.join(QLatin1Char(' ')).contains(QStringLiteral("Leinen.png")))
        << messages.join(QLatin1Char('|')).toStdString();
}

// The working objects exist only while Execute runs: all must be there inside the answer and gone
// afterwards, although the run was cancelled.
TEST_F(FillDialogTest, ExecuteMakesAndReleasesAllWorkingObjectsWhateverTheSheetsHold)
{
    TFillInfo info(true, frtReadFirst);
    runDialog(info, [](TDlgFuellung* dialog) {
        // Kind 0 is left out, and ptTiles has its working objects per tile kind, which the next
        // loop checks.
        for (int kind = 1; kind < PatternTypeCount; ++kind) {
            if (kind != ptTiles) {
                EXPECT_NE(dialog->WorkingPattern(TPatternType(kind)), nullptr) << kind;
            }
        }
        for (int tile = 0; tile < 6; ++tile)
            EXPECT_NE(dialog->WorkingTile(tile), nullptr);
        return int(mrCancel);
    });
    // The dialog object itself outlives Execute and is used again by the next run, so objects it
    // kept would stay until then.
    TDlgFuellung* dialog = TDlgFuellung::Instance();
    for (int kind = 1; kind < PatternTypeCount; ++kind)
        EXPECT_EQ(dialog->WorkingPattern(TPatternType(kind)), nullptr);
    for (int tile = 0; tile < 6; ++tile)
        EXPECT_EQ(dialog->WorkingTile(tile), nullptr);
}

// Deletion is posted to the event queue instead of being done at once, so that the control whose
// click asked for it is not destroyed while its handler is still running. The count must stay the
// same right after the call and fall by one when the events are handled.
TEST_F(FillDialogTest, TheTartanBandGoesOnlyAfterTheClickHasReturned)
{
    TFillInfo info(true, frtReadFirst);
    TPatternPtr tartan = makePattern(ptTartan);
    info.SetPattern(tartan.get());
    runDialog(info, [](TDlgFuellung* dialog) {
        const int bands = dialog->PatternTartan()->Count();
        EXPECT_GE(bands, 1);
        // An ASSERT cannot be used in a lambda that returns a value, and EXPECT goes on after a
        // failure, so this return keeps band 0 from being deleted when there is none.
        if (bands < 1)
            return int(mrCancel);
        // Starts at -1, which is no band index, so the 0 expected below proves that the handler
        // ran.
        int rebound = -1;
        // The tartan page's own handler keeps its tabs in step and stays the dialog's after this test.
        const auto page = dialog->OnTartanBandDeleted;
        // Wraps the page's handler instead of replacing it. The empty check matters because
        // calling an empty std::function throws.
        dialog->OnTartanBandDeleted = [&](int index) {
            rebound = index;
            if (page)
                page(index);
        };
        dialog->PostDeleteTartanBand(0);
        EXPECT_EQ(dialog->PatternTartan()->Count(), bands);
        QApplication::processEvents();
        EXPECT_EQ(dialog->PatternTartan()->Count(), bands - 1);
        EXPECT_EQ(rebound, 0);
        // The wrapper refers to local variables of this lambda while the dialog lives on, so the
        // old handler must be back before returning.
        dialog->OnTartanBandDeleted = page;
        return int(mrCancel);
    });
}

namespace {

// Stands for a pattern page: records what the dialog asks of it and reads its working object while loading.
class TRecordingHook : public TFillSheetHook {
public:
    void Create(TDlgFuellung&, TMyTabSheet* Sheet) override
    {
        ++Created;
        CreatedOn = Sheet;
    }
    void Load(TDlgFuellung& Dlg) override
    {
        ++Loaded;
        // Taken during the load itself, because the dialog is expected to be in its updating state
        // only then; the test checks the opposite once the dialog is shown.
        LoadedUpdating = Dlg.Updating();
        LoadedStripes = Dlg.PatternStripes() != nullptr;
    }
    int Created = 0;
    int Loaded = 0;
    TMyTabSheet* CreatedOn = nullptr;
    bool LoadedUpdating = false;
    bool LoadedStripes = false;
};

} // namespace

// Follows a hook through its life: creation as soon as it is set on an existing dialog, then one
// load per Execute. Two runs must give two loads but still one creation.
TEST_F(FillDialogTest, EachSheetsHookBuildsItsControlsOnceAndLoadsThemAtEveryExecute)
{
    auto owned = std::make_unique<TRecordingHook>();
    // Ownership moves into SetPatternSheetHook below; this plain pointer is for reading the
    // counters and is valid only while the hook stays installed.
    TRecordingHook* hook = owned.get();
    // The page this hook stands in for comes back afterwards on a dialog of its own: the dialog used here keeps
    // the controls of both, bound to objects only the hook that made them knew.
    delete TDlgFuellung::Instance();
    // The old dialog has just been deleted, so this call makes a new one, still with the regular
    // page's hook.
    TDlgFuellung* dialog = TDlgFuellung::Instance();
    std::unique_ptr<TFillSheetHook> page = SetPatternSheetHook(ptStripes, std::move(owned));
    EXPECT_EQ(hook->Created, 1);
    EXPECT_EQ(hook->CreatedOn, dialog->PatternSheet(ptStripes));
    TFillInfo info(true, frtReadFirst);
    runDialog(info, [](TDlgFuellung* d) {
        EXPECT_FALSE(d->Updating());
        return int(mrCancel);
    });
    runDialog(info, [](TDlgFuellung*) { return int(mrCancel); });
    EXPECT_EQ(hook->Created, 1);
    EXPECT_EQ(hook->Loaded, 2);
    EXPECT_TRUE(hook->LoadedUpdating);
    EXPECT_TRUE(hook->LoadedStripes);
    // The dialog has to go before the page's hook is put back. Otherwise that hook would meet a
    // sheet on which controls had already been built, instead of starting on a new dialog.
    delete dialog;
    SetPatternSheetHook(ptStripes, std::move(page));
}
