// Talking to the user: the status hint with bold passages, the printer warning and the message for an exception.
#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <exception>

class QFont;
class QPainter;
class QWidget;
class TParamDialog;

// Replaces line breaks by blanks, keeps the text in HintText and lets StatusPanel repaint.
void SetStatusHint(const QString& Text);

// One part of a marked text: "~" switches between normal and bold; the marks are not drawn.
struct TMarkedPart {
    QString Text;
    bool Bold = false;
    friend bool operator==(const TMarkedPart&, const TMarkedPart&) = default;
};
QList<TMarkedPart> SplitMarkedText(const QString& Text);

// Draws the text inside ClientRect (shrunk by 4 pixels left and right, 2 top and bottom) with the painter's font;
// parts after "~" marks alternate between normal and bold. A text longer than the width goes on in further lines
// while the height holds them; the last line ends with an ellipsis where even they do not hold it.
void DrawMarkedText(QPainter& Painter, const QRect& ClientRect, const QString& Text);
// One run of words of one weight as DrawMarkedText draws it: its text (ending in an ellipsis where the text is cut)
// in the box it is drawn into.
struct TMarkedRun {
    QString Text;
    bool Bold = false;
    QRect Rect;
};
QList<TMarkedRun> MarkedTextRuns(const QFont& Font, const QRect& ClientRect, const QString& Text);
// Whether DrawMarkedText shows the whole text in ClientRect with Font.
bool MarkedTextFits(const QFont& Font, const QRect& ClientRect, const QString& Text);
// The paint handler of StatusPanel: draws HintText.
void PaintStatusPanel(QWidget* Panel);

// Shows Dialog with (printer name, advice) when the selected printer cannot be used; AutoSelect first tries to
// select another usable printer. Does nothing without a registered printer service.
void ShowPrinterWarning(TParamDialog& Dialog, bool AutoSelect);

// The kinds of exception the application's handler tells apart.
enum TExceptionKind { ekOutOfResources, ekOutOfMemory, ekPrinter, ekOSError, ekOther };

struct TExceptionInfo {
    TExceptionKind Kind = ekOther;
    QString Message;
    int ErrorCode = 0; // the system error code of an operating-system error
};

// Out of memory from the standard library, printer errors of the printer layer, everything else by its message as
// "other"; code that meets operating-system errors or exhausted resources builds its TExceptionInfo itself.
TExceptionInfo ClassifyException(const std::exception& E);

// Shows the message for an exception that reached the application's handler; True when the program must end.
bool ShowExceptionMessage(TParamDialog& Dialog, const TExceptionInfo& E);
