// Tests of the message dialog: buttons and results, layout, sound, symbols, automatic closing and formatting.
#include "widgets/extdialog.h"

#include "foundation/errors.h"
#include "foundation/systemservices.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "tests/common/leave_question.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

using widgetstest::TClickRunner;
using widgetstest::TFixedMetrics;
using widgetstest::TRecordingServices;

// Sorted by x so that an index means the place from left to right; findChildren alone gives no
// such order. The buttons are looked up in the dialog's form, so call this between Prepare and
// Finish, or while Execute runs.
QList<TImgButton*> Buttons(const TExtDialog& dialog)
{
    QList<TImgButton*> buttons = dialog.DlgForm()->findChildren<TImgButton*>();
    std::sort(buttons.begin(), buttons.end(), [](TImgButton* a, TImgButton* b) { return a->x() < b->x(); });
    return buttons;
}

// The captions come in the order seen on screen, so a comparison with a list checks the placement
// as well as the texts.
QStringList Captions(const TExtDialog& dialog)
{
    QStringList captions;
    for (TImgButton* b : Buttons(dialog))
        captions << b->Caption();
    return captions;
}

// Prepares a show, presses Escape and finishes; -1 when the window stayed open.
int ResultOfEscape(TExtDialog& dialog)
{
    dialog.Prepare(dialog.JoinedInfo());
    // Clears the result first, so that what is read after the key press was set by this show.
    dialog.DlgForm()->setResult(0);
    dialog.DlgForm()->show();
    QTest::keyClick(dialog.DlgForm(), Qt::Key_Escape);
    // The key click is delivered before this line runs, so no waiting is needed. A window that
    // ignored Escape would still report 0; -1 sets that case apart from an ended show.
    const int result = dialog.DlgForm()->isVisible() ? -1 : dialog.DlgForm()->result();
    return dialog.Finish(result);
}

// Each set is prepared twice, once to read the captions and once for Escape. The form is driven by
// hand there, and only the last part goes through Execute.
TEST(ExtDialog, ButtonSetsShowTheirButtonsAndEndWithTheirResult)
{
    TRecordingServices services;
    struct TCase {
        const char* Name;
        TBtnSystemSet Buttons;
        QStringList Captions;
        int Escape;
    };
    // "Abbrechen" is the caption of both mbCancel and mbAbort, but Escape ends only the set with
    // mbCancel. With yes/no it answers mrNo, and a lone "OK" answers mrOk; -1 marks the sets that
    // Escape leaves open.
    const std::vector<TCase> cases = {
        {"yes/no/cancel", {mbYes, mbNo, mbCancel}, {"Ja", "Nein", "Abbrechen"}, mrCancel},
        {"yes/no", {mbYes, mbNo}, {"Ja", "Nein"}, mrNo},
        {"ok", {mbOK}, {"OK"}, mrOk},
        {"ok/cancel", {mbOK, mbCancel}, {"OK", "Abbrechen"}, mrCancel},
        {"abort/retry/ignore", {mbAbort, mbRetry, mbIgnore}, {"Abbrechen", "Wiederholen", "Ignorieren"}, -1},
        {"all", {mbAll}, {"Alle"}, -1},
    };
    for (const TCase& c : cases) {
        TExtDialog dialog;
        dialog.SetInfo({QStringLiteral("Frage?")});
        dialog.SetBtnSystem(c.Buttons);
        dialog.Prepare(dialog.JoinedInfo());
        EXPECT_EQ(Captions(dialog), c.Captions) << c.Name;
        // Ends the first show before ResultOfEscape prepares the same dialog again; every Prepare
        // here is paired with one Finish.
        dialog.Finish(0);
        EXPECT_EQ(ResultOfEscape(dialog), c.Escape) << c.Name;
        EXPECT_FALSE(dialog.IsVisible());
    }

    // An empty set gives one "OK", whether the setter makes it [mbOK] or a stored form left it empty.
    TExtDialog empty;
    empty.SetBtnSystem({});
    EXPECT_EQ(empty.BtnSystem(), TBtnSystemSet({mbOK}));
    // The loading flag is on only around the setter call, so the empty set arrives as it would
    // from a stored form. The caption check after Prepare then covers the buttons really shown,
    // not just the property.
    empty.SetLoading(true);
    empty.SetBtnSystem({});
    empty.SetLoading(false);
    empty.Prepare(empty.JoinedInfo());
    EXPECT_EQ(Captions(empty), QStringList({"OK"}));
    empty.Finish(0);

    // A clicked button ends the show with its result, through the modal runner.
    TExtDialog question;
    question.SetBtnSystem({mbYes, mbNo, mbCancel});
    // The runner has to exist before Execute, because it clicks the button with this caption in
    // place of a user; Calls counts the shows it has handled.
    TClickRunner runner(QStringLiteral("Nein"));
    EXPECT_EQ(question.Execute(), mrNo);
    EXPECT_EQ(runner.Calls, 1);
    EXPECT_FALSE(question.IsVisible());
}

// Three dialogs in turn: one for the default button, one for inherited fonts and accelerator
// marks, and one for custom buttons with help.
TEST(ExtDialog, DefaultButtonCustomButtonsAndHelp)
{
    TRecordingServices services;
    TExtDialog dialog;
    dialog.SetBtnSystem({mbYes, mbNo});
    // The default counts from 1, so 2 is the button at index 1, "Nein". It also gets the focus,
    // and Return therefore ends the show with mrNo.
    dialog.SetBtnDefault(2);
    dialog.Prepare(dialog.JoinedInfo());
    const QList<TImgButton*> yesNo = Buttons(dialog);
    EXPECT_FALSE(yesNo[0]->Default());
    EXPECT_TRUE(yesNo[1]->Default());
    EXPECT_EQ(dialog.DlgForm()->focusWidget(), yesNo[1]);
    dialog.DlgForm()->show();
    QTest::keyClick(dialog.DlgForm(), Qt::Key_Return);
    EXPECT_EQ(dialog.DlgForm()->result(), mrNo);
    dialog.Finish(0);
    // The default stays between 1 and the number of buttons: 7 leaves it at 2 with two buttons,
    // and 0 further down leaves it at 1 with one.
    dialog.SetBtnDefault(7);
    EXPECT_EQ(dialog.BtnDefault(), 2);
    dialog.SetBtnSystem({mbOK}); // fewer buttons pull the default along
    EXPECT_EQ(dialog.BtnDefault(), 1);
    dialog.SetBtnDefault(0);
    EXPECT_EQ(dialog.BtnDefault(), 1);

    // Fonts come from the owner form until set; "&" in the text is an accelerator mark unless asked otherwise.
    QWidget owner;
    QFont ownerFont(QStringLiteral("DejaVu Sans"));
    ownerFont.setPointSize(11);
    owner.setFont(ownerFont);
    TExtDialog owned(&owner);
    EXPECT_TRUE(owned.ParentFont());
    EXPECT_EQ(owned.Font(), ownerFont);
    EXPECT_EQ(owned.BtnFont(), ownerFont);
    QFont own(QStringLiteral("Liberation Serif"));
    // Setting the dialog's own font ends only its own link to the owner. The button font has a
    // separate flag, which stays on.
    owned.SetFont(own);
    EXPECT_FALSE(owned.ParentFont());
    EXPECT_TRUE(owned.BtnParentFont());
    // A doubled "&" is the way to write a plain one where "&" marks an accelerator, so the layout
    // holds a single "&". With accelerator marks off, the same text keeps both.
    owned.SetInfo({QStringLiteral("Kopieren && Einfügen")});
    owned.Prepare(owned.JoinedInfo());
    EXPECT_EQ(owned.Layout().Lines.first(), QStringLiteral("Kopieren & Einfügen"));
    owned.Finish(0);
    owned.SetShowAccelChar(false);
    owned.Prepare(owned.JoinedInfo());
    EXPECT_EQ(owned.Layout().Lines.first(), QStringLiteral("Kopieren && Einfügen"));
    owned.Finish(0);

    TExtDialog custom;
    custom.AddButton(QStringLiteral("Weiter"), true, -1, -1);
    custom.AddButton(QStringLiteral("Ersetzen"), true, -1, -1);
    // The list is set as a whole: the two buttons already added are kept, and a third without a
    // caption is appended. That one takes both its caption "Abbrechen" and its result mrCancel
    // from its kind bkCancel, not from its place 3.
    custom.SetDlgButtons(
        {custom.DlgButtons()[0], custom.DlgButtons()[1], TExtDlgButton{QString(), true, -1, -1, bkCancel}});
    custom.SetBtnSystem({});
    EXPECT_TRUE(custom.BtnSystem().Empty()); // custom buttons exist
    // A help context is what adds the "Hilfe" button at the right end, as the captions checked
    // below show.
    custom.SetHelpContext(55);
    for (const auto& [caption, result] : std::vector<std::pair<QString, int>>{
             {QStringLiteral("Weiter"), 1}, {QStringLiteral("Ersetzen"), 2}, {QStringLiteral("Abbrechen"), mrCancel}}) {
        // The caption to click is fixed when the runner is made, so each pass needs its own.
        TClickRunner runner(caption);
        runner.Inspect = [&custom](QDialog*) {
            EXPECT_EQ(Captions(custom), QStringList({"Weiter", "Ersetzen", "Abbrechen", "Hilfe"}));
        };
        EXPECT_EQ(custom.Execute(), result) << caption.toStdString();
    }
    // "Hilfe" shows the dialog's help context and leaves the dialog open.
    custom.Prepare(custom.JoinedInfo());
    custom.DlgForm()->show();
    // None of these buttons answers -1, so finding it unchanged after the click proves that
    // "Hilfe" set no result.
    custom.DlgForm()->setResult(-1);
    QTest::mouseClick(Buttons(custom).last(), Qt::LeftButton);
    EXPECT_EQ(services.HelpContexts, std::vector<int>({55}));
    EXPECT_TRUE(custom.DlgForm()->isVisible());
    EXPECT_EQ(custom.DlgForm()->result(), -1);
    custom.Finish(0);
}

// Custom buttons answer their place, so the second one carries mrCancel's number: Escape and the close box must
// still give the button that leaves without doing anything, never "Verwerfen" or "Trotzdem öffnen".
TEST(ExtDialog, EscapeAndTheCloseBoxGiveTheAnswerThatKeeps)
{
    using fwktest::TLeave;
    TRecordingServices services;
    struct TCase {
        QStringList Custom;
        TBtnSystemSet System;
        int Keeps; // mrNone: no answer keeps, none is given
    };
    // Custom answers are places counted from 1, so "Abbrechen" as third button gives 3 and as
    // second gives 2. "Schließen" also counts as an answer that keeps, even in first place, while
    // "Neu einlesen" with "Weiter" has none. The system sets answer with their modal results
    // instead.
    const std::vector<TCase> cases = {
        {{"Speichern unter ...", "Verwerfen", "Abbrechen"}, {}, 3},
        {{"Speichern unter ...", "Trotzdem öffnen", "Abbrechen"}, {}, 3},
        {{"Neu einlesen", "Speichern unter ...", "Abbrechen"}, {}, 3},
        {{"Ja, speichern", "Mit anderem Namen ...", "Abbrechen"}, {}, 3},
        {{"Ersetzen", "Einfügen", "Abbrechen"}, {}, 3},
        {{"Schließen", "Neue Grafik-Schrift ..."}, {}, 1},
        {{"Bild-Objekte erzeugen", "Abbrechen"}, {}, 2},
        {{"Neu einlesen", "Weiter"}, {}, mrNone},
        {{}, {mbYes, mbNo, mbCancel}, mrCancel},
        {{}, {mbYes, mbNo}, mrNo},
        {{}, {mbYes, mbCancel}, mrCancel},
    };
    for (const TCase& c : cases) {
        for (const TLeave how : {TLeave::Escape, TLeave::CloseBox}) {
            // Names the buttons and the way of leaving in each failure message, since the same
            // checks run for every pair.
            SCOPED_TRACE(c.Custom.join(u'|').toStdString() + " " + fwktest::LeaveName(how));
            TExtDialog dialog;
            dialog.SetInfo({QStringLiteral("Frage?")});
            for (const QString& caption : c.Custom)
                dialog.AddButton(caption, false, -1, -1);
            dialog.SetBtnSystem(c.System);
            fwktest::TQuestionLeaver leaver(how);
            // A question no button of which keeps stays until a button answers it.
            leaver.Inside = [&](QWidget* window) {
                // Where an answer keeps, nothing is done here and the leaver's own action has to
                // end the question.
                if (c.Keeps != mrNone)
                    return;
                fwktest::leave(window, how);
                // Lets pending events run, so that a close that was merely queued would show up
                // before the visibility check.
                QTest::qWait(20);
                EXPECT_TRUE(window->isVisible());
                // Leaving has no effect in this case, so a button must be clicked or Execute would
                // not return. The first button answers its place, which is the 1 expected below.
                QTest::mouseClick(Buttons(dialog).first(), Qt::LeftButton);
            };
            const int answer = dialog.Execute();
            EXPECT_EQ(answer, c.Keeps == mrNone ? 1 : c.Keeps);
        }
    }
}

// Works on the calculation alone, without a window. The fixed metrics give 7 pixels for each
// character, so all rectangles can be worked out by hand; Rect takes left, top, right and bottom.
TEST(ExtDialog, LayoutFromTextMetrics)
{
    const TFixedMetrics metrics;
    // Text only, two buttons of the same width.
    TExtDlgLayoutInput plain;
    plain.Text = QStringLiteral("Hallo Welt\r\n");
    plain.ScreenWidth = 800;
    // "Nein" is 28 pixels wide and its button 28 + 18 + 18 + 4 + 6 = 74. "Ja" alone would need 60
    // but is widened to 74 as well, because the buttons share one width.
    plain.Buttons = {{QStringLiteral("Ja"), 18, 18, 4}, {QStringLiteral("Nein"), 18, 18, 4}};
    TExtDlgLayout l = CalcExtDlgLayout(plain, metrics, metrics);
    // The closing line break leaves an empty last line, which stays in the list.
    EXPECT_EQ(l.Lines, QStringList({"Hallo Welt", ""}));
    // The text itself is only 70 pixels wide. The button row needs more, so the area reaches to
    // 174, which is 10 pixels short of the client width of 184.
    EXPECT_EQ(l.InfoRect, Rect(10, 10, 174, 30));
    ASSERT_EQ(l.Buttons.size(), 2u);
    EXPECT_EQ(l.Buttons[0], Rect(15, 48, 89, 78));
    EXPECT_EQ(l.Buttons[1], Rect(95, 48, 169, 78));
    EXPECT_EQ(l.ClientWidth, 184);
    EXPECT_EQ(l.ClientHeight, 81);

    // A symbol shorter than the text and check box, a default-size button centred under the wide text, a bevel.
    TExtDlgLayoutInput full;
    full.Text = QStringLiteral("Text\r\n");
    full.ScreenWidth = 800;
    full.SymbolSize = QSize(48, 48);
    full.CheckBoxCaption = QStringLiteral("Nicht mehr anzeigen");
    full.CheckBoxHeight = 17;
    full.Buttons = {{QStringLiteral("OK"), 18, 18, 4}};
    full.BtnSize = bsDefaultSize;
    full.BtnMinWidth = 90;
    full.Bevel = bsAll;
    l = CalcExtDlgLayout(full, metrics, metrics);
    EXPECT_EQ(l.SymbolBox, Rect(10, 8, 58, 56));
    // The text starts 10 pixels right of the symbol, at 68. The check box sets the width: its
    // caption of 19 characters takes 133 pixels, more than the 28 of "Text", and the area becomes
    // 152 wide.
    EXPECT_EQ(l.InfoRect, Rect(68, 10, 220, 55));
    EXPECT_EQ(l.CheckBox, Rect(68, 34, 220, 51));
    // The minimum width of 90 applies here, as "OK" would need less. Centred in the client width
    // of 230, the button starts at (230 - 90) / 2 = 70.
    EXPECT_EQ(l.Buttons[0], Rect(70, 73, 160, 103));
    EXPECT_EQ(l.BevelRect, Rect(5, 5, 225, 67));
    EXPECT_EQ(l.ClientWidth, 230);
    EXPECT_EQ(l.ClientHeight, 106);

    // A symbol taller than the text: the text is centred on it and the buttons start 14 pixels below it.
    TExtDlgLayoutInput tall;
    tall.Text = QStringLiteral("Kurz\r\n");
    tall.ScreenWidth = 800;
    tall.SymbolSize = QSize(64, 64);
    tall.Buttons = {{QStringLiteral("OK"), 18, 18, 4}};
    l = CalcExtDlgLayout(tall, metrics, metrics);
    EXPECT_EQ(l.SymbolBox, Rect(10, 8, 74, 72));
    // The symbol runs from 8 to 72 with its middle at 40, and so does the text from 25 to 55. The
    // buttons then start at 72 + 14 = 86.
    EXPECT_EQ(l.InfoRect, Rect(84, 25, 112, 55));
    EXPECT_EQ(l.Buttons[0], Rect(31, 86, 91, 116));
    EXPECT_EQ(l.ClientHeight, 121);

    // A title wider than text and buttons widens the text area; the buttons centre under it.
    TExtDlgLayoutInput titled = plain;
    titled.TitleWidth = 300;
    l = CalcExtDlgLayout(titled, metrics, metrics);
    EXPECT_EQ(l.ClientWidth, 300);
    EXPECT_EQ(l.InfoRect, Rect(10, 10, 290, 30));
    // The window grew from 184 to 300 pixels, and half of those 116 moves each button 58 to the
    // right. The distance between the buttons does not change.
    EXPECT_EQ(l.Buttons[0], Rect(15 + 58, 48, 89 + 58, 78));
    // A title narrower than the rest changes nothing; it can only widen the window.
    titled.TitleWidth = 120;
    EXPECT_EQ(CalcExtDlgLayout(titled, metrics, metrics).ClientWidth, 184);

    // Long texts wrap at half the screen.
    TExtDlgLayoutInput wide;
    wide.Text = QString(QStringLiteral("Wort ")).repeated(60) + QStringLiteral("\r\n");
    wide.ScreenWidth = 400;
    l = CalcExtDlgLayout(wide, metrics, metrics);
    EXPECT_LE(l.InfoRect.Width(), 200);
    // Half of 400 is 200: five words take 168 pixels and a sixth would make it 203. The 60 words
    // therefore fill 12 lines.
    EXPECT_EQ(l.Lines.size(), 12 + 1); // five words (28 + 4 × 35 pixels) per line, and the spare line
}

// Checks the same placement rules in a real window, with the real font. Positions that depend on
// the text height are therefore compared by their middles, with one pixel allowed for rounding.
TEST(ExtDialog, SymbolAndTextPlacementInTheWindow)
{
    TExtDialog dialog;
    dialog.SetDialogType(mtWarning);
    dialog.SetSymbolSize(ss48x48);
    dialog.SetInfo({QStringLiteral("Kurz.")});
    dialog.Prepare(dialog.JoinedInfo());
    const TExtDlgLayout& l = dialog.Layout();
    ASSERT_TRUE(l.HasSymbol);
    const QWidget* box = dialog.DlgForm()->findChild<QWidget*>(QStringLiteral("PaintBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->geometry(), QRect(10, 8, 48, 48));
    EXPECT_EQ(Buttons(dialog)[0]->y(), 8 + 48 + 14);
    EXPECT_NEAR((l.InfoRect.Top + l.InfoRect.Bottom) / 2, 8 + 24, 1);
    dialog.Finish(0);

    // A text taller than the symbol starts 10 pixels from the top, the symbol centred on it.
    dialog.SetInfo({QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei"), QStringLiteral("Vier")});
    // The smaller symbol makes sure that the four lines are the taller part this time.
    dialog.SetSymbolSize(ss32x32);
    dialog.Prepare(dialog.JoinedInfo());
    EXPECT_EQ(dialog.Layout().InfoRect.Top, 10);
    const QRect symbol = dialog.DlgForm()->findChild<QWidget*>(QStringLiteral("PaintBox"))->geometry();
    EXPECT_NEAR(symbol.center().y(), (dialog.Layout().InfoRect.Top + dialog.Layout().InfoRect.Bottom) / 2, 1);
    dialog.Finish(0);
}

// Checks wrapping with the real font in two ways: by the numbers of the layout, and by looking for
// dark pixels where the last line has to be painted.
TEST(ExtDialog, WrappedLinesShowWhole)
{
    TExtDialog dialog;
    dialog.SetDialogType(mtInformation);
    const QString sentence = QStringLiteral("Die Vorlage konnte nicht geladen werden, weil die Datei beschädigt ist. ");
    dialog.SetInfo({sentence.repeated(8), QStringLiteral("Letzte Zeile")});
    dialog.Prepare(dialog.JoinedInfo());
    const TExtDlgLayout& l = dialog.Layout();
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    EXPECT_LE(l.InfoRect.Width(), screenWidth / 2);
    ASSERT_GT(l.Lines.size(), 4);
    // The spare empty line comes last, so the last real line is the one before it, and the text
    // height below counts one line fewer than the list holds.
    EXPECT_EQ(l.Lines.last(), QString());
    EXPECT_EQ(l.Lines[l.Lines.size() - 2], QStringLiteral("Letzte Zeile"));
    // Every real line fits between the text's top and the buttons.
    const int textBottom = l.InfoRect.Top + (int(l.Lines.size()) - 1) * l.LineHeight;
    EXPECT_LE(textBottom, l.InfoRect.Bottom);
    EXPECT_LE(textBottom, Buttons(dialog)[0]->y());
    const QFontMetrics fm(dialog.Font());
    for (const QString& line : l.Lines)
        EXPECT_LE(fm.horizontalAdvance(line), l.InfoRect.Width());
    dialog.DlgForm()->show();
    const QImage picture = widgetstest::Picture(*dialog.DlgForm());
    bool ink = false;
    // Half a line above the text's bottom is the middle of the last real line, where its letters
    // have strokes.
    const int lastLineY = textBottom - l.LineHeight / 2;
    // Searches only as far as "Letzte Zeile" reaches and stops at the first dark pixel, so one is
    // enough.
    for (int x = l.InfoRect.Left; x < l.InfoRect.Left + fm.horizontalAdvance(QStringLiteral("Letzte Zeile")) && !ink;
         ++x)
        ink = picture.pixelColor(x, lastLineY).lightness() < 128;
    EXPECT_TRUE(ink);
    dialog.Finish(0);
}

TEST(ExtDialog, DialogTypeGivesTheTitleAndTheSoundWhenSwitchedOn)
{
    TRecordingServices services;
    TExtDialog dialog;
    dialog.SetDialogType(mtError);
    dialog.Prepare(dialog.JoinedInfo());
    EXPECT_EQ(dialog.DlgForm()->windowTitle(), QStringLiteral("Fehler!"));
    dialog.Finish(0);
    // The whole list is compared, so a second beep in the same show would fail too.
    EXPECT_EQ(services.Beeps, std::vector<uint32_t>({0x10}));

    struct TCase {
        bool ModulSound, Sound, ModuleSwitch, Beeps;
    };
    // ModulSound chooses which switch counts. When it is off, the dialog's own Sound decides, so
    // the second row beeps although the module switch is off. When it is on, ExtDlgSoundOn decides
    // and Sound is ignored, as in the last row.
    const TCase cases[] = {{false, false, true, false},
                           {false, true, false, true},
                           {true, false, false, false},
                           {true, false, true, true}};
    for (const TCase& c : cases) {
        // The recorder keeps adding to its list, so beeps of earlier rows must go before each
        // show.
        services.Beeps.clear();
        dialog.SetModulSound(c.ModulSound);
        dialog.SetSound(c.Sound);
        ExtDlgSoundOn = c.ModuleSwitch;
        dialog.Prepare(dialog.JoinedInfo());
        dialog.Finish(0);
        EXPECT_EQ(!services.Beeps.empty(), c.Beeps) << c.ModulSound << c.Sound << c.ModuleSwitch;
    }
    // This switch is shared by all dialogs in the program; left off, it would silence later tests
    // that count beeps.
    ExtDlgSoundOn = true;

    const std::pair<TMsgDlgType, const char*> titles[] = {{mtWarning, "Warnung!"},
                                                          {mtInformation, "Hinweis:"},
                                                          {mtConfirmation, "Bestätigung:"},
                                                          {mtCustom, "Information:"}};
    for (const auto& [type, title] : titles) {
        dialog.SetDialogType(type);
        dialog.Prepare(dialog.JoinedInfo());
        EXPECT_EQ(dialog.DlgForm()->windowTitle(), QString::fromUtf8(title));
        dialog.Finish(0);
    }
    // A title set explicitly takes precedence over the one that follows from the dialog type.
    dialog.SetTitle(QStringLiteral("Eigener Titel"));
    dialog.Prepare(dialog.JoinedInfo());
    EXPECT_EQ(dialog.DlgForm()->windowTitle(), QStringLiteral("Eigener Titel"));
    dialog.Finish(0);
    EXPECT_EQ(DialogTypeBeep(mtCustom), 0xFFFFFFFFu);
}

TEST(ExtDialog, ShortMessagesWithLongTitlesKeepTheTitleWhole)
{
    // The window manager draws the title in a bold face with an icon and buttons beside it, often centred
    // between them: the window leaves room for that.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QStringList titles{QStringLiteral("Informationen zum Hilfetext:"), QStringLiteral("Adresse öffnen?"),
                             QStringLiteral("Anzeige für Hilfetexte 1.01")};
    for (const QString& title : titles) {
        TExtDialog dialog;
        dialog.SetDialogType(mtConfirmation);
        dialog.SetBtnSystem({mbYes, mbNo});
        dialog.SetTitle(title);
        dialog.SetInfo({QStringLiteral("Kurz?")});
        dialog.Prepare(dialog.JoinedInfo());
        const QWidget* window = dialog.DlgForm();
        // The title's room is its width in bold plus seven times the height of the title bar,
        // taken from the style in use.
        const int squares = 7 * window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        EXPECT_GE(window->width(), QFontMetrics(bold).horizontalAdvance(title) + squares) << title.toStdString();
        // The buttons stay centred under the text.
        const QList<TImgButton*> buttons = Buttons(dialog);
        ASSERT_EQ(buttons.size(), 2);
        // Compares the free space left and right of the buttons. QRect::right() is the last pixel
        // inside, hence the - 1: in a window of 200 pixels with the last button ending at 169, 30
        // remain.
        EXPECT_NEAR(buttons.first()->x(), window->width() - 1 - buttons.last()->geometry().right(), 2);
        dialog.Finish(0);
    }

    // A balloon draws its title itself, in bold in the dialog's font, 8 pixels in from each side.
    TExtDialog balloon;
    balloon.SetDialogType(mtInformation);
    balloon.SetTitle(QStringLiteral("Ein Titel, der länger ist als der Text darunter"));
    balloon.SetInfo({QStringLiteral("Kurz.")});
    QWidget form;
    // Owned by the form, which deletes it; the balloon is only prepared for it.
    auto* control = new QWidget(&form);
    control->setGeometry(20, 20, 60, 20);
    form.show();
    balloon.PrepareBalloon(balloon.JoinedInfo(), control, 0);
    QFont balloonBold = balloon.Font();
    balloonBold.setBold(true);
    EXPECT_GE(balloon.DlgForm()->width(), QFontMetrics(balloonBold).horizontalAdvance(balloon.Title()) + 16);
    balloon.DlgForm()->show();
    EXPECT_TRUE(widgetstest::SaveWidgetPng(*balloon.DlgForm(), QStringLiteral("widgets_balloon_long_title.png")));
    balloon.Finish(0);
}

// The steps lie between the tested densities: 96 still gives 32 pixels, 120 and 144 give 48, and
// 150 already gives 64.
TEST(ExtDialog, AutomaticSymbolSizeFollowsTheScreenDensity)
{
    TExtDialog dialog;
    dialog.SetDialogType(mtConfirmation);
    const std::pair<int, int> cases[] = {{96, 32}, {120, 48}, {144, 48}, {150, 64}, {192, 64}};
    for (const auto& [dpi, size] : cases) {
        SetScreenDpi(dpi);
        dialog.Prepare(dialog.JoinedInfo());
        EXPECT_EQ(dialog.DlgForm()->findChild<QWidget*>(QStringLiteral("PaintBox"))->size(), QSize(size, size)) << dpi;
        dialog.Finish(0);
    }
    // The density is a global setting, so it is put back for later tests. At 96 the automatic size
    // would be 32, which shows that the fixed 48 wins.
    SetScreenDpi(96);
    dialog.SetSymbolSize(ss48x48);
    dialog.Prepare(dialog.JoinedInfo());
    EXPECT_EQ(dialog.RealSymbSize(), ss48x48);
    dialog.Finish(0);
    // A custom dialog without icon has no symbol; its icon, a list symbol or a picture of the new style give one.
    dialog.SetDialogType(mtCustom);
    // Gives the size of the symbol's box in a fresh show, or an invalid QSize when there is none.
    // The size is copied before Finish ends the show.
    auto symbolBox = [&dialog]() -> QSize {
        dialog.Prepare(dialog.JoinedInfo());
        const QWidget* box = dialog.DlgForm()->findChild<QWidget*>(QStringLiteral("PaintBox"));
        const QSize size = box ? box->size() : QSize();
        dialog.Finish(0);
        return size;
    };
    EXPECT_EQ(symbolBox(), QSize());
    dialog.SetIcon(QImage(24, 24, QImage::Format_ARGB32));
    EXPECT_EQ(symbolBox(), QSize(24, 24));
    // Takes the icon away again, so that the following checks depend on the index alone.
    dialog.SetIcon(QImage());
    dialog.SetSymbolIndex(3);
    EXPECT_EQ(symbolBox(), QSize()); // the index counts only in the new style
    dialog.SetNewStyle(true);
    EXPECT_EQ(symbolBox(), QSize(48, 48));
    TMyPicture picture;
    const TDecodedImage image{QImage(40, 20, QImage::Format_ARGB32), ikPng};
    picture.SetImage(&image);
    // The index 3 is still set, so the 40 × 20 result also shows that the picture goes before the
    // list symbol.
    dialog.SetSymbol(picture);
    EXPECT_EQ(symbolBox(), QSize(40, 20));
}

TEST(ExtDialog, AutoCloseEndsWithCancel)
{
    TExtDialog dialog;
    dialog.SetAutoClose(1);
    dialog.Prepare(dialog.JoinedInfo());
    ASSERT_NE(dialog.AutoCloseTimer(), nullptr);
    // AutoClose is given in seconds, the timer's interval in milliseconds.
    EXPECT_EQ(dialog.AutoCloseTimer()->interval(), 1000);
    dialog.DlgForm()->show();
    // The window should close after about one second; the limit of ten leaves room for a slow
    // machine and is not waited out.
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.DlgForm()->isVisible(); }, 10000));
    // The result is read from the form before Finish runs, since it is Finish's argument. Finish
    // also takes the timer away, as the next check shows.
    EXPECT_EQ(dialog.Finish(dialog.DlgForm()->result()), mrCancel);
    EXPECT_EQ(dialog.AutoCloseTimer(), nullptr);
}

TEST(ExtDialog, FormattingCheckBoxAndPlacement)
{
    TRecordingServices services;
    TExtDialog dialog;
    dialog.SetInfo({QStringLiteral("Es werden nun %d Karten ausgedruckt.")});
    TClickRunner runner(QStringLiteral("OK"));
    QString shown;
    // Reads the text while the dialog is shown, which is when the arguments have been filled in.
    runner.Inspect = [&dialog, &shown](QDialog*) { shown = dialog.Text(); };
    EXPECT_EQ(dialog.ExecuteParams(TConstArray{12}), mrOk);
    EXPECT_EQ(shown, QStringLiteral("Es werden nun 12 Karten ausgedruckt.\r\n"));

    // A bad argument raises before any window exists: no beep, nothing run.
    services.Beeps.clear();
    // "zwölf" is no number for %d. Both overloads have to refuse it, the one with typed values and
    // the one with texts.
    EXPECT_THROW(dialog.ExecuteParams(TConstArray{QStringLiteral("zwölf")}), EConvertError);
    EXPECT_THROW(dialog.ExecuteParams(QStringList{QStringLiteral("zwölf")}), EConvertError);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_TRUE(services.Beeps.empty());
    EXPECT_EQ(runner.Calls, 1);

    // Through the foundation's interface every argument is a text.
    TParamDialog& asService = dialog;
    dialog.SetInfo({QStringLiteral("Datei %s nicht gefunden")});
    EXPECT_EQ(asService.ExecuteParams(QStringList{QStringLiteral("a.fwl")}), mrOk);
    EXPECT_EQ(shown, QStringLiteral("Datei a.fwl nicht gefunden\r\n"));

    // The check box state is carried into the next show.
    dialog.SetCheckBoxCaption(QStringLiteral("Diese Meldung nicht mehr anzeigen"));
    // ASSERT_NE returns from the function it stands in, so without a check box it leaves only this
    // lambda and the test goes on.
    runner.Inspect = [](QDialog* window) {
        auto* box = window->findChild<QCheckBox*>(QStringLiteral("CheckBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isChecked());
        box->setChecked(true);
    };
    dialog.Execute();
    EXPECT_TRUE(dialog.CheckBoxChecked());

    // Next to a point: below right of it, or above left of it near the work area's right bottom corner.
    runner.Inspect = [](QDialog* window) { EXPECT_EQ(window->pos(), QPoint(104, 104)); };
    dialog.ExecuteParams(100, 100, {QStringLiteral("x")}, 0);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    runner.Inspect = [&work](QDialog* window) {
        // QRect::right() is one less than the edge, hence the + 1. With right() at 799 the point
        // is at 795, and a window 200 wide ends 4 pixels left of it and starts at 591.
        EXPECT_EQ(window->x(), work.right() + 1 - 5 - window->width() - 4);
        // The last argument, 20, is a height kept free at the point. It moves the window up by
        // that much more and leaves x alone.
        EXPECT_EQ(window->y(), work.bottom() + 1 - 5 - 20 - window->height() - 4);
    };
    dialog.ExecuteParams(work.right() + 1 - 5, work.bottom() + 1 - 5, {QStringLiteral("x")}, 20);
}

// Paints two complete dialogs and saves them as pictures; the colour of the warning symbol is the
// only thing checked in their pixels.
TEST(ExtDialog, DialogTypeShowsItsSymbol)
{
    TExtDialog warning;
    warning.SetDialogType(mtWarning);
    warning.SetInfo({QStringLiteral("Die Datei \"Einladung.fwl\" wurde geändert."),
                     QStringLiteral("Sollen die Änderungen gespeichert werden?")});
    warning.SetBtnSystem({mbYes, mbNo, mbCancel});
    warning.SetCheckBoxCaption(QStringLiteral("Diese Meldung nicht mehr anzeigen"));
    warning.SetBevel(bsTextOnly);
    warning.SetBevelShape(bsBottomLine);
    warning.Prepare(warning.JoinedInfo());
    warning.DlgForm()->show();
    const QImage picture = widgetstest::Picture(*warning.DlgForm());
    fwktest::savePng(picture, QStringLiteral("widgets_dialog_warning.png"));
    // The warning symbol's yellow at the left of the window.
    const QRect symbol = warning.DlgForm()->findChild<QWidget*>(QStringLiteral("PaintBox"))->geometry();
    // Sampled left of the middle and just above the lower edge, inside the symbol's coloured area.
    // High red with low blue is enough for yellow and allows for small differences in shade.
    const QColor yellow = picture.pixelColor(symbol.center().x() - 6, symbol.bottom() - 4);
    EXPECT_GT(yellow.red(), 200);
    EXPECT_LT(yellow.blue(), 100);
    warning.Finish(0);

    TExtDialog question;
    question.SetDialogType(mtConfirmation);
    question.SetNewStyle(true);
    question.SetInfo({QStringLiteral("Möchten Sie die Vorlage wirklich löschen?")});
    question.SetBtnSystem({mbYes, mbNo});
    question.SetHelpContext(12);
    question.Prepare(question.JoinedInfo());
    question.DlgForm()->show();
    EXPECT_TRUE(widgetstest::SaveWidgetPng(*question.DlgForm(), QStringLiteral("widgets_dialog_question.png")));
    question.Finish(0);
}

} // namespace
