// The replacement graphic font dialog, driven offscreen.
#include "graphicfont_support.h"

#include "common/test_support.h"

#include "text/graphicfonts/graphicfontdlg.h"
#include "text/graphicfonts/graphicfontspool.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace gftest;

namespace {

// Fonts saved to a temporary folder and read back through a pool, so the dialog meets them as it
// would fonts on disk. The folder is declared before the pool because members are destroyed in
// reverse order: the pool goes first, then its files.
struct DialogPool {
    QTemporaryDir dir;
    std::unique_ptr<TGraphicsFontsPool> pool;

    explicit DialogPool(const QStringList& names)
    {
        for (const QString& name : names)
            fontWithSlots({0}, 20, 40, name)->SaveToFile(dir.path());
        // Created after the loop, so the pool gets a folder that already holds its fonts; with no
        // names the folder is empty.
        pool = std::make_unique<TGraphicsFontsPool>(dir.path());
    }
};

} // namespace

TEST(GraphicFontDialog, OneFontIsSelectedAndReturnedHoweverTheDialogCloses)
{
    DialogPool fonts({QStringLiteral("Einzige")});
    TGraphicFont* only = fonts.pool->First();
    ASSERT_NE(only, nullptr);
    for (bool viaOk : {true, false}) {
        // "Fehlt" is deliberately not the name of the pooled font, so the sole entry must be
        // preselected without a match by name.
        TDlgGraphicFont dialog(QStringLiteral("Fehlt"), QStringLiteral("Hallo\nWelt"), fonts.pool.get());
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("CBSchrift"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>(QStringLiteral("TBText"))->toPlainText(),
                  QStringLiteral("Hallo\nWelt"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Grafikschrift nicht gefunden!"));
        // exec() blocks, so the closing action is queued beforehand and runs once the dialog's own
        // event loop starts.
        QTimer::singleShot(0, &dialog, [&] {
            if (viaOk)
                dialog.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
            else
                dialog.close();
        });
        const int result = dialog.exec();
        EXPECT_EQ(result, viaOk ? QDialog::Accepted : QDialog::Rejected);
        // Rejection does not clear the choice: a caller gets the preselected font after Cancel as
        // well.
        EXPECT_EQ(dialog.SelectedFont(), only) << viaOk;
    }
}

TEST(GraphicFontDialog, AnEmptyPoolGivesNoFontAndTheNameIsShownLiterally)
{
    DialogPool fonts({});
    // The name contains the place markers of both QString::arg and printf; a message built by a
    // second substitution would change them.
    TDlgGraphicFont dialog(QStringLiteral("100% %1 %s"), QString(), fonts.pool.get());
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("CBSchrift"))->count(), 0);
    EXPECT_EQ(dialog.SelectedFont(), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("FLSchrift"))->text(),
              QStringLiteral("Die Grafikschrift \"100% %1 %s\" konnte auf diesem Rechner nicht gefunden werden!"));
}

TEST(GraphicFontDialog, ListItemsAreFortyPixelsHighAndShowTheFont)
{
    DialogPool fonts({QStringLiteral("Erste"), QStringLiteral("Zweite")});
    TDlgGraphicFont dialog(QStringLiteral("Fehlt"), QString(), fonts.pool.get());
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("CBSchrift"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), QStringLiteral("Zweite"));
    QStyleOptionViewItem option;
    EXPECT_EQ(list->itemDelegate()->sizeHint(option, list->model()->index(0, 0)).height(), 40);
    list->setCurrentIndex(1);
    // The lookup in lower case finds "Zweite", so pool names are matched without regard to case.
    EXPECT_EQ(dialog.SelectedFont(), fonts.pool->FindFont(QStringLiteral("zweite")));
    // The closed box shows the chosen font's first glyph left of its name.
    const QImage shot = dialog.grab().toImage();
    fwktest::savePng(shot, QStringLiteral("graphicfont_dialog.png"));
    // The spot is in logical pixels, 14 from the box's left edge at half its height; the grabbed
    // image is in device pixels, hence the scaling below. The glyph in slot 0 has hue 0 and value
    // 220, which makes its red channel 220.
    const QPoint glyphSpot = list->geometry().topLeft() + QPoint(14, list->height() / 2);
    EXPECT_GT(qRed(shot.pixel(glyphSpot * shot.devicePixelRatio())), 150);
}
