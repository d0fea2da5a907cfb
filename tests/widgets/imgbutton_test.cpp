// Tests of the image push button: kinds and their fall-back, help and close kinds, glyphs, drop-down menu, Escape.
#include "widgets/imgbutton.h"

#include "widgets/modaldialog.h"
#include "widgets/popuplistex.h"
#include "widgets/modalresults.h"
#include "widgets/stdimages.h"
#include "tests/common/captions_whole.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

using widgetstest::TRecordingServices;

// Drives TImgButton through its setters, mouse clicks and key presses, then checks captions,
// results, glyph choices and painted pixels. A kind fills in caption, modal result and picture,
// and a later setter that departs from the preset turns the kind back into bkCustom. The tests
// with a TModalDialog show the form, click a child button or press Escape, and read result() and
// isVisible(). One test needs no image button: it watches which events a QMenu brings to the
// active form.
TEST(ImgButton, KindsSetPresetsAndFallBackToCustom)
{
    TImgButton button;
    EXPECT_EQ(button.size(), QSize(125, 30));
    button.SetKind(bkYes);
    EXPECT_TRUE(button.Default());
    EXPECT_FALSE(button.Cancel());
    EXPECT_EQ(button.ModalResult(), mrYes);
    EXPECT_EQ(button.Caption(), QStringLiteral("Ja"));
    EXPECT_EQ(button.Kind(), bkYes);
    const TGlyphChoice yesGlyph = button.GlyphChoice();
    // Grabbed before the result changes, so the two renderings can be compared whole: a glyph lost
    // in painting shows even if GlyphChoice() still names it.
    const QImage yesLook = button.grab().toImage();
    button.SetModalResult(mrNo);
    EXPECT_EQ(button.Kind(), bkCustom);
    EXPECT_EQ(button.Caption(), QStringLiteral("Ja"));
    // It keeps its picture (a help button whose result is cleared keeps its "?").
    EXPECT_EQ(button.GlyphChoice().List, yesGlyph.List);
    EXPECT_EQ(button.GlyphChoice().Index, yesGlyph.Index);
    EXPECT_EQ(button.grab().toImage(), yesLook);
    // Giving back the result of bkYes does not bring the kind back; the fall to bkCustom goes one
    // way.
    button.SetModalResult(mrYes);
    EXPECT_EQ(button.Kind(), bkCustom); // for good

    TImgButton stored;
    stored.SetCaption(QStringLiteral("Verwerfen"));
    // With true as second argument a caption already set survives the kind, while Cancel() still
    // comes from it. An empty caption is filled all the same, so plain below reads "Abbrechen".
    stored.SetKind(bkCancel, true);
    EXPECT_EQ(stored.Caption(), QStringLiteral("Verwerfen"));
    EXPECT_TRUE(stored.Cancel());
    TImgButton plain;
    plain.SetKind(bkCancel, true);
    EXPECT_EQ(plain.Caption(), QStringLiteral("Abbrechen"));

    struct TCase {
        TImgButtonKind Kind;
        const char* Caption;
        int Result;
    };
    // The results stand as plain numbers instead of mr constants, so a renumbered constant fails
    // here. Captions are compared exactly, trailing blank included.
    const TCase table[] = {{bkOK, "OK", 1},
                           {bkNo, "Nein", 7},
                           {bkClose, "Schließen", 8},
                           {bkAll, "Alle", 12},
                           {bkBack, "Zurück", 15},
                           {bkErase, "Löschen", 17},
                           {bkArrowUp, "", 25},
                           {bkFileOpen, "Öffnen... ", 38},
                           {bkImageAdd, "Bild hizufügen", 58},
                           {bkSelectAll, "Alles auswählen", 89}};
    for (const TCase& c : table) {
        TImgButton b;
        b.SetKind(c.Kind);
        EXPECT_EQ(b.Caption(), QString::fromUtf8(c.Caption)) << KindName(c.Kind).toStdString();
        EXPECT_EQ(b.ModalResult(), c.Result) << KindName(c.Kind).toStdString();
    }
}

TEST(ImgButton, HelpKindShowsTheNearestHelpContextOrClosesWithHelp)
{
    // Outlives both forms below, so HelpContexts adds up across the two blocks.
    TRecordingServices services;
    {
        TModalDialog form;
        // The context sits on the form, two levels above the button: the click has to climb from
        // button to panel to form to find 120.
        SetHelpContext(&form, 120);
        auto* panel = new QWidget(&form);
        auto* help = new TImgButton(panel);
        help->SetKind(bkHelp);
        // Room for the button.
        panel->resize(help->size());
        form.resize(help->size());
        form.show();
        // A marker unlike a closing result: it must still be there after a click that only shows
        // help.
        form.setResult(-1);
        QTest::mouseClick(help, Qt::LeftButton);
        EXPECT_EQ(services.HelpContexts, std::vector<int>({120}));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.result(), -1);
    }
    {
        // No help context is set on this form or its panel, so the same click closes it with
        // mrHelp. The recorded count stays at 1, which proves that no second help call was made.
        TModalDialog form;
        auto* help = new TImgButton(new QWidget(&form));
        help->SetKind(bkHelp);
        help->parentWidget()->resize(help->size());
        form.resize(help->size());
        form.show();
        QTest::mouseClick(help, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), mrHelp);
        EXPECT_EQ(services.HelpContexts.size(), 1u);
    }
}

TEST(ImgButton, ModalResultCloseKindAndEscape)
{
    TModalDialog form;
    auto* ok = new TImgButton(&form);
    ok->SetKind(bkOK);
    auto* cancel = new TImgButton(&form);
    cancel->SetKind(bkCancel);
    form.show();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);

    // Shown again for the second way out. The key goes to the form, not to a button, and the
    // bkCancel button makes it close with mrCancel.
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrCancel);

    // Without a cancel button Escape does nothing; closing gives mrCancel; bkClose closes the form.
    TModalDialog other;
    auto* close = new TImgButton(&other);
    close->SetKind(bkClose);
    other.show();
    // Set before Escape, so that mrCancel at the end can only stem from the click on the close
    // button.
    other.setResult(-1);
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_TRUE(other.isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(other.result(), mrCancel);
}

// GlyphChoice() gives list, index and enabled flag together. The steps below go from the standard
// lists, picked by size and state, to a list of the button's own and to an index taken from an
// action.
TEST(ImgButton, GlyphChoiceAndImageSize)
{
    TDMStdImages& images = DMStdImages();
    TImgButton ok;
    ok.SetKind(bkOK);
    ok.SetDefaultSize(dsImages32);
    EXPECT_EQ(ok.GetImageWidth(), 18); // the message dialog reserves the 18-pixel figure
    EXPECT_EQ(ok.GlyphChoice().List, &images.StdImages32);
    EXPECT_EQ(ok.GlyphChoice().Index, 0);

    TImgButton all;
    all.SetKind(bkSelectAll);
    all.SetDefaultSize(dsImages18);
    // A choice can name a list together with an index beyond its end, so whoever uses it has to
    // ask ValidIndex() first.
    const TGlyphChoice choice = all.GlyphChoice();
    EXPECT_EQ(choice.List, &images.DefButtonsEnabled);
    EXPECT_FALSE(choice.List->ValidIndex(choice.Index)); // the 18-pixel lists stop at 44
    all.setEnabled(false);
    EXPECT_EQ(all.GlyphChoice().List, &images.DefButtonsDisabled);

    // Handed to the buttons by address and declared before them, so it is destroyed after them.
    TMyImageList own;
    // 22 × 22 is the list's default size; another size would be refused with -1 and leave index 0
    // empty.
    own.AddPngImage(QImage(22, 22, QImage::Format_ARGB32));
    TImgButton custom;
    EXPECT_EQ(custom.GetImageWidth(), 0);
    custom.SetEnabledImages(&own);
    custom.SetEnabledIndex(0);
    EXPECT_EQ(custom.DisabledIndex(), 0); // follows while equal
    EXPECT_EQ(custom.GetImageWidth(), 22);
    custom.setEnabled(false);
    EXPECT_FALSE(custom.GlyphChoice().Enabled); // greyed by the list

    TImgButton kind;
    kind.SetKind(bkYes);
    // A list of the button's own breaks the preset just as a differing modal result does.
    kind.SetEnabledImages(&own);
    EXPECT_EQ(kind.StoredKind(), bkCustom);

    QAction action(QStringLiteral("Drucken"));
    SetActionImageIndex(&action, 26);
    TImgButton linked;
    linked.SetAction(&action);
    EXPECT_EQ(linked.Caption(), QStringLiteral("Drucken"));
    EXPECT_EQ(linked.EnabledIndex(), 26);
    // The link lasts beyond SetAction: a later change of the action's state reaches the button.
    action.setEnabled(false);
    EXPECT_FALSE(linked.isEnabled());
}

// The menu opens on the press, and without blocking, since the checks run while it is visible. The
// button must neither stay down nor emit clicked, or opening the menu would also trigger the
// button's own action.
TEST(ImgButton, DropDownButtonComesBackUp)
{
    QWidget form;
    form.resize(200, 100);
    auto* button = new TImgButton(&form);
    QMenu menu;
    menu.addAction(QStringLiteral("Eins"));
    button->SetDropDownMenu(&menu);
    form.show();
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(button->isDown());
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(clicks, 0);
    // The menu's top left corner meets the button's bottom left one, in screen coordinates.
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, button->height())));
    menu.close();
}

// Records the menu events a form receives.
class TMenuWatcher : public QWidget {
public:
    std::vector<int> Events;

protected:
    bool event(QEvent* Event) override
    {
        // Relies on the menu events being numbered without gaps for others: 2300 to 2302, expected
        // below, fall in this range.
        if (Event->type() >= UM_POPUPMENUCLOSED && Event->type() <= UM_POPUPMENUEXIT)
            Events.push_back(int(Event->type()));
        // Recording does not consume the event; the widget still handles it as usual.
        return QWidget::event(Event);
    }
};

TEST(PopupListEx, TheActiveFormHearsOfPopupMenus)
{
    InstallPopupListEx();
    // If a second call registered again, each event would be recorded twice and the exact
    // comparison below would fail.
    InstallPopupListEx(); // once is enough
    TMenuWatcher form;
    form.show();
    // The events go to the active window, so the form must be active before the menu pops up.
    QApplication::setActiveWindow(&form);
    QMenu menu;
    menu.addAction(QStringLiteral("Eins"));
    menu.popup(QPoint(10, 10));
    menu.close();
    EXPECT_EQ(form.Events, std::vector<int>({2301, 2300, 2302}));
}

// Works in two passes: the first creates the buttons and finds the widest size hint, the second
// places them in two rows of four. The checks then read pixels from one picture of the whole
// sheet.
TEST(ImgButton, EveryButtonStateShowsItsGlyph)
{
    QWidget sheet;
    sheet.resize(560, 110);
    sheet.setAutoFillBackground(true);
    struct TCase {
        TImgButtonKind Kind;
        TBtnDefaultSize Size;
        bool Enabled;
        bool Menu;
    };
    const TCase cases[] = {{bkOK, dsImages18, true, false},        {bkCancel, dsImages22, true, false},
                           {bkHelp, dsImages32, true, false},      {bkYes, dsImages18, false, false},
                           {bkPrinter, dsImages22, false, false},  {bkOptions, dsImages22, true, true},
                           {bkSelectAll, dsImages18, true, false}, {bkZoomIn, dsImages32, false, false}};
    QMenu menu;
    std::vector<TImgButton*> buttons;
    // Starts at the button's default width, so short captions never make the columns narrower.
    int width = 125;
    for (const TCase& c : cases) {
        auto* button = new TImgButton(&sheet);
        button->SetKind(c.Kind);
        button->SetDefaultSize(c.Size);
        button->setEnabled(c.Enabled);
        if (c.Menu)
            button->SetDropDownMenu(&menu);
        buttons.push_back(button);
        width = std::max(width, button->sizeHint().width());
    }
    // Each button as wide as the widest asks, as a layout gives it.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(10 + int(i % 4) * (width + 10), 10 + int(i / 4) * 50, width,
                                cases[i].Size == dsImages32 ? 40 : 30);
    // Only now is the column width known. With 125 this gives 20 + 4 × 135 = 560, the width set at
    // the start.
    sheet.resize(20 + 4 * (width + 10), 110);
    sheet.show();
    const QImage picture = widgetstest::Picture(sheet);
    fwktest::savePng(picture, QStringLiteral("widgets_button_states.png"));
    // No caption reaches its button's frame: the four pixels inside each side edge carry no text.
    for (const TImgButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        const QRect r = button->geometry();
        // The reference is taken from each button's own face, as enabled and disabled faces may
        // differ.
        const QColor face = picture.pixelColor(r.right() - 5, r.top() + r.height() / 2 - 8);
        for (int x : {r.left() + 2, r.left() + 3, r.left() + 4, r.right() - 4, r.right() - 3, r.right() - 2})
            for (int y = r.top() + 4; y < r.bottom() - 4; ++y) {
                const QColor c = picture.pixelColor(x, y);
                // A tolerance instead of equality lets the face be shaded slightly. ASSERT stops
                // at the first bad pixel rather than reporting hundreds.
                ASSERT_LT(std::abs(c.lightness() - face.lightness()), 40) << x - r.left() << "," << y - r.top();
            }
    }
    // Every caption whole; a kind without an 18-pixel image ("Alles auswählen") keeps no empty room for one.
    EXPECT_EQ(fwktest::CutCaptions(&sheet).join(QLatin1Char('\n')).toStdString(), std::string());
    // The OK button (10, 10, 125 × 30) shows its green check.
    bool green = false;
    // Leaves out two pixels at each side: the button covers x 10 to 134 and y 10 to 39, the scan
    // 12 to 132 and 12 to 37.
    for (int x = 12; x < 133 && !green; ++x)
        for (int y = 12; y < 38; ++y) {
            const QColor c = picture.pixelColor(x, y);
            if (c.green() > 120 && c.red() < 100 && c.blue() < 100)
                green = true;
        }
    EXPECT_TRUE(green);
}

} // namespace
