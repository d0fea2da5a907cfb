// The program's one progress driver: drives the status window's bar, or draws a line along a window's top edge.
#pragma once

#include "foundation/services.h"
#include "platform/wintypes.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <climits>

class TExtProgressBar;

// The 2-pixel line on the target window's top edge: an overlay child that keeps what was drawn on it, so the
// window's own painting never wipes the line and the line never dirties the window.
class TProgressLineOverlay : public QWidget {
    Q_OBJECT
public:
    explicit TProgressLineOverlay(QWidget* Target);
    // Pixels X1 <= x < X2 of both rows.
    void DrawSegment(int X1, int X2, const QColor& Color);
    const QImage& Line() const { return FLine; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QImage FLine;
};

class TProgressLine : public TProgressService {
public:
    TProgressLine();
    ~TProgressLine() override;

    // Endless progress on the active form (ActiveScreen, or no active form) or its focused control.
    void InitLine(bool ActiveScreen, bool ProcessMessages);
    void InitLine(QWidget* Control, bool ProcessMessages);
    // Counted progress over MaxValue steps (at least 1).
    void InitLine(int MaxValue, bool ActiveScreen, bool ProcessMessages);
    void InitLine(int MaxValue, QWidget* Control, bool ProcessMessages);
    void OneStep() override;
    void PaintLine(int Pos);
    // The service's form: a reader's stream position reaches the same line (counted in the maximum's units).
    void PaintLine(qint64 Position) override { PaintLine(int(std::clamp<qint64>(Position, 0, INT_MAX))); }
    void MoveLineBy(int Delta);
    void RemoveLine();
    void ShowLine(int MaxValue, int AktValue, bool ActiveScreen, bool ProcessMessages);
    void ShowLine(int MaxValue, int AktValue, QWidget* Control, bool ProcessMessages);

    // The status window's service: counted progress without a window of its own.
    void InitProgress(int MaxValue) override { InitLine(MaxValue, false, true); }

    int AbsPos() const { return FAbsPos; }
    // Percent done, rounded half to even; 100 from the maximum on, 0 at or below 0.
    int RelPos() const;
    int Max() const { return FMaxValue; }
    void SetMax(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // The registered bar's text; empty without one.
    QString Text() const;
    void SetText(const QString& Value);

    QWidget* Control() const { return FControl; }
    bool Infinite() const { return FInfinite; }
    int PosS() const { return FPosS; }
    int PosE() const { return FPosE; }
    // The background colour sampled at the start.
    QColor OldColor() const { return FOldColor; }
    TProgressLineOverlay* Overlay() const { return FOverlay; }

private:
    void Start(QWidget* Window, bool UseActiveScreen, bool ActiveScreen, bool ProcessMessages);
    void Erase();
    void Draw();
    void Segment(int X1, int X2, const QColor& Color);
    void Process(bool ProcessMessages);
    TExtProgressBar* Bar() const;

    int FAbsPos = 0;
    TColor FColor;
    QColor FOldColor;
    int FMaxValue = 1;
    QPointer<QWidget> FControl;
    QPointer<TProgressLineOverlay> FOverlay;
    int FMaxLen = 0;
    bool FInfinite = false;
    int FPosS = 0;
    int FPosE = 0;
};

// The program-wide driver; it registers itself as the foundation's progress service when the program starts.
TProgressLine& ProgressLine();

// The bar the status window registers while it is visible; nullptr when none.
void SetStatusProgressBar(TExtProgressBar* Bar);
TExtProgressBar* StatusProgressBar();
