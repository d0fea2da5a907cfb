// Helpers of the grid editing tests: a shown form with a grid over simple records, and an event log of its owner.
#pragma once

#include "tests/widgets/input_support.h"
#include "tests/widgets/inputgrid_support.h"
#include "widgets/grideditors.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>

#include <string>
#include <vector>

namespace gridedittest {

// One record stands behind each grid row, with a field for each kind of value the owner's events
// carry. OnInsert puts in a default one, so a new row starts with empty text, zeros and an
// unchecked box.
struct TRec {
    QString Text;
    double Float = 0;
    int Value = 0;
    TDateTime Date = 0;
    bool Check = false;
    uint32_t Color = 0xFF0000FF;
};

// One style object serves all forms of the process. QWidget::setStyle takes no ownership, so the
// end of one form leaves it usable for the next.
inline QStyle* editStyle()
{
    static QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    return style;
}

// A form with the grid and a button beside it; the grid's owner keeps records and logs its events.
class TGridForm : public QWidget {
public:
    // Builds in a fixed order: columns, records, handlers, row count, then show and focus. The log
    // is emptied last, so a test sees only events from after the setup.
    explicit TGridForm(const std::vector<TGridColumnType>& types, int rows = 5)
    {
        setStyle(editStyle());
        resize(560, 260);
        Grid = new TInputGrid(this);
        Grid->setStyle(editStyle());
        Grid->setFont(gridtest::GridTestFont());
        Grid->setGeometry(0, 0, 540, 200);
        Other = new QPushButton(QStringLiteral("Weiter"), this);
        Other->setGeometry(10, 220, 80, 24);
        Grid->Columns().BeginUpdate();
        for (const TGridColumnType t : types) {
            TGridColumn* c = Grid->Columns().Add();
            c->SetGridColType(t);
            c->SetWidth(100);
        }
        Grid->Columns().EndUpdate();
        // The handlers index Recs by row without a check, so the records have to exist before Bind
        // and SetRowCount let the grid ask for them.
        Recs.resize(size_t(rows));
        for (int i = 0; i < rows; ++i) {
            // Row 2, for example, gets "Zeile 2", 3.0, 2 and the date 38647; values that differ by
            // row show which record an event touched.
            Recs[size_t(i)].Text = QStringLiteral("Zeile %1").arg(i);
            Recs[size_t(i)].Float = i * 1.5;
            Recs[size_t(i)].Value = i;
            Recs[size_t(i)].Date = 38645 + i;
        }
        Bind();
        Grid->SetRowCount(rows);
        show();
        QApplication::setActiveWindow(this);
        // Key and Type send to the focus widget, so the grid or its editor has to hold the focus
        // before a test begins.
        Grid->setFocus();
        QApplication::processEvents();
        Log.clear();
    }

    // A reference into the vector: a row inserted or deleted through the grid can make it invalid.
    // The row is not checked against the size.
    TRec& Rec(int row) { return Recs[size_t(row)]; }
    std::string Joined() const
    {
        std::string s;
        for (const auto& l : Log)
            s += (s.empty() ? "" : ", ") + l;
        return s;
    }
    // The events whose names start with one of the prefixes, in order.
    std::vector<std::string> Only(std::initializer_list<std::string> names) const
    {
        // Names match as prefixes: "set" finds setText and setCheck alike, while "click" misses
        // dblClick. An entry matching two of the names is listed twice.
        std::vector<std::string> out;
        for (const auto& l : Log)
            for (const auto& n : names)
                if (l.rfind(n, 0) == 0)
                    out.push_back(l);
        return out;
    }
    // Sends press and release to whatever has the focus, so a focused editor gets the key before
    // the grid, then runs the queued calls so that delayed changes of focus or editor are done on
    // return.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid;
        QTest::keyClick(target, Qt::Key(key), mods);
        widgetstest::RunQueued();
    }
    void Type(const QString& text)
    {
        // The target is chosen once for the whole text: if the first letter moves the focus, the
        // rest still goes to the old widget. Queued calls are not run here.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Grid;
        QTest::keyClicks(target, text);
    }
    QPoint CellCenter(int col, int row) { return Grid->CellRect(col, row).toQRect().center(); }
    void Click(int col, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Grid->viewport(), button, Qt::NoModifier, CellCenter(col, row));
        widgetstest::RunQueued();
    }

    TInputGrid* Grid;
    QPushButton* Other;
    std::vector<TRec> Recs;
    std::vector<std::string> Log;
    // Consulted by OnSetText alone; false makes the owner refuse typed text.
    bool AcceptText = true;

private:
    void Add(const std::string& s) { Log.push_back(s); }
    static std::string Cell(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

    void Bind()
    {
        TInputGrid& g = *Grid;
        g.OnGetText = [this](QObject*, int c, int r, void*, QString& t, bool& ok) {
            Add("getText " + Cell(c, r));
            t = Rec(r).Text;
            ok = true;
        };
        g.OnGetFloat = [this](QObject*, int c, int r, void*, double& v, bool& ok) {
            Add("getFloat " + Cell(c, r));
            v = Rec(r).Float;
            ok = true;
        };
        g.OnGetValue = [this](QObject*, int c, int r, void*, int& v, bool& ok) {
            Add("getValue " + Cell(c, r));
            v = Rec(r).Value;
            ok = true;
        };
        g.OnGetDateTime = [this](QObject*, int c, int r, void*, TDateTime& v, bool& ok) {
            Add("getDateTime " + Cell(c, r));
            v = Rec(r).Date;
            ok = true;
        };
        g.OnGetCheck = [this](QObject*, int c, int r, void*, bool& v, bool& ok) {
            Add("getCheck " + Cell(c, r));
            v = Rec(r).Check;
            ok = true;
        };
        g.OnGetColor = [this](QObject*, int, int r, void*, uint32_t& v) { v = Rec(r).Color; };
        g.OnSetText = [this](QObject*, int c, int r, void*, const QString& v, bool& accept) {
            // Logged before the decision, so a refused text shows in the log though the record
            // keeps its old value.
            Add("setText " + Cell(c, r) + " " + v.toStdString());
            accept = AcceptText;
            if (accept)
                Rec(r).Text = v;
        };
        g.OnSetFloat = [this](QObject*, int c, int r, void*, const double& v, bool& accept) {
            Add("setFloat " + Cell(c, r) + " " + QString::number(v).toStdString());
            Rec(r).Float = v;
            accept = true;
        };
        g.OnSetValue = [this](QObject*, int c, int r, void*, const int& v, bool&) {
            Add("setValue " + Cell(c, r) + " " + std::to_string(v));
            Rec(r).Value = v;
        };
        g.OnSetDateTime = [this](QObject*, int c, int r, void*, const TDateTime& v, bool&) {
            // Four fixed decimals keep the time of day visible: 38645.5 is logged as 38645.5000.
            Add("setDateTime " + Cell(c, r) + " " + QString::number(v, 'f', 4).toStdString());
            Rec(r).Date = v;
        };
        g.OnSetCheck = [this](QObject*, int c, int r, void*, const bool& v, bool&) {
            Add("setCheck " + Cell(c, r) + " " + (v ? "1" : "0"));
            Rec(r).Check = v;
        };
        g.OnChanged = [this](QObject*, int c, int r, void*) { Add("changed " + Cell(c, r)); };
        g.OnRowExit = [this](QObject*, int r, void*, bool&) { Add("rowExit " + std::to_string(r)); };
        g.OnRowEnter = [this](QObject*, int r, void*) { Add("rowEnter " + std::to_string(r)); };
        g.OnChangeRow = [this](QObject*, int r, void*) { Add("changeRow " + std::to_string(r)); };
        g.OnSelectedCell = [this](QObject*, int c, int r) { Add("selected " + Cell(c, r)); };
        g.OnCellCanEdit = [this](QObject*, int c, int r, void*, bool&) { Add("canEdit " + Cell(c, r)); };
        g.OnKeyDown = [this](QObject*, int&, Qt::KeyboardModifiers) { Add("keyDown"); };
        g.OnClick = [this](QObject*) { Add("click"); };
        g.OnDblClick = [this](QObject*) { Add("dblClick"); };
        g.OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { Add("mouseDown"); };
        g.OnInsert = [this](QObject*, int& r, void*&, bool& allowed) {
            Add("insert " + std::to_string(r));
            allowed = true;
            // A negative row means append; otherwise the new record goes in before row r, so that
            // records and grid rows keep the same numbers.
            Recs.insert(r < 0 ? Recs.end() : Recs.begin() + r, TRec{});
        };
        g.OnDelete = [this](QObject*, int r, void*, bool& done) {
            Add("delete " + std::to_string(r));
            Recs.erase(Recs.begin() + r);
            done = true;
        };
        g.OnBtnClick = [this](QObject*, int c, int r, void*, QString& t) {
            // Logs the text the event came with, then hands back a new one through t.
            Add("btnClick " + Cell(c, r) + " " + t.toStdString());
            t = QStringLiteral("gewählt");
        };
    }
};

} // namespace gridedittest
