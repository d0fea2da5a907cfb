// Qt's own file dialog as the program shows it.
#include "widgets/filedialog.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr int SizeColumn = 1;
constexpr int KindColumn = 2;
constexpr int DateColumn = 3;

// The file model writes sizes and dates in the system's language; the program writes them in its own.
class TFileTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& Index, int Role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (Role != Qt::DisplayRole || !files || (Index.column() != SizeColumn && Index.column() != DateColumn))
            return QIdentityProxyModel::data(Index, Role);
        const QModelIndex source = mapToSource(Index);
        if (Index.column() == SizeColumn)
            return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    }
};

// The widest size and date the columns may have to show.
QString widestSize()
{
    return QLocale().formattedDataSize(qint64(1023) * 1024 * 1024 + qint64(920) * 1024 * 1024 / 1000);
}

QString widestDate()
{
    return QLocale().toString(QDateTime(QDate(2028, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
}

// Size, kind and date whole, not cut to "243...KiB"; the name takes the room that is left, so that in a narrow
// dialog the date is not pushed out of sight.
void fitColumns(QWidget* Dialog)
{
    auto* details = Dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details || details->header()->count() <= DateColumn)
        return;
    QHeaderView* header = details->header();
    if (header->sectionResizeMode(0) != QHeaderView::Stretch) {
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    const QFontMetrics metrics(details->font());
    // Room for the cell's margins on both sides.
    const int margin = 2 * (details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) + 4);
    const int widest[] = {0, metrics.horizontalAdvance(widestSize()) + margin,
                          static_cast<const QAbstractItemView*>(details)->sizeHintForColumn(KindColumn),
                          metrics.horizontalAdvance(widestDate()) + margin};
    for (int column = SizeColumn; column <= DateColumn; ++column) {
        const int wanted = std::max(widest[column], header->sectionSizeHint(column));
        if (header->sectionSize(column) < wanted)
            header->resizeSection(column, wanted);
    }
}

// The side bar sizes itself by its first place only, and Qt gives it the width the user's last file dialog left,
// of any size and any program: narrower, it cuts the places, wider, it takes the files' room in a narrow dialog.
// When the dialog shows, the splitter gives it the width of its widest place. The details' columns are fitted
// whenever they show.
class TFitOnShow : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show) {
            // The details show when the dialog shows in their view, or when the user switches to it.
            auto* dialog = static_cast<QWidget*>(Watched)->window();
            if (Watched == dialog)
                fitSideBar(dialog);
            fitColumns(dialog);
        }
        return false;
    }

private:
    static void fitSideBar(QWidget* Dialog)
    {
        auto* splitter = Dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
        auto* sideBar = Dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        if (!splitter || !sideBar || !sideBar->model() || splitter->indexOf(sideBar) != 0 || splitter->count() < 2)
            return;
        int widest = 0;
        for (int row = 0; row < sideBar->model()->rowCount(sideBar->rootIndex()); ++row)
            widest = std::max(widest,
                              sideBar->sizeHintForIndex(sideBar->model()->index(row, 0, sideBar->rootIndex())).width());
        const int scrollBar = sideBar->verticalScrollBar()->isVisible() ? sideBar->verticalScrollBar()->width() : 0;
        const int wanted = widest + 2 * sideBar->frameWidth() + scrollBar;
        QList<int> sizes = splitter->sizes();
        const int total = sizes[0] + sizes[1];
        if (sizes[0] == wanted || total <= wanted)
            return;
        sizes[0] = wanted;
        sizes[1] = total - wanted;
        splitter->setSizes(sizes);
    }
};

} // namespace

void PrepareFileDialog(QFileDialog& Dialog)
{
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* texts = new TFileTexts(&Dialog);
    Dialog.setProxyModel(texts);
    auto* onShow = new TFitOnShow(&Dialog);
    Dialog.installEventFilter(onShow);
    if (auto* details = Dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        details->installEventFilter(onShow);
    // The kinds are known once a folder is read, some (from the files' contents) only later.
    if (auto* files = qobject_cast<QFileSystemModel*>(texts->sourceModel())) {
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &Dialog, [&Dialog] { fitColumns(&Dialog); });
        // Gathered a file at a time: the columns are fitted once a burst of them is through.
        auto* refit = new QTimer(&Dialog);
        refit->setSingleShot(true);
        refit->setInterval(50);
        QObject::connect(refit, &QTimer::timeout, &Dialog, [&Dialog] { fitColumns(&Dialog); });
        QObject::connect(files, &QAbstractItemModel::dataChanged, refit, qOverload<>(&QTimer::start));
    }
}
