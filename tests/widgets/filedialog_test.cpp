// The program's file dialog: sizes and dates in the program's German, in columns that show them whole.
#include "widgets/filedialog.h"

#include "tests/common/test_support.h"
#include "tests/widgets/input_support.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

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
    QTRY_VERIFY_WITH_TIMEOUT(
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
    QTRY_VERIFY_WITH_TIMEOUT(details->header()->sectionSize(2)
                                 >= static_cast<const QAbstractItemView*>(details)->sizeHintForColumn(2),
                             5000);
    fwktest::savePng(dialog.grab().toImage(), QStringLiteral("file-dialog-details.png"));
}
