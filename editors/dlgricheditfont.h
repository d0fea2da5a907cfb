// The font dialog of a rich-text selection: face, style, size and effects with a rich-text preview.
#pragma once

#include "text/richtext/myrichedit.h"
#include "widgets/modaldialog.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TImgButton;
class TIntInput;
class TPaintBox;

class QFont;

// How the face list shows a face's name: in the face itself, with its first style of regular, italic, bold and
// bold italic; a symbol face (or one without any of these) shows its name in Arial. Height PixelHeight pixels.
QFont FaceItemFont(const QString& Family, double PixelHeight);
// The face list's name height: size 5 on the drawing surface's point scale (5 × 254 / 72 pixels).
constexpr double FaceItemPixelHeight = 5.0 * 254.0 / 72.0;

// Mixed values of the selection open empty or greyed and stay as they were unless the user sets them.
class TDlgRichEditFont : public TModalDialog {
    Q_OBJECT
public:
    explicit TDlgRichEditFont(QWidget* Parent = nullptr);

    // The program's one instance, made on first use.
    static TDlgRichEditFont* Instance();

    // True after "Übernehmen": face and size are written into TextAttributes where given, and NewStyles holds the
    // selection's style with the dialog's choices. The styles the dialog decided are applied to the selection as
    // well, each on its own, so a mixed value the user left greyed stays mixed.
    static bool Execute(TTextAttributes2* TextAttributes, const QString& Text, const QStringList& Fonts);

    // The steps of Execute around the modal run.
    void Prepare(const TTextAttributes2* TextAttributes, const QString& Text, const QStringList& Fonts);
    void Finish(TTextAttributes2* TextAttributes);

    TREFontStyles NewStyles() const { return FNewStyles; }
    // The styles the dialog decided; the others are left as the selection has them.
    // What the preview renders.
    QString PreviewFace() const;
    int PreviewSize() const;
    TREFontStyles PreviewStyles() const { return FPreviewStyles; }

    QLineEdit* EdtArt;
    QListWidget* LBArt;
    QLineEdit* EdtSchnitt;
    QListWidget* LBSchnitt;
    TIntInput* IIGrad;
    QListWidget* LBGrad;
    QCheckBox* CBUnderline;
    QCheckBox* CBDotted;
    QCheckBox* CBSuperScript;
    QCheckBox* CBSubScript;
    QCheckBox* CBStrikeOut;
    TPaintBox* PBVorschau;
    TImgButton* BtnUebernehmen;
    TImgButton* BtnVerwerfen;

private:
    void fillStyles(const QString& Face);
    void selectStyleItem(bool Bold, bool Italic);
    int selectedStyleNumber() const;
    void faceSelected();
    void faceTyped();
    void updateFaceState();
    void styleSelected();
    void sizeChanged();
    // The size typed, kept to the input's range; -1 while it is empty.
    int typedSize() const;
    void effectClicked(QCheckBox* Box, QCheckBox* Excluded, TREFontStyles Style);
    void setPreviewStyle(TREFontStyles Style, bool On);
    void paintPreview(QPainter& Canvas);

    QString FText;
    TREFontStyles FNewStyles;
    TREFontStyles FStyleMask;
    TREFontStyles FPreviewStyles;
    bool FUpdating = false;
    // The user typed or chose a size since the dialog opened.
    bool FSizeTouched = false;
};
