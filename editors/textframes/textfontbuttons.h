// The quick font buttons over a text field's editor: another font, normal, bold, italic, special characters,
// symbols, the conditional hyphen and back to the area's font; each writes the field's own font at once.
#pragma once

#include <QChar>
#include <QObject>
#include <QString>

#include <functional>

class QHBoxLayout;
class QKeyEvent;
class QWidget;
class TFeldTextBasis;
class TFontInfo;
class TImgSpeedBtn;

// The conditional hyphen as texts store it.
inline constexpr QChar ConditionalHyphen(0x00A6);

// Ctrl with the minus of the main keyboard (the keypad's minus stays a hyphen).
bool IsConditionalHyphenKey(const QKeyEvent* Event);
// The face a memo shows a field's text in: a symbol font's own, so symbols are seen as such, otherwise "Arial".
QString MemoFontName(const TFontInfo* Font);

class TTextFontButtons : public QObject {
    Q_OBJECT
public:
    // The buttons are made as children of Parent; underline and strike-out stay hidden.
    explicit TTextFontButtons(QWidget* Parent);

    // The buttons in their row, the area's font at the right end.
    QHBoxLayout* NewRow() const;
    void SetFeld(TFeldTextBasis* Feld) { FFeld = Feld; }
    TFeldTextBasis* Feld() const { return FFeld; }
    // Enabled by the faces of the font in effect, down by its styles.
    void RefreshStyles();

    // The host's editor: the font dialog's sample, and what replaces its selection.
    std::function<QString()> SampleText;
    std::function<void(const QString& Text)> InsertText;
    // After every font change of the buttons and after a special character: the host refreshes its font frame,
    // resets the glyphs, reports, and calls RefreshStyles.
    std::function<void()> OnFontChanged;

    TImgSpeedBtn* BtnFSSchrift;
    TImgSpeedBtn* BtnFSNormal;
    TImgSpeedBtn* BtnFSFett;
    TImgSpeedBtn* BtnFSKursiv;
    TImgSpeedBtn* BtnFSUnterstrichen;
    TImgSpeedBtn* BtnFSDurchgestrichen;
    TImgSpeedBtn* BtnFSSonderzeichen;
    TImgSpeedBtn* BtnFSSymbole;
    TImgSpeedBtn* BtnTrennstelle;
    TImgSpeedBtn* BtnFSBereichSchrift;

private:
    void chooseFont();
    void normalStyle();
    void styleButton(TImgSpeedBtn* Button);
    void areaFont();
    void insertSpecialCharacter(bool Symbole);
    void insert(const QString& Text);
    void fontChanged();

    TFeldTextBasis* FFeld = nullptr;
};
