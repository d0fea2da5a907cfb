// Read-only text displays: the info label that looks like a read-only edit field, the format label and the text box.
#pragma once

#include "foundation/format.h"
#include "platform/gdiplus/gpstringformat.h"
#include "platform/wintypes.h"

#include <QLabel>
#include <QScrollArea>

class TTextMetrics;

// True for texts shown with a path ellipsis: network paths ("\\server\..."), drive paths ("C:\...") and paths
// beginning with "/".
bool IsPathText(const QString& Text);
// The text shortened to Width: a path loses the end of its folder part ("C:\Programme\Fi...\datei.txt"), any other
// text its end ("Ein langer Te..."); a text that fits stays.
QString EllipsisText(const TTextMetrics& Metrics, const QString& Text, int Width, bool Path);

// A label with a white, framed background like a read-only edit field, an indent of 2 on both sides, vertically
// centred, that shortens long captions with an ellipsis.
class TInfoLabel : public QLabel {
    Q_OBJECT
public:
    explicit TInfoLabel(QWidget* Parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value) { setText(Value); }
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    // The caption as an integer; 0 when it is none.
    int Value() const;
    void SetValue(int Value) { setText(QString::number(Value)); }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // An auto-sized label is as wide as its text plus twice the indent; without it long texts get an ellipsis.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // Fits the height to the wrapped text (measured with "X" when empty) and shows it; returns the change of height.
    int AutoSizeText(const QString& Value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QString ShownText() const;
    QStringList TextLines(const TTextMetrics& Metrics, const QString& Text, int Width, bool Ellipsis) const;

    int FIndent = 2;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlCenter;
    bool FWordWrap = false;
    bool FShowAccelChar = false;
    bool FTransparent = false;
    TColor FColor = clWhite;
    bool FAutoSize = false;
};

// A label whose caption is a stored format filled with arguments at run time.
class TFormatLabel : public QLabel {
    Q_OBJECT
public:
    explicit TFormatLabel(QWidget* Parent = nullptr);

    QString FormatText() const { return FFormat; }
    // Shows the format itself until Values fills it.
    void SetFormat(const QString& Value);
    // Caption = the format filled with Args; a conversion error shows its message, any other error "?FEH?".
    // Never raises.
    void Values(const TConstArray& Args);

private:
    QString FFormat;
};

enum class TBorderStyle { bsNone, bsSingle };

// A white box showing a word-wrapped text, scrolling vertically (never horizontally) when the text is longer.
class TTextBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TTextBox(QWidget* Parent = nullptr);

    // The inner label's text; while that is empty, the box's own name.
    QString Text() const;
    void SetText(const QString& Value);
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    QLabel* TextLabel() const { return FText; }

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void LayoutText();

    TBorderStyle FBorderStyle = TBorderStyle::bsNone;
    QLabel* FText;
    bool FResizing = false;
};
