// The compact fill chooser and the fill frame as their hosts and users meet them.
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "drawing/imagefilter/imageinfos.h"
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/frafuellung.h"
#include "editors/fill/frafuellung3.h"
#include "editors/imagesource/dlgbildquelle.h"
#include "fills/patterns/patternflowers.h"
#include "tests/editors/editors_support.h"
#include "tests/editors/fill_support.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "drawing/hatchfill.h"
#include "widgets/gpcontrols.h"
#include "widgets/modalresults.h"
#include "widgets/orvpanel.h"
#include "widgets/paintbox.h"

#include <gtest/gtest.h>

using editorstest::TAnswerRunner;
using namespace filltest;

namespace {

// Pins the preview box to an exact size before picturing it, so the pixel coordinates the tests
// probe hold whatever the frame's layout would choose. The size stays pinned until the next call
// replaces it.
QImage boxPicture(TFraFuellung3& frame, QSize size)
{
    frame.PBPreview->setFixedSize(size);
    frame.PBPreview->resize(size);
    return editorstest::Picture(*frame.PBPreview);
}

// Both ends of the blending are the same opaque blue, so a probe gives the same colour wherever it
// lands in the box. The caller owns the fill.
std::unique_ptr<TFillInfo> blueFill(bool doFill)
{
    auto info = std::make_unique<TFillInfo>(doFill, frtReadFirst);
    info->ChangeBGTo(TFillBlending(bfColor1, 0xFF0000FF, 0xFF0000FF));
    return info;
}

} // namespace

TEST(FillChooser, BindingFiresNothingAndUncheckingKeepsTheFillOnShow)
{
    TFraFuellung3 frame;
    frame.resize(320, 120);
    frame.show();
    int changes = 0;
    // The handler is set before the first binding, so a report fired by SetFillInfo itself would
    // be counted.
    frame.OnChange = [&](QObject*) { ++changes; };
    auto info = blueFill(true);
    frame.SetFillInfo(info.get(), true, nullptr);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(frame.CPFuellung->Checked());
    // The second binding flips the tick from on to off by program. That must not count as a change
    // made by the user.
    auto off = blueFill(false);
    frame.SetFillInfo(off.get(), true, nullptr);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(frame.CPFuellung->Checked());

    // Back to the ticked fill, so that the click below unticks it.
    frame.SetFillInfo(info.get(), true, nullptr);
    // The bytes are taken while the fill is still on. After the click the test switches the flag
    // back on by hand and compares, which shows that unticking changed the flag and nothing else
    // in the fill. The flag then goes off again for the picture.
    const QByteArray before = FillBytes(*info);
    frame.CPFuellung->CheckBox()->click();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(info->DoFill());
    // The frame works on the bound object itself and still holds it after unticking; it neither
    // drops nor replaces it.
    EXPECT_EQ(frame.FillInfo(), info.get());
    info->SetDoFill(true);
    EXPECT_EQ(FillBytes(*info), before);
    info->SetDoFill(false);
    // Unticked, the fill still shows, greyed and washed out like any disabled control; ticked, in its colour.
    const QImage image = boxPicture(frame, QSize(200, 60));
    SavePng(image, QStringLiteral("fillchooser_unchecked.png"));
    // The centre of the 200 by 60 box. Three equal channels mean that the blue has lost its
    // colour.
    const QRgb greyed = image.pixel(100, 30);
    EXPECT_EQ(qRed(greyed), qBlue(greyed));
    EXPECT_EQ(qGreen(greyed), qBlue(greyed));
    EXPECT_LT(qBlue(greyed), 230); // not blank: the fill is still there
    frame.CPFuellung->CheckBox()->click();
    EXPECT_TRUE(Near(boxPicture(frame, QSize(200, 60)).pixel(100, 30), qRgb(0, 0, 255)));
}

TEST(FillChooser, TheDialogFiresOnceWhenAcceptedAndNothingWhenCancelled)
{
    TFillFolders folders;
    TFraFuellung3 frame;
    int changes = 0;
    frame.OnChange = [&](QObject*) { ++changes; };
    auto info = blueFill(true);
    frame.SetFillInfo(info.get(), true, nullptr);
    int answer = mrCancel;
    // The runner answers each dialog through this function. It captures the answer by reference,
    // so setting the variable later changes the reply to the next dialog.
    TAnswerRunner runner([&](QDialog*) { return answer; });
    frame.BtnFuellungClick();
    EXPECT_EQ(runner.Calls, 1);
    EXPECT_EQ(changes, 0);
    answer = mrOk;
    // A double click on the preview is a second way to the same dialog. The call count goes from 1
    // to 2, while the change count moves only now, with the accepted answer.
    frame.PBPreview->OnDblClick(nullptr);
    EXPECT_EQ(runner.Calls, 2);
    EXPECT_EQ(changes, 1);
}

TEST(FillChooser, NoFillShowsKeineFuellungCrossedOnlyAboveTwoHundredFiftyByFifty)
{
    TFraFuellung3 frame;
    frame.show();
    TFillInfo empty(true, frtReadFirst);
    frame.SetFillInfo(&empty, true, nullptr);
    // Silver is matched with a tolerance of 6 per comparison, as a thin slanted line need not hit
    // its exact colour.
    auto isSilver = [](QRgb c) { return Near(c, qRgb(0xC0, 0xC0, 0xC0), 6); };
    struct Case {
        QSize size;
        bool cross;
    };
    // Both limits are exclusive. 300 by 60 exceeds both and gets the cross; a width of exactly 250
    // or a height of exactly 50 is enough to lose it.
    for (const Case& c : {Case{{300, 60}, true}, Case{{250, 60}, false}, Case{{300, 50}, false}}) {
        const QImage image = boxPicture(frame, c.size);
        SavePng(image, QStringLiteral("fillchooser_none_%1x%2.png").arg(c.size.width()).arg(c.size.height()));
        // The cross would start at the top left corner. Either of two neighbouring pixels may be
        // silver, so the check does not hang on how the line is rasterised.
        EXPECT_EQ(isSilver(image.pixel(3, 2)) || isSilver(image.pixel(2, 1)), c.cross) << c.size.width();
        // The middle of the upper edge lies away from both diagonals and above the text, so it
        // shows the plain white ground in all three cases.
        EXPECT_TRUE(Near(image.pixel(c.size.width() / 2, 3), qRgb(255, 255, 255), 4));
        // Counts the pixels of the caption. Silver has a grey value of 192 and so falls outside
        // the range of 61 to 179, which keeps the cross from passing as text.
        EXPECT_GT(CountPixels(image, [](QRgb p) { return qGray(p) < 180 && qGray(p) > 60; }), 10);
    }
}

TEST(FillChooser, WorkingCopiesGoToThePageOrAreaOrAreReleased)
{
    // The page is declared before the area that points to it, so it is destroyed after it.
    TLayoutBasisSeite seite(nullptr, nullptr, 0, QStringLiteral("Seite"));
    TLayoutBereich bereich(0, &seite, 0, QString(), QStringLiteral("Bereich"));
    TFraFuellung3 frame;

    std::unique_ptr<TFillInfo> clone = bereich.Fuellung()->Clone();
    clone->ChangeBGTo(TFillBlending(bfColor1, 0xFF00FF00, 0xFF00FF00));
    // The address is noted before release() empties the smart pointer. It later proves that the
    // area received this very object and not a copy.
    TFillInfo* handed = clone.get();
    // release() hands the working copy over to the frame. From here exactly one of GetFillInfo,
    // which passes it on, or FreeFillInfo, which discards it, has to end the binding.
    frame.SetFillInfo(clone.release(), true, &bereich);
    frame.GetFillInfo(&bereich);
    EXPECT_EQ(bereich.Fuellung(), handed);
    // Once the fill has moved to the area the frame must forget it, or two owners would hold the
    // same object.
    EXPECT_EQ(frame.FillInfo(), nullptr);

    std::unique_ptr<TFillInfo> pageClone = seite.Fuellung()->Clone();
    TFillInfo* pageHanded = pageClone.get();
    frame.SetFillInfo(pageClone.release(), true, nullptr);
    frame.GetFillInfo(&seite);
    EXPECT_EQ(seite.Fuellung(), pageHanded);

    const QByteArray before = FillBytes(*bereich.Fuellung());
    // This copy is abandoned: FreeFillInfo clears the binding, and the area's own fill keeps its
    // bytes.
    frame.SetFillInfo(bereich.Fuellung()->Clone().release(), true, &bereich);
    frame.FreeFillInfo();
    EXPECT_EQ(frame.FillInfo(), nullptr);
    EXPECT_EQ(FillBytes(*bereich.Fuellung()), before);
}

TEST(FillChooser, TickingWithoutAFillDoesNothing)
{
    TFraFuellung3 frame;
    int changes = 0;
    frame.OnChange = [&](QObject*) { ++changes; };
    frame.SetFillInfo(nullptr, true, nullptr);
    frame.CPFuellung->CheckBox()->click();
    // The runner would accept any dialog, so one opened by mistake would show up in the call
    // count.
    TAnswerRunner runner([](QDialog*) { return int(mrOk); });
    frame.BtnFuellungClick();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(runner.Calls, 0);
}

// Checks no values; it only saves the chooser in its enabled and disabled state for viewing.
TEST(FillChooser, StatesArePictured)
{
    TFillFolders folders;
    TFraFuellung3 frame;
    frame.resize(300, 110);
    frame.show();
    auto info = std::make_unique<TFillInfo>(true, frtReadFirst);
    // One colour is half transparent (alpha 0x80) and the other opaque, so the picture shows
    // transparency, blending and pattern together.
    info->ChangeBGTo(TFillBlending(bfVertM, 0x80FF8000, 0xFF2040A0));
    TPatternFlower flowers;
    info->SetPattern(&flowers);
    frame.SetFillInfo(info.get(), true, nullptr);
    // Lets pending layout and paint events run before the frame is pictured.
    QApplication::processEvents();
    SavePng(editorstest::Picture(frame), QStringLiteral("fillchooser_on.png"));
    frame.SetEnabled(false);
    QApplication::processEvents();
    SavePng(editorstest::Picture(frame), QStringLiteral("fillchooser_disabled.png"));
}

// --- The fill frame.

namespace {

// One fill of each kind, owned by the test. The frame receives their addresses, so its edits can
// be read straight from these members.
struct TFourFills {
    TFillImage image;
    TFillBlending blend{bfHorz, 0xFF102030, 0xFF405060};
    TFillTexture texture;
    TFillHatch hatch{THatchStyle(3), 0xFF000000, 0xFFFFFFFF};
    // Hands over all four fills whichever kind is chosen, since the user may switch to another
    // kind later. With images false the frame offers no picture fill.
    void bind(TFraFuellung& frame, TFillType kind, bool images = true)
    {
        frame.SetFillInfos(kind, &image, &blend, &texture, &hatch, images);
    }
};

} // namespace

TEST(FillFrame, BildWithoutAPictureOpensTheImageSourceDialogAndReturnsToKeineWithOneChange)
{
    TFillFolders folders;
    TFraFuellung frame;
    TFourFills fills;
    // Starts from a colour fill, so that ending at ftNone shows a fall to no fill and not a return
    // to the earlier kind.
    fills.bind(frame, ftBlending);
    int changes = 0;
    frame.OnChange = [&](QObject*) { ++changes; };
    QStringList opened;
    TAnswerRunner runner([&](QDialog* dialog) {
        // Records the class of each dialog, which proves both which one opened and that it opened
        // just once.
        opened << dialog->metaObject()->className();
        return int(mrCancel);
    });
    frame.RBBild->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("TDlgBildQuelle")});
    EXPECT_EQ(frame.FillType(), ftNone);
    EXPECT_TRUE(frame.RBKeine->isChecked());
    EXPECT_FALSE(frame.BtnBild->isEnabled());
    // The radio button moves twice, to the picture and then to none, yet the host hears of one
    // change.
    EXPECT_EQ(changes, 1);
}

TEST(FillFrame, WithoutImagesABoundPictureShowsKeineAndTheImageControlsAreHidden)
{
    TFillFolders folders;
    TFraFuellung frame;
    frame.show();
    TFourFills fills;
    // Only the presence of a picture matters here, not its pixels. With one loaded, the missing
    // choice can come only from the images flag.
    fills.image.Bild().OriginalBild()->LoadBitmap(QImage(8, 8, QImage::Format_ARGB32));
    fills.bind(frame, ftImage, false);
    EXPECT_TRUE(frame.RBKeine->isChecked());
    EXPECT_EQ(frame.FillType(), ftNone);
    EXPECT_TRUE(frame.RBBild->isHidden());
    EXPECT_TRUE(frame.BtnBild->isHidden());
    // The same fills bound again with images allowed: the picture was kept and its controls are
    // usable.
    fills.bind(frame, ftImage, true);
    EXPECT_TRUE(frame.RBBild->isChecked());
    EXPECT_TRUE(frame.BtnBild->isEnabled());
}

TEST(FillFrame, AnUnknownTextureNameLeavesThePickersChoiceWhichTheFillTakes)
{
    TFillFolders folders;
    // Acker.png comes first both by name and by order of adding, so it is the first entry under
    // either ordering.
    TGPTexture* first = folders.AddTexture(QStringLiteral("Acker.png"), 0xFF808000);
    folders.AddTexture(QStringLiteral("Zebra.png"), 0xFF000000);
    TFraFuellung frame;
    TFourFills fills;
    fills.texture.SetMusterName(QStringLiteral("Gibtsnicht.png"));
    fills.bind(frame, ftTexture);
    EXPECT_EQ(frame.MBMuster->Texture(), first);
    // Here binding does write: the unknown name in the fill gives way to the texture the picker
    // shows.
    EXPECT_EQ(fills.texture.Texture(), first);
}

TEST(FillFrame, EachKindWritesIntoItsOwnFill)
{
    TFillFolders folders;
    TFraFuellung frame;
    TFourFills fills;
    fills.bind(frame, ftNone);
    frame.RBSchraffur->click();
    frame.CBSchraffur->setCurrentIndex(7);
    // Compared with the value of the chosen entry and not with index 7, as a list position need
    // not equal the hatch number.
    EXPECT_EQ(int(fills.hatch.HatchInfo().HatchStyle()), frame.CBSchraffur->Value());
    frame.RBFarbe->click();
    frame.CBFarbe->SetBlendInfo(TBlendInfo(bfColor2, 0xFF010203, 0x7F040506));
    EXPECT_EQ(fills.blend.BlendInfo(), TBlendInfo(bfColor2, 0xFF010203, 0x7F040506));
    EXPECT_EQ(frame.FillType(), ftBlending);
    // Checked again after the colour edit, to show that writing the blending left the hatch alone.
    EXPECT_EQ(int(fills.hatch.HatchInfo().HatchStyle()), frame.CBSchraffur->Value());
}

TEST(FillFrame, TheRecordPairUsesItsOwnKindNumbersAndTheHatchControls)
{
    TFillFolders folders;
    TFraFuellung frame;
    THatchInfo hatch;
    // Foreground and background differ in colour and alpha, so values that were swapped or dropped
    // would be noticed.
    hatch.hiHatchStyle = THatchStyle(11);
    hatch.hiForeColor = 0x0000FF;
    hatch.hiForeAlpha = 200;
    hatch.hiBackColor = 0x00FF00;
    hatch.hiBackAlpha = 255;
    // The hatch comes back for each kind, not only for fueSchraffur, so the record survives while
    // another kind is selected.
    for (TFuellung kind : {fueKeine, fueVerlauf, fueMuster, fueBild, fueSchraffur}) {
        frame.SetFuellung(kind, hatch, true);
        // A fresh record in each pass, so nothing read back can stem from the pass before.
        THatchInfo back;
        EXPECT_EQ(frame.GetFuellung(back), kind);
        EXPECT_EQ(int(back.hiHatchStyle), 11);
        EXPECT_EQ(back.hiForeColor, hatch.hiForeColor);
        EXPECT_EQ(back.hiForeAlpha, hatch.hiForeAlpha);
        EXPECT_EQ(back.hiBackColor, hatch.hiBackColor);
    }
    // Without bound fills the handlers write into nothing.
    frame.RBSchraffur->click();
    frame.CBSchraffur->setCurrentIndex(2);
    EXPECT_EQ(frame.FillHatch(), nullptr);
}
