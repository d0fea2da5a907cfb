// The graphic frame (a clip-art metafile from a file or the clipboard, stretched or fitted) and the object frame
// of older layouts (its notice, its class, pasting an object the program copied, removing it, the stretch choice;
// without an object server objects cannot be edited or made here).
#pragma once

#include "widgets/controlevents.h"

#include <QMetaObject>
#include <QWidget>

class QLabel;
class QPushButton;
class TFeldGrafik;
class TFeldObjekt;
class TMyRadioButton;
class TOrvGroupBox;

class TFraObjGrafik : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraObjGrafik"); }

    explicit TFraObjGrafik(QWidget* Parent = nullptr);

    // Binds the live field and shows it; reports nothing.
    void SetInfos(TFeldGrafik* Feld);
    TFeldGrafik* Feld() const { return FFeld; }
    // The paste button follows the clipboard: enabled exactly while it holds a metafile.
    void UpdatePasteButton();

    QPushButton* BtnDatei;
    QPushButton* BtnZwischenablage;
    TOrvGroupBox* GBAnzeige;
    TMyRadioButton* RBScale;
    TMyRadioButton* RBStretch;

    TNotifyEvent OnGrafikChanged;

private:
    void stretchClick();
    void fileClick();
    void clipboardClick();
    void changed();

    TFeldGrafik* FFeld = nullptr;
    bool FUpdating = false;
};

class TFraObjObjekt : public QWidget {
    Q_OBJECT
public:
    static QString ClassName() { return QStringLiteral("TFraObjObjekt"); }

    explicit TFraObjObjekt(QWidget* Parent = nullptr);

    // Binds the live field and shows it; reports the caption, nothing else.
    void SetInfos(TFeldObjekt* Feld);
    TFeldObjekt* Feld() const { return FFeld; }
    // The paste button follows the clipboard: enabled exactly while it holds an object the program copied.
    void UpdatePasteButton();

    QLabel* LbInfo;
    QLabel* LbHinweis;
    QPushButton* BtnBearbeiten;
    QPushButton* BtnDatei;
    QPushButton* BtnZwischenablage;
    QPushButton* BtnLoeschen;
    TOrvGroupBox* GBAnzeige;
    TMyRadioButton* RBScale;
    TMyRadioButton* RBStretch;

    TNotifyEvent OnObjektChanged;
    std::function<void(QObject* Sender, const QString& Caption)> OnChangeCaption;

private:
    void updateCaption();
    void updateButtons();
    void pasteClick();
    void removeClick();
    void changed();

    TFeldObjekt* FFeld = nullptr;
    bool FUpdating = false;
};
