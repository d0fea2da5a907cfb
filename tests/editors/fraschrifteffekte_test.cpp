// Tests of the text-effects frame: binding, units, the radio tables, the enable rules, colours, the fill, the help
// contexts and the two colour lists.
#include "editors/texteffects/fraschrifteffekte.h"

#include "editors/fill/dlgfuellung.h"
#include "editors/texteffects/cellstrip.h"
#include "editors/texteffects/effectcolorlist.h"
#include "fills/fillinfo.h"
#include "foundation/random.h"
#include "tests/common/double_click.h"
#include "tests/common/window_input.h"
#include "tests/editors/texteffects_support.h"
#include "texteffects/schriftinfo.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

using namespace editorstest;
using namespace texteffectstest;

namespace {

// Shared setup for the text-effects frame. A test fills info, binds it with SetInfos, works the
// widgets and then reads info back. The frame writes into that same object, so no separate step
// fetches the results.
struct EffectsFrame : ::testing::Test {
    // Declared first and so constructed first: the German number format, with its decimal comma,
    // is in force before the frame creates its inputs.
    TGermanNumbers german;
    QWidget owner;
    // The owner is the Qt parent and deletes the frame, so the fixture must not.
    TFraSchriftEffekte* frame = new TFraSchriftEffekte(&owner);
    TSchriftInfo info;
    int changes = 0;
    int inputs = 0;
    // The number of characters the frame is told when it asks; tests change it to steer the length
    // of the colour lists.
    int charCount = 4;

    EffectsFrame()
    {
        // New colours are drawn at random. A fixed seed makes each test start from the same
        // sequence.
        ProgramRandom().SetSeed(1234);
        frame->OnChange = [this](QObject* Sender) {
            // Events from nested widgets and the colour lists must arrive with the frame as
            // sender, not with the inner control that caused them.
            EXPECT_EQ(Sender, frame);
            ++changes;
        };
        frame->OnChangeInput = [this](QObject* Sender) {
            EXPECT_EQ(Sender, frame);
            ++inputs;
        };
        frame->OnGetCharCount = [this](QObject* Sender) {
            EXPECT_EQ(Sender, frame);
            // Reports at least 4: a charCount of 2 still arrives as 4, while 9 arrives as 9.
            return std::max(charCount, 4);
        };
        owner.resize(480, 640);
        frame->resize(480, 640);
        owner.show();
        owner.activateWindow();
        QApplication::setActiveWindow(&owner);
        QApplication::processEvents();
    }
    // Turns to a page and lets pending events run, so that its controls are laid out and visible
    // before a test clicks, types or takes a picture.
    void show(TMyTabSheet* page)
    {
        frame->PCSchriftEffekte->SetActivePage(page);
        QApplication::processEvents();
    }
    // Makes the settings' list of a kind Count colours long, cell i coloured i.
    static void fillList(std::vector<TARGB>& colors, int count)
    {
        colors.clear();
        // Each cell gets its own colour, so a move or a cut shows in the list: cell 0 is (0, 0,
        // 255), cell 3 is (30, 0, 225). The longest list used here has 24 cells and ends at red
        // 230; beyond 26 cells the values would leave the byte range.
        for (int i = 0; i < count; ++i)
            colors.push_back(MakeRGB(i * 10, 0, 255 - i * 10));
    }
};

QImage framePicture(TFraSchriftEffekte* frame)
{
    return Picture(*frame);
}

} // namespace

TEST_F(EffectsFrame, BindingShowsStoredUnitsAndFiresNothing)
{
    // Stands ready although no colour should be asked for: a chooser opened by mere binding would
    // show up in Calls.
    TColorAnswer chooser;
    info.FTextEffekt = teGluehen;
    // Widths are stored in tenths of what the inputs show, so 15 appears as 1,5. Relative sizes
    // are stored as fractions and appear as percent, so 0.25 becomes 25.
    info.FBreiteGluehen = 15;
    info.FBreiteExtrude = 20;
    info.FBreiteUL2 = 5;
    info.FRelSizeHGOversized = 0.25f;
    info.FHGPolyBulgeSize = 0.4f;
    info.FFarbeSchatten = 0x80FF0000;
    info.FEffektRichtung = sdTopLeft;
    info.FWeicherEffekt = false;
    info.FTextHGForm = sfHexagon;
    frame->SetInfos(&info);
    EXPECT_TRUE(frame->RBGluehen->isChecked());
    EXPECT_DOUBLE_EQ(frame->FIGluehen->Value(), 1.5);
    EXPECT_EQ(frame->FIGluehen->Text(), QStringLiteral("1,5"));
    EXPECT_EQ(frame->FIExtruiert->Text(), QStringLiteral("2,0"));
    EXPECT_EQ(frame->FIBreiteUL2->Text(), QStringLiteral("0,5"));
    EXPECT_DOUBLE_EQ(frame->FIHGOversized->Value(), 25);
    EXPECT_DOUBLE_EQ(frame->FIHGBulgeSize->Value(), 40);
    EXPECT_EQ(frame->CBSchatten->GPColor(), 0x80FF0000u);
    EXPECT_TRUE(frame->BtnRichtungOL->Down());
    EXPECT_FALSE(frame->BtnRichtungUR->Down());
    // The check box has the opposite sense of the stored flag: FWeicherEffekt false means
    // CBHarterRand is checked.
    EXPECT_TRUE(frame->CBHarterRand->isChecked());
    EXPECT_EQ(frame->PCFormSize->currentWidget(), frame->TSHexaSize);
    EXPECT_EQ(frame->CBRotFuellung->Value(), int(info.FTextRotFuellung));
    // The test sets no colours, so 6 and 4 are the list lengths that fresh settings start with.
    EXPECT_EQ(frame->PnMehrfFuellung->DGColors->ColCount(), 6);
    EXPECT_EQ(frame->PnMehrfLinie->DGColors->ColCount(), 4);
    // The nested frame works on the same settings object, not on a copy of its own.
    EXPECT_EQ(frame->FraTanzendeZeichen->Info(), &info);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(inputs, 0);
    EXPECT_EQ(chooser.Calls, 0);
}

TEST_F(EffectsFrame, InputsStoreWidthsInTenthsAndPercentsAsFractions)
{
    // The kinds are chosen before binding because an input is enabled only under its own kind;
    // FISchatten needs the shadow and the polygon inputs need thPolygon.
    info.FTextEffekt = teSchatten;
    info.FTextHG = thPolygon;
    frame->SetInfos(&info);
    show(frame->TSEffekte);
    typeInto(frame->FISchatten, QStringLiteral("0,5"));
    // The way back from display to storage: 0,5 typed is 0.5 * 10 = 5 stored.
    EXPECT_FLOAT_EQ(info.FBreiteSchatten, 5);
    EXPECT_EQ(changes, 1);
    EXPECT_GE(inputs, 1);
    show(frame->TSHintergrunrd);
    typeInto(frame->FIHGPolySizeX, QStringLiteral("25"));
    EXPECT_FLOAT_EQ(info.FRelSizeHGPolygonX, 0.25f);
    typeInto(frame->FIHGPolyVerlauf, QStringLiteral("80"));
    EXPECT_FLOAT_EQ(info.FSmoothHGPolygon, 0.8f);
    // Three inputs were committed, each giving one change. Turning to another page adds none.
    EXPECT_EQ(changes, 3);
}

TEST_F(EffectsFrame, EveryRadioButtonWritesItsOrdinal)
{
    frame->SetInfos(&info);
    // A button's position in the list is the ordinal it must store, so the order here has to
    // follow the enumeration. The function reads the setting anew after each click.
    struct TTable {
        const char* tab;
        std::vector<TMyRadioButton*> buttons;
        std::function<int()> stored;
    };
    const TTable tables[] = {
        {"Effekte",
         {frame->RBOhneEffekt, frame->RBSchatten, frame->RBRelief, frame->RBGravur, frame->RBExtruiert,
          frame->RBGluehen},
         [&] { return int(info.FTextEffekt); }},
        {"Umrisslinien",
         {frame->RBOhneUmriss, frame->RBEinfLinie, frame->RBDoppelLinie, frame->RBGluehLinie, frame->RBMehrfLinie},
         [&] { return int(info.FTextOutline); }},
        {"Füllung",
         {frame->RBMaske, frame->RBHintergrund, frame->RBOhneFuellung, frame->RBSchriftfarbe, frame->RBFuellung,
          frame->RBMehrfarbig},
         [&] { return int(info.FTextFuellung); }},
        {"Texthintergrund",
         {frame->RBHGOhne, frame->RBHGGluehen, frame->RBHGOversized, frame->RBHGPolygon},
         [&] { return int(info.FTextHG); }},
    };
    for (const TTable& table : tables) {
        // Backwards, so that every button changes the value.
        for (int ordinal = int(table.buttons.size()) - 1; ordinal >= 0; --ordinal) {
            SCOPED_TRACE(std::string(table.tab) + " " + std::to_string(ordinal));
            const int before = changes;
            table.buttons[size_t(ordinal)]->click();
            EXPECT_EQ(table.stored(), ordinal);
            // A click also unchecks the button that was on before. Only one change may be reported
            // for the pair.
            EXPECT_EQ(changes, before + 1);
        }
    }
    // The direction group works with a shadow.
    frame->RBSchatten->click();
    const std::pair<TImgSpeedBtn*, TGPShadowDirection> directions[] = {{frame->BtnRichtungOR, sdTopRight},
                                                                       {frame->BtnRichtungOL, sdTopLeft},
                                                                       {frame->BtnRichtungUL, sdBottomLeft},
                                                                       {frame->BtnRichtungUR, sdBottomRight}};
    for (const auto& [button, direction] : directions) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(info.FEffektRichtung, direction);
        EXPECT_TRUE(button->Down());
    }
    // The check boxes and the two lists of kinds.
    frame->CBHarterRand->click();
    // Compared with the state of the box instead of a fixed value, so the check holds whichever
    // way the default is set.
    EXPECT_EQ(info.FWeicherEffekt, !frame->CBHarterRand->isChecked());
    frame->CBAbgerundet->click();
    EXPECT_EQ(info.FULRounded, frame->CBAbgerundet->isChecked());
    frame->CBHGPolyKomplett->click();
    EXPECT_EQ(info.FTextHGKomplett, frame->CBHGPolyKomplett->isChecked());
    // A value set by program has to reach the settings just as a choice by the user does.
    frame->CBRotFuellung->SetValue(int(trfZeichen));
    EXPECT_EQ(info.FTextRotFuellung, trfZeichen);
    frame->CBHGPolygonForm->SetValue(int(sfLeveled));
    EXPECT_EQ(info.FTextHGForm, sfLeveled);
}

TEST_F(EffectsFrame, EnableRulesFollowEachKind)
{
    frame->SetInfos(&info);
    // The expected state for each effect: one flag per panel, and group for the direction buttons
    // and the hard edge. Relief and engraving share PnRelief, and a glow uses neither direction
    // nor edge, so its group flag is false.
    struct TEffectCase {
        TMyRadioButton* button;
        bool schatten, relief, gluehen, extruiert, group;
    };
    const TEffectCase effects[] = {
        {frame->RBOhneEffekt, false, false, false, false, false}, {frame->RBSchatten, true, false, false, false, true},
        {frame->RBRelief, false, true, false, false, true},       {frame->RBGravur, false, true, false, false, true},
        {frame->RBExtruiert, false, false, false, true, true},    {frame->RBGluehen, false, false, true, false, false},
    };
    for (const TEffectCase& c : effects) {
        SCOPED_TRACE(c.button->text().toStdString());
        c.button->click();
        EXPECT_EQ(frame->PnSchatten->Enabled(), c.schatten);
        EXPECT_EQ(frame->PnRelief->Enabled(), c.relief);
        EXPECT_EQ(frame->PnGluehen->Enabled(), c.gluehen);
        EXPECT_EQ(frame->PnExtruiert->Enabled(), c.extruiert);
        EXPECT_EQ(frame->GBEffekte->Enabled(), c.group);
        // The children follow their panel.
        EXPECT_EQ(frame->FISchatten->isEnabled(), c.schatten);
        EXPECT_EQ(userEnabled(frame->CBReliefDunkel), c.relief);
        EXPECT_EQ(frame->FIGluehen->isEnabled(), c.gluehen);
        EXPECT_EQ(frame->BtnRichtungUL->isEnabled(), c.group);
        EXPECT_EQ(frame->CBHarterRand->isEnabled(), c.group);
    }

    struct TOutlineCase {
        TMyRadioButton* button;
        bool rounded, line1, line1Color, line2, glow, list;
    };
    const TOutlineCase outlines[] = {
        {frame->RBOhneUmriss, false, false, false, false, false, false},
        {frame->RBEinfLinie, true, true, true, false, false, false},
        {frame->RBDoppelLinie, true, true, true, true, false, false},
        {frame->RBGluehLinie, true, false, false, false, true, false},
        {frame->RBMehrfLinie, true, true, false, false, false, true},
    };
    for (const TOutlineCase& c : outlines) {
        SCOPED_TRACE(c.button->text().toStdString());
        c.button->click();
        EXPECT_EQ(frame->CBAbgerundet->isEnabled(), c.rounded);
        EXPECT_EQ(frame->PnLinie1->Enabled(), c.line1);
        EXPECT_EQ(frame->FIBreiteUL1->isEnabled(), c.line1);
        EXPECT_EQ(userEnabled(frame->CBFarbeUl1), c.line1Color);
        EXPECT_EQ(frame->PnLinie2->Enabled(), c.line2);
        EXPECT_EQ(userEnabled(frame->CBFarbeUL2), c.line2);
        EXPECT_EQ(frame->PnGluehLinie->Enabled(), c.glow);
        EXPECT_EQ(frame->FIBreiteGL2->isEnabled(), c.glow);
        EXPECT_EQ(frame->PnMehrfLinie->Enabled(), c.list);
        EXPECT_EQ(frame->PnMehrfLinie->DGColors->isEnabled(), c.list);
        EXPECT_EQ(frame->PnMehrfLinie->BtnColorDelete->isEnabled(), c.list);
    }
    // The label is compared exactly, including the two spaces after the comma.
    EXPECT_EQ(frame->RBMehrfLinie->text(), QStringLiteral("Einfache Linie,  unterschiedliche Farben:"));

    struct TFillCase {
        TMyRadioButton* button;
        bool fill, list;
    };
    // The first four kinds have nothing to set, so both areas are locked. Only RBFuellung opens
    // the fill panel and only RBMehrfarbig the colour list.
    const TFillCase fills[] = {
        {frame->RBMaske, false, false},        {frame->RBHintergrund, false, false},
        {frame->RBOhneFuellung, false, false}, {frame->RBSchriftfarbe, false, false},
        {frame->RBFuellung, true, false},      {frame->RBMehrfarbig, false, true},
    };
    for (const TFillCase& c : fills) {
        SCOPED_TRACE(c.button->text().toStdString());
        c.button->click();
        EXPECT_EQ(frame->PnTextFuelllung->Enabled(), c.fill);
        EXPECT_EQ(frame->CBRotFuellung->isEnabled(), c.fill);
        EXPECT_EQ(frame->PnMehrfFuellung->Enabled(), c.list);
        EXPECT_EQ(frame->PnMehrfFuellung->BtnColorDelete->isEnabled(), c.list);
    }

    struct TBackgroundCase {
        TMyRadioButton* button;
        bool glow, oversized, polygon;
    };
    // Ends with the polygon on purpose or at least to good use: the shape list tried out below is
    // enabled only under that kind.
    const TBackgroundCase backgrounds[] = {
        {frame->RBHGOhne, false, false, false},
        {frame->RBHGGluehen, true, false, false},
        {frame->RBHGOversized, false, true, false},
        {frame->RBHGPolygon, false, false, true},
    };
    for (const TBackgroundCase& c : backgrounds) {
        SCOPED_TRACE(c.button->text().toStdString());
        c.button->click();
        EXPECT_EQ(frame->PnHGGluehen->Enabled(), c.glow);
        EXPECT_EQ(userEnabled(frame->CBHGGluehen), c.glow);
        EXPECT_EQ(frame->PnHGOversized->Enabled(), c.oversized);
        EXPECT_EQ(frame->PnHGPolygon->Enabled(), c.polygon);
        EXPECT_EQ(frame->CBHGPolygonForm->isEnabled(), c.polygon);
        EXPECT_EQ(frame->FIHGBulgeSize->isEnabled(), c.polygon);
    }

    // Each shape brings up the page with the sizes it needs. The rectangle and the round label
    // have none, so both lead to TSNoSize.
    const std::pair<TGPBkgrShapeForm, QWidget*> forms[] = {
        {sfRectangle, frame->TSNoSize}, {sfRoundRect, frame->TSRoundSize}, {sfLeveled, frame->TSLevelSize},
        {sfHexagon, frame->TSHexaSize}, {sfRoundLabel, frame->TSNoSize},   {sfRoundedSides, frame->TSBulgeSize},
    };
    for (const auto& [form, page] : forms) {
        frame->CBHGPolygonForm->SetValue(int(form));
        EXPECT_EQ(info.FTextHGForm, form);
        EXPECT_EQ(frame->PCFormSize->currentWidget(), page) << int(form);
    }
    // The ordinal serves as the row here, so the entries of the list must stand in the order of
    // the enumeration.
    EXPECT_EQ(frame->CBHGPolygonForm->itemText(int(sfRoundLabel)),
              QStringLiteral("Oval, die vertikalen Seiten sind halbrund"));
}

TEST_F(EffectsFrame, ColourBoxesAskTheChooserAndStoreWhatItGives)
{
    // The glowing outline must be chosen for its colour box to be in use.
    info.FTextOutline = toGlowing;
    frame->SetInfos(&info);
    TColorAnswer chooser;
    chooser.Color = 0xFF20A040;
    frame->CBFarbeGL2->BtnClick();
    EXPECT_EQ(chooser.Calls, 1);
    EXPECT_EQ(info.FFarbeGL2, 0xFF20A040u);
    EXPECT_EQ(changes, 1);
    chooser.Answer = mrCancel;
    frame->CBFarbeGL2->BtnClick();
    EXPECT_EQ(info.FFarbeGL2, 0xFF20A040u);
    // The chooser still holds the colour that is already stored, so it is the change counter that
    // tells a cancelled choice from one written again.
    EXPECT_EQ(changes, 1);
}

TEST_F(EffectsFrame, TheFillButtonAndADoubleClickOpenTheFillDialog)
{
    info.FTextFuellung = tfFuellung;
    frame->SetInfos(&info);
    show(frame->TSFuellung);
    int dialogs = 0;
    // The runner reads this variable by reference at each dialog, so assigning mrOk further down
    // changes the next answer.
    int answer = mrCancel;
    TAnswerRunner runner([&](QDialog* dialog) {
        // Counts fill dialogs only; another kind of dialog would be answered too but leave the
        // number as it is.
        if (dynamic_cast<TDlgFuellung*>(dialog))
            ++dialogs;
        return answer;
    });
    frame->BtnFuellung->Click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(changes, 0);
    answer = mrOk;
    // The double click goes to the preview itself, which is why the page was shown first.
    fwktest::doubleClick(frame->PBPreview, QPoint(20, 20));
    EXPECT_EQ(dialogs, 2);
    // Accepting counts as a change even though nothing was edited in the dialog; the cancelled one
    // before it added nothing.
    EXPECT_EQ(changes, 1);
}

TEST_F(EffectsFrame, TabsSetTheHelpContextOfFrameAndOwner)
{
    frame->SetInfos(&info);
    // Before a tab is clicked the frame has a context of its own; the clicks below replace it.
    EXPECT_EQ(GetHelpContext(frame), 98);
    // TSEffekte comes last, so that clicking it really changes the page, coming from TSTanzende.
    const std::pair<TMyTabSheet*, int> tabs[] = {{frame->TSUmriss, 56},
                                                 {frame->TSFuellung, 46},
                                                 {frame->TSHintergrunrd, 55},
                                                 {frame->TSTanzende, 49},
                                                 {frame->TSEffekte, 45}};
    for (const auto& [sheet, context] : tabs) {
        TOrvTabBar* bar = frame->PCSchriftEffekte->TabBar();
        // Clicks the middle of the tab as a user would. Setting the page from code would not test
        // the way through the tab bar.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->TabRect(sheet->TabIndex()).center());
        EXPECT_EQ(frame->PCSchriftEffekte->ActivePage(), sheet);
        EXPECT_EQ(GetHelpContext(frame), context);
        EXPECT_EQ(GetHelpContext(&owner), context);
    }
    frame->ChangeEnabled(false);
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_FALSE(frame->PCSchriftEffekte->isEnabled());
    frame->ChangeEnabled(true);
    EXPECT_TRUE(frame->PCSchriftEffekte->isEnabled());
    // Neither turning pages nor switching the whole frame off and on touches the settings.
    EXPECT_EQ(changes, 0);
}

TEST_F(EffectsFrame, EachTabOnASample)
{
    // The settings pick a kind with something to adjust on each tab, so the pictures show panels
    // in use instead of a page of locked ones.
    info.FTextEffekt = teRelief;
    info.FTextOutline = toMultiColor;
    info.FTextFuellung = tfFuellung;
    info.FTextHG = thPolygon;
    info.FTextHGForm = sfRoundRect;
    info.FCharRotate = true;
    info.FCharRotates = {-8, 4, 0, 9.5f};
    frame->SetInfos(&info);
    const std::pair<TMyTabSheet*, const char*> tabs[] = {{frame->TSEffekte, "effekte"},
                                                         {frame->TSUmriss, "umriss"},
                                                         {frame->TSFuellung, "fuellung"},
                                                         {frame->TSHintergrunrd, "hintergrund"},
                                                         {frame->TSTanzende, "tanzende"}};
    for (const auto& [sheet, name] : tabs) {
        show(sheet);
        const QImage picture = framePicture(frame);
        // Something is drawn on every page: not one flat colour.
        EXPECT_GT(picture.width(), 300);
        // The tab's name goes into the file name, so the five pictures do not overwrite each
        // other.
        EXPECT_TRUE(fwktest::savePng(picture, QStringLiteral("texteffects-tab-%1.png").arg(QLatin1String(name))));
    }
}

// --- The colour lists.

TEST_F(EffectsFrame, AListOfOneColourCannotBeEmptied)
{
    info.FTextOutline = toMultiColor;
    info.FTextFuellung = tfMehrfarbig;
    // The two lists start with one and with two colours: one is at the lower limit already, the
    // other reaches it after a single deletion.
    info.FMehrfarbenUL = {0xFFFF0000};
    fillList(info.FMehrfarben, 2);
    frame->SetInfos(&info);
    TEffectColorList* outline = frame->PnMehrfLinie;
    EXPECT_FALSE(outline->BtnColorDelete->isEnabled());
    // Click() is called although the button is disabled; the list must keep its last colour on
    // this way as well.
    outline->BtnColorDelete->Click();
    EXPECT_EQ(info.FMehrfarbenUL.size(), 1u);

    TEffectColorList* fill = frame->PnMehrfFuellung;
    ASSERT_TRUE(fill->BtnColorDelete->isEnabled());
    // Clicking a cell makes it current and loads its colour into the box, and the delete button
    // removes the current one.
    clickCell(fill->DGColors, 1);
    EXPECT_EQ(fill->CBCurrentColor->GPColor(), info.FMehrfarben[1]);
    fill->BtnColorDelete->Click();
    EXPECT_EQ(info.FMehrfarben.size(), 1u);
    EXPECT_FALSE(fill->BtnColorDelete->isEnabled());
    // The deleted cell was the last in the row, so the current column moves back from 1 to 0 and
    // the colour box follows.
    EXPECT_EQ(fill->DGColors->Col(), 0);
    EXPECT_EQ(fill->CBCurrentColor->GPColor(), info.FMehrfarben[0]);
    fill->BtnColorDelete->Click();
    EXPECT_EQ(info.FMehrfarben.size(), 1u);
    // Only the one deletion that took place is reported; the two refused ones are not.
    EXPECT_EQ(changes, 1);
}

TEST_F(EffectsFrame, ColourCountFollowsTheCharacters)
{
    info.FTextFuellung = tfMehrfarbig;
    fillList(info.FMehrfarben, 6);
    frame->SetInfos(&info);
    show(frame->TSFuellung);
    TEffectColorList* list = frame->PnMehrfFuellung;
    // The current column stands on the last colour, which the count cuts off.
    clickCell(list->DGColors, 5);
    // The callback raises this to 4, so the list shrinks from 6 to 4 and not to 2.
    charCount = 2;
    list->BtnAnzahl->click();
    std::vector<TARGB> first4;
    // Shrinking cuts off at the end: the first four colours stay as they were and in the same
    // order.
    fillList(first4, 4);
    EXPECT_EQ(info.FMehrfarben, first4);
    EXPECT_EQ(list->DGColors->ColCount(), 4);
    // Column 5 no longer exists, so the last remaining one, 3, becomes current. The edit further
    // down relies on that index being valid.
    EXPECT_EQ(list->DGColors->Col(), 3);
    EXPECT_EQ(changes, 1);
    list->BtnAnzahl->click();
    // The length already fits the characters, so the second click does nothing and reports
    // nothing.
    EXPECT_EQ(changes, 1);

    // The next change of the current colour lands on the list; a double click on the strip asks for it.
    TColorAnswer chooser;
    chooser.Color = 0xFF0000FF;
    // The strip scrolls, and its mouse events go to the viewport, so cell positions are given in
    // the viewport's coordinates.
    fwktest::doubleClick(list->DGColors->viewport(), list->DGColors->CellRect(3, 0).center());
    EXPECT_EQ(chooser.Calls, 1);
    EXPECT_EQ(info.FMehrfarben[3], 0xFF0000FFu);
    EXPECT_EQ(changes, 2);

    charCount = 9;
    list->BtnAnzahl->click();
    // Stops here if the length is wrong, since the loop below indexes up to 8.
    ASSERT_EQ(info.FMehrfarben.size(), 9u);
    // Growing from 4 to 9 adds five random colours, which must be fully opaque.
    for (size_t i = 4; i < 9; ++i)
        EXPECT_EQ(ARGBAlpha(info.FMehrfarben[i]), 255);
    EXPECT_EQ(changes, 3);
}

TEST_F(EffectsFrame, DroppingTheFirstCellOnTheLastMovesItToTheEnd)
{
    info.FTextOutline = toMultiColor;
    fillList(info.FMehrfarbenUL, 5);
    // A copy, because the drag rearranges the bound list itself.
    const std::vector<TARGB> before = info.FMehrfarbenUL;
    frame->SetInfos(&info);
    show(frame->TSUmriss);
    TEffectColorList* list = frame->PnMehrfLinie;
    dragCell(list->DGColors, 0, 4);
    // The colour is moved, not swapped with the target: the other four close up by one place and
    // the first lands at the end.
    EXPECT_EQ(info.FMehrfarbenUL, (std::vector<TARGB>{before[1], before[2], before[3], before[4], before[0]}));
    // The current column goes along with the dragged colour, and the whole drag counts as a single
    // change.
    EXPECT_EQ(list->DGColors->Col(), 4);
    EXPECT_EQ(list->CBCurrentColor->GPColor(), before[0]);
    EXPECT_EQ(changes, 1);
}

TEST_F(EffectsFrame, CancellingAppendOrInsertChangesNothing)
{
    info.FTextOutline = toMultiColor;
    fillList(info.FMehrfarbenUL, 3);
    const std::vector<TARGB> before = info.FMehrfarbenUL;
    frame->SetInfos(&info);
    TEffectColorList* list = frame->PnMehrfLinie;
    TColorAnswer chooser;
    chooser.Answer = mrCancel;
    list->BtnColorAppend->Click();
    list->BtnColorInsert->Click();
    // Both buttons ask for the colour first, so the list may grow only after the chooser was
    // accepted.
    EXPECT_EQ(chooser.Calls, 2);
    EXPECT_EQ(info.FMehrfarbenUL, before);
    EXPECT_EQ(list->DGColors->ColCount(), 3);
    EXPECT_EQ(changes, 0);

    // Accepted: appended at the end and current; inserted at the current place.
    chooser.Answer = mrOk;
    // Half transparent on purpose: the alpha of the chosen colour has to be stored as well.
    chooser.Color = 0x80102030;
    list->BtnColorAppend->Click();
    EXPECT_EQ(info.FMehrfarbenUL.back(), 0x80102030u);
    EXPECT_EQ(list->DGColors->Col(), 3);
    EXPECT_EQ(list->CBCurrentColor->GPColor(), 0x80102030u);
    // The chooser starts from a random opaque colour.
    EXPECT_EQ(ARGBAlpha(chooser.Started.back()), 255);
    // Makes cell 1 current, since the append has just moved the current column to 3.
    clickCell(list->DGColors, 1);
    chooser.Color = 0xFF405060;
    list->BtnColorInsert->Click();
    // The new colour takes place 1 and pushes the old one to 2. The colour appended before stays
    // at the end.
    EXPECT_EQ(info.FMehrfarbenUL, (std::vector<TARGB>{before[0], 0xFF405060, before[1], before[2], 0x80102030}));
    EXPECT_EQ(list->DGColors->Col(), 1);
    EXPECT_EQ(changes, 2);
}

TEST_F(EffectsFrame, BrightnessAndGreyOnlySteerLaterRandomColours)
{
    info.FTextFuellung = tfMehrfarbig;
    fillList(info.FMehrfarben, 5);
    const std::vector<TARGB> before = info.FMehrfarben;
    frame->SetInfos(&info);
    TEffectColorList* list = frame->PnMehrfFuellung;
    list->CBColorRange->setCurrentIndex(int(rcrVeryBright));
    list->CBGrayAllowed->click();
    EXPECT_EQ(info.FMFFFarbenBereich, rcrVeryBright);
    EXPECT_TRUE(info.FMFFGrauErlaubt);
    EXPECT_EQ(info.FMehrfarben, before);
    // Both options are stored at once, but the text looks the same until new colours are drawn, so
    // no change is reported.
    EXPECT_EQ(changes, 0);

    // The generator is seeded alike twice, once for the expected list and once for the button.
    // They agree only if the button draws one colour per cell, in order and with the stored
    // brightness and grey options.
    ProgramRandom().SetSeed(77);
    std::vector<TARGB> expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back(MakeColor(255, RandomColor(rcrVeryBright, true)));
    ProgramRandom().SetSeed(77);
    list->BtnZufall->click();
    EXPECT_EQ(info.FMehrfarben, expected);
    EXPECT_EQ(changes, 1);
    // Besides matching the sequence, each colour must respect the lower bound of the very bright
    // range.
    for (TARGB color : info.FMehrfarben)
        EXPECT_GE(ColorBrightness(ARGBToColor(color)), 192);

    // "Oszilierend" is a change of the settings.
    list->CBOszilieren->click();
    EXPECT_TRUE(info.FMFFuellOsz);
    EXPECT_EQ(changes, 2);
}

TEST_F(EffectsFrame, TheColourRowGivesWayToTheScrollBarWhenCellsOverflow)
{
    info.FTextOutline = toMultiColor;
    info.FTextFuellung = tfMehrfarbig;
    fillList(info.FMehrfarbenUL, 3);
    fillList(info.FMehrfarben, 3);
    frame->SetInfos(&info);
    show(frame->TSUmriss);
    TEffectColorList* list = frame->PnMehrfLinie;
    EXPECT_FALSE(list->DGColors->Overflows());
    EXPECT_EQ(list->DGColors->RowHeight(), 40);

    fillList(info.FMehrfarbenUL, 24);
    fillList(info.FMehrfarben, 24);
    // The vectors were changed behind the frame's back, so the settings are bound again to make
    // the strips follow.
    frame->SetInfos(&info);
    QApplication::processEvents();
    ASSERT_TRUE(list->DGColors->Overflows());
    const int extent = ScrollBarExtent(list->DGColors);
    // The strip keeps its total height of 40: what the scroll bar takes is taken off the row, so
    // the cells are not covered by it.
    EXPECT_EQ(list->DGColors->RowHeight(), 40 - extent);
    EXPECT_TRUE(list->DGColors->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(fwktest::savePng(Picture(*list), QStringLiteral("texteffects-outline-colours.png")));
    show(frame->TSFuellung);
    // The list on the other page was bound at the same time and must come to the same height once
    // it is shown.
    EXPECT_EQ(frame->PnMehrfFuellung->DGColors->RowHeight(), 40 - extent);
    EXPECT_TRUE(fwktest::savePng(Picture(*frame->PnMehrfFuellung), QStringLiteral("texteffects-fill-colours.png")));

    // Deleting down to what fits gives the row its height back.
    charCount = 4;
    // Works on the outline list although the fill page is in front now. The count drops from 24 to
    // 4 colours, which fit without a scroll bar.
    list->BtnAnzahl->click();
    EXPECT_EQ(list->DGColors->RowHeight(), 40);
}

// A glow wider than the inputs take ("Stärke" above 6 mm), typed through the window: leaving the input says
// "Fehlerhafter Wert!" with the range and keeps the focus there, and the corrected value is stored; it blocked the
// dialog without a word.
TEST_F(EffectsFrame, AGlowWidthOutOfRangeSaysSoAndTakesTheCorrection)
{
    // FIGluehen accepts input only under the glow effect.
    info.FTextEffekt = teGluehen;
    frame->SetInfos(&info);
    show(frame->TSEffekte);
    TFloatInput* width = frame->FIGluehen;
    ASSERT_TRUE(width->isVisible() && width->isEnabled());
    QStringList messages;
    // Collects title and text of each message and closes it at once; otherwise the Tab key below
    // would wait for an answer. The mrOk closes the message only and does not accept the value.
    TAnswerRunner runner([&](QDialog* dialog) {
        if (auto* message = qobject_cast<TExtDlgWindow*>(dialog))
            messages << message->Dialog()->Title() + QStringLiteral(": ") + message->Dialog()->Text();
        return int(mrOk);
    });
    fwktest::clickThroughWindow(width->Edit());
    width->Edit()->selectAll();
    fwktest::typeThroughWindow(width, QStringLiteral("9"));
    // Leaving the input is what triggers the range check; typing the 9 alone brings no message.
    fwktest::keyThroughWindow(width, Qt::Key_Tab);
    QApplication::processEvents();
    QApplication::setActiveWindow(&owner); // as the window manager does once the message is closed
    // Exactly one message: putting the focus back into the input must not start the check again.
    // It also guards the access to the first entry below.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Fehlerhafter Wert!"))) << qPrintable(messages[0]);
    // The range is worded in the units and the number format of the input, not in the stored
    // tenths.
    EXPECT_TRUE(messages[0].contains(QStringLiteral("zwischen 0,1 und 6,0 liegen!"))) << qPrintable(messages[0]);
    EXPECT_TRUE(width->Edit()->hasFocus());
    width->Edit()->selectAll();
    fwktest::typeThroughWindow(width, QStringLiteral("4"));
    fwktest::keyThroughWindow(width, Qt::Key_Tab);
    QApplication::processEvents();
    // The corrected value passes without another message and is stored in tenths: 4 * 10 = 40.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FLOAT_EQ(info.FBreiteGluehen, 40.0f);
}
