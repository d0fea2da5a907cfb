// "Rahmen": the kind-specific settings of a frame field on four pages: line frame, picture frame, symbol frame
// and pattern frame. Every change goes straight into the live field and is reported through OnRahmenChanged.
#pragma once

#include "widgets/controlevents.h"
#include "widgets/extdialog.h"

#include <QByteArray>
#include <QWidget>

#include <functional>

class QComboBox;
class QPainter;
class QLabel;
class QPushButton;
class TFeldRahmen;
class TFloatInput;
class TFraInnereFuellung;
class TFraRahmenLinien;
class TGPMusterBox;
class TInputGrid;
class TIntInput;
class TMyCheckBox;
class TMyPageControl;
class TMyRadioButton;
class TMyTabSheet;
class TOrvCheckPanel;
class TOrvColorBox;
class TOrvPanel;
class TRMusterInfo;
struct TRect;

// The size-variation sample of a list entry: seven squares growing or shrinking by the kind's steps.
void DrawVarGroesse(QPainter& Canvas, const TRect& Rect, int Kind, const QColor& Color);
// The colour cell of a pattern line: its gradient segments or its single colour, over the chequerboard where
// transparent.
void DrawMusterFarbe(QPainter& Canvas, const TRect& Rect, const TRMusterInfo& Info);

class TFraObjRahmen : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraObjRahmen"); }
    using THelpContextEvent = std::function<void(QObject* Sender, int HelpContext)>;

    explicit TFraObjRahmen(QWidget* Parent = nullptr);

    void SetInfos(TFeldRahmen* Feld, TFraInnereFuellung* InnereFuellung);
    TFeldRahmen* Feld() const { return FFeld; }
    // The working copies of the symbol graphics.
    const QByteArray& GrafikH() const { return FGrafikH; }
    const QByteArray& GrafikV() const { return FGrafikV; }
    // Takes a chosen symbol graphic as the open-file dialog's answer would (Vertical: the vertical sides).
    void TakeGrafik(const QByteArray& Metafile, bool Vertical);
    // What the graphic buttons do: the open-file dialog for a metafile, which is loaded when it can be read; a
    // file that holds no readable metafile shows MsgGrafikFehler and changes nothing.
    void GrafikClick(bool Vertical);

    TMyPageControl* PCRahmen;
    TMyTabSheet* TSRaLinien;
    TMyTabSheet* TSRaBild;
    TMyTabSheet* TSSymbol;
    TMyTabSheet* TSRaMuster;
    TFraRahmenLinien* FraRahmenLinien;

    TMyRadioButton* RBBRaFlach;
    TMyRadioButton* RBBRaErhoben;
    TMyRadioButton* RBBRaVertieft;
    TFloatInput* FIBRaBreite;
    TMyRadioButton* RBBRaKeine;
    TMyRadioButton* RBBRaFarbe;
    TMyRadioButton* RBBRaMuster;
    TOrvColorBox* CBBRaFarbe;
    TGPMusterBox* MBBRaMuster;

    QComboBox* CBSRVarGroesse;
    TOrvPanel* PnSRMinGroesse;
    TIntInput* IISRMinGroesse;
    TFloatInput* FISRMinAbstand;
    TMyRadioButton* RBVarAbstand;
    TMyRadioButton* RBFixAbstand;
    TMyCheckBox* CBSRSpiegeln;
    TMyPageControl* PCSymbole;
    TMyTabSheet* TSZeichen;
    TMyTabSheet* TSGrafik;
    TMyTabSheet* TSShape;
    QWidget* PBSRZeichenH;
    QPushButton* BtnSRZeichenH;
    TOrvCheckPanel* CPSRZVertikal;
    QWidget* PBSRZeichenV;
    QPushButton* BtnSRZeichenV;
    QWidget* PBSRGrafikH;
    TOrvPanel* PnSRGrafikH;
    TFloatInput* FISRBreiteH;
    TFloatInput* FISRHoeheH;
    QPushButton* BtnSRGrafikH;
    TOrvCheckPanel* CPSRGVertikal;
    QWidget* PBSRGrafikV;
    TOrvPanel* PnSRGrafikV;
    TFloatInput* FISRBreiteV;
    TFloatInput* FISRHoeheV;
    QPushButton* BtnSRGrafikV;
    QWidget* PBSRShapeH;
    QPushButton* BtnSRShapeH;
    TOrvCheckPanel* CPSRSVertikal;
    QWidget* PBSRShapeV;
    QPushButton* BtnSRShapeV;

    TInputGrid* IGMuster;
    QPushButton* BtnMRHinzufuegen;
    QPushButton* BtnMREinfuegen;
    QPushButton* BtnMREntfernen;
    QPushButton* BtnZumAnfang;
    QPushButton* BtnNachOben;
    QPushButton* BtnNachUnten;
    QPushButton* BtnZumEnde;

    TExtDialog MsgRangeError;
    TExtDialog MsgGrafikFehler;

    TNotifyEvent OnRahmenChanged;
    THelpContextEvent OnHelpContext;

private:
    void buildLinesPage();
    void buildPicturePage();
    void buildSymbolPage();
    void buildPatternPage();
    void DoRahmenChanged();
    void UpdateFuellungControls();
    void UpdateMusterButtons();
    void reloadMuster(int Row);
    void updateSpiegelnCaption();
    void grafikVertikalChecked(bool Checked);
    void RangeError(const QString& Min, const QString& Max);

    TFeldRahmen* FFeld = nullptr;
    TFraInnereFuellung* FInnereFuellung = nullptr;
    bool FUpdating = false;
    QByteArray FGrafikH;
    QByteArray FGrafikV;
};
