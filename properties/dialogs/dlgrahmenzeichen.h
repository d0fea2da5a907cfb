// "Rahmen-Zeichen festlegen ...": the character of a symbol frame, with its font, size and colour, chosen from
// a grid of the characters the font draws.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "widgets/extdialog.h"
#include "widgets/modaldialog.h"

#include <QChar>
#include <QString>

class QComboBox;
class QPushButton;
class QTableWidget;
class TFloatInput;
class TOrvColorBox;
class TRSFontChar;

// How a frame draws a code of a font: the family that answers and the character it draws (an uninstalled symbol
// font shows its look-alikes).
struct TFrameGlyph {
    QString Family;
    QChar Shown;
};
TFrameGlyph FrameGlyph(const QString& FontName, ushort Code);

class TDlgRahmenZeichen : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgRahmenZeichen(QWidget* Parent = nullptr);

    // Edits a copy; writes it back and answers True exactly on "&Übernehmen".
    bool Execute(TRSFontChar& RSFontChar);

    QString FontName() const { return FName; }
    float FontSize() const { return FSize; }
    TARGB FontColor() const { return FColor; }
    ushort Zeichen() const { return FZeichen; }
    TARGB Background() const { return FBGround; }
    // The preview font's size in millimetres.
    double PreviewSizeMM() const;
    // The code a grid cell holds; 0 for an empty cell.
    ushort CellCode(int Row, int Column) const;
    // What a click on a cell does.
    void SelectCell(int Row, int Column);
    // What a confirmed colour dialog does.
    void SetFontColor(TARGB Color);

    QWidget* PBVorschau;
    QComboBox* CBFontName;
    TOrvColorBox* CBFontColor;
    TFloatInput* FIFontSize;
    QTableWidget* SGZeichen;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    QPushButton* BtnHilfe;
    TExtDialog MsgRangeError;

private:
    void fillGrid();
    void setBackground();

    QString FName;
    float FSize = 20;
    TARGB FColor = 0xFF000000;
    TARGB FBGround = 0xFFFFFFFF;
    ushort FZeichen = '!';
    QString FVorschau;
    bool FLoading = false;
};
