// The dancing-characters frame: per-character rotations and offsets of effect text or of a graphic-text field.
#pragma once

#include "platform/gdiplus/gptypes.h"
#include "widgets/controlevents.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;
class TCellStrip;
class TFeldGrafikText;
class TFloatInput;
class TImgButton;
class TImgSpeedBtn;
class TOrvCheckPanel;
class TSchriftInfo;

// Answers the number of characters of the edited text above the space character; without a handler 4 counts.
using TOnGetCharCount = std::function<int(QObject* Sender)>;

// What the hosts answer: the characters of Text above the space character, at least 4.
int EffectCharCount(const QString& Text);

// A random value for the maximum m: -m up to m - 0.1 in steps of 0.1 (0 for m = 0), from the program's generator.
float RandomCharValue(float Max);

class TFraTanzendeZeichen : public QWidget {
    Q_OBJECT
public:
    explicit TFraTanzendeZeichen(QWidget* Parent = nullptr);

    // Binds the frame to one owner (the other binding goes) and shows it. Fires nothing.
    void SetInfos(TSchriftInfo* Info);
    void SetInfos(TFeldGrafikText* Feld);
    bool Changing() const { return FChanging; }
    TSchriftInfo* Info() const { return FInfo; }
    TFeldGrafikText* Feld() const { return FFeld; }
    int GetCharCount();

    TNotifyEvent OnChangeZeichen;
    TNotifyEvent OnChangeInput;
    TOnGetCharCount OnGetCharCount;

    TOrvCheckPanel* CPRotate;
    TFloatInput* FIMaxRotate;
    TFloatInput* FIAktRotate;
    TCellStrip* DGRotates;
    TImgSpeedBtn* BtnRotAdd;
    TImgSpeedBtn* BtnRotInsert;
    TImgSpeedBtn* BtnRotDelete;
    TImgButton* BtnRotAnzahl;
    TImgButton* BtnRotZufall;
    TOrvCheckPanel* CPOffset;
    TFloatInput* FIMaxOffsetX;
    TFloatInput* FIMaxOffsetY;
    TFloatInput* FIAktOffsetX;
    TFloatInput* FIAktOffsetY;
    TCellStrip* DGOffsets;
    TImgSpeedBtn* BtnOffAdd;
    TImgSpeedBtn* BtnOffInsert;
    TImgSpeedBtn* BtnOffDelete;
    TImgButton* BtnOffAnzahl;
    TImgButton* BtnOffZufall;

private:
    // The bound owner's values; both owner kinds carry the same ones.
    struct TValues {
        bool* Rotate;
        float* MaxRotate;
        std::vector<float>* Rotates;
        bool* Offset;
        float* MaxOffsetX;
        float* MaxOffsetY;
        std::vector<TGPPointF>* Offsets;
    };
    TValues values() const;
    bool bound() const { return FInfo || FFeld; }
    void createControls();
    void connectHandlers();
    void showBinding();
    void drawValueCell(TCellStrip* Strip, QPainter& Canvas, int Col, int Row, const QRect& Rect);

    void UpdateRotateDelete();
    void UpdateOffsetDelete();
    void SizeRotateRows();
    void SizeOffsetRows();
    void showCurrentRotate();
    void showCurrentOffset();
    TGPPointF randomOffset() const;

    void rotAdd(bool Insert);
    void rotDelete();
    void rotAnzahl();
    void rotZufall();
    void offAdd(bool Insert);
    void offDelete();
    void offAnzahl();
    void offZufall();

    void resetChars();
    void changed();
    void changeInput();

    TSchriftInfo* FInfo = nullptr;
    TFeldGrafikText* FFeld = nullptr;
    bool FChanging = false;
};
