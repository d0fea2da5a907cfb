// Helpers of the input grid tests: a grid that counts its layouts, rows of simple records and an event log.
#pragma once

#include "foundation/systemservices.h"
#include "widgets/inputgrid.h"

#include <QFont>
#include <QLocale>

#include <memory>
#include <string>
#include <vector>

namespace gridtest {

// Counts the layouts the columns ask for.
class TCountingGrid : public TInputGrid {
public:
    using TInputGrid::TInputGrid;
    int Layouts = 0;

protected:
    void UpdateLayout() override
    {
        ++Layouts;
        TInputGrid::UpdateLayout();
    }
};

// A line of a frame: what the frame-line grid shows.
struct TLine {
    double Thickness = 0;
    uint32_t Color = 0xFF000000;
    int Corner = 0;
    QString Name;
    int Key = 0;
};

inline TLine LineOf(double thickness, uint32_t color = 0xFF000000, const QString& name = QString())
{
    TLine line;
    line.Thickness = thickness;
    line.Color = color;
    line.Name = name;
    return line;
}

class TGermanLocaleScope {
public:
    TGermanLocaleScope() : FOld(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~TGermanLocaleScope() { QLocale::setDefault(FOld); }

private:
    QLocale FOld;
};

// A fixed font, so that measurements and pictures do not depend on the machine.
inline QFont GridTestFont(bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    font.setBold(bold);
    return font;
}

// Events as lines of text, in order.
struct TEventLog {
    std::vector<std::string> Lines;
    void Add(const std::string& line) { Lines.push_back(line); }
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& l : Lines)
            if (l.rfind(prefix, 0) == 0)
                ++n;
        return n;
    }
};

inline void LogRowEvents(TInputGrid& grid, TEventLog& log)
{
    grid.OnCreateItem = [&log](QObject*, int row, void*&) { log.Add("create " + std::to_string(row)); };
    grid.OnRowCountChange = [&log](QObject*, int rows, TInputGridReason reason) {
        log.Add("count " + std::to_string(rows) + " " + std::to_string(int(reason)));
    };
    grid.OnChanged = [&log](QObject*, int col, int row, void*) {
        log.Add("changed " + std::to_string(col) + " " + std::to_string(row));
    };
    grid.OnRowEnter = [&log](QObject*, int row, void*) { log.Add("enter " + std::to_string(row)); };
}

} // namespace gridtest
