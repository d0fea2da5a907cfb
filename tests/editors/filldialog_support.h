// Helpers of the fill dialog tests: running the dialog with an answer, typing into its inputs, picturing its preview.
#pragma once

#include "editors/fill/dlgfuellung.h"
#include "fills/fillinfo.h"
#include "fills/patterns/patternbasic.h"
#include "tests/editors/editors_support.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/paintbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace filltest {

// Runs Execute; Act works on the fill dialog and answers it, other dialogs are cancelled.
inline bool runDialog(TFillInfo& info, const std::function<int(TDlgFuellung*)>& act)
{
    editorstest::TAnswerRunner runner([&](QDialog* dialog) -> int {
        if (auto* fill = dynamic_cast<TDlgFuellung*>(dialog)) {
            fill->activateWindow();
            return act(fill);
        }
        return mrCancel;
    });
    return TDlgFuellung::Execute(&info, nullptr);
}

inline QImage previewPicture(TDlgFuellung* dialog)
{
    QImage image(dialog->Preview->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    dialog->PaintPreview(painter, image.size());
    painter.end();
    return image;
}

template <class T>
T* control(TDlgFuellung* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Types a value into an input as a user does: select all, the digits with the locale's separator, Return.
inline void typeValue(TCustomInput* input, double value)
{
    QLineEdit* edit = input->Edit();
    // The user enters the field (offscreen, the window need not hold the focus): the entry takes the old value.
    QFocusEvent entry(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &entry);
    QApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QString text = QString::number(value, 'f', value == int(value) ? 0 : 1);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

inline double inputValue(TCustomInput* input)
{
    if (auto* floatInput = dynamic_cast<TFloatInput*>(input))
        return floatInput->Value();
    return static_cast<TIntInput*>(input)->Value();
}

inline std::unique_ptr<TFillInfo> fillWith(TPatternBasic* pattern)
{
    auto info = std::make_unique<TFillInfo>(true, frtReadFirst);
    info->ChangeBGTo(TFillBlending(bfColor1, 0xFFFFFFFF, 0xFFFFFFFF));
    info->SetPattern(pattern);
    return info;
}

// Repaints pending from the edits reach the preview; returns how many paints that took. A step the dialog
// queues asks for its repaint while the queue is being worked off, and Qt delivers that request only in the
// next round: a few rounds let it land however the events of earlier opens fall.
inline int flushPaints(TDlgFuellung* dialog)
{
    const int before = dialog->PaintCount();
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    return dialog->PaintCount() - before;
}

} // namespace filltest
