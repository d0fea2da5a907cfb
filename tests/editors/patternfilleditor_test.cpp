// The element fill frame, the expand box and the one pop-up; the texture picker and line style boxes.
#include "editors/fill/colorlistgrid.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/lines/linestyle.h"
#include "fills/patterns/patternfill.h"
#include "tests/common/captions_whole.h"
#include "tests/editors/editors_support.h"
#include "tests/editors/fill_support.h"
#include "tests/editors/imagesource_support.h"
#include "widgets/bitmapgrid.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/modalresults.h"
#include "widgets/speedbuttons.h"
#include "widgets/updownfloat.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace filltest;

namespace {

// An opaque fill of exactly two colours, red then green, the number at which the frame no longer
// lets one be deleted.
std::unique_ptr<TPatternFill> twoColours()
{
    auto fill = std::make_unique<TPatternFill>();
    fill->SetFillType(pftMultiColor);
    // Empties the list first, so that colours a new fill may bring along do not shift the indices
    // the tests use.
    while (fill->ColorCount() > 0)
        fill->DeleteColor(0);
    fill->AddColor(0xFFFF0000);
    fill->AddColor(0xFF00FF00);
    return fill;
}

// A window with two expand boxes, each opening the shared pop-up on a fill of its own. The fills
// are initialised before the constructor's body runs, so the handlers can reach them as soon as a
// box is opened.
struct TPopupHost {
    TPopupHost()
    {
        window.resize(400, 200);
        box1 = new TExpandBox(&window);
        box1->setGeometry(10, 10, 150, 25);
        box2 = new TExpandBox(&window);
        box2->setGeometry(10, 60, 150, 25);
        box1->OnOpen = [this](QObject*) { TFrmPatternFill::OpenFor(box1, fill1.get(), nullptr, true, true); };
        box2->OnOpen = [this](QObject*) { TFrmPatternFill::OpenFor(box2, fill2.get(), nullptr, true, true); };
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }
    ~TPopupHost()
    {
        // The pop-up is a single instance that outlives the test. It is hidden while the boxes and
        // fills still exist, since left open it would keep the next test's box from opening.
        TFrmPatternFill::Instance()->hide();
        QApplication::processEvents();
    }
    QWidget window;
    TExpandBox* box1;
    TExpandBox* box2;
    std::unique_ptr<TPatternFill> fill1 = twoColours();
    std::unique_ptr<TPatternFill> fill2 = twoColours();
};

} // namespace

TEST(PatternFillFrame, DeleteIsDisabledAtTwoColoursAlsoRightAfterBindingAndBindingFiresNothing)
{
    TFillFolders folders;
    TFraPatternFill frame;
    int changes = 0;
    // Set before the binding, so a notice raised by SetInfos itself would be counted.
    frame.OnChange = [&](QObject*) { ++changes; };
    auto fill = twoColours();
    frame.SetInfos(fill.get());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(frame.RBMehrfarbig->isChecked());
    EXPECT_FALSE(frame.BtnColorDelete->isEnabled());
    fill->AddColor(0xFF0000FF);
    // The colour was added directly to the fill, without the frame; binding again is what makes
    // the frame show three colours and allow deleting.
    frame.SetInfos(fill.get());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(frame.BtnColorDelete->isEnabled());
    frame.SelectColumn(1);
    frame.BtnColorDeleteClick();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(fill->ColorCount(), 2);
    // Column 1 was green; with it gone, blue moves up from index 2 to 1. Two colours are left, so
    // the button is off again.
    EXPECT_EQ(fill->GetFillColors(1), 0xFF0000FFu);
    EXPECT_FALSE(frame.BtnColorDelete->isEnabled());
}

TEST(PatternFillFrame, ADraggedColumnMovesItsColour)
{
    TFillFolders folders;
    TFraPatternFill frame;
    frame.show();
    auto fill = twoColours();
    fill->AddColor(0xFF0000FF);
    frame.SetInfos(fill.get());
    int changes = 0;
    frame.OnChange = [&](QObject*) { ++changes; };
    // Takes the first column to the last place, as a drag would: red, green, blue becomes green,
    // blue, red.
    frame.DGColors->horizontalHeader()->moveSection(0, 2);
    QApplication::processEvents();
    EXPECT_EQ(fill->GetFillColors(0), 0xFF00FF00u);
    EXPECT_EQ(fill->GetFillColors(1), 0xFF0000FFu);
    EXPECT_EQ(fill->GetFillColors(2), 0xFFFF0000u);
    // The columns stand in list order again, so the next drag starts from what the user sees.
    EXPECT_EQ(frame.DGColors->horizontalHeader()->visualIndex(0), 0);
}

TEST(PatternFillFrame, RowHeightsMakeRoomForTheScrollBarOnlyWhenColumnsAreHidden)
{
    TFillFolders folders;
    TFraPatternFill frame;
    frame.show();
    auto fill = twoColours();
    frame.SetInfos(fill.get());
    EXPECT_EQ(frame.NumberRowHeight(), 16);
    EXPECT_EQ(frame.ColorRowHeight(), 32);
    // Ten more make twelve colours, too many for the frame's width. The height is then checked
    // just as smaller than 32, not as a fixed number.
    for (int i = 0; i < 10; ++i)
        fill->AddColor(0xFF000000u + uint32_t(i));
    frame.SetInfos(fill.get());
    EXPECT_LT(frame.ColorRowHeight(), 32);
}

TEST(PatternFillFrame, KindsAndValuesAreWrittenIntoTheBoundFill)
{
    TFillFolders folders;
    TFraPatternFill frame;
    auto fill = twoColours();
    frame.SetInfos(fill.get());
    // Attached after the binding, so the count holds just the four operations below.
    int changes = 0;
    frame.OnChange = [&](QObject*) { ++changes; };
    frame.RBZufaellig->click();
    EXPECT_EQ(fill->FillType(), pftRandomColors);
    frame.CBGrayAllowed->click();
    EXPECT_TRUE(fill->GrayAllowed());
    frame.RBFarbe->click();
    // Setting the blend on the colour box is carried through to the bound fill and reported like a
    // click.
    frame.CBFarbe->SetBlendInfo(TBlendInfo(bfVertM, 0xFF123456, 0xFF654321));
    EXPECT_EQ(fill->BlendInfo(), TBlendInfo(bfVertM, 0xFF123456, 0xFF654321));
    // One notice for each step: random colours, grey allowed, single colour, new blend.
    EXPECT_EQ(changes, 4);
}

TEST(PatternFillPopup, ClientHeightsFollowTheOptions)
{
    TFillFolders folders;
    TPopupHost host;
    struct Case {
        bool multi, random;
        const char* ext;
        int height;
    };
    // The heights add up from parts: 148 for the base, 140 more for several colours, 56 for the
    // random option, 36 for the extra colour. So 148 + 140 + 56 + 36 = 380. The random option adds
    // nothing without several colours, hence 148 twice.
    const Case cases[] = {{false, false, nullptr, 148},        {false, true, nullptr, 148},
                          {true, false, nullptr, 288},         {true, true, nullptr, 344},
                          {true, false, "Innere Farbe:", 324}, {true, true, "Innere Farbe:", 380}};
    for (const Case& c : cases) {
        const QString ext = c.ext ? QString::fromUtf8(c.ext) : QString();
        // The same instance serves all cases, so the height must also shrink again, as from 344 to
        // 324.
        TFrmPatternFill* popup = TFrmPatternFill::Instance();
        popup->ShowAt(host.box1, host.fill1.get(), nullptr, c.multi, c.random, ext);
        QApplication::processEvents();
        EXPECT_EQ(popup->height(), c.height) << c.multi << c.random << (c.ext != nullptr);
        EXPECT_EQ(popup->width(), 449);
        EXPECT_EQ(popup->FraPatternFill1->PnMehrfarbig->isVisible(), c.multi);
        if (c.ext) {
            EXPECT_EQ(popup->FraPatternFill1->LbExtColor->text(), ext);
        }
        // Named by height, so the first two cases share one picture.
        SavePng(popup->grab().toImage(), QStringLiteral("patternfill_popup_%1.png").arg(c.height));
        popup->hide();
        QApplication::processEvents();
    }
}

TEST(PatternFillPopup, ASecondBoxOpensNothingWhileThePopupShows)
{
    TFillFolders folders;
    TPopupHost host;
    host.box1->Click();
    ASSERT_TRUE(TFrmPatternFill::Showing());
    EXPECT_EQ(TFrmPatternFill::Instance()->Control(), host.box1);
    EXPECT_TRUE(host.box1->Opened());
    // The frame works on the box's own fill, not on a copy: the pointers are the same.
    EXPECT_EQ(TFrmPatternFill::Instance()->FraPatternFill1->PatternFill(), host.fill1.get());
    // While the pop-up shows, the second click must change neither its box nor its fill, and the
    // second box must not count itself as open.
    host.box2->Click();
    EXPECT_EQ(TFrmPatternFill::Instance()->Control(), host.box1);
    EXPECT_FALSE(host.box2->Opened());
    EXPECT_EQ(TFrmPatternFill::Instance()->FraPatternFill1->PatternFill(), host.fill1.get());
}

TEST(PatternFillPopup, ClickingTheOpenBoxsButtonClosesBothWithoutReopening)
{
    TFillFolders folders;
    TPopupHost host;
    host.box1->Click();
    ASSERT_TRUE(TFrmPatternFill::Showing());
    EXPECT_EQ(host.box1->Button()->arrowType(), Qt::UpArrow);
    // Clicked with the mouse, not through Click(), to go the way of a user's press and release.
    // The events are run before the checks, so a reopening that was merely queued would be seen.
    QTest::mouseClick(host.box1->Button(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(TFrmPatternFill::Showing());
    EXPECT_FALSE(host.box1->Opened());
    EXPECT_EQ(host.box1->Button()->arrowType(), Qt::DownArrow);
}

TEST(PatternFillPopup, ThePopupIsPlacedBelowTheBoxAndRightAlignedAtTheScreensEdge)
{
    TFillFolders folders;
    TPopupHost host;
    TFrmPatternFill* popup = TFrmPatternFill::Instance();
    popup->ShowAt(host.box1, host.fill1.get(), nullptr, false, false);
    EXPECT_EQ(popup->pos(), host.box1->mapToGlobal(QPoint(0, host.box1->height())));
    popup->hide();
    const QRect screen = host.window.screen()->availableGeometry();
    // Leaves about 200 pixels between the window's left side and the screen's edge, while the
    // pop-up is 449 wide and cannot fit when aligned to the box's left.
    host.window.move(screen.right() - 200, 100);
    QApplication::processEvents();
    popup->ShowAt(host.box1, host.fill1.get(), nullptr, false, false);
    // Both sides are the coordinate just past the right edge, so the two right edges coincide.
    EXPECT_EQ(popup->x() + popup->width(), host.box1->mapToGlobal(QPoint(host.box1->width(), 0)).x());
    popup->hide();
}

// --- The texture picker and the line style box.

TEST(TexturePickerBox, TextSelectsByNameInAnyCaseAndKeepsTheSelectionForUnknownNames)
{
    TFillFolders folders;
    folders.AddTexture(QStringLiteral("Acker.png"), 0xFF808000);
    TGPTexture* zebra = folders.AddTexture(QStringLiteral("Zebra.png"), 0xFF000000);
    TGPMusterBox box;
    box.Reload();
    // Differs from the file's name in case and lacks the extension, yet it has to find the second
    // entry.
    box.SetText(QStringLiteral("zEBRA"));
    EXPECT_EQ(box.Texture(), zebra);
    EXPECT_EQ(box.ComboBox()->currentIndex(), 1);
    // An unknown name is ignored: texture and list entry both stay as they were.
    box.SetText(QStringLiteral("Unbekannt"));
    EXPECT_EQ(box.Texture(), zebra);
    EXPECT_EQ(box.ComboBox()->currentIndex(), 1);
}

TEST(TexturePickerBox, AFileFromTheFolderItselfIsAddedWithoutCopyingAndANarrowBoxWidens)
{
    TFillFolders folders;
    imagesourcetest::TScriptedChoosers choosers;
    // The file is put into the pattern folder beforehand, so the one picked below is already where
    // a chosen file would be copied to.
    WriteFile(FillPatternFolder + QStringLiteral("Neu.png"), PngBytes(0xFF00FFFF, 16, 0xFF000000));
    choosers.Files.push_back(FillPatternFolder + QStringLiteral("Neu.png"));
    TGPMusterBox box;
    box.SetAutoLoad(true);
    box.SetPath(FillPatternFolder);
    box.Reload();
    int changes = 0;
    box.OnChange = [&](QObject*) { ++changes; };
    box.BtnClick();
    // Still one file: a copy under another name would make two. The single list entry below
    // likewise rules out a duplicate.
    EXPECT_EQ(QDir(FillPatternFolder).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(box.Text(), QStringLiteral("Neu"));
    EXPECT_EQ(box.ComboBox()->count(), 1);
    EXPECT_EQ(changes, 1);
    folders.Textures.push_back(box.Texture());

    box.resize(100, 34);
    box.show();
    QApplication::processEvents();
    // A width of 100 was asked for; the box does not go below 162, the narrowest size tried in the
    // loop.
    EXPECT_GE(box.width(), 162);
    // The button shows "Hinzufügen ..." whole in a narrow box and in a wide one, as its users set it.
    for (const int width : {162, 320}) {
        box.resize(width, 34);
        for (const int button : {75, 85})
            box.SetBtnWidth(button);
        QApplication::processEvents();
        // The cut captions are joined into one string and compared with an empty one, so a failure
        // names the captions concerned.
        EXPECT_EQ(fwktest::CutCaptions(&box).join(QLatin1Char('\n')).toStdString(), std::string()) << width;
    }
    SavePng(editorstest::Picture(box), QStringLiteral("texturepicker_box.png"));
}

TEST(LineStyleBoxControl, NoLineDisablesWidthAndColourAndKeepsTheStyle)
{
    TLineStyleBox box;
    box.resize(220, 25);
    box.show();
    int changes = 0;
    box.OnChanged = [&](QObject*) { ++changes; };
    box.OnBtnClick = AskFillColor;
    box.State().SetLineUsed(true);
    box.SetInfos(0xFFCC0000, 10, edsDash21);
    EXPECT_EQ(changes, 0);
    // Entry 0 of the list means no line, so each style stands one place after its own number.
    EXPECT_EQ(box.ComboBox()->currentIndex(), int(edsDash21) + 1);
    EXPECT_TRUE(box.UpDown()->isEnabled());
    // Qt raises this signal when the user picks an entry, but not when the index is set from code,
    // so the test raises it itself.
    emit box.ComboBox()->activated(0);
    EXPECT_FALSE(box.State().LineUsed());
    // The style survives being switched off, so it is still there when the line is used again.
    EXPECT_EQ(box.State().LineStyle(), edsDash21);
    EXPECT_FALSE(box.UpDown()->isEnabled());
    EXPECT_FALSE(box.ColorButton()->isEnabled());
    EXPECT_EQ(changes, 1);
}

TEST(LineStyleBoxControl, OneAndAHalfMillimetresStoreFifteen)
{
    TLineStyleBox box;
    box.State().SetLineUsed(true);
    int changes = 0;
    box.OnChanged = [&](QObject*) { ++changes; };
    box.UpDown()->SetPosition(1.5);
    // SetPosition alone stands for the number in the field; the handler is called here as the
    // control would call it after an entry.
    box.UpDown()->OnChangeValue(box.UpDown());
    // The field shows millimetres, the state keeps tenths: 1.5 × 10 = 15.
    EXPECT_FLOAT_EQ(box.State().LineWidth(), 15.0f);
    EXPECT_EQ(changes, 1);
    // Starts with a width of 1, so the 15 read afterwards can only have come from GetInfos.
    TLineStyle style(0xFF000000, 1, edsSolid, false);
    box.GetInfos(&style);
    EXPECT_FLOAT_EQ(style.Width(), 15.0f);
}

TEST(LineStyleBoxControl, EntriesArePictured)
{
    TLineStyleBox box;
    box.resize(220, 25);
    box.State().SetLineUsed(true);
    box.SetInfos(0xFF2060C0, 20, edsDash3Dot);
    box.show();
    QApplication::processEvents();
    SavePng(editorstest::Picture(box), QStringLiteral("linestylebox_closed.png"));
    // One strip of 18 pixels for each entry, drawn below one another: entry i begins at 18 × i.
    QImage entries(220, 18 * LineStyleBoxEntryCount, QImage::Format_ARGB32);
    entries.fill(Qt::white);
    QPainter painter(&entries);
    for (int i = 0; i < LineStyleBoxEntryCount; ++i)
        box.State().DrawEntry(painter, i, TRect{0, 18 * i, 220, 18 * i + 18}, true, i == 3);
    // The painter has to be finished before the image it draws on is saved and examined.
    painter.end();
    SavePng(entries, QStringLiteral("linestylebox_entries.png"));
    // "(Keine)" in black on white, the others as dashes through the middle.
    EXPECT_GT(CountPixels(entries.copy(0, 0, 220, 18), [](QRgb c) { return qGray(c) < 100; }), 10);
}

// A disabled list shows its drawn rows and its closed face grey, as every disabled control looks; enabled, in colour.
TEST(LineStyleBoxControl, DisabledListsDrawTheirRowsGrey)
{
    const auto coloured = [](const QImage& image) { return fwktest::countMatching(image, fwktest::colourful); };
    TLineStyleBox lines;
    lines.resize(220, 25);
    lines.State().SetLineUsed(true);
    lines.SetInfos(0xFFE02020, 30, edsSolid);
    // Even columns are blue and odd ones red, so the four columns show strong colours that must
    // vanish when the grid is disabled.
    TColorListGrid colours(nullptr, [](int Column) { return Column % 2 ? TARGB(0xFFE02020) : TARGB(0xFF2040E0); });
    colours.resize(240, 90);
    colours.SetColumns(4);
    for (const auto& [name, list] : {std::pair<QString, QWidget*>(QStringLiteral("linestylebox"), &lines),
                                     std::pair<QString, QWidget*>(QStringLiteral("colorlist"), &colours)}) {
        SCOPED_TRACE(name.toStdString());
        list->show();
        QApplication::processEvents();
        // The enabled look is checked first: without colour here, the zero below would prove
        // nothing.
        EXPECT_GT(coloured(editorstest::Picture(*list)), 40);
        list->setEnabled(false);
        QApplication::processEvents();
        const QImage greyed = editorstest::Picture(*list);
        SavePng(greyed, QStringLiteral("%1_disabled.png").arg(name));
        EXPECT_EQ(coloured(greyed), 0);
    }
    // A row of the open list, drawn as a disabled list draws it.
    QComboBox* combo = lines.ComboBox();
    QImage row(200, 18, QImage::Format_ARGB32);
    row.fill(Qt::white);
    QPainter painter(&row);
    QStyleOptionViewItem option;
    option.rect = row.rect();
    option.palette = combo->palette();
    // Without State_Enabled the delegate takes the row for a disabled one. The option is filled in
    // by hand, so the list need not be opened.
    option.state = QStyle::State_None;
    // Row 1 is the first real line style, row 0 being the entry without a line.
    combo->itemDelegate()->paint(&painter, option, combo->model()->index(1, 0));
    painter.end();
    EXPECT_EQ(coloured(row), 0);
    // The row must still show its line in grey; a row left blank would also have no coloured
    // pixels.
    EXPECT_GT(CountPixels(row, [](QRgb c) { return qGray(c) < 200; }), 20);
}

TEST(PassepartoutFormGrid, EveryFormIsACellWithItsPreview)
{
    TBitmapGrid grid;
    grid.resize(400, 300);
    FillBitmapGrid(&grid);
    // The number of forms is fixed here, so adding or dropping one means changing this line too.
    // The first cell carries the value 0, so the forms are numbered from 0.
    EXPECT_EQ(grid.ItemCount(), 234);
    EXPECT_EQ(grid.GetData(0, 0), 0);
    grid.show();
    QApplication::processEvents();
    SavePng(editorstest::Picture(grid), QStringLiteral("passepartout_formgrid.png"));
}
