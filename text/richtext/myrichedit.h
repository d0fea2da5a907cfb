// The rich edit control: a QTextEdit that exchanges RTF, with cached character and paragraph attributes.
#pragma once

#include "platform/wintypes.h"
#include "widgets/controlevents.h"

#include <QFlags>
#include <QTextCharFormat>
#include <QTextEdit>

#include <functional>
#include <memory>

class QMenu;
class TMyRichEdit;
class TRichParaFormat;

enum TRichEditUnits { reuTwips, reuPixel, reuMM };

enum TREFontStyle {
    rfsBold = 0x01,
    rfsItalic = 0x02,
    rfsUnderline = 0x04,
    rfsStrikeOut = 0x08,
    rfsDotted = 0x10,
    rfsSubScript = 0x20,
    rfsSuperScript = 0x40,
};
Q_DECLARE_FLAGS(TREFontStyles, TREFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TREFontStyles)

enum TConsistentAttribute2 {
    isBold = 0x001,
    isBackColor = 0x002,
    isColor = 0x004,
    isFace = 0x008,
    isItalic = 0x010,
    isSize = 0x020,
    isStrikeOut = 0x040,
    isSubScript = 0x080,
    isSuperScript = 0x100,
    isUnderline = 0x200,
    isProtected = 0x400,
};
Q_DECLARE_FLAGS(TConsistentAttributes2, TConsistentAttribute2)
Q_DECLARE_OPERATORS_FOR_FLAGS(TConsistentAttributes2)

enum TNumbStyle { nusNone, nusBullet, nusNumbers };
enum TParaAlignment { paaLeft, paaRight, paaCenter, paaJustify };

enum TSameParaAttribute {
    isAlignment = 0x01,
    isFirstIndent = 0x02,
    isLeftIndent = 0x04,
    isRightIndent = 0x08,
    isNumbering = 0x10,
    isTabs = 0x20,
};
Q_DECLARE_FLAGS(TSameParaAttributes, TSameParaAttribute)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSameParaAttributes)

enum TTabJustify { tjLeft, tjCenter, tjRight, tjDecimal, tjLine };
enum TTabFiller { tfNone, tfDotted, tfDashed, tfUnderline, tfThickLine, tfDoubleLine };

struct TRETabInfo {
    int32_t Pos = 0; // in the control's units
    TTabJustify Justify = tjLeft;
    TTabFiller Filler = tfNone;
};

// FindText's options.
enum TSearchType { stWholeWord = 0x1, stMatchCase = 0x2 };
Q_DECLARE_FLAGS(TSearchTypes, TSearchType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSearchTypes)

// Turns a file's bytes into the editor's content and back; one per file extension (RegisterConversionFormat).
class TConversion {
public:
    virtual ~TConversion() = default;
    // The content as RTF (or as text when the editor streams plain text).
    virtual QByteArray ConvertRead(const QByteArray& Bytes) { return Bytes; }
    virtual QByteArray ConvertWrite(const QByteArray& Content) { return Content; }
};
using TConversionFactory = std::function<std::unique_ptr<TConversion>()>;
// Adds a format; the extension is kept in lower case. "txt" and "rtf" are there from the start.
void RegisterConversionFormat(const QString& Extension, const TConversionFactory& Factory);

// The value of BkColor that means "no background".
constexpr TColor RichNoBackColor = 0x10FFFFFF;
// The symbol character set that Name marks, and the maximum tab stops of a paragraph.
constexpr int RichSymbolCharset = 2;
constexpr int RichMaxTabs = 32;

// Character attributes of the selection or of the default text. Getters read the cache that the owner refreshes
// each time its SelAttributes or DefAttributes is asked for; setters apply at once and leave the cache alone.
class TTextAttributes2 {
public:
    enum TKind { atSelected, atDefaultText };
    TTextAttributes2(TMyRichEdit* RichEdit, TKind Kind) : FRichEdit(RichEdit), FType(Kind) {}

    QString Name() const;
    void SetName(const QString& Value);
    int Size() const;
    void SetSize(int Value);
    int Height() const;
    void SetHeight(int Value);
    TColor Color() const;
    void SetColor(TColor Value);
    TColor BkColor() const;
    void SetBkColor(TColor Value);
    int Charset() const;
    void SetCharset(int Value);
    TREFontStyles Style() const;
    void SetStyle(TREFontStyles Value);
    // Only the styles in Mask (underline and dotted together, sub- and superscript together); others stay as each
    // character has them.
    void SetStyle(TREFontStyles Value, TREFontStyles Mask);
    bool Protected() const;
    void SetProtected(bool Value);
    TConsistentAttributes2 ConsistentAttributes() const;
    void Assign(const TTextAttributes2& Source);

    // Reads the format from the control: for the selection its first character's, with the attributes that
    // differ within it cleared from the mask.
    void GetAttributes();

private:
    void apply(const QTextCharFormat& Format);

    TMyRichEdit* FRichEdit;
    TKind FType;
    QTextCharFormat FFormat;
    TConsistentAttributes2 FMask;
};

// Paragraph attributes of the selection, cached like the character attributes; indents and tabs in the control's
// units. FirstIndent is the first line's indent from the left edge, LeftIndent the other lines' from the first.
class TParaAttributes2 {
public:
    explicit TParaAttributes2(TMyRichEdit* RichEdit) : FRichEdit(RichEdit) {}

    TParaAlignment Alignment() const;
    void SetAlignment(TParaAlignment Value);
    int FirstIndent() const;
    void SetFirstIndent(int Value);
    int LeftIndent() const;
    void SetLeftIndent(int Value);
    int RightIndent() const;
    void SetRightIndent(int Value);
    TNumbStyle Numbering() const;
    void SetNumbering(TNumbStyle Value);
    TRETabInfo Tab(int Index) const;
    void SetTab(int Index, const TRETabInfo& Value);
    int TabCount() const;
    void SetTabCount(int Value);
    TSameParaAttributes SameParaAttributes() const;

    // The selection's format in twips: start indent of the first line, offset of the others, right indent and
    // the encoded tab stops; the mask tells which are the same over the selection.
    struct TParaFormat {
        TParaAlignment Alignment = paaLeft;
        int StartIndent = 0;
        int Offset = 0;
        int RightIndent = 0;
        TNumbStyle Numbering = nusNone;
        QList<int> Tabs;
        TSameParaAttributes Mask;
    };
    void GetAttributes();
    const TParaFormat& Format() const { return FFormat; }
    // Writes the masked values of a format to every paragraph of the selection, as one undo step.
    void SetFormat(const TParaFormat& Format, TSameParaAttributes Mask);

private:
    TMyRichEdit* FRichEdit;
    TParaFormat FFormat;
};

class TMyRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TMyRichEdit(QWidget* Parent = nullptr);
    ~TMyRichEdit() override;

    // Units of indents, tab positions and ChangeClientWidth, at the screen's resolution (injectable for tests).
    TRichEditUnits Units() const { return FUnits; }
    void SetUnits(TRichEditUnits Value) { FUnits = Value; }
    int ScreenLogPixels() const { return FScreenLogPixels; }
    void SetScreenLogPixels(int Value);
    int TwipsToUnits(int Value) const;
    int UnitsToTwips(int Value) const;

    TTextAttributes2* SelAttributes();
    TTextAttributes2* DefAttributes();
    TParaAttributes2* Paragraph();

    // The whole content as RTF; writing loads RTF (or, when it is none, plain text) and forgets the undo steps.
    QByteArray FormatedText() const;
    void SetFormatedText(const QByteArray& Value);
    // Makes the client area NewWidth units wide.
    void ChangeClientWidth(int NewWidth);
    // The width the text is laid out in, in pixels.
    int ClientWidth() const;
    void SetTransparent(bool Value);

    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    void SetSelText(const QString& Value);
    // The caret in client pixels.
    QPoint CaretPos() const;

    // The ruler that shows this editor's paragraph; the ruler sets it.
    TRichParaFormat* RichParaFormat() const { return FRichParaFormat; }
    void SetRichParaFormat(TRichParaFormat* Value) { FRichParaFormat = Value; }

    // The selection's character format as Qt gives it, for the character attributes.
    QTextCharFormat DefaultCharFormat() const { return FDefaultFormat; }
    void MergeDefaultCharFormat(const QTextCharFormat& Format);

    // Position of SearchStr within StartPos .. StartPos + Length, or -1.
    int FindText(const QString& SearchStr, int StartPos, int Length, TSearchTypes Options) const;

    // Streaming of the content: RTF, or plain text while PlainText is set; through the converter when one is set.
    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool Value) { FPlainText = Value; }
    void SetConverter(std::unique_ptr<TConversion> Value) { FConverter = std::move(Value); }
    TConversion* Converter() const { return FConverter.get(); }
    QByteArray SaveToBytes() const;
    void LoadFromBytes(const QByteArray& Bytes);
    // By extension: the registered converter, else the default one. A file that cannot be read or written
    // raises EOutOfResources and leaves the text (and an existing file) as it was.
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName) const;
    TConversionFactory DefaultConverter;

    // Shown only when needed (true), or always.
    bool HideScrollBars() const { return FHideScrollBars; }
    void SetHideScrollBars(bool Value);
    // Stored only.
    QRect PageRect() const { return FPageRect; }
    void SetPageRect(const QRect& Value) { FPageRect = Value; }

    QMenu* DefaultPopup() const { return FDefaultPopup; }
    void UpdateDefaultPopup();
    // A caller's own menu replaces the default one.
    void SetPopupMenu(QMenu* Menu) { FPopupMenu = Menu; }

    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnChange;
    std::function<void(QObject* Sender, QKeyEvent* Key)> OnKeyDown;
    // The size the content asks for after a change: the client width and the laid-out height.
    std::function<void(QObject* Sender, const QRect& Rect)> OnResizeRequest;
    // An edit would change protected text in StartPos .. EndPos; refused unless the handler allows it.
    std::function<void(QObject* Sender, int StartPos, int EndPos, bool& AllowChange)> OnProtectChange;
    // Text this control put on the clipboard stays there after it is gone unless the handler says no.
    std::function<void(QObject* Sender, int NumObjects, int NumChars, bool& SaveClipboard)> OnSaveClipboard;
    // Whether an edit of StartPos .. EndPos may go ahead (asks OnProtectChange where protected text is touched).
    bool ProtectedChangeAllowed(int StartPos, int EndPos);

    // The selection changed: the event, then the ruler.
    void SelectionChanged();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void insertFromMimeData(const QMimeData* Source) override;
    void paintEvent(QPaintEvent* Event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void inputMethodEvent(QInputMethodEvent* Event) override;

private:
    void buildDefaultPopup();
    bool editAllowed(QKeyEvent* Event);
    void requestResize();
    // Qt draws a tab as blank space: the leaders of the tab stops go over it.
    void paintTabLeaders(QPainter& Painter, const QRect& Area);

    TRichEditUnits FUnits = reuMM;
    int FScreenLogPixels;
    std::unique_ptr<TTextAttributes2> FSelAttributes;
    std::unique_ptr<TTextAttributes2> FDefAttributes;
    std::unique_ptr<TParaAttributes2> FParagraph;
    QTextCharFormat FDefaultFormat;
    TRichParaFormat* FRichParaFormat = nullptr;
    QMenu* FDefaultPopup = nullptr;
    QMenu* FPopupMenu = nullptr;
    bool FPlainText = false;
    std::unique_ptr<TConversion> FConverter;
    bool FHideScrollBars = true;
    QRect FPageRect;
    QSize FRequestedSize;
    // What this control last put on the clipboard.
    mutable const QMimeData* FClipboardData = nullptr;
};

// The program's one hidden rich edit, which renders rich text samples; made on first use.
TMyRichEdit* GetHiddenRichEdit();
