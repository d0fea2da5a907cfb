// The program speaks German whole: Qt's own dialogs and buttons in German, numbers with the decimal comma whatever
// the machine's locale, and every text of the main window, its panel and the dialogs it opens shown whole, at 96
// and at 144 dpi (pictures in build/test-output/texts/).
#include "tests/app/app_fixtures.h"
#include "tests/common/captions_whole.h"
#include "tests/common/window_fit.h"

#include "app/fwkfieldprops.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/grid/gitter.h"
#include "foundation/messages.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "properties/panel/fraeigenschaften.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace apptest {
namespace {

using fwktest::IsRerun;
using fwktest::RerunFailures;

void saveText(QWidget* Widget, const QString& Name)
{
    fwktest::SaveTextsPicture(Widget, Name);
}

// Every text a user reads in the window: captions, inputs, spin boxes and the chosen items of combo boxes.
QStringList shownTexts(const QWidget* Root)
{
    QStringList texts;
    for (const QWidget* widget : Root->findChildren<const QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            texts.append(edit->text());
        else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
            texts.append(spin->text());
        else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            texts.append(combo->currentText());
        else if (!fwktest::captionText(widget).isEmpty())
            texts.append(fwktest::captionText(widget));
    }
    return texts;
}

// The numbers written with a decimal point: one dot between digits (dates have two).
QStringList pointNumbers(const QStringList& Texts)
{
    static const QRegularExpression number(QStringLiteral("(?<![\\d.])\\d+\\.\\d+(?![\\d.])"));
    QStringList found;
    for (const QString& text : Texts)
        if (number.match(text).hasMatch())
            found.append(text);
    return found;
}

// The guide-line dialog at the screen's density: its inputs as high as a line of text at 96 dpi scaled once (by Qt),
// its list with four rows whole and its edge inside the window.
QStringList guideLinesDialogFaults(const QDialog* Dialog)
{
    QStringList faults;
    const int fontDpi = qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI") : 96;
    if (const auto* input = Dialog->findChild<const QWidget*>(QStringLiteral("FIFangDelta"));
        !input || qRound(input->height() * input->devicePixelRatioF()) != 24 * fontDpi / 96)
        faults.append(QStringLiteral("FIFangDelta is %1 px high on the screen, not %2")
                          .arg(input ? qRound(input->height() * input->devicePixelRatioF()) : 0)
                          .arg(24 * fontDpi / 96));
    const auto* list = Dialog->findChild<const QListWidget*>(QStringLiteral("LBLinien"));
    if (!list)
        return faults << QStringLiteral("no LBLinien");
    const QRect inWindow(list->mapTo(Dialog, QPoint(0, 0)), list->size());
    if (list->viewport()->height() < 4 * list->fontMetrics().height() || !Dialog->rect().contains(inWindow))
        faults.append(QStringLiteral("LBLinien shows %1 px of rows (%2 per row) at %3,%4 %5×%6 in %7×%8")
                          .arg(list->viewport()->height())
                          .arg(list->fontMetrics().height())
                          .arg(inWindow.x())
                          .arg(inWindow.y())
                          .arg(inWindow.width())
                          .arg(inWindow.height())
                          .arg(Dialog->width())
                          .arg(Dialog->height()));
    return faults;
}

struct TextsWholeTest : MainWindowTest {
    int FOldDpi = ScreenDpi();
    void SetUp() override
    {
        // The density as the program takes it at its start: under a run with larger fonts (QT_FONT_DPI) Qt scales
        // whole windows, so the program's own sizes stay as at 96 dpi.
        UpdateScreenDpi(QPoint(0, 0));
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openA4Window());
        AktGitter->Einrasten = false;
        AktGitter->Einfangen = false;
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        SetScreenDpi(FOldDpi);
    }
    // An area field of 30 × 20 mm at 50/50 mm, selected with a click, the panel open.
    TFeldBasis* selectField()
    {
        TFeldBasis* feld = addField(500, 500);
        feld->SetWidth(300);
        feld->SetHeight(200);
        feld->CalcWinRect();
        feld->SetIstNeu(false);
        form->LWPreviewLayoutMouseMove({}, 600, 600);
        form->LWPreviewLayoutMouseDown(Qt::LeftButton, {}, 600, 600);
        form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, 600, 600);
        if (TFraEigenschaften* panel = FraEigenschaften(); panel && !panel->Expanded())
            panel->Expand();
        QApplication::processEvents();
        return feld;
    }
};

// Qt's file dialog, as the program opens it to save a layout, speaks German and shows its places whole.
TEST_F(TextsWholeTest, QtsOwnDialogsSpeakGerman)
{
    QStringList texts;
    QStringList cutPlaces;
    bool seen = false;
    runner->Answer = [&](QDialog* Dialog) {
        auto* files = qobject_cast<QFileDialog*>(Dialog);
        if (!files)
            return -1;
        seen = true;
        files->show();
        QApplication::processEvents();
        for (const QWidget* widget : files->findChildren<const QWidget*>())
            if (widget->isVisible() && !fwktest::captionText(widget).isEmpty())
                texts.append(fwktest::shownText(fwktest::captionText(widget)));
        saveText(files, QStringLiteral("file-dialog"));
        // The side bar shows its places whole ("Computer", the home folder).
        if (const auto* side = files->findChild<const QListView*>(QStringLiteral("sidebar")))
            for (int row = 0; row < side->model()->rowCount(); ++row) {
                const QModelIndex place = side->model()->index(row, 0);
                if (side->sizeHintForIndex(place).width() > side->viewport()->width())
                    cutPlaces.append(place.data().toString());
            }
        files->hide();
        return int(QDialog::Rejected);
    };
    form->Action(QStringLiteral("AcDateiSpeichernUnter"))->trigger();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(texts.contains(QStringLiteral("Speichern"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Abbrechen"))) << texts.join(QLatin1Char('|')).toStdString();
    for (const char* english : {"Save", "Cancel", "Look in:", "File name:", "Files of type:"})
        EXPECT_FALSE(texts.contains(QLatin1String(english))) << english;
    EXPECT_EQ(cutPlaces.join(QLatin1Char('|')).toStdString(), std::string());
}

// Numbers read alike everywhere in the window: the panel's inputs, the field information and the status show the
// decimal comma, under the C locale of the tests and under an English one.
TEST_F(TextsWholeTest, EveryNumberUsesTheDecimalComma)
{
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    TFeldBasis* feld = selectField();
    feld->SetPosX(743);
    FWKFieldProps().UpdateProps();
    QApplication::processEvents();
    const QStringList texts = shownTexts(form.get());
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& Text) {
        return Text.contains(QStringLiteral("74,3"));
    })) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pointNumbers(texts).join(QLatin1Char('|')).toStdString(), std::string());
    const QByteArray locale = qEnvironmentVariableIsSet("LC_ALL") ? qgetenv("LC_ALL") : qgetenv("LANG");
    saveText(form.get(), QStringLiteral("numbers-") + QString::fromLocal8Bit(locale).section(QLatin1Char('.'), 0, 0));
    if (IsRerun())
        return;
    for (const char* locale : {"en_US.UTF-8", "C"})
        EXPECT_EQ(RerunFailures({QStringLiteral("LC_ALL=") + QLatin1String(locale),
                                 QStringLiteral("LANG=") + QLatin1String(locale)},
                                QStringLiteral("TextsWholeTest.EveryNumberUsesTheDecimalComma"))
                      .toStdString(),
                  std::string())
            << locale;
}

// The main window with its panel open, its tool bars and its status, and every dialog its commands open, show their
// texts whole; again at 144 dpi.
TEST_F(TextsWholeTest, TheMainWindowAndItsDialogsShowTheirTextsWhole)
{
    selectField();
    // The window filling a small laptop's screen: every tool button in its row, none behind "»".
    form->resize(fwktest::SmallScreen());
    QApplication::processEvents();
    QStringList cut;
    for (const QString& text : fwktest::CutCaptions(form.get()))
        cut.append(QStringLiteral("FrmMain: ") + text);
    for (const QString& text : fwktest::FoldedToolBarCommands(form.get()))
        cut.append(QStringLiteral("FrmMain: ") + text);
    // The status panel shows the selection's hint whole.
    ASSERT_TRUE(StatusPanel);
    EXPECT_TRUE(HintText.contains(QStringLiteral("ausgewählt"))) << HintText.toStdString();
    if (!MarkedTextFits(StatusPanel->font(), StatusPanel->rect(), HintText))
        cut.append(QStringLiteral("FrmMain: status \"%1\" (%2×%3 px)")
                       .arg(HintText)
                       .arg(StatusPanel->width())
                       .arg(StatusPanel->height()));
    saveText(form.get(), QStringLiteral("main-window"));
    QStringList opened;
    runner->Answer = [&](QDialog* Dialog) {
        const QString name = Dialog->objectName().isEmpty() ? QString::fromLatin1(Dialog->metaObject()->className())
                                                            : Dialog->objectName();
        opened.append(name);
        Dialog->show();
        QApplication::processEvents();
        for (const QString& text : fwktest::CutCaptions(Dialog))
            cut.append(name + QStringLiteral(": ") + text);
        if (name == QLatin1String("DlgFuehrungslinien"))
            for (const QString& fault : guideLinesDialogFaults(Dialog))
                cut.append(name + QStringLiteral(": ") + fault);
        saveText(Dialog, name);
        Dialog->hide();
        return int(mrCancel);
    };
    for (const char* action : {"AcLayoutBlatt", "AcLayoutSeite", "AcLayoutBereich", "AcGitterBearbeiten",
                               "AcFLinienBearbeiten", "AcEditClone", "AcDateiMengenDruck", "MIHilfeDruckerInfo",
                               "MIHilfeInfo", "AcVerwGraphicFonts", "AcDateiOeffnen", "AcFelderEigenschaft"}) {
        QAction* item = form->Action(QLatin1String(action));
        if (item && item->isEnabled() && item->isVisible())
            item->trigger();
        QApplication::processEvents();
    }
    EXPECT_GE(opened.size(), 8) << opened.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(cut.join(QLatin1Char('\n')).toStdString(), std::string());
    if (IsRerun())
        return;
    EXPECT_EQ(RerunFailures({QStringLiteral("QT_FONT_DPI=144")},
                            QStringLiteral("TextsWholeTest.TheMainWindowAndItsDialogsShowTheirTextsWhole"))
                  .toStdString(),
              std::string());
}

} // namespace
} // namespace apptest
