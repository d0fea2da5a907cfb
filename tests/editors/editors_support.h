// Helpers of the editor tests: a runner that answers modal dialogs, ink measurement and pictures.
#pragma once

#include "tests/common/canvas.h"
#include "tests/common/test_support.h"
#include "editors/charlistbox.h"
#include "editors/dlgsonderzeichen.h"
#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>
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
    return fwktest::matchBox(image, isInk, area);
}

inline bool IsDark(QRgb c)
{
    return qGray(c) < 100;
}

// Answers the character map with a test's action, and the font question with Answer (recording its text).
struct TMapRunner : TModalRunner {
    std::function<int(TDlgSonderzeichen*)> Act;
    int Answer = mrNo;
    int Maps = 0;
    int Questions = 0;
    QString Question;
    TMapRunner() { SetModalRunner(this); }
    ~TMapRunner() override { SetModalRunner(nullptr); }
    int RunModal(QDialog* Dialog) override
    {
        if (auto* map = qobject_cast<TDlgSonderzeichen*>(Dialog)) {
            ++Maps;
            map->show();
            QApplication::processEvents();
            const int result = Act(map);
            map->hide();
            return result;
        }
        ++Questions;
        Question = map_text(Dialog);
        return Answer;
    }
    static QString map_text(QDialog* Dialog) { return Dialog->windowTitle() + '|' + TextOf(Dialog); }
    static QString TextOf(QDialog* Dialog)
    {
        auto* window = qobject_cast<TExtDlgWindow*>(Dialog);
        return window ? window->Dialog()->Text() : QString();
    }
};

inline void pick(TDlgSonderzeichen* map, int code)
{
    QTest::mouseClick(map->CharListBox1, Qt::LeftButton, {}, map->CharListBox1->CellRect(code).center());
}

inline void chooseFont(TDlgSonderzeichen* map, const QString& name)
{
    const int index = map->CBFontname->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    map->CBFontname->setCurrentIndex(index);
}

} // namespace editorstest
