// Walk: the text of a form field in its dialog: the memo with its prompt, the style buttons, and the text-formatting
// page, whose directions follow the text typed (one line or several) and whose pages follow the direction chosen.
// Every click and key goes through the dialog's window.
#include "tests/app/walks_fixture.h"

#include "document/fieldbase/feldtextbasis.h"
#include "properties/dialogs/dlgfeldgrafiktext.h"
#include "properties/frames/fraobjgrafiktext.h"
#include "editors/textframes/fratextformatierung.h"
#include "editors/texteffects/cellstrip.h"
#include "editors/texteffects/effectcolorlist.h"
#include "editors/texteffects/fraschrifteffekte.h"
#include "texteffects/schriftinfo.h"
#include "widgets/colorstuff.h"
#include "widgets/imgbutton.h"
#include "text/graphicfonts/graphicfont.h"
#include "text/graphicfonts/graphicfontspool.h"
#include "drawing/fontinfopersistent.h"
#include "editors/promptediting.h"
#include "editors/textframes/fratext.h"
#include "editors/textframes/fratextinfos.h"
#include "editors/textframes/textfontbuttons.h"
#include "properties/dialogs/dlgfeldform.h"
#include "properties/dialogs/fradlgbuttons.h"
#include "tests/common/window_input.h"
#include "text/formtext/formtext.h"
#include "widgets/buttoncontrols.h"
#include "widgets/myhintwindow.h"
#include "widgets/datacombobox.h"
#include "widgets/modalresults.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"
#include "widgets/tabbar.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QCursor>
#include <QPainter>
#include <QStackedWidget>
#include <QTest>

namespace apptest {
namespace walk_textframes {
namespace {

// A click on the tab of Page among the tabs that show.
void clickTab(TMyPageControl* Control, TMyTabSheet* Page)
{
    int index = 0;
    for (int i = 0; i < Control->PageCount() && Control->Page(i) != Page; ++i)
        index += Control->Page(i)->TabVisible() ? 1 : 0;
    TOrvTabBar* bar = Control->TabBar();
    clickOn(bar, bar->TabRect(index).center());
}

// The pointer brought to Pos of Widget: the desktop's pointer moves there, and the window gets the move.
void pointTo(QWidget* Widget, QPoint Pos)
{
    QCursor::setPos(Widget->mapToGlobal(Pos));
    fwktest::moveThroughWindow(Widget, Pos);
    QApplication::processEvents();
}

TMyTabSheet* pageHolding(QWidget* Widget)
{
    for (QWidget* w = Widget; w; w = w->parentWidget())
        if (auto* page = qobject_cast<TMyTabSheet*>(w))
            return page;
    return nullptr;
}

struct WalkTextFrames : WalkTest {
    void shotOf(QWidget& Window, const QString& Name)
    {
        QApplication::processEvents();
        savePng(Window, QStringLiteral("walks/textframes/%1.png").arg(Name));
    }
};

TEST_F(WalkTextFrames, AFormsTextDecidesItsDirectionsAndTheDirectionItsSettings)
{
    walk = QStringLiteral("textframes");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    TDlgFeldForm::UnitState().LastPageIndex = 0;
    bool walked = false;
    drawField(QStringLiteral("AcFelderForm"), 300, 300, 1500, 1100, [&](QDialog* Dialog) {
        auto* dlg = qobject_cast<TDlgFeldForm*>(Dialog);
        if (!dlg)
            return -1;
        walked = true;
        showOn(dlg);
        auto* feld = dynamic_cast<TFeldTextBasis*>(dlg->OrgFeld());
        if (!feld) {
            ADD_FAILURE() << "the form dialog edits no text field";
            return int(mrNo);
        }
        TPromptMemo* memo = dlg->FraText->MmText;
        TFraTextInfos* infos = dlg->FraTextInfos;
        EXPECT_TRUE(memo->toPlainText().isEmpty());
        EXPECT_EQ(memo->Prompt(),
                  QStringLiteral("Geben Sie hier den Text ein,\rder innerhalb der Form erscheinen soll."));
        shotOf(*dlg, QStringLiteral("form-prompt"));

        // One line: "Senkrecht" and "Geschwungen" are offered; a second line takes them away half a second after
        // the last key.
        clickOn(memo);
        fwktest::typeThroughWindow(dlg, QStringLiteral("Ab"));
        QTest::qWait(700);
        EXPECT_EQ(feld->Text(), QStringLiteral("Ab"));
        EXPECT_TRUE(infos->RBRichtSenkrecht->isEnabled());
        EXPECT_TRUE(infos->RBRichtGeschwungen->isEnabled());
        fwktest::keyThroughWindow(dlg, Qt::Key_Return);
        fwktest::typeThroughWindow(dlg, QStringLiteral("c"));
        QApplication::processEvents();
        EXPECT_TRUE(dlg->isVisible()) << "Return in the memo closed the dialog";
        EXPECT_TRUE(feld->Text().contains(QLatin1Char('c')));
        QTest::qWait(700);
        EXPECT_FALSE(infos->RBRichtSenkrecht->isEnabled());
        EXPECT_FALSE(infos->RBRichtGeschwungen->isEnabled());

        // Resting on a disabled direction brings, after the hint pause, the reason on red below the pointer; the
        // pointer on an enabled direction takes it away.
        clickTab(dlg->PageControl1, pageHolding(infos));
        TMyHintWindow& hint = SharedHintWindow();
        pointTo(infos->RBRichtSenkrecht, QPoint(10, infos->RBRichtSenkrecht->height() / 2));
        EXPECT_FALSE(hint.isVisible()) << "the hint came before its pause";
        QTest::qWait(hint.HintPause() + 200);
        EXPECT_TRUE(hint.isVisible());
        EXPECT_EQ(hint.HintText(), QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!"));
        EXPECT_EQ(hint.BackgroundColor(), QColor(255, 166, 166));
        if (hint.isVisible()) {
            const QRect area =
                infos->RBRichtSenkrecht->rect().translated(infos->RBRichtSenkrecht->mapToGlobal(QPoint(0, 0)));
            EXPECT_GE(hint.y(), area.top()) << "the hint stands below the pointer, not above the option";
            QImage shown = dlg->grab().toImage();
            QPainter painter(&shown);
            painter.drawImage(dlg->mapFromGlobal(hint.pos()), hint.grab().toImage());
            painter.end();
            fwktest::savePng(shown, QStringLiteral("walks/textframes/form-hint-disabled.png"));
        }
        pointTo(infos->RBRichtNormal, QPoint(10, infos->RBRichtNormal->height() / 2));
        QApplication::processEvents();
        EXPECT_FALSE(hint.isVisible());
        EXPECT_EQ(hint.HintControl(), nullptr);
        clickTab(dlg->PageControl1, pageHolding(dlg->FraText));

        // "Fett" makes the field's own font bold.
        TTextFontButtons* buttons = dlg->FraText->FontButtons;
        const bool boldBefore = feld->TextFont()->Bold();
        clickOn(buttons->BtnFSFett);
        EXPECT_FALSE(feld->UseParentFont());
        EXPECT_NE(feld->TextFont()->Bold(), boldBefore);
        shotOf(*dlg, QStringLiteral("form-zwei-zeilen-fett"));

        // The text-formatting page: a form offers circle, curve and filling, not the deformed text.
        clickTab(dlg->PageControl1, pageHolding(infos));
        EXPECT_EQ(dlg->PageControl1->ActivePage(), pageHolding(infos));
        EXPECT_TRUE(infos->RBRichtKreisfoermig->isVisible());
        EXPECT_TRUE(infos->RBRichtFormFuellung->isVisible());
        EXPECT_FALSE(infos->RBRichtDeformieren->isVisible());
        // In a circle the text has no vertical alignment.
        clickOn(infos->RBRichtKreisfoermig, QPoint(6, infos->RBRichtKreisfoermig->height() / 2));
        EXPECT_TRUE(infos->RBRichtKreisfoermig->isChecked());
        EXPECT_FALSE(infos->CBNVertAusrichtung->isEnabled());
        shotOf(*dlg, QStringLiteral("form-kreisfoermig"));
        // Filling the form: the old alignment's tab goes, the replacement of line separators shows.
        clickOn(infos->RBRichtFormFuellung, QPoint(6, infos->RBRichtFormFuellung->height() / 2));
        EXPECT_TRUE(infos->RBRichtFormFuellung->isChecked());
        EXPECT_FALSE(infos->TSAlteAusricht->TabVisible());
        EXPECT_EQ(infos->PCTextRichtung->currentWidget(), infos->TSTextFuellung);
        shotOf(*dlg, QStringLiteral("form-fuellung"));
        // Back to normal: vertical alignment and the old tab return.
        clickOn(infos->RBRichtNormal, QPoint(6, infos->RBRichtNormal->height() / 2));
        EXPECT_TRUE(infos->CBNVertAusrichtung->isEnabled());
        EXPECT_TRUE(infos->TSAlteAusricht->TabVisible());
        clickOn(dlg->FraDlgButtons->BtnVerwerfen);
        EXPECT_FALSE(dlg->isVisible());
        return dlg->result();
    });
    EXPECT_TRUE(walked);
}

// A graphic text: a line break takes "Senkrecht" and "Geschwungen" away, its removal gives them back; "Geschwungen"
// shows the path page without vertical alignment, "Gedreht" the angle.
TEST_F(WalkTextFrames, AGraphicTextsDirectionsFollowItsLineBreakAndTheDirectionItsSettings)
{
    walk = QStringLiteral("textframes");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    TDlgFeldGrafikText::UnitState().LastPageIndex = 0;
    // A font in the program's pool with pictures for A and B.
    auto font = std::make_unique<TGraphicFont>();
    font->SetFilename(QStringLiteral("Walkbilder"));
    for (const auto& [slot, colour] : {std::pair{0, QColor(Qt::red)}, std::pair{1, QColor(Qt::blue)}}) {
        QImage picture(40, 50, QImage::Format_RGB32);
        picture.fill(colour);
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        picture.save(&bytes, "PNG");
        font->SetCharInfo(slot, std::make_unique<TGFCharInfo>(bytes.data()));
    }
    font->CalcMetrics();
    if (!GraphicFontsPool()->FindFont(QStringLiteral("Walkbilder"))) {
        ASSERT_TRUE(GraphicFontsPool()->AddNewFont(std::move(font)));
    }
    bool walked = false;
    drawField(QStringLiteral("AcFelderGrafikText"), 300, 300, 1500, 1100, [&](QDialog* Dialog) {
        auto* dlg = qobject_cast<TDlgFeldGrafikText*>(Dialog);
        if (!dlg)
            return -1;
        walked = true;
        showOn(dlg);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Eigenschaften des Grafiktextes:"));
        TPromptMemo* memo = dlg->FraObjGrafikText->MmText;
        TFraTextFormatierung* format = dlg->FraTextFormatierung;
        clickOn(memo);
        fwktest::keyThroughWindow(dlg, Qt::Key_A, Qt::ControlModifier);
        fwktest::typeThroughWindow(dlg, QStringLiteral("AB"));
        fwktest::keyThroughWindow(dlg, Qt::Key_Return);
        fwktest::typeThroughWindow(dlg, QStringLiteral("BA"));
        QTest::qWait(700);
        EXPECT_TRUE(dlg->isVisible()) << "Return in the memo closed the dialog";
        EXPECT_FALSE(format->RBRichtSenkrecht->isEnabled());
        EXPECT_FALSE(format->RBRichtGeschwungen->isEnabled());
        shotOf(*dlg, QStringLiteral("grafiktext-zwei-zeilen"));
        // The break taken out again: both return.
        fwktest::keyThroughWindow(dlg, Qt::Key_Home);
        fwktest::keyThroughWindow(dlg, Qt::Key_Backspace);
        QTest::qWait(700);
        EXPECT_FALSE(memo->toPlainText().contains(QLatin1Char('\n')));
        EXPECT_TRUE(format->RBRichtSenkrecht->isEnabled());
        EXPECT_TRUE(format->RBRichtGeschwungen->isEnabled());

        clickTab(dlg->PageControl1, pageHolding(format));
        EXPECT_EQ(dlg->PageControl1->ActivePage(), pageHolding(format));
        EXPECT_FALSE(format->RBRichtKreisfoermig->isVisible());
        clickOn(format->RBRichtGeschwungen, QPoint(6, format->RBRichtGeschwungen->height() / 2));
        EXPECT_TRUE(format->RBRichtGeschwungen->isChecked());
        EXPECT_FALSE(format->CBVertAusrichtung->isEnabled());
        EXPECT_NE(format->PCTextRichtung->currentWidget(), format->TSLeer);
        shotOf(*dlg, QStringLiteral("grafiktext-geschwungen"));
        clickOn(format->RBRichtGedreht, QPoint(6, format->RBRichtGedreht->height() / 2));
        EXPECT_TRUE(format->PnGedreht->isEnabled());
        EXPECT_TRUE(format->CBVertAusrichtung->isEnabled());
        EXPECT_EQ(format->PCTextRichtung->currentWidget(), format->TSLeer);
        clickOn(dlg->FraDlgButtons->BtnVerwerfen);
        EXPECT_FALSE(dlg->isVisible());
        return dlg->result();
    });
    EXPECT_TRUE(walked) << takeTitles().join(QLatin1Char('|')).toStdString();
}

// The multi-coloured fill of a form's text on the effects page: the list takes as many colours as the text has
// characters (at least 4), a click on a cell shows its colour, and the delete button stops at the last colour.
TEST_F(WalkTextFrames, TheMultiColourFillListFollowsTheCharactersAndKeepsItsLastColour)
{
    walk = QStringLiteral("textframes");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    TDlgFeldForm::UnitState().LastPageIndex = 0;
    bool walked = false;
    drawField(QStringLiteral("AcFelderForm"), 300, 300, 1500, 1100, [&](QDialog* Dialog) {
        auto* dlg = qobject_cast<TDlgFeldForm*>(Dialog);
        if (!dlg)
            return -1;
        walked = true;
        showOn(dlg);
        auto* feld = dynamic_cast<TFeldTextBasis*>(dlg->OrgFeld());
        if (!feld) {
            ADD_FAILURE() << "the form dialog edits no text field";
            return int(mrNo);
        }
        clickOn(dlg->FraText->MmText);
        fwktest::typeThroughWindow(dlg, QStringLiteral("Ab"));
        TFraSchriftEffekte* effects = dlg->FraSchriftEffekte;
        clickTab(dlg->PageControl1, pageHolding(effects));
        clickTab(effects->PCSchriftEffekte, effects->TSFuellung);
        EXPECT_EQ(effects->PCSchriftEffekte->ActivePage(), effects->TSFuellung);
        TEffectColorList* list = effects->PnMehrfFuellung;
        EXPECT_FALSE(list->BtnAnzahl->isEnabled()) << "the multi-colour panel is on before its choice";
        clickOn(effects->RBMehrfarbig, QPoint(6, effects->RBMehrfarbig->height() / 2));
        EXPECT_EQ(feld->SchriftInfo()->FTextFuellung, tfMehrfarbig);
        EXPECT_TRUE(list->BtnAnzahl->isEnabled());
        // Two characters: four colours, the hosts' least count.
        clickOn(list->BtnAnzahl);
        EXPECT_EQ(feld->SchriftInfo()->FMehrfarben.size(), 4u);
        EXPECT_EQ(list->DGColors->ColCount(), 4);
        // A click on the third cell shows its colour.
        clickOn(list->DGColors, list->DGColors->CellRect(2, 0).center());
        EXPECT_EQ(list->DGColors->Col(), 2);
        EXPECT_EQ(list->CBCurrentColor->GPColor(), feld->SchriftInfo()->FMehrfarben[2]);
        shotOf(*dlg, QStringLiteral("form-mehrfarbig"));
        // Deleted down to one colour: the button then stays off.
        for (int i = 0; i < 5 && list->BtnColorDelete->isEnabled(); ++i)
            clickOn(list->BtnColorDelete);
        EXPECT_EQ(feld->SchriftInfo()->FMehrfarben.size(), 1u);
        EXPECT_FALSE(list->BtnColorDelete->isEnabled());
        clickOn(dlg->FraDlgButtons->BtnVerwerfen);
        return dlg->result();
    });
    EXPECT_TRUE(walked);
}

} // namespace
} // namespace walk_textframes
} // namespace apptest
