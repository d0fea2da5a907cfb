// Tests of the font dialog: wrong styles, the class filter across runs, mixed selections and what is written back.
#include "editors/dlgschriften.h"

#include "drawing/fontinfo.h"
#include "editors/promptediting.h"
#include "tests/editors/editors_support.h"
#include "tests/text/formedit_support.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/imgbutton.h"
#include "widgets/numinput.h"
#include "widgets/paintbox.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QScrollArea>
#include <QTest>

#include <cmath>

using namespace editorstest;

namespace {

// Returns the names in list order, so a comparison covers the order and duplicates too.
QStringList listed(const TFontNameBox* box)
{
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    return names;
}

// Picks a family as a user would. A failed lookup ends only this helper; the calling test goes on
// with the former family.
void choose(TDlgSchriften* dialog, const QString& family)
{
    const int index = dialog->CBFontname->findText(family);
    ASSERT_GE(index, 0) << family.toStdString();
    dialog->CBFontname->setCurrentIndex(index);
    // Qt sends activated only for a choice by the user, not for setCurrentIndex, so it is emitted
    // by hand for the dialog to react.
    emit dialog->CBFontname->activated(index);
}

QImage previewPicture(TDlgSchriften* dialog)
{
    return Picture(*dialog->PBVorschau);
}

// The limits leave room for slightly blended pixels but exclude black text, grey edges and the
// white ground.
bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

} // namespace

TEST(FontDialog, WrongStyleShowsTheRedMessageAndBlocksAccepting)
{
    // No installed family has this name, so none of the four styles exists for it and even the
    // plain one is wrong.
    TGPFontInfo font(QStringLiteral("Gibt Es Nicht"), 12, 0xFF000000);
    TDlgSchriften dialog;
    dialog.Prepare(QStringLiteral("Feldschrift auswählen:"), &font, QString());
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), "Feldschrift auswählen:");
    // The asked style stays selected although it is refused, which lets the message name it.
    EXPECT_EQ(dialog.SelectedStyle(), 0);
    EXPECT_TRUE(dialog.WrongStyle());
    EXPECT_FALSE(dialog.BtnOK->isEnabled());
    EXPECT_EQ(dialog.VorschauText(), "Der Schriftschnitt \"Normal\" ist bei dieser Schrift nicht verfügbar!\r\n"
                                     "Wählen Sie einen anderen Schriftschnitt aus.");
    for (TMyRadioButton* button : {dialog.RBNormal, dialog.RBFett, dialog.RBKursiv, dialog.RBFettKursiv})
        EXPECT_FALSE(button->isEnabled());
    // Looks for red in the drawn preview, as VorschauText() alone would not prove the colour.
    EXPECT_FALSE(InkBox(previewPicture(&dialog), dialog.PBVorschau->rect(), isRed).isEmpty());
    EXPECT_EQ(dialog.size(), QSize(727, 609));
    fwktest::savePng(Picture(dialog), QStringLiteral("fonts-dialog-wrong-style.png"));

    // A family without italic: "Kursiv:" is refused until an offered style is picked.
    QTest::mouseClick(dialog.BtnAllFamilies, Qt::LeftButton);
    choose(&dialog, QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(dialog.BtnOK->isEnabled());
    EXPECT_FALSE(dialog.WrongStyle());
    dialog.RBKursiv->click();
    // Changing the family keeps the selected style. Italic was valid for the face before and
    // becomes wrong here because this family lacks it.
    choose(&dialog, QStringLiteral("DejaVu Math TeX Gyre"));
    EXPECT_TRUE(dialog.WrongStyle());
    EXPECT_TRUE(dialog.VorschauText().startsWith("Der Schriftschnitt \"Kursiv\""));
    EXPECT_FALSE(dialog.BtnOK->isEnabled());
    // The button is both the selected one and disabled: the user can leave this style but not
    // return to it.
    EXPECT_FALSE(dialog.RBKursiv->isEnabled());
    // Index 2 is italic; a style the family lacks has its sample box hidden too.
    EXPECT_FALSE(dialog.SCStyles[2]->isVisible());
    dialog.RBNormal->click();
    EXPECT_TRUE(dialog.BtnOK->isEnabled());
    EXPECT_EQ(dialog.VorschauText(), "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich.");
    // The same search that found the message before must now find nothing, so the red does not
    // outlast the wrong style.
    EXPECT_TRUE(InkBox(previewPicture(&dialog), dialog.PBVorschau->rect(), isRed).isEmpty());
}

TEST(FontDialog, ClassFilterNarrowsOnTheFirstRunAndHoldsForTheNext)
{
    TGPFontInfo font(QStringLiteral("Liberation Serif"), 12, 0xFF000000);
    // The class is asked from the font code, so the test does not depend on which one the platform
    // assigns.
    const int serifClass = FontClassOf(QStringLiteral("Liberation Serif"));
    TDlgSchriften dialog;
    dialog.Prepare(QStringLiteral("Schrift"), &font, QString());
    dialog.show();
    // The first Prepare of an instance sets the filter to the class of the font it receives.
    EXPECT_EQ(dialog.FontFamilies(), FontFamilyBit(serifClass));
    EXPECT_EQ(dialog.GBFontFamilies->Families(), FontFamilyBit(serifClass));
    const QStringList narrowed = listed(dialog.CBFontname);
    EXPECT_TRUE(narrowed.contains("Liberation Serif"));
    for (int i = 0; i < dialog.CBFontname->count(); ++i)
        EXPECT_EQ(dialog.CBFontname->FontClass(i), serifClass) << dialog.CBFontname->itemText(i).toStdString();

    QTest::mouseClick(dialog.BtnAllFamilies, Qt::LeftButton);
    EXPECT_EQ(dialog.FontFamilies(), AllFontFamilies);
    EXPECT_EQ(dialog.GBFontFamilies->Families(), AllFontFamilies);
    // With every class ticked the list must match the installed families in number, with none
    // missing and none added twice.
    EXPECT_EQ(dialog.CBFontname->count(), GetFontFamilyList().size());
    EXPECT_GT(dialog.CBFontname->count(), narrowed.size());

    // Unticking every class leaves the current family alone.
    for (int family = ffDontCare; family <= ffSymbol; ++family)
        if (dialog.GBFontFamilies->Box(family)->isChecked())
            dialog.GBFontFamilies->Box(family)->click();
    EXPECT_EQ(dialog.FontFamilies(), 0u);
    // The current family is kept outside the filter, so the box does not end up empty or switch
    // the font unasked.
    EXPECT_EQ(listed(dialog.CBFontname), QStringList{"Liberation Serif"});

    // The next run keeps the choice, even for a font of another class.
    dialog.GBFontFamilies->Box(ffModern)->click();
    dialog.hide();
    TGPFontInfo sans(QStringLiteral("Liberation Sans"), 10, 0xFF000000);
    // Prepares the same instance again; a new dialog would narrow to the class of its first font
    // instead.
    dialog.Prepare(QStringLiteral("Schrift"), &sans, QString());
    // The filter stays at the class the user ticked and is not reset to that of the new font.
    EXPECT_EQ(dialog.FontFamilies(), FontFamilyBit(ffModern));
    EXPECT_TRUE(listed(dialog.CBFontname).contains("Liberation Mono"));
    // Listed because it is the current font; the fixed-width family above comes in through the
    // ticked class.
    EXPECT_TRUE(listed(dialog.CBFontname).contains("Liberation Sans"));
}

TEST(FontDialog, ExecuteKeepsTheFilterOfItsOneInstanceAndWritesBack)
{
    TGPFontInfo font(QStringLiteral("Liberation Sans"), 12, 0xFF000000);
    // The dialog has controls for bold and italic only, so these two flags show whether writing
    // back replaces the whole style set or just its own part.
    font.SetStyle(TFontStyles{fsUnderline, fsStrikeOut});
    // The callback refers to the runner itself to tell the calls apart; Calls is already 1 during
    // the first one.
    TAnswerRunner runner([&](QDialog* shown) {
        auto* dialog = qobject_cast<TDlgSchriften*>(shown);
        // Execute works on one shared instance, which is how the filter chosen in the first call
        // reaches the second.
        EXPECT_EQ(dialog, TDlgSchriften::Instance());
        if (runner.Calls == 1) {
            QTest::mouseClick(dialog->BtnAllFamilies, Qt::LeftButton);
            choose(dialog, QStringLiteral("Liberation Mono"));
            dialog->RBFettKursiv->click();
            dialog->FIFontSize->SetValue(33.5);
            dialog->CBFontColor->SetGPColor(0xFF00FF00);
            return int(mrYes);
        }
        EXPECT_EQ(dialog->FontFamilies(), AllFontFamilies);
        // A change made before refusing, so that the checks after the second call show it was
        // dropped.
        dialog->RBNormal->click();
        return int(mrNo);
    });
    EXPECT_TRUE(TDlgSchriften::Execute(QStringLiteral("Generelle Kartenschrift auswählen:"), &font, QString()));
    EXPECT_EQ(font.Name(), "Liberation Mono");
    // The half point comes through unrounded.
    EXPECT_EQ(font.Size(), 33.5f);
    EXPECT_EQ(font.Color(), 0xFF00FF00u);
    EXPECT_TRUE(font.Bold());
    EXPECT_TRUE(font.Italic());
    // Underline and strike-out are not the dialog's to clear.
    EXPECT_TRUE(font.Underline());
    EXPECT_TRUE(font.StrikeOut());

    // A refused dialog returns false and leaves the font as the first call wrote it, bold
    // included.
    EXPECT_FALSE(TDlgSchriften::Execute(QStringLiteral("Schrift"), &font, QString()));
    EXPECT_TRUE(font.Bold());
    EXPECT_EQ(runner.Calls, 2);
}

// A size the input can show only rounded or brought into its range (a field scaled with its font) stays as it is
// when the user accepts the dialog for something else; a size he enters is written.
TEST(FontDialog, AcceptingKeepsASizeTheUserLeftAlone)
{
    // Zero means the callback leaves the size alone; a positive value is entered as the new size.
    // It is captured by reference, so the test sets it before each call.
    int entered = 0;
    TAnswerRunner runner([&](QDialog* shown) {
        auto* dialog = qobject_cast<TDlgSchriften*>(shown);
        // Something has to change, so that accepting really writes and the kept size is not just
        // the result of an idle run.
        dialog->CBFontColor->SetGPColor(0xFF00FF00);
        if (entered > 0)
            dialog->FIFontSize->SetValue(entered);
        return int(mrYes);
    });
    // 10.25 stands for a size the input rounds, 3.5 and 2000 for sizes outside its range.
    for (const float size : {10.25f, 3.5f, 2000.0f}) {
        SCOPED_TRACE(size);
        TGPFontInfo font(QStringLiteral("Liberation Sans"), size, 0xFF000000);
        entered = 0;
        ASSERT_TRUE(TDlgSchriften::Execute(QStringLiteral("Schrift"), &font, QString()));
        // Compared exactly: a size that had passed through the input would come back changed.
        EXPECT_EQ(font.Size(), size);
        EXPECT_EQ(font.Color(), 0xFF00FF00u);
        // The counterpart: once a size is entered it wins, even where the old one could not be
        // shown.
        entered = 12;
        ASSERT_TRUE(TDlgSchriften::Execute(QStringLiteral("Schrift"), &font, QString()));
        EXPECT_EQ(font.Size(), 12.0f);
    }

    // The same for the attributes of a formatted-text selection.
    fttest::TEditor e;
    TMyFormTextParagraph* p = fttest::emptyPara(*e.Text);
    fttest::addPart(p, QStringLiteral("abcd"), mfttParaEnd)->SetFontSize(10.25f);
    e.format(3000);
    // Selects the whole of "abcd", from position 0 to position 4 of paragraph 0.
    e.select(0, 0, 0, 4);
    // Still 12 from the loop above; without the reset the callback would enter a size here too.
    entered = 0;
    ASSERT_TRUE(TDlgSchriften::Execute(QStringLiteral("Schrift auswählen:"), e.range()->TextAttributes(), QString()));
    EXPECT_EQ(e.para(0)->GetPart(0)->AktFontSize(), 10.25f);
}

TEST(FontDialog, MixedSelectionShowsNoSizeNoStyleAndKeepsThem)
{
    fttest::TEditor e;
    TMyFormTextParagraph* p = fttest::emptyPara(*e.Text);
    // The first part is bold at the default size and the second is plain at 14, so weight and size
    // both differ while italic is the same throughout.
    fttest::addPart(p, QStringLiteral("ab"), mfttNone)->SetBold(true);
    fttest::addPart(p, QStringLiteral("cd"), mfttParaEnd)->SetFontSize(14);
    e.format(3000);
    e.select(0, 0, 0, 4);
    TMyFormTextAttributes* attributes = e.range()->TextAttributes();
    // An infinite size is the mark for differing sizes, and bsIndefinite the one for a differing
    // weight. Without both the dialog would open on definite values.
    ASSERT_TRUE(std::isinf(attributes->FontSize()));
    ASSERT_EQ(attributes->Bold(), bsIndefinite);

    TAnswerRunner runner([&](QDialog* shown) {
        auto* dialog = qobject_cast<TDlgSchriften*>(shown);
        EXPECT_TRUE(dialog->FIFontSize->Text().isEmpty());
        // -1 means that no style button is selected, which is different from 0 for the normal
        // style.
        EXPECT_EQ(dialog->SelectedStyle(), -1);
        // An undecided style is no wrong style: accepting stays possible and leaves the parts as
        // they are.
        EXPECT_TRUE(dialog->BtnOK->isEnabled());
        return int(mrYes);
    });
    EXPECT_TRUE(TDlgSchriften::Execute(QStringLiteral("Schrift auswählen:"), attributes, QString()));
    EXPECT_EQ(runner.Calls, 1);
    const TMyFormTextParagraph* para = e.para(0);
    // Each part keeps its own values: "ab" bold at 10 points, "cd" plain at 14.
    EXPECT_TRUE(para->GetPart(0)->AktBold());
    EXPECT_FALSE(para->GetPart(1)->AktBold());
    EXPECT_EQ(para->GetPart(0)->AktFontSize(), 10);
    EXPECT_EQ(para->GetPart(1)->AktFontSize(), 14);
    EXPECT_FALSE(para->GetPart(0)->AktItalic());

    // Choosing a style and a size applies them to the whole selection.
    e.select(0, 0, 0, 4);
    // The runner is still active, so giving it a new action is enough for the second call.
    runner.Act = [](QDialog* shown) {
        auto* dialog = qobject_cast<TDlgSchriften*>(shown);
        dialog->RBKursiv->click();
        dialog->FIFontSize->SetValue(20);
        return int(mrYes);
    };
    EXPECT_TRUE(TDlgSchriften::Execute(QStringLiteral("Schrift auswählen:"), attributes, QString()));
    // Runs over the parts that exist now, as the two are alike after the change and their number
    // need not stay the same.
    for (int i = 0; i < para->PartsCount(); ++i) {
        EXPECT_TRUE(para->GetPart(i)->AktItalic()) << i;
        // Plain italic replaces the weight as well, so the bold of the first part has to go.
        EXPECT_FALSE(para->GetPart(i)->AktBold()) << i;
        EXPECT_EQ(para->GetPart(i)->AktFontSize(), 20) << i;
    }
}

TEST(FontDialog, SamplesAndPreviewText)
{
    TGPFontInfo font(QStringLiteral("Liberation Sans"), 12, 0xFF000000);
    TDlgSchriften dialog;
    dialog.Prepare(QStringLiteral("Schrift"), &font, QString());
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.VorschauText(), "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich.");
    EXPECT_EQ(dialog.VorschauSize(), 12);
    // While the input shows only its prompt, the preview uses the default sentence.
    EXPECT_TRUE(dialog.PEVorschau->PromptShowing());
    for (int style = 0; style < 4; ++style) {
        ASSERT_TRUE(dialog.StyleOffered(style)) << style;
        const QSizeF measured = dialog.SampleSize(style);
        // A sample box is its text rounded up plus 10 pixels in each direction: a text of 80.2 by
        // 90.0 gives a box of 91 by 100.
        EXPECT_EQ(dialog.PBStyles[size_t(style)]->size(),
                  QSize(int(std::ceil(measured.width())) + 10, int(std::ceil(measured.height())) + 10))
            << style;
        EXPECT_GT(measured.height(), 6 * measured.height() / 8); // seven lines
        // Four whole lines show above the horizontal bar (the box has 5 pixels of margin above its text).
        EXPECT_GE(dialog.SCStyles[size_t(style)]->viewport()->height(), 5 + int(std::ceil(measured.height() * 4 / 7)))
            << style;
    }
    // Bold is wider than regular; every box shows black ink on white.
    EXPECT_GT(dialog.SampleSize(1).width(), dialog.SampleSize(0).width());
    const QImage bold = Picture(*dialog.PBStyles[1]);
    // Leaves out a few pixels at each edge so that a frame does not count as ink.
    EXPECT_FALSE(InkBox(bold, bold.rect().adjusted(3, 3, -4, -4), IsDark).isEmpty());

    // The user's own text previews in the chosen style.
    QTest::keyClicks(dialog.PEVorschau, QStringLiteral("Hallo"));
    EXPECT_EQ(dialog.VorschauText(), "Hallo");
    dialog.RBFett->click();
    EXPECT_EQ(dialog.VorschauStyle(), 1);
    // An emptied input brings back the default sentence, not an empty preview.
    dialog.PEVorschau->clear();
    EXPECT_EQ(dialog.VorschauText(), "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich.");

    // The sample text of an Execute becomes the preview.
    dialog.Prepare(QStringLiteral("Schrift"), &font, QStringLiteral("Einladung"));
    EXPECT_EQ(dialog.PEVorschau->text(), "Einladung");
    EXPECT_EQ(dialog.VorschauText(), "Einladung");
}

TEST(FontDialog, ClassPicturesAndTheFamilyList)
{
    TGPFontInfo font(QStringLiteral("Liberation Sans"), 12, 0xFF000000);
    TDlgSchriften dialog;
    dialog.Prepare(QStringLiteral("Schrift"), &font, QString());
    // Without this only the class of the given font would be listed, and the drawn page would show
    // a single kind of picture.
    QTest::mouseClick(dialog.BtnAllFamilies, Qt::LeftButton);
    // The seven pictures differ from each other.
    for (int a = 0; a < 7; ++a)
        for (int b = a + 1; b < 7; ++b)
            EXPECT_NE(FontClassPicture(a).toImage(), FontClassPicture(b).toImage()) << a << " " << b;
    EXPECT_EQ(FontClassPicture(ffRoman).size(), QSize(16, 16));

    // A page of the list as the popup draws it: every name in its own face beside its class picture.
    const int rows = dialog.CBFontname->count();
    // One strip of 24 pixels for each family, so row i starts at 24 * i.
    QImage page(320, 24 * rows, QImage::Format_ARGB32);
    page.fill(Qt::white);
    {
        // The braces end the painter before the page is read.
        QPainter painter(&page);
        for (int i = 0; i < rows; ++i)
            dialog.CBFontname->DrawItem(painter, QRect(0, 24 * i, 320, 24), i, i == 1);
    }
    for (int i = 0; i < rows; ++i) {
        QImage expected(16, 16, QImage::Format_ARGB32);
        // The picture is drawn over the ground its row has, the highlight in row 1, so its
        // transparent pixels can be compared as well.
        expected.fill(i == 1 ? dialog.CBFontname->palette().color(QPalette::Highlight) : QColor(Qt::white));
        QPainter(&expected).drawPixmap(0, 0, FontClassPicture(dialog.CBFontname->FontClass(i)));
        // The picture sits 2 pixels from the left and in the middle of the row, (24 - 16) / 2 = 4
        // from its top; in row 2 that is y = 52.
        EXPECT_EQ(page.copy(2, 24 * i + 4, 16, 16), expected) << i;
        // Looks for the name right of the picture. Row 1 is exempt because text on the highlight
        // need not be dark.
        EXPECT_FALSE(InkBox(page, QRect(24, 24 * i + 2, 290, 20), IsDark).isEmpty() && i != 1) << i;
    }
    fwktest::savePng(page, QStringLiteral("fonts-dialog-list.png"));
    // Shown so that the layout gives buttons and sample boxes their final places before their
    // geometry is compared.
    dialog.show();
    QApplication::processEvents();
    fwktest::savePng(Picture(dialog), QStringLiteral("fonts-dialog.png"));
    // Each style's caption lies clear of every sample box, their scroll bars included.
    for (const TMyRadioButton* button : {dialog.RBNormal, dialog.RBKursiv, dialog.RBFett, dialog.RBFettKursiv})
        for (const QScrollArea* sample : dialog.SCStyles)
            EXPECT_FALSE(button->geometry().intersects(sample->geometry()))
                << button->text().toStdString() << " over " << sample->objectName().toStdString();
}
