// Helpers of the text-effect frame tests: typing into number inputs, dragging strip cells, answering the colour
// chooser and counting resets of a graphic-text field.
#pragma once

#include "editors/texteffects/cellstrip.h"
#include "fields/text/feldgrafiktext.h"
#include "tests/common/null_preview.h"
#include "tests/editors/editors_support.h"
#include "widgets/colordlg.h"
#include "widgets/modalresults.h"
#include "widgets/numedit.h"
#include "widgets/numinput.h"

#include "widgets/orvpanel.h"

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QTest>

#include <functional>

namespace texteffectstest {

// The program's German number format for the time of a test.
struct TGermanNumbers {
    QLocale previous;
    TGermanNumbers() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~TGermanNumbers() { QLocale::setDefault(previous); }
};

// Enabled as the user meets it: the panels of the family (the colour boxes too) keep their window enabled and push
// their own flag down.
inline bool userEnabled(QWidget* control)
{
    if (auto* panel = qobject_cast<TCustomOrvPanel*>(control))
        return panel->Enabled() && panel->isEnabled();
    return control->isEnabled();
}

// Types Text into the input and commits it with Return, as the user does.
inline void typeInto(TFloatInput* input, const QString& text)
{
    input->window()->activateWindow();
    QApplication::setActiveWindow(input->window());
    input->Edit()->setFocus();
    input->Edit()->selectAll();
    QTest::keyClicks(input->Edit(), text);
    QTest::keyClick(input->Edit(), Qt::Key_Return);
}

inline void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses on cell From, moves past the drag threshold and releases over cell To.
inline void dragCell(TCellStrip* strip, int from, int to)
{
    QWidget* viewport = strip->viewport();
    const QPoint start = strip->CellRect(from, 0).center();
    const QPoint end = strip->CellRect(to, 0).center();
    // Events reach the scroll area through its viewport.
    sendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    const QPoint step = start + QPoint(QApplication::startDragDistance() + 1, 0);
    sendMouse(viewport, QEvent::MouseMove, step, Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
}

inline void clickCell(TCellStrip* strip, int col, int row = 0)
{
    QWidget* viewport = strip->viewport();
    const QPoint at = strip->CellRect(col, row).center();
    sendMouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Answers every colour chooser with Answer (mrOk takes Color) and counts them; other dialogs are cancelled.
struct TColorAnswer : TModalRunner {
    int Answer = mrOk;
    TARGB Color = 0xFF123456;
    int Calls = 0;
    // The colour each chooser was opened with.
    QList<TARGB> Started;
    TColorAnswer() { SetModalRunner(this); }
    ~TColorAnswer() override { SetModalRunner(nullptr); }
    int RunModal(QDialog* Dialog) override
    {
        ++Calls;
        auto* chooser = qobject_cast<TDlgColors*>(Dialog);
        if (!chooser)
            return mrCancel;
        Started << chooser->AktColor();
        if (Answer == mrOk)
            chooser->SetAktColor(Color);
        return Answer;
    }
};

// A graphic-text field that counts the resets of its characters.
class TCountingGrafikText : public TFeldGrafikText {
public:
    using TFeldGrafikText::TFeldGrafikText;
    void ResetTextChars() override
    {
        ++Resets;
        TFeldGrafikText::ResetTextChars();
    }
    int Resets = 0;
};

class TCountingPreview : public TNullPreview {
public:
    void Invalidate(const TRect&) override { ++Invalidates; }
    int Invalidates = 0;
};

} // namespace texteffectstest
