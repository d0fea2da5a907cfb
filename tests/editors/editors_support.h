// Helpers of the editor tests: a runner that answers modal dialogs, ink measurement and pictures.
#pragma once

#include "tests/common/test_support.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QWidget>

#include <functional>

namespace editorstest {

// Shows each dialog without a nested loop, lets the test act on it and returns what the test answers.
class TAnswerRunner : public TModalRunner {
public:
    explicit TAnswerRunner(std::function<int(QDialog*)> act) : Act(std::move(act)) { SetModalRunner(this); }
    ~TAnswerRunner() override { SetModalRunner(nullptr); }
    int RunModal(QDialog* Dialog) override
    {
        ++Calls;
        Dialog->show();
        QApplication::processEvents();
        const int result = Act(Dialog);
        Dialog->hide();
        return result;
    }
    std::function<int(QDialog*)> Act;
    int Calls = 0;
};

inline QImage Picture(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The box of the pixels that are clearly darker (or, with Colour, close to it) than the background.
inline QRect InkBox(const QImage& image, const QRect& area, std::function<bool(QRgb)> isInk)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

inline bool IsDark(QRgb c)
{
    return qGray(c) < 100;
}

} // namespace editorstest
