// The text-rectangle tool: a small window beside the layout while the user edits the text rectangle of a shape.
#pragma once

#include "platform/gdiplus/gptypes.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;
class TFeldBasis;
class TGPExtPolygons;
class TPreviewBasis;

// What the tool needs of the main window: where its client area lies, and the lock it holds while editing.
class ITextRectHost {
public:
    virtual ~ITextRectHost() = default;
    // The screen point of a point of the main window's client area.
    virtual QPoint ClientToScreen(const QPoint& Client) const = 0;
    // False where the window system places windows itself (Wayland).
    virtual bool CanPlaceWindows() const = 0;
    // Locked while the tool is shown (menus, layout tool bar, object boxes, inspector, close command).
    virtual void LockForTextRect(bool Locked) = 0;
    // The tool was hidden: the mode ends, the field rebuilds its text and the layout repaints.
    virtual void TextRectEditEnded() = 0;
};

class TFrmEditTextRect : public QWidget {
    Q_OBJECT
public:
    explicit TFrmEditTextRect(ITextRectHost* Host, QWidget* Parent = nullptr);

    // Shows the tool for the outline set of Feld; the rectangle and flag of this moment are what "Verwerfen"
    // gives back.
    void ShowForm(TGPExtPolygons* Polygons, TPreviewBasis* Preview, TFeldBasis* Feld);

    // The developer helper's clipboard line for a rectangle in the unit square.
    static QString CopyText(const TGPRectF& Rect);

    QLabel* LbShapeName;
    QPushButton* BtnCopy;
    QPushButton* BtnMoveLeft;
    QPushButton* BtnMoveUp;
    QPushButton* BtnMoveRight;
    QPushButton* BtnMoveDown;
    QPushButton* BtnCenter;
    QPushButton* BtnHCenter;
    QPushButton* BtnVCenter;
    QPushButton* BtnStandard;
    QPushButton* BtnFeldRand;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void snap(void (TGPExtPolygons::*Operation)());
    void uebernehmen();
    void verwerfen();

    ITextRectHost* FHost;
    TGPExtPolygons* FPolygons = nullptr;
    TPreviewBasis* FPreview = nullptr;
    TFeldBasis* FFeld = nullptr;
    TGPRectF FOldTextRect;
    bool FOldStandard = false;
};
