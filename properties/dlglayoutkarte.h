// The card dialog: the card kind of the whole sheet; the main window opens it for a new layout and its layout command.
#pragma once

#include "fields/card/kartentypes.h"
#include "widgets/modaldialog.h"

class QComboBox;
class QPushButton;
class TLayoutKarte;

class TDlgLayoutKarte : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgLayoutKarte(QWidget* Parent = nullptr);

    // Runs the dialog on the layout; Neu marks a layout just reset for a new design (no kind chosen yet). On
    // "Übernehmen" the layout takes the chosen kind, is laid out for it and marked modified; True then.
    static bool Execute(TLayoutKarte* Layout, bool Neu);

    // The kinds in the order the list shows them.
    static const TKartenArt ListOrder[KartenArtCount];

    TKartenArt NewKartenArt() const { return FNewKartenArt; }

    QComboBox* CBKartenArt;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;

private:
    void kartenArtChanged();
    void selectKartenArt(TKartenArt KartenArt);

    TKartenArt FOldKartenArt = kaUnbekannt;
    TKartenArt FNewKartenArt = kaUnbekannt;
};
