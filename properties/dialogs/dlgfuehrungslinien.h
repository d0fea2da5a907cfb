// The guide-line dialog of a page: settings of all lines and, in line mode, the pivot, angle and flags of one.
#pragma once

#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class TFloatInput;
class TOrvColorBox;
class TFuehrungslinie;
class TFuehrungslinien;
class TLayoutBereich;

class TDlgFuehrungslinien : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgFuehrungslinien(QWidget* Parent = nullptr);
    ~TDlgFuehrungslinien() override;

    // Edits the live lines of the page SeitenID; AktBereich (may be nil) places a first new line. On
    // "Übernehmen" one undo step holds the lines as they were; otherwise they are given back. True when accepted.
    static bool Execute(TFuehrungslinien* Linien, int SeitenID, const TLayoutBereich* AktBereich);

    // The steps of Execute, for tests that drive the dialog without a nested loop.
    void Prepare(TFuehrungslinien* Linien, const TLayoutBereich* AktBereich);
    void Finish(int Result, int SeitenID);

    bool LineMode() const;
    // Closing goes the way of "Verwerfen", and not at all in line mode.
    void reject() override;
    TFuehrungslinie* AktLinie() const { return FAktLinie; }
    TExtDialog& DlgLoeschen() { return *FDlgLoeschen; }
    TExtDialog& DlgVerwerfen() { return *FDlgVerwerfen; }

    QGroupBox* GBAllgemein;
    QCheckBox* CBSichtbar;
    TOrvColorBox* CBFarbe;
    TOrvColorBox* CBAktFarbe;
    TOrvColorBox* CBBerFarbe;
    TFloatInput* FIFangDelta;
    QCheckBox* CBEinfangen;
    QCheckBox* CBObjRastPunkt;
    QListWidget* LBLinien;
    QWidget* PnLineButtons;
    QPushButton* BtnLinieNeu;
    QPushButton* BtnLinieBearb;
    QPushButton* BtnLinieLoeschen;
    QGroupBox* GBLinie;
    QLabel* TxtBezeichnung;
    TFloatInput* FIDrehPosX;
    TFloatInput* FIDrehPosY;
    QLabel* TxtStartX;
    QLabel* TxtStartY;
    QLabel* TxtEndeX;
    QLabel* TxtEndeY;
    TFloatInput* FIDrehung;
    QPushButton* BtnHorizontal;
    QPushButton* BtnVertikal;
    QCheckBox* CBLinieSichtbar;
    QCheckBox* CBLinieEinfangen;
    QPushButton* BtnLineYes;
    QPushButton* BtnLineNo;
    QWidget* PnButtons;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    QPushButton* BtnHilfe;
    TExtDialog MsgRangeError;

private:
    void setLineMode(bool On);
    void fillList();
    void showLinie(TFuehrungslinie* Linie);
    void lineMoved();
    void changed();
    void lineChanged();
    void repaint();
    void neueLinie();
    void linieBearbeiten();
    void lineYes();
    void lineNo();
    void linieLoeschen();
    void verwerfenClicked();

    TFuehrungslinien* FAktFLinien = nullptr;
    std::unique_ptr<TFuehrungslinien> FOldFLinien;
    const TLayoutBereich* FAktBereich = nullptr;
    TFuehrungslinie* FAktLinie = nullptr;
    std::unique_ptr<TFuehrungslinie> FOldLinieCopy;
    TFuehrungslinie* FOldLinie = nullptr;
    bool FNeueLinie = false;
    bool FChanged = false;
    bool FLineChanged = false;
    bool FUpdating = false;
    bool FLineUpdating = false;
    std::unique_ptr<TExtDialog> FDlgLoeschen;
    std::unique_ptr<TExtDialog> FDlgVerwerfen;
};
