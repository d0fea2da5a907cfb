// Walk: the fill and pattern editor as the user opens it from a shape's dialog, every pattern and tile page shown by
// a click on its tab, and the editor left by Escape and by "Übernehmen"; every click and key goes through the window.
#include "tests/app/walks_fixture.h"

#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/frafuellung.h"
#include "editors/fill/frafuellung3.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/fill/patternfilleditor.h"
#include "editors/charlistbox.h"
#include "editors/dlgschriften.h"
#include "editors/dlgsonderzeichen.h"
#include "editors/fontclasses.h"
#include "editors/frmedittextpath.h"
#include "editors/myformtextedit.h"
#include "fields/text/feldtext.h"
#include "fills/fillinfo.h"
#include "foundation/filer.h"
#include "fills/fillkinds.h"
#include "fills/patterns/patternbasic.h"
#include "fills/patterns/patternstripes.h"
#include "properties/dialogs/dlgfeldshape.h"
#include "properties/dialogs/dlgfeldvartext.h"
#include "properties/frames/fraobjvartext.h"
#include "properties/frames/frarahmenfuellung.h"
#include "text/formtext/formtext.h"
#include "texteffects/textinfo.h"
#include "document/fwkedithelper.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/updownbase.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "editors/promptediting.h"
#include "widgets/speedbuttons.h"
#include "widgets/tabbar.h"

#include <QApplication>
#include <QBuffer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace apptest {
namespace {

// Shows a dialog that the test's runner hands over as the modal loop would, active and exposed.
void showDialog(QDialog* Dialog)
{
    Dialog->show();
    Dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog));
    QApplication::processEvents();
}

// A click on Widget at Pos (its middle by default) as the window system delivers it to the widget's window.
void clickThroughWindow(QWidget* Widget, QPoint Pos = {-1, -1})
{
    QWidget* window = Widget->window();
    const QPoint local = Pos.x() < 0 ? Widget->rect().center() : Pos;
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, Widget->mapTo(window, local));
    QApplication::processEvents();
}

void keyThroughWindow(QWidget* Window, Qt::Key Key, Qt::KeyboardModifiers Keys = {})
{
    QTest::keyClick(Window->windowHandle(), Key, Keys);
    QApplication::processEvents();
}

// Tab index of a sheet: the sheets before it whose tab shows.
int tabOf(const TMyPageControl* Control, const TMyTabSheet* Sheet)
{
    int index = 0;
    for (int i = 0; i < Control->PageCount() && Control->Page(i) != Sheet; ++i)
        index += Control->Page(i)->TabVisible() ? 1 : 0;
    return index;
}

// A click on the sheet's tab; a tab out of the row's view is brought in first by the row's arrow buttons.
void clickTab(TMyPageControl* Control, TMyTabSheet* Sheet)
{
    TOrvTabBar* bar = Control->TabBar();
    const int index = tabOf(Control, Sheet);
    const auto arrow = [&](const char* Name) { return bar->findChild<QToolButton*>(QString::fromLatin1(Name)); };
    const auto inView = [&] {
        QRect free = bar->rect();
        if (QToolButton* left = arrow("ScrollLeftButton"); left && left->isVisible())
            free.setRight(std::min(free.right(), left->geometry().left() - 1));
        return free.contains(bar->TabRect(index));
    };
    for (int i = 0; i < bar->count() && !inView(); ++i) {
        const bool right = bar->TabRect(index).left() > 0;
        QToolButton* button = arrow(right ? "ScrollRightButton" : "ScrollLeftButton");
        if (!button || !button->isVisible() || !button->isEnabled())
            break;
        clickThroughWindow(button);
    }
    clickThroughWindow(bar, bar->TabRect(index).center());
}

TMyTabSheet* pageHolding(QWidget* Widget)
{
    for (QWidget* w = Widget; w; w = w->parentWidget())
        if (auto* page = qobject_cast<TMyTabSheet*>(w))
            return page;
    return nullptr;
}

// The text with its parts and attributes, as the layout file keeps it.
QByteArray streamOf(const TMyFormText& Text)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(&buffer);
        Text.Write(writer);
    }
    return buffer.data();
}

TPatternType patternOf(const TFeldBasis* Feld)
{
    const auto* flaeche = dynamic_cast<const TFeldFlaeche*>(Feld);
    const TFillInfo* fill = flaeche ? flaeche->InnerFill() : nullptr;
    return fill && fill->Pattern() ? fill->Pattern()->PatternType() : ptNone;
}

struct PatternPage {
    TPatternType Kind;
    const char* Caption;
    bool ElementFill;
};

// clang-format off
const PatternPage PatternPages[] = {
    {ptNone, "Ohne Muster", false},          {ptFlower, "Blumen", true},
    {ptStar, "Polygone/Sterne", true},       {ptCircles, "Kreise", true},
    {ptRays, "Strahlen", true},              {ptStripes, "Streifen", false},
    {ptThreads, "Fäden", false},             {ptTiles, "Kacheln", true},
    {ptVichy, "Vichy-Muster", false},        {ptTartan, "Tartan-Muster", false},
    {ptKonfetti, "Konfetti", false},         {ptQuadrate, "Quadrate", false},
    {ptShapes, "Shapes", true},              {ptRauten, "Rauten", false},
    {ptXmasStar, "Weihnachtssterne", true},  {ptTexturen, "Bitmaps", false},
};
const char* const TileCaptions[] = {"Rechtecke", "Rauten", "Sechsecke", "Achtecke", "Ellenbogenverband",
                                    "Parkettverband"};
// clang-format on

struct WalkEditors : WalkTest {
    void SetUp() override
    {
        WalkTest::SetUp();
        // As the program's start does before the fill editor is first used.
        InstallPatternPages();
    }

    // Draws a shape and opens its fill editor as the user does: the dialog's page of outline and fill, the fill
    // switched on, its button. InFill works in the shown editor and answers its result.
    TFeldBasis* shapeWithFill(const std::function<int(TDlgFuellung*)>& InFill)
    {
        return drawField(QStringLiteral("AcFelderShape"), 800, 700, 1200, 1100, [&](QDialog* Dialog) {
            if (auto* fill = qobject_cast<TDlgFuellung*>(Dialog)) {
                showDialog(fill);
                const int result = InFill(fill);
                fill->hide();
                return result;
            }
            auto* dlg = qobject_cast<TDlgFeldShape*>(Dialog);
            if (!dlg)
                return -1;
            showDialog(dlg);
            clickTab(dlg->PageControl1, pageHolding(dlg->FraRahmenFuellung));
            TFraFuellung3* frame = dlg->FraRahmenFuellung->FraFuellung;
            if (!frame->CPFuellung->Checked())
                clickThroughWindow(frame->CPFuellung->CheckBox());
            EXPECT_TRUE(frame->CPFuellung->Checked());
            clickThroughWindow(frame->BtnFuellung);
            dlg->hide();
            return int(mrYes);
        });
    }

    // Draws a variable text and works in its dialog's page of the displayed information: InFrame clicks there, and
    // each editor it opens is shown and worked by InEditor, which answers the editor's result.
    void varTextEditors(const std::function<void(TFraObjVarText*)>& InFrame,
                        const std::function<int(QDialog*)>& InEditor)
    {
        drawField(QStringLiteral("AcFelderVarText"), 300, 300, 1200, 700, [&](QDialog* Dialog) {
            auto* dlg = qobject_cast<TDlgFeldVarText*>(Dialog);
            if (!dlg) {
                showDialog(Dialog);
                const int result = InEditor(Dialog);
                Dialog->hide();
                return result;
            }
            showDialog(dlg);
            clickTab(dlg->PageControl1, pageHolding(dlg->FraObjVarText));
            InFrame(dlg->FraObjVarText);
            dlg->hide();
            return int(mrYes);
        });
    }

    void shotOf(QWidget& Window, const QString& Name)
    {
        QApplication::processEvents();
        savePng(Window, QStringLiteral("walks/editors/%1.png").arg(Name));
    }
};

TEST_F(WalkEditors, FillEditorShowsEveryPatternAndTilePageByItsTabAndEscapeKeepsTheFill)
{
    walk = QStringLiteral("editors");
    firstStart(kaA4_A4_Hochformat);
    bool walked = false;
    TFeldBasis* shape = shapeWithFill([&](TDlgFuellung* Fill) {
        walked = true;
        EXPECT_EQ(Fill->windowTitle(), QStringLiteral("Füllung bearbeiten:"));
        EXPECT_EQ(Fill->BtnOK->text(), QStringLiteral("Übernehmen"));
        EXPECT_EQ(Fill->BtnCancel->text(), QStringLiteral("Verwerfen"));
        EXPECT_EQ(Fill->TSBGFuellung->Caption(), QStringLiteral("Hintergrundfüllung"));
        EXPECT_EQ(Fill->TSMusterFuellung->Caption(), QStringLiteral("Musterfüllung"));
        for (const PatternPage& page : PatternPages) {
            SCOPED_TRACE(page.Caption);
            TMyTabSheet* sheet = Fill->PatternSheet(page.Kind);
            EXPECT_EQ(sheet->Caption(), QString::fromUtf8(page.Caption));
            clickTab(Fill->PCMuster, sheet);
            EXPECT_EQ(Fill->PCMuster->ActivePage(), sheet);
            EXPECT_EQ(Fill->PatternType(), page.Kind);
            EXPECT_EQ(Fill->TSMusterFuellung->TabVisible(), page.ElementFill);
            shotOf(*Fill, QStringLiteral("fill-%1-%2")
                              .arg(int(page.Kind), 2, 10, QLatin1Char('0'))
                              .arg(QString::fromUtf8(page.Caption).replace(QLatin1Char('/'), QLatin1Char('-'))));
        }
        clickTab(Fill->PCMuster, Fill->TSKacheln);
        for (int kind = 0; kind < 6; ++kind) {
            SCOPED_TRACE(TileCaptions[kind]);
            TMyTabSheet* sheet = Fill->TileSheet(kind);
            EXPECT_EQ(sheet->Caption(), QString::fromUtf8(TileCaptions[kind]));
            clickTab(Fill->PCKacheln, sheet);
            EXPECT_EQ(Fill->PCKacheln->ActivePage(), sheet);
            shotOf(*Fill, QStringLiteral("fill-tile-%1-%2").arg(kind).arg(TileCaptions[kind]));
        }
        // The element fill's sheet, shown, then hidden by a kind without element fill: the background's returns.
        clickTab(Fill->PCMuster, Fill->PatternSheet(ptFlower));
        clickTab(Fill->PCFuellung, Fill->TSMusterFuellung);
        EXPECT_EQ(Fill->PCFuellung->ActivePage(), Fill->TSMusterFuellung);
        clickTab(Fill->PCMuster, Fill->PatternSheet(ptStripes));
        EXPECT_EQ(Fill->PCFuellung->ActivePage(), Fill->TSBGFuellung);
        // The background frame: each kind's radio button enables its own control alone.
        TFraFuellung* frame = Fill->FraBGFuellung;
        const std::pair<TMyRadioButton*, TFillType> kinds[] = {{frame->RBFarbe, ftBlending},
                                                               {frame->RBMuster, ftTexture},
                                                               {frame->RBSchraffur, ftHatched},
                                                               {frame->RBKeine, ftNone}};
        for (const auto& [radio, kind] : kinds) {
            SCOPED_TRACE(radio->text().toStdString());
            clickThroughWindow(radio);
            EXPECT_EQ(frame->FillType(), kind);
            // The panels keep their windows enabled and pass their own state to their controls.
            EXPECT_EQ(frame->CBFarbe->Enabled(), kind == ftBlending);
            EXPECT_EQ(frame->MBMuster->Enabled(), kind == ftTexture);
            EXPECT_EQ(frame->PnSchraffur->Enabled(), kind == ftHatched);
            EXPECT_FALSE(frame->BtnBild->isEnabled());
            shotOf(*Fill, QStringLiteral("fill-background-%1").arg(int(kind)));
        }
        keyThroughWindow(Fill, Qt::Key_Escape);
        EXPECT_FALSE(Fill->isVisible());
        return Fill->result();
    });
    ASSERT_TRUE(walked);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(patternOf(shape), ptNone);
}

TEST_F(WalkEditors, FillEditorAcceptedByItsButtonStoresThePageClicked)
{
    walk = QStringLiteral("editors");
    firstStart(kaA4_A4_Hochformat);
    TFeldBasis* shape = shapeWithFill([&](TDlgFuellung* Fill) {
        clickTab(Fill->PCMuster, Fill->PatternSheet(ptTiles));
        clickTab(Fill->PCKacheln, Fill->TileSheet(2));
        clickThroughWindow(Fill->BtnOK);
        EXPECT_FALSE(Fill->isVisible());
        return Fill->result();
    });
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(patternOf(shape), ptTiles);
    shot(QStringLiteral("tiles-accepted"));
}

// The stripes page by its buttons: two stripes appended, the last one deleted by its own button, an angle button;
// "Übernehmen" stores what the page shows.
TEST_F(WalkEditors, StripesPageAppendsDeletesAndTurnsByItsButtons)
{
    walk = QStringLiteral("editors");
    firstStart(kaA4_A4_Hochformat);
    TFeldBasis* shape = shapeWithFill([&](TDlgFuellung* Fill) {
        clickTab(Fill->PCMuster, Fill->PatternSheet(ptStripes));
        auto* append = Fill->findChild<QPushButton*>(QStringLiteral("BtnStripesAppend"));
        EXPECT_EQ(append->text(), QStringLiteral("Weiteren Streifen hinzufügen"));
        const auto row = [&](int Index) {
            return Fill->findChild<QWidget*>(QStringLiteral("FraFuellungStreifen%1").arg(Index));
        };
        const auto button = [&](int Index, const char* Name) {
            return row(Index)->findChild<TImgSpeedBtn*>(QString::fromLatin1(Name));
        };
        if (Fill->PatternStripes()->Count() != 1) {
            ADD_FAILURE() << "a new stripes pattern holds " << Fill->PatternStripes()->Count() << " stripes";
            return int(mrCancel);
        }
        EXPECT_FALSE(button(0, "BtnMoveUp")->isVisible());
        EXPECT_FALSE(button(0, "BtnMoveDown")->isVisible());
        EXPECT_FALSE(button(0, "BtnDelete")->isEnabled());
        clickThroughWindow(append);
        clickThroughWindow(append);
        if (Fill->PatternStripes()->Count() != 3) {
            ADD_FAILURE() << "appended twice: " << Fill->PatternStripes()->Count() << " stripes";
            return int(mrCancel);
        }
        EXPECT_FALSE(button(0, "BtnMoveUp")->isVisible());
        EXPECT_TRUE(button(1, "BtnMoveUp")->isVisible());
        EXPECT_TRUE(button(1, "BtnMoveDown")->isVisible());
        EXPECT_FALSE(button(2, "BtnMoveDown")->isVisible());
        EXPECT_TRUE(button(2, "BtnDelete")->isEnabled());
        shotOf(*Fill, QStringLiteral("fill-streifen-drei"));
        clickThroughWindow(button(2, "BtnDelete"));
        QApplication::processEvents();
        EXPECT_EQ(Fill->PatternStripes()->Count(), 2);
        EXPECT_EQ(row(2), nullptr);
        EXPECT_FALSE(button(1, "BtnMoveDown")->isVisible());
        clickThroughWindow(Fill->findChild<QWidget*>(QStringLiteral("BtnStripesP22")));
        EXPECT_EQ(Fill->PatternStripes()->Angle(), 22.5f);
        clickThroughWindow(Fill->findChild<QWidget*>(QStringLiteral("BtnStripesN67")));
        EXPECT_EQ(Fill->PatternStripes()->Angle(), -67.5f);
        shotOf(*Fill, QStringLiteral("fill-streifen-zwei-gedreht"));
        clickThroughWindow(Fill->BtnOK);
        return Fill->result();
    });
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(patternOf(shape), ptStripes);
    const auto* stripes =
        static_cast<const TPatternStripes*>(dynamic_cast<TFeldFlaeche*>(shape)->InnerFill()->Pattern());
    EXPECT_EQ(stripes->Count(), 2);
    EXPECT_EQ(stripes->Angle(), -67.5f);
}

// Whether the user can reach Control on Sheet: shown, and no panel or group on the way switched off.
bool reachable(const QWidget* Control, const QWidget* Sheet)
{
    if (!Control->isVisibleTo(Sheet) || !Control->isEnabled())
        return false;
    for (const QWidget* w = Control; w && w != Sheet; w = w->parentWidget()) {
        if (auto* panel = qobject_cast<const TCustomOrvPanel*>(w); panel && !panel->Enabled())
            return false;
        if (auto* box = qobject_cast<const TOrvGroupBox*>(w); box && !box->Enabled())
            return false;
    }
    return true;
}

// Value as the user types it into Input: whole numbers into a whole-number input.
QString numberText(const TCustomInput* Input, double Value)
{
    if (qobject_cast<const TIntInput*>(Input))
        return QString::number(qRound(Value));
    return QString::number(Value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Every input a pattern or tile page offers, typed at one end of its range and then at the other and back to what it
// showed: both ends are taken without a word and the preview shows
// them differently; nothing on the page is cut at the editor's size.
TEST_F(WalkEditors, EveryPatternPagesInputsTakeTheEndsOfTheirRangesAndThePreviewShowsThem)
{
    walk = QStringLiteral("editors");
    firstStart(kaA4_A4_Hochformat);
    QStringList walked, unchanged, refused, cut;
    const auto walkSheet = [&](TDlgFuellung* Fill, TMyTabSheet* Sheet, const QString& Page) {
        shotOf(*Fill, QStringLiteral("enden-%1").arg(Page));
        for (const QString& control : cutControls(Fill))
            cut << Page + QStringLiteral(": ") + control;
        for (TCustomInput* input : Sheet->findChildren<TCustomInput*>()) {
            if (!reachable(input, Sheet))
                continue;
            const QString name = Page + QLatin1Char('/') + input->objectName();
            walked << name;
            const double min = input->UpDown()->MinF();
            const double max = input->UpDown()->MaxF();
            // A turn by whole circles looks the same: a twelfth of one is compared; the largest elements lie beyond
            // the preview's part of their cell: a tenth of the range is.
            const double range = max - min;
            const bool turns = std::fmod(range, 360.0) == 0;
            const bool large = input->objectName() == QLatin1String("FIStarSize")
                               || input->objectName().endsWith(QLatin1String("GroesseMax"));
            const double other = turns ? min + 30 : large ? min + range / 10 : max;
            const QString before = input->Text();
            QImage pictures[2];
            int i = 0;
            for (const double value : {other, min}) {
                runner->Titles.clear();
                clickThroughWindow(input->Edit());
                keyThroughWindow(Fill, Qt::Key_A, Qt::ControlModifier);
                fwktest::typeThroughWindow(input->Edit(), numberText(input, value));
                keyThroughWindow(Fill, Qt::Key_Return);
                if (!runner->Titles.isEmpty())
                    refused << name + QStringLiteral(" = ") + numberText(input, value) + QStringLiteral(": ")
                                   + runner->Titles.join(QLatin1Char(','));
                QApplication::processEvents();
                pictures[i++] = Fill->Preview->grab().toImage();
            }
            // Without a picture the texture page has nothing to show.
            if (pictures[0] == pictures[1] && Sheet != Fill->PatternSheet(ptTexturen))
                unchanged << name;
            // Back to what it showed, so the next input is walked from the page as it came.
            clickThroughWindow(input->Edit());
            keyThroughWindow(Fill, Qt::Key_A, Qt::ControlModifier);
            fwktest::typeThroughWindow(input->Edit(), before);
            keyThroughWindow(Fill, Qt::Key_Return);
        }
    };
    bool shown = false;
    shapeWithFill([&](TDlgFuellung* Fill) {
        shown = true;
        for (const PatternPage& page : PatternPages) {
            TMyTabSheet* sheet = Fill->PatternSheet(page.Kind);
            clickTab(Fill->PCMuster, sheet);
            if (page.Kind != ptTiles)
                walkSheet(Fill, sheet, QString::fromUtf8(page.Caption).replace(QLatin1Char('/'), QLatin1Char('-')));
        }
        clickTab(Fill->PCMuster, Fill->TSKacheln);
        for (int kind = 0; kind < 6; ++kind) {
            clickTab(Fill->PCKacheln, Fill->TileSheet(kind));
            walkSheet(Fill, Fill->TileSheet(kind), QString::fromUtf8(TileCaptions[kind]));
        }
        keyThroughWindow(Fill, Qt::Key_Escape);
        return Fill->result();
    });
    ASSERT_TRUE(shown);
    EXPECT_GT(walked.size(), 60) << qPrintable(walked.join(QLatin1Char(' ')));
    EXPECT_TRUE(refused.isEmpty()) << qPrintable(refused.join(QLatin1Char('\n')));
    EXPECT_TRUE(unchanged.isEmpty()) << qPrintable(unchanged.join(QLatin1Char('\n')));
    EXPECT_TRUE(cut.isEmpty()) << qPrintable(cut.join(QLatin1Char('\n')));
}

// A stripe's element fill pop-up: opened below its box by a click, 449 × 344 with multi-colour and random colours;
// a click on the box while it shows closes both and does not open the pop-up again.
TEST_F(WalkEditors, ElementFillPopupOpensBelowItsBoxAndClosesByAClickOnTheBox)
{
    walk = QStringLiteral("editors");
    firstStart(kaA4_A4_Hochformat);
    bool walked = false;
    shapeWithFill([&](TDlgFuellung* Fill) {
        clickTab(Fill->PCMuster, Fill->PatternSheet(ptStripes));
        auto* box = Fill->findChild<QWidget*>(QStringLiteral("FraFuellungStreifen0"))
                        ->findChild<TExpandBox*>(QStringLiteral("EBLineFill"));
        if (!box) {
            ADD_FAILURE() << "no fill box in the stripe's row";
            return int(mrCancel);
        }
        walked = true;
        clickThroughWindow(box, QPoint(10, box->height() / 2));
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        EXPECT_TRUE(TFrmPatternFill::Showing());
        EXPECT_TRUE(box->Opened());
        EXPECT_EQ(popup->geometry().topLeft(), box->mapToGlobal(QPoint(0, box->height())));
        EXPECT_EQ(popup->size(), QSize(449, 344));
        shotOf(*popup, QStringLiteral("fill-elementfuellung-popup"));
        clickThroughWindow(box, QPoint(10, box->height() / 2));
        EXPECT_FALSE(TFrmPatternFill::Showing());
        EXPECT_FALSE(box->Opened());
        keyThroughWindow(Fill, Qt::Key_Escape);
        return Fill->result();
    });
    EXPECT_TRUE(walked);
}

// The character map from the variable text's "Sonderzeichen einfügen ..." and "Symbol einfügen ...": a double click
// on a cell inserts it, Escape inserts nothing, "Alle Schriftklassen anzeigen" leaves the fonts without class out.
TEST_F(WalkEditors, CharacterMapFromTheVariableTextInsertsByDoubleClickAndNothingOnEscape)
{
    walk = QStringLiteral("editors");
    firstStart(kaA4_A4_Hochformat);
    int maps = 0;
    QString textAfterEscape, textAfterPick;
    varTextEditors(
        [&](TFraObjVarText* frame) {
            const QString before = frame->TextEdit->FormText()->AsString();
            clickThroughWindow(frame->TBSonderzeichen);
            textAfterEscape = frame->TextEdit->FormText()->AsString();
            EXPECT_EQ(textAfterEscape, before);
            clickThroughWindow(frame->TBSonderzeichen);
            textAfterPick = frame->TextEdit->FormText()->AsString();
            clickThroughWindow(frame->TBSymbol);
            EXPECT_EQ(frame->TextEdit->FormText()->AsString(), textAfterPick);
            shotOf(*frame->window(), QStringLiteral("vartext-nach-sonderzeichen"));
        },
        [&](QDialog* Dialog) {
            auto* map = qobject_cast<TDlgSonderzeichen*>(Dialog);
            if (!map)
                return -1;
            ++maps;
            if (maps == 1) {
                EXPECT_EQ(map->windowTitle(), QStringLiteral("Sonderzeichen einfügen:"));
                EXPECT_TRUE(map->CBFontname->isEnabled());
                EXPECT_TRUE(map->GBFontFamilies->Enabled());
                clickThroughWindow(map->BtnAllFamilies);
                for (int family = ffRoman; family <= ffSymbol; ++family)
                    EXPECT_TRUE(map->GBFontFamilies->Box(family)->isChecked()) << family;
                EXPECT_FALSE(map->GBFontFamilies->Box(ffDontCare)->isChecked());
                shotOf(*map, QStringLiteral("sonderzeichen-alle-klassen"));
                keyThroughWindow(map, Qt::Key_Escape);
            } else if (maps == 2) {
                const QPoint cell = map->CharListBox1->CellRect(0xE4).center();
                QWidget* window = map->window();
                QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, map->CharListBox1->mapTo(window, cell));
                QApplication::processEvents();
                EXPECT_EQ(map->CharListBox1->SelChar(), QChar(0xE4));
                shotOf(*map, QStringLiteral("sonderzeichen-gewaehlt"));
            } else {
                EXPECT_EQ(map->windowTitle(), QStringLiteral("Symbol einfügen:"));
                EXPECT_FALSE(map->GBFontFamilies->Enabled());
                EXPECT_FALSE(map->BtnAllFamilies->isEnabled());
                EXPECT_EQ(map->GBFontFamilies->Families(), FontFamilyBit(ffSymbol));
                shotOf(*map, QStringLiteral("symbol"));
                keyThroughWindow(map, Qt::Key_Escape);
            }
            EXPECT_FALSE(map->isVisible());
            return map->result();
        });
    EXPECT_EQ(maps, 3);
    EXPECT_EQ(textAfterPick.size(), textAfterEscape.size() + 1) << textAfterPick.toStdString();
    EXPECT_TRUE(textAfterPick.contains(QChar(0xE4))) << textAfterPick.toStdString();
}

// The font dialog from the variable text's "Schrift": the sample typed into its prompt shows in the preview, an
// emptied prompt shows the pangram, "Alle Schriftklassen anzeigen" ticks all seven classes, Escape writes nothing.
TEST_F(WalkEditors, FontDialogFromTheVariableTextPreviewsWhatIsTypedAndEscapeWritesNothing)
{
    walk = QStringLiteral("editors");
    firstStart(kaA4_A4_Hochformat);
    bool walked = false;
    QByteArray before, after;
    varTextEditors(
        [&](TFraObjVarText* frame) {
            before = streamOf(*frame->TextEdit->FormText());
            clickThroughWindow(frame->TBSchrift);
            after = streamOf(*frame->TextEdit->FormText());
        },
        [&](QDialog* Dialog) {
            auto* font = qobject_cast<TDlgSchriften*>(Dialog);
            if (!font)
                return -1;
            walked = true;
            EXPECT_EQ(font->windowTitle(), QStringLiteral("Schrift auswählen:"));
            clickThroughWindow(font->BtnAllFamilies);
            for (int family = ffDontCare; family <= ffSymbol; ++family)
                EXPECT_TRUE(font->GBFontFamilies->Box(family)->isChecked()) << family;
            clickThroughWindow(font->PEVorschau);
            QTest::keyClick(font->windowHandle(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(font->windowHandle(), Qt::Key_Delete);
            QApplication::processEvents();
            EXPECT_EQ(font->VorschauText(),
                      QStringLiteral("Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich."));
            for (const char typed : {'P', 'r', 'o', 'b', 'e'})
                QTest::keyClick(font->windowHandle(), typed);
            QApplication::processEvents();
            EXPECT_EQ(font->PEVorschau->text(), QStringLiteral("Probe"));
            EXPECT_EQ(font->VorschauText(), QStringLiteral("Probe"));
            // On the round button: the line beside its caption takes no click.
            clickThroughWindow(font->RBFett, QPoint(6, font->RBFett->height() / 2));
            EXPECT_TRUE(font->RBFett->isChecked());
            shotOf(*font, QStringLiteral("schrift-fett-probe"));
            // Sizes typed past either end of 4 to 1,500 points come back as that end; an arrow key stays inside.
            const std::pair<const char*, double> sizes[] = {{"2000", 1500}, {"1", 4}, {"12,5", 12.5}};
            for (const auto& [typed, size] : sizes) {
                SCOPED_TRACE(typed);
                clickThroughWindow(font->FIFontSize, QPoint(20, font->FIFontSize->height() / 2));
                QTest::keyClick(font->windowHandle(), Qt::Key_A, Qt::ControlModifier);
                for (const char* c = typed; *c; ++c)
                    QTest::keyClick(font->windowHandle(), *c);
                keyThroughWindow(font, Qt::Key_Tab);
                EXPECT_EQ(font->FIFontSize->Value(), size);
            }
            clickThroughWindow(font->FIFontSize, QPoint(20, font->FIFontSize->height() / 2));
            QTest::keyClick(font->windowHandle(), Qt::Key_A, Qt::ControlModifier);
            for (const char c : {'1', '5', '0', '0'})
                QTest::keyClick(font->windowHandle(), c);
            keyThroughWindow(font, Qt::Key_Up);
            EXPECT_EQ(font->FIFontSize->Value(), 1500);
            shotOf(*font, QStringLiteral("schrift-1500pt"));
            // Escape in the size first brings back the size the dialog opened with, then cancels the dialog.
            keyThroughWindow(font, Qt::Key_Escape);
            EXPECT_TRUE(font->isVisible());
            EXPECT_EQ(font->FIFontSize->Value(), 10);
            keyThroughWindow(font, Qt::Key_Escape);
            EXPECT_FALSE(font->isVisible());
            return font->result();
        });
    EXPECT_TRUE(walked);
    EXPECT_EQ(after, before);
}

// The tool window of a curved text's path: opened by "Textpfad bearbeiten" beside the layout, its two mode buttons
// pushed by clicks and by Shift and Ctrl, free only for the free curve; "Verwerfen" gives back what was changed.
TEST_F(WalkEditors, TextPathToolWindowByItsButtonsKeysAndPathTypes)
{
    walk = QStringLiteral("editors");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    TFeldText* text = curvedText();
    TTextInfo* info = text->TextInfo();
    const bool rotateBefore = info->RotateChars();
    const int points = int(info->CurvePts().size());

    act("AcEditTextPath")->trigger();
    TFrmEditTextPath* tool = TFrmEditTextPath::Instance();
    ASSERT_TRUE(tool->isVisible());
    tool->activateWindow();
    QApplication::setActiveWindow(tool);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
    QApplication::processEvents();
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("Verlauf des geschwungenen Textes bearbeiten:"));
    EXPECT_EQ(tool->size(), QSize(444, 111));
    EXPECT_TRUE(tool->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(tool->CBTextPfadTyp->currentText(), QStringLiteral("Eine Kurve mit %1 Verlaufspunkten").arg(points));
    EXPECT_TRUE(tool->BtnPointAdd->isEnabled() && tool->BtnPointDel->isEnabled());
    shotOf(*tool, QStringLiteral("textpfad-kurve"));

    QWindow* window = tool->windowHandle();
    // Shift pushes the add button, its release lets it up; Ctrl the same for the delete button.
    QTest::keyPress(window, Qt::Key_Shift);
    EXPECT_TRUE(tool->AddMode());
    EXPECT_FALSE(tool->DelMode());
    QTest::keyRelease(window, Qt::Key_Shift);
    EXPECT_FALSE(tool->AddMode());
    QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(tool->DelMode());
    EXPECT_FALSE(tool->AddMode());
    QTest::keyRelease(window, Qt::Key_Control);
    EXPECT_FALSE(tool->DelMode());

    // Clicks: one button pushed lets the other up; a second click lets it up.
    clickThroughWindow(tool->BtnPointAdd);
    EXPECT_TRUE(tool->AddMode());
    clickThroughWindow(tool->BtnPointDel);
    EXPECT_TRUE(tool->DelMode());
    EXPECT_FALSE(tool->AddMode());
    clickThroughWindow(tool->BtnPointDel);
    EXPECT_FALSE(tool->DelMode());

    // A Bézier path turns the mode buttons off; the field follows at once.
    clickThroughWindow(tool->CBTextPfadTyp);
    keyThroughWindow(tool, Qt::Key_Escape);
    EXPECT_TRUE(tool->isVisible()) << "Escape in the open list closed the tool window";
    keyThroughWindow(tool, Qt::Key_Down);
    EXPECT_EQ(info->TextPfadTyp(), tptBezier3);
    EXPECT_FALSE(tool->BtnPointAdd->isEnabled());
    EXPECT_FALSE(tool->BtnPointDel->isEnabled());
    shotOf(*tool, QStringLiteral("textpfad-bezier"));
    keyThroughWindow(tool, Qt::Key_Up);
    EXPECT_EQ(info->TextPfadTyp(), tptKurve);
    EXPECT_TRUE(tool->BtnPointAdd->isEnabled());
    keyThroughWindow(tool, Qt::Key_Down);

    clickThroughWindow(tool->CBRotateChars, QPoint(6, tool->CBRotateChars->height() / 2));
    EXPECT_NE(info->RotateChars(), rotateBefore);

    // "Verwerfen" gives the path type and the rotation back and ends the editing.
    clickThroughWindow(tool->BtnVerwerfen);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(info->TextPfadTyp(), tptKurve);
    EXPECT_EQ(info->RotateChars(), rotateBefore);
    EXPECT_EQ(int(info->CurvePts().size()), points);
    EXPECT_FALSE(act("AcEditTextPath")->isChecked());
}

} // namespace
} // namespace apptest
