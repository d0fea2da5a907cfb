// What every property frame builds its form with: named controls, number inputs, the range message, its fixed size.
#pragma once

#include "widgets/numinput.h"

#include <QString>

class QLabel;
class QStackedWidget;
class QWidget;
class TExtDialog;

namespace framekit {

// The width every frame of the panel gets at 96 dpi: the panel's client less the container's margins.
constexpr int FrameWidth = 400;

template <typename T>
T* Named(T* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

QLabel* Label(QWidget* Parent, const QString& Caption, const char* Name = nullptr);
// A float input in millimetres or degrees; no automatic range, Return not taken, no wrap.
TFloatInput* FloatInput(QWidget* Parent, const char* Name, double Min, double Max, double Increment, int Precision);
TIntInput* IntInput(QWidget* Parent, const char* Name, int Min, int Max, int Increment);
// Whether the input shows Value to its decimals. Leaving an input reports its value also when nothing was typed, so
// a value a field already has, as the input shows it, is no change.
bool InputShows(const TFloatInput* Input, double Value);
// The message "Fehlerhafter Wert!" of the number inputs.
using ::SetupRangeError;
using ::ShowRangeError;
// Fixes the frame at the panel's width (or the width its content needs, when more) and the height its layout asks
// for.
void FixFrameSize(QWidget* Frame);
// The panel's width is fixed: a frame that needs more lays its content out within it (its inputs give way first).
void FixPanelFrameSize(QWidget* Frame);
// The frame is as high as the pages its page controls show, and follows when another page is chosen: a taller
// page's room stays no empty band under a shorter one.
void FitHeightToShownPages(QWidget* Frame);
// The same for a stack of pages shown one at a time, or hidden when there is none to show: the frame takes the
// height of the page shown, or none; call it once the stack shows what it should.
void FitHeightToShownStackPage(QWidget* Frame, QStackedWidget* Pages);

} // namespace framekit
