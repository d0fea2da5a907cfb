// Every control under a hand on a laptop: a wheel notch, a touchpad's notch in twelve pieces, two notches at once, a
// sideways swipe, and the keys each control answers, each through the control's own step.
#include "widgets/bitmapgrid.h"
#include "widgets/dirtreeview.h"
#include "widgets/inputgrid.h"
#include "widgets/listupdown.h"
#include "widgets/numinput.h"
#include "widgets/orvscrollbox.h"
#include "widgets/pagecontrols.h"
#include "widgets/scrollbar95.h"
#include "widgets/zoomtrackbar.h"

#include "tests/common/wheel_turns.h"
#include "tests/widgets/input_support.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace widgetstest;

namespace {

// A control on a shown form, where the hand meets it, and what the user sees of it.
struct TProbe {
    virtual ~TProbe() = default;
    TTestForm Form;
    QWidget* Control = nullptr;
    QPoint At;
    std::function<QString()> State;
    // Waits for what the control does after a gesture (the zoom bar's end of a wheel scroll).
    std::function<void()> Settle = [] { RunQueued(); };
    QStringList Events;

    QString Seen()
    {
        Settle();
        const QString events = Events.join(QStringLiteral(", "));
        return events.isEmpty() ? State() : State() + QStringLiteral("; ") + events;
    }
};
using TMakeProbe = std::function<std::unique_ptr<TProbe>()>;

template <typename T>
T* placeProbe(TProbe& Probe, T* Control, const QRect& Geometry)
{
    Probe.Control = Control;
    Control->setGeometry(Geometry);
    Control->show();
    RunQueued();
    Probe.At = Geometry.center();
    return Control;
}

// Logs each end of a scroll with the position it tells.
TScrollEvent logEnds(TProbe& Probe)
{
    return [&Probe](QObject*, TScrollCode Code, int& Pos) {
        if (Code == scEndScroll)
            Probe.Events.append(QStringLiteral("end %1").arg(Pos));
    };
}

// A grid of 50 rows of fixed text: the wheel scrolls it by rows.
std::unique_ptr<TProbe> probeInputGrid()
{
    auto p = std::make_unique<TProbe>();
    auto* grid = placeProbe(*p, new TInputGrid(&p->Form), QRect(0, 0, 300, 180));
    grid->Columns().Add()->SetGridColType(gctFixText);
    grid->OnGetText = [](QObject*, int, int r, void*, QString& t, bool& ok) {
        t = QString::number(r);
        ok = true;
    };
    grid->SetRowCount(50);
    RunQueued();
    p->State = [grid] { return QStringLiteral("top %1").arg(grid->TopRow()); };
    return p;
}

// A page-size scroll bar over 1,000 pixels with a page of 100 and steps of 10.
std::unique_ptr<TProbe> probeScrollBar(Qt::Orientation Orientation)
{
    auto p = std::make_unique<TProbe>();
    auto* bar = new TScrollBar95(Orientation, &p->Form);
    bar->SetMax(1000);
    bar->SetPageSize(100);
    bar->SetSmallChange(10);
    placeProbe(*p, bar, Orientation == Qt::Vertical ? QRect(0, 0, 16, 200) : QRect(0, 0, 200, 16));
    bar->OnScroll = logEnds(*p);
    p->State = [bar] { return QStringLiteral("pos %1").arg(bar->Position()); };
    return p;
}

// A slider from 0 to 200 at 100 with steps of 10.
std::unique_ptr<TProbe> probeZoomBar()
{
    auto p = std::make_unique<TProbe>();
    auto* bar = placeProbe(*p, new TZoomTrackBar(&p->Form), QRect(0, 0, 240, 50));
    bar->SetMax(200);
    bar->SetPosition(100);
    bar->OnScroll = logEnds(*p);
    p->At = bar->TrackBar()->geometry().center();
    p->State = [bar] { return QStringLiteral("pos %1").arg(bar->Position()); };
    p->Settle = [] { QTest::qWait(TTrackBar::WheelEndDelay * 2); };
    return p;
}

// Eight tabs in a row that shows about three.
std::unique_ptr<TProbe> probeTabRow()
{
    auto p = std::make_unique<TProbe>();
    auto* tabs = new TOrvTabControl(&p->Form);
    QStringList captions;
    for (int i = 0; i < 8; ++i)
        captions.append(QStringLiteral("Seite %1").arg(i + 1));
    tabs->SetTabs(captions);
    placeProbe(*p, tabs, QRect(0, 0, 200, 80));
    p->At = QPoint(20, tabs->TabBar()->height() / 2);
    p->State = [tabs] { return QStringLiteral("left tab %1, tab %2").arg(tabs->LeftTab()).arg(tabs->TabIndex()); };
    return p;
}

// A box of 300 × 200 over content of 1,000 × 800.
std::unique_ptr<TProbe> probeScrollBox()
{
    auto p = std::make_unique<TProbe>();
    auto* box = new TOrvScrollBox(&p->Form);
    (new QWidget(box->Client()))->setGeometry(0, 0, 1000, 800);
    placeProbe(*p, box, QRect(0, 0, 300, 200));
    p->State = [box] { return QStringLiteral("v %1, h %2").arg(box->VertPosition()).arg(box->HorzPosition()); };
    return p;
}

// 200 pictures in rows of five, item 3 chosen.
std::unique_ptr<TProbe> probeBitmapGrid()
{
    auto p = std::make_unique<TProbe>();
    auto* grid = new TBitmapGrid(&p->Form);
    QList<qintptr> items;
    for (int i = 0; i < 200; ++i)
        items.append(i);
    grid->Fill(items);
    grid->SetValue(3);
    placeProbe(*p, grid, QRect(0, 0, 204, 84));
    p->State = [grid] { return QStringLiteral("top %1, item %2").arg(grid->rowAt(0)).arg(grid->ItemIndex()); };
    return p;
}

// Controls without a wheel of their own: the wheel leaves their values alone.
std::unique_ptr<TProbe> probeIntInput()
{
    auto p = std::make_unique<TProbe>();
    auto* input = placeProbe(*p, new TIntInput(&p->Form), QRect(10, 10, 62, 22));
    input->SetValue(5);
    p->State = [input] { return QStringLiteral("value %1").arg(input->Value()); };
    return p;
}

std::unique_ptr<TProbe> probeListSpinner()
{
    auto p = std::make_unique<TProbe>();
    auto* spinner = placeProbe(*p, new TListUpDown(&p->Form), QRect(10, 10, 124, 22));
    spinner->SetItems({"A", "B", "C", "D", "E"});
    spinner->SetItemIndex(2);
    spinner->OnChange = [raw = p.get(), spinner](QObject*) {
        raw->Events.append(QStringLiteral("change %1").arg(spinner->ItemIndex()));
    };
    p->State = [spinner] { return QStringLiteral("entry %1").arg(spinner->ItemIndex()); };
    return p;
}

struct TWheelRow {
    const char* Control;
    TMakeProbe Make;
    // What one notch down, twelve pieces of 10, one turn of two notches and a swipe to the right leave.
    QString Notch;
    QString Pieces;
    QString TwoNotches;
    QString Sideways;
};

} // namespace

TEST(WheelAndKeys, EveryControlTakesWholeNotchesAndSwipes)
{
    // A slider moves by Qt's lines per notch; a sideways swipe moves a lying slider as the wheel does.
    const int lines = QApplication::wheelScrollLines() * 10;
    const auto slid = [](int Pos) { return QStringLiteral("pos %1; end %1").arg(Pos); };

    const TWheelRow rows[] = {
        {"input grid", probeInputGrid, "top 1", "top 1", "top 2", "top 0"},
        {"vertical scroll bar", [] { return probeScrollBar(Qt::Vertical); }, "pos 10; end 10", "pos 10; end 10",
         "pos 20; end 20", "pos 0"},
        {"horizontal scroll bar", [] { return probeScrollBar(Qt::Horizontal); }, "pos 10; end 10", "pos 10; end 10",
         "pos 20; end 20", "pos 10; end 10"},
        {"zoom track bar", probeZoomBar, slid(100 - lines), slid(100 - lines), slid(100 - 2 * lines),
         slid(100 + lines)},
        {"tab row", probeTabRow, "left tab 1, tab 0", "left tab 1, tab 0", "left tab 2, tab 0", "left tab 1, tab 0"},
        {"scroll box", probeScrollBox, "v 120, h 0", "v 120, h 0", "v 240, h 0", "v 0, h 120"},
        {"bitmap grid", probeBitmapGrid, "top 1, item 3", "top 1, item 3", "top 2, item 3", "top 0, item 3"},
        {"integer input", probeIntInput, "value 5", "value 5", "value 5", "value 5"},
        {"list spinner", probeListSpinner, "entry 2", "entry 2", "entry 2", "entry 2"},
    };
    const auto turn = [](TProbe& Probe, QPoint Delta, int Times) {
        for (int i = 0; i < Times; ++i)
            fwktest::turnWheel(&Probe.Form, Probe.At, Delta);
        return Probe.Seen();
    };
    for (const TWheelRow& row : rows) {
        SCOPED_TRACE(row.Control);
        EXPECT_EQ(turn(*row.Make(), {0, -fwktest::WheelNotch}, 1), row.Notch);
        EXPECT_EQ(turn(*row.Make(), {0, -10}, 12), row.Pieces);
        EXPECT_EQ(turn(*row.Make(), {0, -2 * fwktest::WheelNotch}, 1), row.TwoNotches);
        EXPECT_EQ(turn(*row.Make(), {-fwktest::WheelNotch, 0}, 1), row.Sideways);
    }
}

namespace {

// 13 pictures in rows of five (the last row holds three), Item chosen; it logs its choices and clicks.
std::unique_ptr<TProbe> probeChooser(int Item)
{
    auto p = std::make_unique<TProbe>();
    auto* grid = new TBitmapGrid(&p->Form);
    grid->Fill({100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112});
    grid->SetItemIndex(Item);
    placeProbe(*p, grid, QRect(0, 0, 204, 124));
    grid->OnSelectCell = [raw = p.get()](TBitmapGrid*, int Col, int Row, qintptr Data) {
        raw->Events.append(QStringLiteral("select %1,%2 = %3").arg(Col).arg(Row).arg(Data));
    };
    grid->OnClick = [raw = p.get()](QObject*) { raw->Events.append(QStringLiteral("click")); };
    p->State = [grid] {
        return QStringLiteral("item %1, cell %2")
            .arg(grid->ItemIndex())
            .arg(grid->currentRow() * 5 + grid->currentColumn());
    };
    return p;
}

// A folder tree over two volumes, "Eins" (holding the folders a and b) and "Zwei", opened at Start.
struct TTreeProbe : TProbe {
    QTemporaryDir Tmp;
};

class TTwoVolumes : public TDriveSource {
public:
    explicit TTwoVolumes(const QString& Base) : FBase(Base) {}
    QList<TDriveEntry> Drives() const override
    {
        return {{FBase + QStringLiteral("eins/"), QStringLiteral("Eins"), dtFixed},
                {FBase + QStringLiteral("zwei/"), QStringLiteral("Zwei"), dtFixed}};
    }

private:
    QString FBase;
};

std::unique_ptr<TProbe> probeFolderTree(const char* Start)
{
    auto p = std::make_unique<TTreeProbe>();
    const QString base = p->Tmp.path() + QLatin1Char('/');
    for (const char* d : {"eins/a", "eins/b", "zwei"})
        QDir(p->Tmp.path()).mkpath(QString::fromLatin1(d));
    auto* tree = new TDirTreeView(&p->Form);
    tree->SetDriveSource(std::make_unique<TTwoVolumes>(base));
    tree->SetLoadOnCreate(false);
    tree->SetDriveTypes({dtFixed});
    placeProbe(*p, tree, QRect(0, 0, 200, 180));
    tree->Reload();
    tree->SetDirectory(base + QString::fromLatin1(Start));
    tree->setFocus();
    RunQueued();
    tree->OnChange = [raw = p.get()](QObject*, QTreeWidgetItem* Node) {
        raw->Events.append(QStringLiteral("change ") + (Node ? Node->text(0) : QStringLiteral("-")));
    };
    p->State = [tree, base] {
        const QList<QTreeWidgetItem*> chosen = tree->selectedItems();
        return QStringLiteral("current %1, chosen %2, folder %3")
            .arg(tree->currentItem() ? tree->currentItem()->text(0) : QStringLiteral("-"),
                 chosen.isEmpty() ? QStringLiteral("-") : chosen.first()->text(0),
                 QString(tree->Directory()).remove(base));
    };
    return p;
}

std::unique_ptr<TProbe> probeFocusedSlider()
{
    auto p = probeZoomBar();
    static_cast<TZoomTrackBar*>(p->Control)->TrackBar()->setFocus();
    p->Control = static_cast<TZoomTrackBar*>(p->Control)->TrackBar();
    return p;
}

std::unique_ptr<TProbe> probeFocusedSpinner()
{
    auto p = probeListSpinner();
    p->Control->setFocus();
    return p;
}

struct TKeyRow {
    const char* Control;
    TMakeProbe Make;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    QString Seen;
};

} // namespace

TEST(WheelAndKeys, EveryKeyGoesThroughTheControlsOwnStep)
{
    const auto at6 = [] { return probeChooser(6); };
    const auto at8 = [] { return probeChooser(8); };
    const auto inA = [] { return probeFolderTree("eins/a"); };
    const auto onEins = [] { return probeFolderTree("eins"); };
    const auto onZwei = [] { return probeFolderTree("zwei"); };
    const Qt::KeyboardModifiers none;
    const TKeyRow rows[] = {
        // The chooser: Left and Right by items, wrapping; the rest by rows and pages of the grid, never past the
        // last item.
        {"chooser", at6, Qt::Key_Left, none, "item 5, cell 5; select 0,1 = 105"},
        {"chooser", at6, Qt::Key_Right, none, "item 7, cell 7; select 2,1 = 107"},
        {"chooser", at6, Qt::Key_Up, none, "item 1, cell 1; select 1,0 = 101, click"},
        {"chooser", at6, Qt::Key_Down, none, "item 11, cell 11; select 1,2 = 111, click"},
        {"chooser", at8, Qt::Key_Down, none, "item 12, cell 12; select 2,2 = 112, click"},
        {"chooser", at6, Qt::Key_Home, none, "item 5, cell 5; select 0,1 = 105, click"},
        {"chooser", at6, Qt::Key_End, none, "item 9, cell 9; select 4,1 = 109, click"},
        {"chooser", at6, Qt::Key_PageUp, none, "item 1, cell 1; select 1,0 = 101, click"},
        {"chooser", at6, Qt::Key_PageDown, none, "item 11, cell 11; select 1,2 = 111, click"},
        {"chooser", at6, Qt::Key_Home, Qt::ControlModifier, "item 0, cell 0; select 0,0 = 100, click"},
        {"chooser", at6, Qt::Key_End, Qt::ControlModifier, "item 12, cell 12; select 2,2 = 112, click"},
        // The folder tree: the root is never chosen, not even for a moment.
        {"folder tree", onEins, Qt::Key_Up, none, "current Eins, chosen Eins, folder eins/"},
        {"folder tree", inA, Qt::Key_Home, none, "current Eins, chosen Eins, folder eins/; change Eins"},
        {"folder tree", onZwei, Qt::Key_PageUp, none, "current Eins, chosen Eins, folder eins/; change Eins"},
        {"folder tree", inA, Qt::Key_Down, none, "current b, chosen b, folder eins/b/; change b"},
        {"folder tree", inA, Qt::Key_End, none, "current Zwei, chosen Zwei, folder zwei/; change Zwei"},
        // The slider: the keys move it, and their end is told once.
        {"slider", probeFocusedSlider, Qt::Key_Right, none, "pos 110; end 110"},
        {"slider", probeFocusedSlider, Qt::Key_Home, none, "pos 0; end 0"},
        {"slider", probeFocusedSlider, Qt::Key_End, none, "pos 200; end 200"},
        // The list spinner: Up to the previous entry, Page Up to the first.
        {"list spinner", probeFocusedSpinner, Qt::Key_Up, none, "entry 1; change 1"},
        {"list spinner", probeFocusedSpinner, Qt::Key_Down, none, "entry 3; change 3"},
        {"list spinner", probeFocusedSpinner, Qt::Key_PageUp, none, "entry 0; change 0"},
        {"list spinner", probeFocusedSpinner, Qt::Key_PageDown, none, "entry 4; change 4"},
    };
    for (const TKeyRow& row : rows) {
        SCOPED_TRACE(std::string(row.Control) + " " + QKeySequence(row.Key | row.Modifiers).toString().toStdString());
        std::unique_ptr<TProbe> probe = row.Make();
        probe->Events.clear();
        QTest::keyClick(probe->Control, row.Key, row.Modifiers);
        EXPECT_EQ(probe->Seen(), row.Seen);
    }
}

TEST(WheelAndKeys, ArrowButtonsReportTheNewPosition)
{
    // Without an associate the up-down holds the position itself: its click handler reads the new one.
    TTestForm form;
    auto* spinner = new TListUpDown(&form);
    spinner->SetItems({"A", "B", "C", "D", "E"});
    spinner->SetItemIndex(2);
    spinner->show();
    QStringList seen;
    spinner->OnBtnClick = [&](QObject*, TUDBtnType) {
        seen.append(QStringLiteral("button %1").arg(spinner->ItemIndex()));
    };
    spinner->OnChange = [&](QObject*) { seen.append(QStringLiteral("change %1").arg(spinner->ItemIndex())); };
    QTest::mouseClick(spinner->UpDown()->BtnUp(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(spinner->UpDown()->BtnDown(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(spinner->UpDown()->BtnDown(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(seen, QStringList({"change 1", "button 1", "change 2", "button 2", "change 3", "button 3"}));

    TMyUpDown upDown(&form);
    upDown.SetMin(100);
    upDown.SetMax(1000);
    upDown.SetIncrement(10);
    upDown.SetPosition(100);
    upDown.show();
    QList<int> clicked;
    upDown.OnClick = [&](QObject*, TUDBtnType) { clicked.append(upDown.Position()); };
    upDown.OnChange = [&](QObject*) { clicked.append(-upDown.Position()); };
    QTest::mouseClick(upDown.BtnUp(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(upDown.BtnUp(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicked, QList<int>({110, -110, 120, -120}));
}
