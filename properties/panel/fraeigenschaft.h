// One group container of the properties panel: a focusable caption bar over the client that holds one property frame.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;
class TFieldPropGroup;
class TPropertyGroup;

class TFraEigenschaft : public QWidget {
    Q_OBJECT
public:
    // Dpi 0 takes the screen's density; sizes are given for 96 dpi and scaled by it.
    explicit TFraEigenschaft(QWidget* Parent = nullptr, int Dpi = 0);
    ~TFraEigenschaft() override;

    // The property frame's height plus 8.
    int FrameHeight() const { return FFrameHeight; }
    void SetFrameHeight(int Value);
    int ClosedHeight() const { return FClosedHeight; }
    // The height of the open container.
    int OpenHeight() const;
    bool IsOpen() const { return height() > FClosedHeight; }

    // Takes caption, group and open state of a group; the group's image is drawn in the caption bar.
    void SetFieldProp(TFieldPropGroup* FieldProp);
    TFieldPropGroup* FieldProp() const { return FFieldProp; }
    // The catalogue entry that made the container; it forgets the container when the container goes first.
    void SetEntry(TPropertyGroup* Entry) { FEntry = Entry; }
    // Where the container stays while no set shows it: the owner of the frames, so it goes with that window.
    QWidget* Home() const { return FHome; }
    void SetHome(QWidget* Value) { FHome = Value; }

    void FrameOpen();
    void FrameClose();
    void ChangeCaption(const QString& Value);
    QString Caption() const;
    // Closes an open container while disabled and opens it again when enabled.
    void SetEnabled(bool Value);
    void BtnOpenCloseClick();

    QWidget* PnCaption = nullptr;
    QWidget* PBImage = nullptr;
    QLabel* TxtCaption = nullptr;
    QToolButton* BtnOpenClose = nullptr;
    QWidget* PnClient = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    int scaled(int Value) const;
    void setContainerHeight(int Value);
    void updateArrow();
    void setCaptionActive(bool Active);

    int FDpi;
    TFieldPropGroup* FFieldProp = nullptr;
    TPropertyGroup* FEntry = nullptr;
    QPointer<QWidget> FHome;
    int FFrameHeight = 8;
    int FClosedHeight;
    bool FWasOpen = false;
    // When the caption was last pressed: the second press of a double click is not a click of its own.
    QElapsedTimer FLastPress;
};
