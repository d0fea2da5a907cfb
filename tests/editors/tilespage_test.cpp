// The six tile tabs of the fill dialog as a user meets them: loading, typing, the choice and rotation buttons, the
// joint colour, the fill pop-up's boxes and the tile that reaches the fill.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/patterns/patternfill.h"
#include "fills/patterns/patterntiles.h"
#include "fills/tiles/patterntiles.h"
#include "tests/editors/editors_support.h"
#include "tests/editors/fill_support.h"
#include "tests/editors/filldialog_support.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colorstuff.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/pagecontrols.h"
#include "widgets/zoomtrackbar.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace filltest;

namespace {

// The TPatternTiles wrapper is a local that ends with this call while the returned fill lives on
// in the caller. Tests therefore read results back from the fill through storedTile and not from
// the tile they passed in.
std::unique_ptr<TFillInfo> tileFill(const TPatternTileBasic& tile)
{
    TPatternTiles tiles(&tile);
    return fillWith(&tiles);
}

// Gives the tile held by the fill's pattern, or null when the pattern is missing or of another
// class. The mismatch is recorded with EXPECT because googletest's fatal ASSERT macros return
// without a value and so cannot be used in a function that returns one. The pointer is only for
// reading while the fill is alive.
const TPatternTileBasic* storedTile(const TFillInfo& info)
{
    const auto* tiles = dynamic_cast<const TPatternTiles*>(info.Pattern());
    EXPECT_NE(tiles, nullptr);
    return tiles ? tiles->Tile() : nullptr;
}

// The cast is unchecked, so T has to be the class that belongs to kind, for instance
// TPatternTileRaute with pttRaute. The result is the tile being edited in the open dialog, which
// is a different thing from the tile stored in the fill.
template <class T>
T* working(TDlgFuellung* dialog, TPatternTileType kind)
{
    return static_cast<T*>(dialog->WorkingTile(kind));
}

// Looks the control up as a plain QWidget, so it works for any kind of button, and sends it a real
// mouse press and release instead of calling a slot. A null lookup sends nothing, and the
// expectations that follow then report the missing effect.
void clickButton(TDlgFuellung* dialog, const char* name)
{
    if (auto* button = control<QWidget>(dialog, name))
        QTest::mouseClick(button, Qt::LeftButton);
}

// A null button reads as not down.
bool isDown(TDlgFuellung* dialog, const char* name)
{
    auto* button = control<QToolButton>(dialog, name);
    return button && button->isChecked();
}

// Answers the fill dialog with Act and the colour dialog with Colour.
bool runWithColour(TFillInfo& info, const std::function<int(TDlgColors&)>& colour,
                   const std::function<int(TDlgFuellung*)>& act)
{
    // One runner answers both dialogs, and its calls nest: while act is still running for the fill
    // dialog, a click on a colour box opens the colour dialog, which comes back into this same
    // lambda. The callbacks are captured by reference, which holds because the runner and Execute
    // both end inside this function.
    editorstest::TAnswerRunner runner([&](QDialog* dialog) -> int {
        if (auto* fill = dynamic_cast<TDlgFuellung*>(dialog)) {
            fill->activateWindow();
            return act(fill);
        }
        if (auto* colours = dynamic_cast<TDlgColors*>(dialog))
            return colour(*colours);
        // Any other dialog is cancelled, so that an unexpected one cannot leave the test waiting.
        return mrCancel;
    });
    return TDlgFuellung::Execute(&info, nullptr);
}

// The folders member is built anew for each test and torn down after it, since googletest creates
// one fixture object per test.
class TilesPageTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the pattern pages are installed before any
    // fill dialog is opened.
    static void SetUpTestSuite() { InstallPatternPages(); }
    TFillFolders folders;
};

} // namespace

// Opens the dialog on one tile of each kind, accepts without touching anything and compares the
// serialised fill. The values are ones that a page would damage if it wrote its controls back
// unasked: a width of 123.45 corresponds to 12.345 in the input, and any rounding or clamping on
// the way back would change the bytes.
TEST_F(TilesPageTest, EveryTileAcceptedUnchangedStaysByteIdentical)
{
    // Non-whole tenths, lengths below the inputs' range, an offset no button stands for, tilted fills.
    auto rechteck = std::make_unique<TPatternTileRechteck>();
    rechteck->SetSizeX(123.45f);
    rechteck->SetSizeY(33);
    rechteck->SetSizeF(0.5f);
    rechteck->SetVersatz(TPatternTileRechteckVersatz(7));
    rechteck->SetFortlaufend(false);
    rechteck->SetDrehung(-33.33f);
    rechteck->KachelFuellung()->SetLineByLine(true);
    auto raute = std::make_unique<TPatternTileRaute>();
    raute->SetRautenBreite(1234);
    // The alpha byte is 0x80, so the joint's transparency has to survive along with its colour.
    raute->SetFugenFarbe(0x80102030);
    auto sechseck = std::make_unique<TPatternTileSechseck>();
    sechseck->SetAufSpitze(true);
    sechseck->SetFugenBreite(1001);
    auto achteck = std::make_unique<TPatternTileAchteck>();
    achteck->SetGedreht(true);
    achteck->SetGroesse(77.7f);
    auto ellenbogen = std::make_unique<TPatternTileEllenbogen>();
    ellenbogen->SetGespiegelt(true);
    ellenbogen->FuellungV()->SetFillType(pftHatched);
    ellenbogen->FuellungV()->SetTilt(true);
    auto parkett = std::make_unique<TPatternTileParkett>();
    parkett->SetVersatz(tpvOben);
    parkett->SetAnordnung(tpaHHVV);
    parkett->FuellungV2()->SetTilt(true); // kept although a colour list cannot use it
    parkett->SetDrehung(179.95f);
    // The element type is spelled out because the six get() calls return six different pointer
    // types, from which no common list type could be deduced.
    for (TPatternTileBasic* tile : std::initializer_list<TPatternTileBasic*>{
             rechteck.get(), raute.get(), sechseck.get(), achteck.get(), ellenbogen.get(), parkett.get()}) {
        SCOPED_TRACE(int(tile->TileType()));
        auto info = tileFill(*tile);
        // Taken from the finished fill before the dialog runs, so that both snapshots pass through
        // the same serialisation.
        const QByteArray before = FillBytes(*info);
        EXPECT_TRUE(runDialog(*info, [&](TDlgFuellung* dialog) {
            EXPECT_EQ(dialog->TileType(), int(tile->TileType()));
            // The sheets of the tile tab control carry the tile type as their tag, which ties the
            // visible tab to the type the dialog reports.
            EXPECT_EQ(TDlgFuellung::SheetTag(dialog->PCKacheln->ActivePage()), int(tile->TileType()));
            return int(mrOk);
        }));
        EXPECT_EQ(FillBytes(*info), before);
    }
}

TEST_F(TilesPageTest, EachInputShowsItsPropertyAndWritesItWithItsConversion)
{
    // shown and typed are in the units of the input, stored is in the units of the tile. Lengths
    // differ by a factor of ten, so typing 12.5 stores 125, while angles pass unchanged, so -12.5
    // stays -12.5.
    struct Case {
        TPatternTileType kind;
        const char* name;
        double shown;
        double typed;
        double stored;
        std::function<double(const TPatternTileBasic*)> read;
    };
    // Wraps a getter so that every row reads a double, whatever type the property has. The getter
    // is captured by value, which keeps the returned function usable after this call has ended.
    auto as = [](auto get) { return [get](const TPatternTileBasic* t) { return double(get(t)); }; };
    // The joint width and the rotation are read through the base class, so these two readers serve
    // several tile kinds. The rectangle's joint row reads SizeF instead.
    auto joint = as([](const TPatternTileBasic* t) { return t->FugenBreite(); });
    auto turn = as([](const TPatternTileBasic* t) { return t->Drehung(); });
    // Each row starts from a newly made tile, so the shown column is also a check of the class
    // defaults: a rectangle width shown as 10 means a default of 100. The joint rows include 0 and
    // 100, stored as 0 and 1000.
    const std::vector<Case> cases = {
        {pttRechteck, "FITReKachelBreite", 10, 12.5, 125,
         as([](const TPatternTileBasic* t) { return static_cast<const TPatternTileRechteck*>(t)->SizeX(); })},
        {pttRechteck, "FITReKachelHoehe", 5, 7.5, 75,
         as([](const TPatternTileBasic* t) { return static_cast<const TPatternTileRechteck*>(t)->SizeY(); })},
        {pttRechteck, "FITReFugenBreite", 0.4, 2.5, 25,
         as([](const TPatternTileBasic* t) { return static_cast<const TPatternTileRechteck*>(t)->SizeF(); })},
        {pttRechteck, "FITReDrehung", 0, -12.5, -12.5, turn},
        {pttRaute, "FITRaRautenBreite", 9, 20, 200,
         as([](const TPatternTileBasic* t) { return static_cast<const TPatternTileRaute*>(t)->RautenBreite(); })},
        {pttRaute, "FITRaRautenHoehe", 15, 30.5, 305,
         as([](const TPatternTileBasic* t) { return static_cast<const TPatternTileRaute*>(t)->RautenHoehe(); })},
        {pttRaute, "FITRaFugenBreite", 0.4, 0, 0, joint},
        {pttSechseck, "FITSeGroesse", 15, 8.5, 85,
         as([](const TPatternTileBasic* t) { return static_cast<const TPatternTileSechseck*>(t)->Groesse(); })},
        {pttSechseck, "FITSeDrehung", 0, 30, 30, turn},
        {pttAchteck, "FITAcGroesse", 30, 40, 400,
         as([](const TPatternTileBasic* t) { return static_cast<const TPatternTileAchteck*>(t)->Groesse(); })},
        {pttAchteck, "FITAcFugenBreite", 0.5, 1.5, 15, joint},
        {pttEllenbogen, "FITElLaenge", 20, 25, 250,
         as([](const TPatternTileBasic* t) { return static_cast<const TPatternTileEllenbogen*>(t)->Laenge(); })},
        {pttEllenbogen, "FITElDrehung", 0, 180, 180, turn},
        {pttParkett, "FITPaLaenge", 10, 5, 50,
         as([](const TPatternTileBasic* t) { return static_cast<const TPatternTileParkett*>(t)->Laenge(); })},
        {pttParkett, "FITPaFugenbreite", 0.2, 100, 1000, joint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tile = TPatternTileBasic::Make(c.kind);
        auto info = tileFill(*tile);
        EXPECT_TRUE(runDialog(*info, [&](TDlgFuellung* dialog) {
            auto* input = control<TFloatInput>(dialog, c.name);
            // Without the input there is nothing to type into, so the script leaves the dialog
            // instead of dereferencing null.
            if (!input)
                return int(mrCancel);
            EXPECT_NEAR(input->Value(), c.shown, 1e-4);
            // Takes away the repaints left over from opening the dialog. The count read after the
            // change then belongs to that change alone: 1 for an edit that took effect, 0 where
            // nothing was altered. The other tests use the same pair of calls.
            flushPaints(dialog);
            typeValue(input, c.typed);
            EXPECT_NEAR(c.read(dialog->WorkingTile(c.kind)), c.stored, 1e-4);
            EXPECT_EQ(flushPaints(dialog), 1);
            return int(mrOk);
        }));
        // The same reader is applied a second time, now to the tile in the fill, because a correct
        // working tile does not yet show that OK carried it over.
        if (const TPatternTileBasic* stored = storedTile(*info)) {
            EXPECT_NEAR(c.read(stored), c.stored, 1e-4);
        }
    }
}

TEST_F(TilesPageTest, RotationButtonsSetTheInputAndStoreTheirAngle)
{
    // The controls are looked up by these strings, so each has to match the dialog's own name for
    // the button exactly, irregular spellings included.
    const struct {
        TPatternTileType kind;
        const char* button;
        float angle;
    } cases[] = {{pttSechseck, "BtnTSeDrehungP45", 45},    {pttSechseck, "BtnTSeDrerhungM90", -90},
                 {pttSechseck, "BtnTSeDrehungm45", -45},   {pttRechteck, "BtnTReDrehungP90", 90},
                 {pttRaute, "BtnTRaDrehungM45", -45},      {pttAchteck, "BtnTAcDrehungP45", 45},
                 {pttEllenbogen, "BtnTElDrehungM90", -90}, {pttParkett, "BtnTPaDrehungP90", 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto tile = TPatternTileBasic::Make(c.kind);
        // 12.5 is the angle of no button in the table and is not 0 either, so each press has to
        // make a real change and cannot pass on the starting value.
        tile->SetDrehung(12.5f);
        auto info = tileFill(*tile);
        EXPECT_TRUE(runDialog(*info, [&](TDlgFuellung* dialog) {
            flushPaints(dialog);
            clickButton(dialog, c.button);
            // An exact comparison is fine here, as the whole-numbered angles are represented
            // exactly in a float.
            EXPECT_EQ(dialog->WorkingTile(c.kind)->Drehung(), c.angle);
            const QByteArray rotation =
                QByteArrayLiteral("FIT") + QByteArray(c.button).mid(4, 2) + QByteArrayLiteral("Drehung");
            // The input's name is built from the two tab letters at positions 4 and 5 of the
            // button's name: BtnTReDrehungP90 gives Re and so FITReDrehung. Only those two letters
            // matter, so the spelling of the rest has no influence.
            EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, rotation.constData())->Value(), c.angle);
            EXPECT_EQ(flushPaints(dialog), 1);
            // "0°" brings it back.
            const QByteArray zero =
                c.kind == pttSechseck ? QByteArrayLiteral("BtnTSeDrehung0") : QByteArray(c.button).left(6) + "Drehung0";
            // The first six characters name the tab, so BtnTReDrehungP90 leads to BtnTReDrehung0.
            clickButton(dialog, zero.constData());
            EXPECT_EQ(dialog->WorkingTile(c.kind)->Drehung(), 0.f);
            // Pressed once more so that the accepted tile carries the button's angle; after the
            // reset to 0 the check of the stored tile below would fail.
            clickButton(dialog, c.button);
            return int(mrOk);
        }));
        if (const TPatternTileBasic* stored = storedTile(*info)) {
            EXPECT_EQ(stored->Drehung(), c.angle);
        }
    }
}

TEST_F(TilesPageTest, ChoiceButtonsShowTheStoredValueAndWriteThePressedOne)
{
    // loaded and pressed belong to the same group of buttons, so pressing the one must also
    // release the other. The written predicate is used twice, on the working tile right after the
    // click and on the stored tile after OK.
    const struct {
        TPatternTileType kind;
        const char* loaded; // down after loading the defaults
        const char* pressed;
        std::function<bool(const TPatternTileBasic*)> written;
    } cases[] = {
        {pttRechteck, "BtnTReVersatz25", "BtnTReVersatz75",
         [](const TPatternTileBasic* t) {
             return static_cast<const TPatternTileRechteck*>(t)->Versatz() == ptrvDreiViertel;
         }},
        {pttRechteck, "BtnTReVersatz25", "BtnTReVersatz0",
         [](const TPatternTileBasic* t) { return static_cast<const TPatternTileRechteck*>(t)->Versatz() == ptrvKein; }},
        {pttSechseck, "BtnTSeAufSeite", "BtnTSeAufSpitze",
         [](const TPatternTileBasic* t) { return static_cast<const TPatternTileSechseck*>(t)->AufSpitze(); }},
        {pttAchteck, "BtnTAcRaute", "BtnTAcQuadrat",
         [](const TPatternTileBasic* t) { return static_cast<const TPatternTileAchteck*>(t)->Gedreht(); }},
        {pttEllenbogen, "BtnTElNormal", "BtnTElGespiegelt",
         [](const TPatternTileBasic* t) { return static_cast<const TPatternTileEllenbogen*>(t)->Gespiegelt(); }},
        {pttParkett, "BtnTPaVVHH", "BtnTPaHHVV",
         [](const TPatternTileBasic* t) { return static_cast<const TPatternTileParkett*>(t)->Anordnung() == tpaHHVV; }},
        {pttParkett, "BtnTPaVersatzOhne", "BtnTPaVersatzUnten",
         [](const TPatternTileBasic* t) {
             // Choosing this offset has to turn Horizontal() false as well, the property that goes
             // with the column-wise caption tested further down.
             const auto* p = static_cast<const TPatternTileParkett*>(t);
             return p->Versatz() == tpvUnten && !p->Horizontal();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed);
        auto tile = TPatternTileBasic::Make(c.kind);
        auto info = tileFill(*tile);
        EXPECT_TRUE(runDialog(*info, [&](TDlgFuellung* dialog) {
            EXPECT_TRUE(isDown(dialog, c.loaded));
            EXPECT_FALSE(isDown(dialog, c.pressed));
            flushPaints(dialog);
            clickButton(dialog, c.pressed);
            EXPECT_TRUE(c.written(dialog->WorkingTile(c.kind)));
            EXPECT_TRUE(isDown(dialog, c.pressed));
            EXPECT_FALSE(isDown(dialog, c.loaded));
            EXPECT_EQ(flushPaints(dialog), 1);
            // Pressing the button that is down keeps it down and changes nothing.
            clickButton(dialog, c.pressed);
            EXPECT_TRUE(isDown(dialog, c.pressed));
            // A second press that wrote the same value again would still show up here as a
            // repaint.
            EXPECT_EQ(flushPaints(dialog), 0);
            return int(mrOk);
        }));
        if (const TPatternTileBasic* stored = storedTile(*info)) {
            EXPECT_TRUE(c.written(stored));
        }
    }

    // An offset outside the buttons' values opens with none down; the other tabs show their defaults.
    TPatternTileRechteck odd;
    // The cast makes a value that none of the four buttons stands for.
    odd.SetVersatz(TPatternTileRechteckVersatz(9));
    auto info = tileFill(odd);
    runDialog(*info, [](TDlgFuellung* dialog) {
        for (const char* name : {"BtnTReVersatz0", "BtnTReVersatz25", "BtnTReVersatz50", "BtnTReVersatz75"})
            EXPECT_FALSE(isDown(dialog, name)) << name;
        EXPECT_TRUE(isDown(dialog, "BtnTPaVersatzOhne"));
        return int(mrCancel);
    });
}

// The box starts checked because a new rectangle has the flag set. One click therefore clears it,
// and the cleared flag is looked for first in the working tile and then in the stored one.
TEST_F(TilesPageTest, TheFortlaufendBoxWritesItsFlag)
{
    TPatternTileRechteck tile;
    auto info = tileFill(tile);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* box = control<TMyCheckBox>(dialog, "CBTReFortlaufend");
        EXPECT_TRUE(box->isChecked());
        flushPaints(dialog);
        box->click();
        EXPECT_FALSE(working<TPatternTileRechteck>(dialog, pttRechteck)->Fortlaufend());
        EXPECT_EQ(flushPaints(dialog), 1);
        return int(mrOk);
    }));
    EXPECT_FALSE(static_cast<const TPatternTileRechteck*>(storedTile(*info))->Fortlaufend());
}

// The caption of the pop-up's box depends on the parquet's offset at the moment the pop-up opens.
// The test goes from the default offset to the one below and then to the left one, and looks
// through different fills of the tile to see that they all follow.
TEST_F(TilesPageTest, TheParquetOffsetNamesHowThePopupsColoursAdvance)
{
    TPatternTileParkett tile;
    auto info = tileFill(tile);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        // Opens the pop-up from the given box, copies the caption and closes it again. The pop-up
        // is one shared instance, so it is closed and its pending events are handled before the
        // next box opens it.
        auto popupCaption = [dialog](const char* box) {
            control<TExpandBox>(dialog, box)->Click();
            TFrmPatternFill* popup = TFrmPatternFill::Instance();
            EXPECT_TRUE(popup->isVisible());
            EXPECT_TRUE(popup->CheckBox1()->isVisible());
            const QString caption = popup->CheckBox1()->text();
            popup->FormDeactivate();
            QApplication::processEvents();
            return caption;
        };
        EXPECT_EQ(popupCaption("EBTPaFuellungH1"), QStringLiteral("Reihenweise"));
        clickButton(dialog, "BtnTPaVersatzUnten");
        EXPECT_EQ(popupCaption("EBTPaFuellungH1"), QStringLiteral("Spaltenweise"));
        EXPECT_EQ(popupCaption("EBTPaFuellungV2"), QStringLiteral("Spaltenweise"));
        clickButton(dialog, "BtnTPaVersatzLinks");
        EXPECT_EQ(popupCaption("EBTPaFuellungH2"), QStringLiteral("Reihenweise"));

        // The box shows and writes the fill's LineByLine.
        control<TExpandBox>(dialog, "EBTPaFuellungV1")->Click();
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        // The box has to start unchecked, since the click below toggles it and is expected to set
        // the flag.
        EXPECT_FALSE(popup->CheckBox1()->isChecked());
        flushPaints(dialog);
        popup->CheckBox1()->click();
        EXPECT_TRUE(working<TPatternTileParkett>(dialog, pttParkett)->FuellungV1()->LineByLine());
        EXPECT_EQ(flushPaints(dialog), 1);
        popup->FormDeactivate();
        return int(mrOk);
    }));
    const auto* stored = static_cast<const TPatternTileParkett*>(storedTile(*info));
    // The left offset was the last one pressed, so it is the one that is stored.
    EXPECT_EQ(stored->Versatz(), tpvLinks);
    EXPECT_TRUE(stored->FuellungV1()->LineByLine());
    // The neighbouring fill keeps its flag clear, which shows that the shared pop-up wrote only to
    // the fill whose box opened it.
    EXPECT_FALSE(stored->FuellungH1()->LineByLine());
}

TEST_F(TilesPageTest, TheTiltBoxesFollowWhetherTheirFillCanBeTurned)
{
    TPatternTileEllenbogen elbow;
    // The test depends on this default: a multi-colour fill is what makes the tilt box start
    // disabled.
    ASSERT_EQ(elbow.FuellungV()->FillType(), pftMultiColor);
    auto info = tileFill(elbow);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        auto* tilt = control<TMyCheckBox>(dialog, "CBTElKippenV");
        EXPECT_FALSE(tilt->isEnabled());
        control<TExpandBox>(dialog, "EBTElFuellungV")->Click();
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        // The fill type is switched while the pop-up stays open, and the tilt box has to react to
        // each click at once: texture enables it, multi-colour disables it, hatching enables it
        // again.
        popup->FraPatternFill1->RBMuster->click();
        EXPECT_EQ(working<TPatternTileEllenbogen>(dialog, pttEllenbogen)->FuellungV()->FillType(), pftTexture);
        EXPECT_TRUE(tilt->isEnabled());
        popup->FraPatternFill1->RBMehrfarbig->click();
        EXPECT_FALSE(tilt->isEnabled());
        popup->FraPatternFill1->RBSchraffur->click();
        EXPECT_TRUE(tilt->isEnabled());
        popup->FormDeactivate();
        // The three type changes above cause repaints of their own, which are cleared here so that
        // the count below covers the tilt click alone.
        flushPaints(dialog);
        tilt->click();
        EXPECT_TRUE(working<TPatternTileEllenbogen>(dialog, pttEllenbogen)->FuellungV()->Tilt());
        EXPECT_EQ(flushPaints(dialog), 1);
        return int(mrOk);
    }));
    const auto* stored = static_cast<const TPatternTileEllenbogen*>(storedTile(*info));
    EXPECT_EQ(stored->FuellungV()->FillType(), pftHatched);
    EXPECT_TRUE(stored->FuellungV()->Tilt());

    // The parquet's two boxes, each by its own fill, also on loading.
    TPatternTileParkett parquet;
    // Only the second upright fill is made turnable; the first keeps its default. The two boxes
    // must then differ as soon as the dialog opens, which would fail if both looked at the same
    // fill.
    parquet.FuellungV2()->SetFillType(pftHatched);
    parquet.FuellungV2()->SetTilt(true);
    auto parquetInfo = tileFill(parquet);
    runDialog(*parquetInfo, [](TDlgFuellung* dialog) {
        auto* first = control<TMyCheckBox>(dialog, "CBTPaKippenV1");
        auto* second = control<TMyCheckBox>(dialog, "CBTPaKippenV2");
        EXPECT_FALSE(first->isEnabled());
        EXPECT_TRUE(second->isEnabled());
        EXPECT_TRUE(second->isChecked());
        second->click();
        EXPECT_FALSE(working<TPatternTileParkett>(dialog, pttParkett)->FuellungV2()->Tilt());
        // The first fill is read too, to see that the second box did not write to it.
        EXPECT_FALSE(working<TPatternTileParkett>(dialog, pttParkett)->FuellungV1()->Tilt());
        return int(mrCancel);
    });
}

// Runs the dialog twice on the same fill. The first run chooses a colour and stores it, the second
// opens the colour dialog on that result, cancels it and still accepts the fill dialog.
TEST_F(TilesPageTest, AJointColourWithHalfOpacityIsStoredWithAlpha128AndCancellingChangesNothing)
{
    TPatternTileSechseck tile;
    auto info = tileFill(tile);
    const auto chooseHalfRed = [](TDlgColors& colours) {
        colours.SetAktColor(0xFFC01020);
        // Half of 255 is 127.5, which becomes 128 or 0x80, so the opaque 0xFFC01020 is expected
        // back as 0x80C01020.
        colours.TBDeckung->SetPosition(50);
        return int(mrOk);
    };
    EXPECT_TRUE(runWithColour(*info, chooseHalfRed, [](TDlgFuellung* dialog) {
        auto* box = control<TOrvColorBox>(dialog, "CBTSeFugenFarbe");
        EXPECT_EQ(box->GPColor(), DefaultFugenFarbe);
        flushPaints(dialog);
        // The colour dialog opens and is answered inside this call, so the new colour can be
        // checked on the very next line.
        box->BtnClick();
        EXPECT_EQ(dialog->WorkingTile(pttSechseck)->FugenFarbe(), 0x80C01020u);
        EXPECT_EQ(box->GPColor(), 0x80C01020u);
        EXPECT_EQ(flushPaints(dialog), 1);
        return int(mrOk);
    }));
    EXPECT_EQ(storedTile(*info)->FugenFarbe(), 0x80C01020u);

    // Taken after the first run, so the bytes to be kept already contain the half-transparent red.
    const QByteArray before = FillBytes(*info);
    EXPECT_TRUE(runWithColour(
        *info, [](TDlgColors&) { return int(mrCancel); },
        [](TDlgFuellung* dialog) {
            auto* box = control<TOrvColorBox>(dialog, "CBTSeFugenFarbe");
            flushPaints(dialog);
            box->BtnClick();
            EXPECT_EQ(dialog->WorkingTile(pttSechseck)->FugenFarbe(), 0x80C01020u);
            EXPECT_EQ(flushPaints(dialog), 0);
            return int(mrOk);
        }));
    EXPECT_EQ(FillBytes(*info), before);
}

TEST_F(TilesPageTest, ALozengeOpensOnItsTabTheOthersOnDefaultsAndTheChosenTabsTileIsStored)
{
    TPatternTileRaute raute;
    // All four values differ from the lozenge's defaults, so a tab that merely showed defaults
    // would be noticed. Divided by ten the lengths 120, 205 and 15 appear as 12, 20.5 and 1.5,
    // while the angle of 30 is shown as it is.
    raute.SetRautenBreite(120);
    raute.SetRautenHoehe(205);
    raute.SetFugenBreite(15);
    raute.SetDrehung(30);
    auto info = tileFill(raute);
    EXPECT_TRUE(runDialog(*info, [](TDlgFuellung* dialog) {
        EXPECT_EQ(dialog->PCMuster->ActivePage(), dialog->TSKacheln);
        EXPECT_EQ(dialog->PCKacheln->ActivePage()->Caption(), QStringLiteral("Rauten"));
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FITRaRautenBreite")->Value(), 12);
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FITRaRautenHoehe")->Value(), 20.5);
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FITRaFugenBreite")->Value(), 1.5);
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FITRaDrehung")->Value(), 30);
        // The others on their class defaults.
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FITAcGroesse")->Value(), 30);
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FITAcFugenBreite")->Value(), 0.5);
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FITAcDrehung")->Value(), 0);
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FITReKachelBreite")->Value(), 10);
        EXPECT_DOUBLE_EQ(control<TFloatInput>(dialog, "FITPaLaenge")->Value(), 10);
        // The user picks the octagon tab and changes its size; the lozenge keeps its values meanwhile.
        auto* tabs = dialog->PCKacheln->TabBar();
        // The tab index is the tile type itself, so the order of the tabs has to follow the
        // enumeration.
        tabs->setCurrentIndex(pttAchteck);
        EXPECT_EQ(dialog->TileType(), int(pttAchteck));
        EXPECT_EQ(GetHelpContext(dialog), 1006);
        typeValue(control<TFloatInput>(dialog, "FITAcGroesse"), 25);
        // Each kind has its own working tile, so editing the octagon leaves the lozenge's width at
        // 120 even though its tab is no longer the active one.
        EXPECT_FLOAT_EQ(working<TPatternTileRaute>(dialog, pttRaute)->RautenBreite(), 120);
        return int(mrOk);
    }));
    const TPatternTileBasic* stored = storedTile(*info);
    // These two checks are fatal because the cast below needs a tile that exists and really is an
    // octagon. The typed 25 is then found as 250.
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->TileType(), pttAchteck);
    EXPECT_FLOAT_EQ(static_cast<const TPatternTileAchteck*>(stored)->Groesse(), 250);
}

// Opens the fill pop-up from one box of each listed tile. It is the same pop-up with the same
// frame every time, so the random choice has to disappear for the lozenge and be back for the
// tiles after it.
TEST_F(TilesPageTest, OnlyTheLozengeFillOffersNoRandomColours)
{
    const struct {
        TPatternTileType kind;
        const char* box;
        bool random;
    } cases[] = {{pttRaute, "EBTRaRautenFuellung", false},
                 {pttSechseck, "EBTSeFuellung", true},
                 {pttRechteck, "EBTReKachelFuellung", true},
                 {pttAchteck, "EBTAcFuellungQ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto tile = TPatternTileBasic::Make(c.kind);
        auto info = tileFill(*tile);
        runDialog(*info, [&](TDlgFuellung* dialog) {
            control<TExpandBox>(dialog, c.box)->Click();
            TFrmPatternFill* popup = TFrmPatternFill::Instance();
            TFraPatternFill* frame = popup->FraPatternFill1;
            EXPECT_TRUE(frame->RBMehrfarbig->isVisible());
            // The random choice lies below the pop-up's bottom when it is not offered.
            const int randomTop = frame->RBZufaellig->mapTo(popup, QPoint(0, 0)).y();
            // The lower edge of the random choice, in the pop-up's coordinates, is compared with
            // the pop-up's height. Being inside must agree with the random column, so the one line
            // covers both the offered and the cut-off case.
            EXPECT_EQ(randomTop + frame->RBZufaellig->height() <= popup->height(), c.random);
            EXPECT_EQ(popup->CheckBox1()->text(), QStringLiteral("Reihenweise"));
            popup->FormDeactivate();
            // Lets the closing of the shared pop-up finish before the dialog ends and the next
            // case opens it again.
            QApplication::processEvents();
            return int(mrCancel);
        });
    }
}

TEST_F(TilesPageTest, EveryTileTabIsPicturedOnItsDefaults)
{
    // Indexed by the tile type, so the order must be that of the enumeration; each name becomes
    // part of a picture's file name.
    const char* names[6] = {"rechtecke", "rauten", "sechsecke", "achtecke", "ellenbogen", "parkett"};
    for (int kind = 0; kind < 6; ++kind) {
        auto tile = TPatternTileBasic::Make(kind);
        auto info = tileFill(*tile);
        runDialog(*info, [&](TDlgFuellung* dialog) {
            // The dialog is shown and its events are handled first, so that the controls and the
            // preview have been painted before they are captured.
            dialog->show();
            QApplication::processEvents();
            const QImage preview = previewPicture(dialog);
            // The tiles are drawn over the white background.
            EXPECT_GT(CountPixels(preview, [](QRgb c) { return !Near(c, qRgb(255, 255, 255), 8); }), 5000) << kind;
            // The picture is written for looking at and is not compared with anything; the pixel
            // count above is the actual check.
            SavePng(editorstest::Picture(*dialog), QStringLiteral("filldialog_tile_%1.png").arg(names[kind]));
            return int(mrCancel);
        });
    }
}
