// The program's file dialog: sizes and dates in the program's German, in columns that show them whole.
#include "widgets/filedialog.h"

#include "tests/common/test_support.h"
#include "tests/widgets/input_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include "tests/common/wait_until.h"

// Under an English system locale, as the tests and many machines have it.
TEST(FileDialog, SizesAndDatesInGermanAndWhole)
{
    widgetstest::TGermanLocale german;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("Adressen.csv"));
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(249000, 'x'));
    }
    const QDateTime modified(QDate(2026, 12, 16), QTime(15, 9, 54));
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QFileDialog dialog(nullptr, QStringLiteral("Öffnen"), dir.path());
    PrepareFileDialog(dialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(700, 450);
    dialog.show();
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    QModelIndex file;
    FWK_ASSERT_EVENTUALLY(
        (file = dialog.proxyModel() ? details->model()->index(0, 0, details->rootIndex()) : QModelIndex()).isValid()
            && file.data().toString() == QStringLiteral("Adressen.csv"),
        5000);
    const QString size = file.siblingAtColumn(1).data().toString();
    const QString date = file.siblingAtColumn(3).data().toString();
    const QLocale de(QLocale::German, QLocale::Germany);
    EXPECT_EQ(size, de.formattedDataSize(249000));
    EXPECT_TRUE(size.contains(u',')) << qPrintable(size);
    EXPECT_EQ(date, de.toString(modified.toLocalTime(), QLocale::ShortFormat));
    EXPECT_TRUE(date.startsWith(QStringLiteral("16.12."))) << qPrintable(date);
    // Each shows whole in its column.
    const QFontMetrics metrics(details->font());
    EXPECT_GE(details->header()->sectionSize(1), metrics.horizontalAdvance(size) + 8);
    EXPECT_GE(details->header()->sectionSize(3), metrics.horizontalAdvance(date) + 8);
    FWK_ASSERT_EVENTUALLY(details->header()->sectionSize(2)
                              >= static_cast<const QAbstractItemView*>(details)->sizeHintForColumn(2),
                          5000);
    fwktest::savePng(dialog.grab().toImage(), QStringLiteral("file-dialog-details.png"));
}

// In a dialog of 624 pixels switched to its details the kind shows whole and the date stays in sight: the name takes
// the room left, also when the side bar comes as wide as the user's last file dialog left it.
TEST(FileDialog, KindWholeAndDateInSightInANarrowDialog)
{
    widgetstest::TGermanLocale german;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"Adressen.txt", "Adressen.csv", "Brief.odt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Vorname\tName\r\nAnna\tBerg\r\n");
    }
    QFileDialog dialog(nullptr, QStringLiteral("Öffnen"), dir.path());
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    PrepareFileDialog(dialog);
    dialog.setViewMode(QFileDialog::List);
    dialog.resize(624, 450);
    // Qt gives the side bar the width the user's last file dialog left, here that of a wide one.
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* sideBar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_TRUE(splitter && sideBar);
    splitter->setSizes({200, 424});
    dialog.show();
    // Qt's wait macros only return on a timeout; a test of this program fails.
    const auto waitFor = [](const std::function<bool()>& Done) {
        for (int i = 0; i < 100 && !Done(); ++i)
            QTest::qWait(50);
        return Done();
    };
    ASSERT_TRUE(waitFor([&] {
        return details->model()->rowCount(details->rootIndex()) == 3
               && details->model()->index(0, 0, details->rootIndex()).data().toString().startsWith(u"Adressen");
    }));
    // As a stored state or Qt's own start may give them: a wide name, a kind as wide as "mp3Folder".
    QTest::qWait(200);
    details->header()->resizeSection(0, 320);
    details->header()->resizeSection(2, QFontMetrics(details->font()).horizontalAdvance(QStringLiteral("mp3Folder")));
    // The user switches to the details (the button beside the list's).
    dialog.setViewMode(QFileDialog::Detail);
    const QFontMetrics metrics(details->font());
    QHeaderView* header = details->header();
    // Each kind whole, also those known only once the files were looked into.
    // A text shows whole in a cell that holds it and the cell's margins.
    const int margins = 2 * (details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) + 1);
    QStringList kinds;
    const auto kindsWhole = [&] {
        kinds.clear();
        for (int row = 0; row < 3; ++row)
            kinds.append(details->model()->index(row, 2, details->rootIndex()).data().toString());
        return std::all_of(kinds.begin(), kinds.end(), [&](const QString& Kind) {
            return !Kind.isEmpty() && header->sectionSize(2) >= metrics.horizontalAdvance(Kind) + margins;
        });
    };
    EXPECT_TRUE(waitFor(kindsWhole)) << header->sectionSize(2) << " " << kinds.join(u'|').toStdString();
    QApplication::processEvents();
    // Every column ends inside the view: nothing to scroll to.
    for (int column = 0; column <= 3; ++column)
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column), details->viewport()->width())
            << column;
    EXPECT_GE(header->sectionSize(0), metrics.horizontalAdvance(QStringLiteral("Adressen.txt")));
    // The side bar as wide as its widest place.
    int widest = 0;
    for (int row = 0; row < sideBar->model()->rowCount(sideBar->rootIndex()); ++row)
        widest =
            std::max(widest, sideBar->sizeHintForIndex(sideBar->model()->index(row, 0, sideBar->rootIndex())).width());
    EXPECT_LE(splitter->sizes().first(), widest + 2 * sideBar->frameWidth() + sideBar->verticalScrollBar()->width());
    fwktest::savePng(dialog.grab().toImage(), QStringLiteral("file-dialog-narrow.png"));
}
