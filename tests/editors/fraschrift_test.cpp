// Tests of the font frame: binding, following the parent or the own font, writing changes, and the preview.
#include "editors/fraschrift.h"

#include "drawing/fontinfopersistent.h"
#include "editors/dlgschriften.h"
#include "tests/editors/editors_support.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/numedit.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/paintbox.h"
#include "widgets/speedbuttons.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace editorstest;

namespace {

// Shared setup. The own and the parent font differ in name, size, colour and style, so a single
// widget's value tells which of the two the frame shows. The frame is given pointers to both, and
// the tests read them directly after acting on the widgets.
struct FontFrame : ::testing::Test {
    TFraSchrift frame;
    TFontInfo own;
    TFontInfo parent;
    int changes = 0;
    int inputs = 0;

    FontFrame()
    {
        own.SetName(QStringLiteral("Liberation Serif"));
        own.SetSize(14);
        own.SetColor(0xFF0000FF);
        own.SetStyle(TFontStyles{fsBold});
        parent.SetName(QStringLiteral("DejaVu Sans"));
        parent.SetSize(10);
        parent.SetColor(0xFF000000);
        // Both counters are connected before a test calls SetInfos, so an event fired while
        // binding would be counted too.
        frame.OnChange = [this](QObject*) { ++changes; };
        frame.OnChangeInput = [this](QObject*) { ++inputs; };
        frame.resize(380, 260);
        frame.show();
        // The typing test needs keyboard focus inside the frame, hence the shown and activated
        // window.
        QApplication::setActiveWindow(&frame);
        QApplication::processEvents();
    }
    // Copies the compared properties out by value. A tuple taken before some clicks can therefore
    // be compared with one taken afterwards, although the font object is the same.
    static std::tuple<QString, float, int, TARGB> values(const TFontInfo& f)
    {
        return {f.Name(), f.Size(), int(f.Style().Bits()), f.Color()};
    }
    QRect previewInk()
    {
        const QImage image = Picture(*frame.PBVorschau);
        // Two pixels at the left and top and three at the right and bottom are left out, so the
        // frame line at the edge does not count as ink.
        return InkBox(image, image.rect().adjusted(2, 2, -3, -3), IsDark);
    }
};

} // namespace

TEST_F(FontFrame, BindingWithTheParentFontShowsItAndFiresNothing)
{
    frame.SetInfos(&own, &parent, true, QStringLiteral("Text"), QStringLiteral("Feldschrift auswählen:"));
    EXPECT_TRUE(frame.RBFontParent->isChecked());
    EXPECT_EQ(frame.CBFontName->currentText(), "DejaVu Sans");
    EXPECT_EQ(frame.FIFontSize->Value(), 10);
    // Under the parent font the inputs show its values but are locked, since an edit there would
    // have no own font in use to go to.
    EXPECT_FALSE(frame.PnFontInfos->Enabled());
    EXPECT_FALSE(frame.CBFontName->isEnabled());
    EXPECT_FALSE(frame.BtnBereich->isEnabled());
    // Filling the widgets must not look like user input: neither counter moves while binding.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(inputs, 0);
    EXPECT_TRUE(frame.AktUseParentFont());
    fwktest::savePng(Picture(frame), QStringLiteral("fonts-frame-parent.png"));
}

// Changing the source only changes what is displayed. The own font has to come through the round
// trip with its values intact, and the parent font must not be written at all.
TEST_F(FontFrame, SwitchingToTheOwnFontAndBackLeavesItUnchanged)
{
    const auto before = values(own);
    frame.SetInfos(&own, &parent, true, QString(), QStringLiteral("Objektschrift auswählen:"));
    QTest::mouseClick(frame.RBFontDefined, Qt::LeftButton);
    EXPECT_FALSE(frame.AktUseParentFont());
    EXPECT_EQ(frame.CBFontName->currentText(), "Liberation Serif");
    // The style list shows German names: fsBold appears as "Fett".
    EXPECT_EQ(frame.CBFontStyle->currentText(), "Fett");
    EXPECT_EQ(frame.FIFontSize->Value(), 14);
    EXPECT_EQ(frame.CBFontColor->GPColor(), 0xFF0000FFu);
    EXPECT_TRUE(frame.PnFontInfos->Enabled());
    EXPECT_TRUE(frame.BtnBereich->isEnabled());
    QTest::mouseClick(frame.RBFontParent, Qt::LeftButton);
    EXPECT_EQ(frame.CBFontName->currentText(), "DejaVu Sans");
    QTest::mouseClick(frame.RBFontDefined, Qt::LeftButton);
    EXPECT_EQ(values(own), before);
    EXPECT_EQ(values(parent), std::make_tuple(QStringLiteral("DejaVu Sans"), 10.0f, 0, TARGB(0xFF000000)));
    // One change for each click on a radio button: own, parent, own. Refilling the inputs after
    // each click must not add to it.
    EXPECT_EQ(changes, 3);
    fwktest::savePng(Picture(frame), QStringLiteral("fonts-frame-own.png"));
}

// A font the installed list does not name as such still shows: a name fontconfig stands in for, one in another
// case, one this computer lacks.
TEST_F(FontFrame, AFontTheListLacksStillShowsItsName)
{
    // The stored name and the listed one may differ: "liberation serif" is shown as "Liberation
    // Serif".
    struct Row {
        QString name;
        QString shown;
    };
    const Row rows[] = {{QStringLiteral("Arial"), QStringLiteral("Arial")},
                        {QStringLiteral("liberation serif"), QStringLiteral("Liberation Serif")},
                        {QStringLiteral("Frutiger Nirgends"), QStringLiteral("Frutiger Nirgends")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        for (const bool useParent : {false, true}) {
            own.SetName(row.name);
            parent.SetName(row.name);
            changes = 0;
            frame.SetInfos(&own, &parent, useParent, QString(), QString());
            EXPECT_EQ(frame.CBFontName->currentText(), row.shown);
            // MatchFixedString ignores case and findText returns the first hit, so an earlier
            // entry differing only in case would give another index.
            EXPECT_EQ(frame.CBFontName->findText(row.shown, Qt::MatchFixedString), frame.CBFontName->currentIndex());
            // In its sorted place, once.
            const int at = frame.CBFontName->currentIndex();
            // The first and the last entry have a neighbour on one side only. Strict comparison
            // also rules out an equal name right beside the entry.
            if (at > 0) {
                EXPECT_LT(frame.CBFontName->itemText(at - 1).compare(row.shown, Qt::CaseInsensitive), 0);
            }
            if (at + 1 < frame.CBFontName->count()) {
                EXPECT_GT(frame.CBFontName->itemText(at + 1).compare(row.shown, Qt::CaseInsensitive), 0);
            }
            EXPECT_GE(frame.CBFontStyle->count(), 1);
            // Showing the font must not rewrite the stored name, not even to the listed spelling.
            EXPECT_EQ(own.Name(), row.name);
            EXPECT_EQ(changes, 0);
        }
    }
    // Away from the added name and back to it: the own font takes the name as listed.
    own.SetName(QStringLiteral("Arial"));
    frame.SetInfos(&own, &parent, false, QString(), QString());
    // The index is used again below, so the added entry has to keep its place while another family
    // is selected.
    const int arial = frame.CBFontName->currentIndex();
    frame.CBFontName->setCurrentIndex(frame.CBFontName->findText(QStringLiteral("Liberation Sans")));
    EXPECT_EQ(own.Name(), QStringLiteral("Liberation Sans"));
    frame.CBFontName->setCurrentIndex(arial);
    EXPECT_EQ(own.Name(), QStringLiteral("Arial"));
    // The loop left the counter at 0, so these are the two selections just made.
    EXPECT_EQ(changes, 2);
}

// Bold and italic belong to the style list and go when the family lacks them; underline and
// strikeout have controls of their own and must survive.
TEST_F(FontFrame, FamilyWithoutTheStyleTakesItsFirstStyleAndKeepsTheLines)
{
    own.SetStyle(TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut});
    frame.SetInfos(&own, &parent, false, QString(), QString());
    EXPECT_EQ(frame.CBFontStyle->currentText(), "Fett Kursiv");
    // The math family offers the regular style only.
    frame.CBFontName->setCurrentIndex(frame.CBFontName->findText(QStringLiteral("DejaVu Math TeX Gyre")));
    EXPECT_EQ(own.Name(), "DejaVu Math TeX Gyre");
    EXPECT_EQ(frame.CBFontStyle->count(), 1);
    EXPECT_EQ(frame.CBFontStyle->currentText(), "Standard");
    EXPECT_FALSE(own.Bold());
    EXPECT_FALSE(own.Italic());
    EXPECT_TRUE(own.Underline());
    EXPECT_TRUE(own.StrikeOut());
    // The new family and the style it forces are reported together as one change.
    EXPECT_EQ(changes, 1);

    // A family offering the style keeps it; choosing a style writes only bold and italic.
    frame.CBFontName->setCurrentIndex(frame.CBFontName->findText(QStringLiteral("Liberation Sans")));
    frame.CBFontStyle->setCurrentIndex(frame.CBFontStyle->findText(QStringLiteral("Kursiv")));
    EXPECT_TRUE(own.Italic());
    EXPECT_FALSE(own.Bold());
    EXPECT_TRUE(own.Underline());
    QTest::mouseClick(frame.CBUnderline, Qt::LeftButton);
    EXPECT_FALSE(own.Underline());
    EXPECT_TRUE(own.StrikeOut());
    // Math family, Liberation Sans, "Kursiv" and the underline box: four actions, one change each.
    EXPECT_EQ(changes, 4);
}

TEST_F(FontFrame, TypingASizeReportsEachKeyAndOnlyTheCommitWrites)
{
    frame.SetInfos(&own, &parent, false, QString(), QString());
    QLineEdit* edit = frame.FIFontSize->Edit();
    edit->setFocus();
    // Selecting everything first makes the typed "24" replace the 14 instead of joining it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("24"));
    // Two keys give at least two reports; the exact number is left open, as replacing the
    // selection may add one.
    EXPECT_GE(inputs, 2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(own.Size(), 14);
    const int typed = inputs;
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(own.Size(), 24);
    EXPECT_EQ(changes, 1);
    // The commit is reported through OnChange alone, so the input counter keeps the value it had
    // before Return.
    EXPECT_EQ(inputs, typed);
}

TEST_F(FontFrame, PreviewShowsTwentyPointsWhateverTheSize)
{
    own.SetSize(8);
    frame.SetInfos(&own, &parent, false, QString(), QString());
    const QRect small = previewInk();
    own.SetSize(72);
    frame.SetInfos(&own, &parent, false, QString(), QString());
    const QRect large = previewInk();
    // Two empty boxes would have equal heights as well, so the comparison means something only if
    // ink was found.
    ASSERT_FALSE(small.isEmpty());
    EXPECT_EQ(small.height(), large.height());
    // AktFontInfo is not the bound font here: it has 20 points for drawing, while the size input
    // still shows the 72 stored in the own font.
    EXPECT_EQ(frame.AktFontInfo()->Size(), 20);
    EXPECT_EQ(frame.FIFontSize->Value(), 72);
}

TEST_F(FontFrame, PreviewBackgroundContrastsWithTheColour)
{
    struct TCase {
        TARGB Color;
        QRgb Background;
    };
    // Red has the luminance 77: white behind it; yellow 230: grey.
    for (const TCase& c : {TCase{0xFFFF0000, qRgb(255, 255, 255)}, TCase{0xFFFFFF00, qRgb(128, 128, 128)}}) {
        own.SetColor(c.Color);
        frame.SetInfos(&own, &parent, false, QString(), QString());
        const QImage image = Picture(*frame.PBVorschau);
        // Masking with 0xFFFFFF drops the alpha byte, so only red, green and blue are compared.
        EXPECT_EQ(image.pixel(3, 3) & 0xFFFFFF, c.Background & 0xFFFFFF) << std::hex << c.Color;
        EXPECT_EQ(image.pixel(0, image.height() / 2) & 0xFFFFFF, 0x808080u); // the grey frame
    }
}

TEST_F(FontFrame, EmptyTitleKeepsTheLastAndParentUpdatesStayHiddenUnderTheOwnFont)
{
    frame.SetInfos(&own, &parent, false, QStringLiteral("Beispiel"), QStringLiteral("Feldschrift auswählen:"));
    // The second binding passes an empty title, which means "keep the one from before".
    frame.SetInfos(&own, &parent, false, QString(), QString());
    EXPECT_EQ(frame.DlgTitle(), "Feldschrift auswählen:");

    const QImage before = Picture(frame);
    TFontInfo other;
    other.SetName(QStringLiteral("Liberation Mono"));
    other.SetSize(30);
    frame.UpdateParentFont(&other);
    // The pictures must match pixel for pixel: under the own font nothing on the frame may show
    // that the parent changed.
    EXPECT_EQ(Picture(frame), before);
    EXPECT_EQ(changes, 0);
    // Back to the parent: the new one shows.
    QTest::mouseClick(frame.RBFontParent, Qt::LeftButton);
    EXPECT_EQ(frame.CBFontName->currentText(), "Liberation Mono");
    // Taking over the parent font copies it into the own font.
    QTest::mouseClick(frame.RBFontDefined, Qt::LeftButton);
    // The button works only under the own font, hence the switch back before it. The size 30 comes
    // from the updated parent, not from the first one with 10.
    QTest::mouseClick(frame.BtnBereich, Qt::LeftButton);
    EXPECT_EQ(own.Name(), "Liberation Mono");
    EXPECT_EQ(own.Size(), 30);
}

TEST_F(FontFrame, FontButtonRunsTheDialogWithTheFrameTitleAndSampleText)
{
    own.SetStyle(TFontStyles{fsUnderline});
    frame.SetInfos(&own, &parent, false, QStringLiteral("Grüße"), QStringLiteral("Bereichsschrift auswählen:"));
    QString title, sample;
    // The click on BtnSchrift returns only after the dialog has been answered, so the runner must
    // exist beforehand. It notes title and sample while the dialog is open, for checking
    // afterwards.
    TAnswerRunner runner([&](QDialog* dialog) {
        auto* fonts = qobject_cast<TDlgSchriften*>(dialog);
        title = dialog->windowTitle();
        sample = fonts->VorschauText();
        fonts->RBFett->click();
        fonts->FIFontSize->SetValue(18);
        return int(mrYes);
    });
    QTest::mouseClick(frame.BtnSchrift, Qt::LeftButton);
    EXPECT_EQ(runner.Calls, 1);
    EXPECT_EQ(title, "Bereichsschrift auswählen:");
    EXPECT_EQ(sample, "Grüße");
    EXPECT_TRUE(own.Bold());
    // Bold was added in the dialog to the underline already set, so the dialog must start from the
    // own font's style.
    EXPECT_TRUE(own.Underline());
    EXPECT_EQ(own.Size(), 18);
    EXPECT_EQ(frame.FIFontSize->Value(), 18);
    // Style and size were both edited, yet accepting the dialog counts as one change.
    EXPECT_EQ(changes, 1);

    // Rejected: nothing changes.
    runner.Act = [](QDialog*) { return int(mrNo); };
    QTest::mouseClick(frame.BtnSchrift, Qt::LeftButton);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(own.Size(), 18);
}
