// Qt's own file dialog as the program shows it.
#include "widgets/filedialog.h"

#include <QEvent>
#include <QFileDialog>
#include <QListView>
#include <QScrollBar>
#include <QSplitter>

#include <algorithm>

namespace {

// The side bar sizes itself by its first place only and a stored width may be narrower still; when the dialog
// shows, the splitter gives it the width of its widest place.
class TSideBarWidth : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show)
            widen(static_cast<QWidget*>(Watched));
        return false;
    }

private:
    static void widen(QWidget* Dialog)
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
        if (sizes[0] >= wanted || total <= wanted)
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
    Dialog.installEventFilter(new TSideBarWidth(&Dialog));
}
