// The slider with value labels beside its ticks: zoom, opacity and the image filters' strengths.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/orvpanel.h"
#include "widgets/wheelnotches.h"

#include <QSlider>
#include <QStringList>
#include <QTimer>

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle { tsNone, tsAuto, tsManual };

// The inner slider: where the style puts the centre of a value along the groove.
class TTrackBar : public QSlider {
    Q_OBJECT
public:
    TTrackBar(Qt::Orientation Orientation, QWidget* Parent = nullptr);
    // The pixel position of Value along the track, in the slider's coordinates.
    int TickPosition(int Value) const;
    // How long the wheel rests before its steps end as one scroll.
    static constexpr int WheelEndDelay = 200;

signals:
    // A drag, a click on the channel, a key stroke or a turn of the wheel has ended.
    void scrollEnded();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    // Ends the wheel's scroll now when one is waiting, before another gesture begins.
    void EndWheelScroll();

    TWheelNotches FWheel;
    QTimer* FWheelEnd;
    bool FWheelMoved = false;
};

// A panel holding the slider as its only child and painting the labels of the tick steps: Min, Min + Frequency, …
// up to Max, or the given Labels, one per step.
class TZoomTrackBar : public TCustomOrvPanel {
    Q_OBJECT
public:
    explicit TZoomTrackBar(QWidget* Parent = nullptr);

    // Empty: numeric labels.
    QStringList Labels() const { return FLabels; }
    void SetLabels(const QStringList& Value);
    bool LabelsVisible() const { return FLabelsVisible; }
    void SetLabelsVisible(bool Value) { SetProperty(this, FLabelsVisible, Value); }
    int LineSize() const { return FTrackBar->singleStep(); }
    void SetLineSize(int Value) { FTrackBar->setSingleStep(Value); }
    int PageSize() const { return FTrackBar->pageStep(); }
    void SetPageSize(int Value) { FTrackBar->setPageStep(Value); }
    int Min() const { return FTrackBar->minimum(); }
    // A minimum above Max (or a maximum below Min) is ignored.
    void SetMin(int Value);
    int Max() const { return FTrackBar->maximum(); }
    void SetMax(int Value);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int Value);
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation Value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark Value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle Value);
    int ThumbLength() const { return FThumbLength; }
    void SetThumbLength(int Value);
    bool SliderVisible() const { return FSliderVisible; }
    void SetSliderVisible(bool Value);
    int SelStart() const { return FSelStart; }
    void SetSelStart(int Value) { FSelStart = Value; }
    int SelEnd() const { return FSelEnd; }
    void SetSelEnd(int Value) { FSelEnd = Value; }
    int Position() const { return FTrackBar->value(); }
    // A new position is clamped by the slider, announced with scEndScroll, and the position the handler leaves is
    // applied.
    void SetPosition(int Value);
    void SetEnabled(bool Value) override;
    TTrackBar* TrackBar() const { return FTrackBar; }

    // The label of a step: the text and its pixel position along the track in the zoom bar's coordinates; false when
    // the step has no label or lies beyond Max.
    bool StepLabel(int Step, QString& Text, int& Pos) const;

    TScrollEvent OnScroll;

protected:
    virtual void DoScroll(TScrollCode ScrollCode, int& ScrollPos);
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void ArrangeTrackBar();
    void UpdateTicks();
    void DrawTickLabel(QPainter& Painter, int Pos, const QString& Text);
    void UserScroll(TScrollCode Code);

    TTrackBar* FTrackBar;
    QStringList FLabels;
    bool FLabelsVisible = true;
    int FFrequency = 20;
    TTrackBarOrientation FOrientation = trHorizontal;
    TTickMark FTickMarks = tmBottomRight;
    TTickStyle FTickStyle = tsAuto;
    int FThumbLength = 20;
    bool FSliderVisible = true;
    int FSelStart = 0;
    int FSelEnd = 0;
};
