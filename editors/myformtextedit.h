// The on-screen editor of a formatted text: a 150 % picture of the text with caret, selection, scrolling and menu.
#pragma once

#include "widgets/controlevents.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class TMyFormCaretPos;
class TMyFormParaAttributes;
class TMyFormText;
class TMyFormTextAttributes;
class TMyFormTextFunction;
class TMyFormTextInput;
class TMFTEScrollBar;
class TMyFormTextVariable;

using TMFTVarSelected = std::function<void(QObject* Sender, TMyFormTextVariable* VarPart)>;
using TMFTFuncSelected = std::function<void(QObject* Sender, TMyFormTextFunction* FuncPart)>;
using TMFTEditFuncTextOK = std::function<void(QObject* Sender, const QString& FuncText, bool& IsFuncText)>;

// Edits a working copy of a caller's formatted text; the model writes every change back into the caller's text
// before OnChange. The text is drawn into a buffer of the edit size at 150 % only when the model reports a change
// or a new selection; scrolling and exposure copy from it. Tab stays in the editor; Ctrl+Tab moves on.
class TMyFormTextEdit : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TMyFormTextEdit(QWidget* Parent = nullptr);
    ~TMyFormTextEdit() override;

    // The edit area in layout units (tenths of a millimetre); 0 takes the client's physical size.
    float EditWidth() const { return FEditWidth; }
    float EditHeight() const { return FEditHeight; }
    void SetEditWidth(float Value);
    void SetEditHeight(float Value);
    void SetEditSize(float Width, float Height);
    int BmpWidth() const { return FBmpWidth; }
    int BmpHeight() const { return FBmpHeight; }
    // The two scroll bars: range from the buffer, position, steps and look.
    TMFTEScrollBar* HorzScrollBar() const { return FHorzScrollBar; }
    TMFTEScrollBar* VertScrollBar() const { return FVertScrollBar; }

    // The working copy; setting it loads a caller's text, which then receives every change.
    TMyFormText* FormText() const { return FFormText.get(); }
    void SetFormText(TMyFormText* Value);
    TMyFormCaretPos* CaretPos() const { return FCaretPos.get(); }

    // Without a mail-merge data source the editor is disabled and shows a notice instead of the text.
    bool NoSource() const { return FNoSource; }
    void SetNoSource(bool Value);
    QString NoSourceText() const { return FNoSourceText; }
    void SetNoSourceText(const QString& Value);

    QString SelText() const;
    void SetSelText(const QString& Value);
    TMyFormTextAttributes* RangeTextAttributes() const;
    TMyFormParaAttributes* RangeParaAttributes() const;
    QString AktFontname() const;
    QString FirstLineText() const;
    void InsertVariable(const QString& VarName);
    void InsertFunction(const QString& FuncText);
    void ChangeVarName(TMyFormTextVariable* VarPart, const QString& VarName);
    void ChangeFunction(TMyFormTextFunction* FuncPart, const QString& FuncText);
    // One character; a font other than the one at the caret gives it a part of its own.
    void InsertChar(QChar Ch, const QString& FontName);
    void InsertText(const QString& Text);
    bool IsEmpty() const;
    // Formats and draws the text again.
    void Update();
    // A change still waiting for its delay is written back and reported now.
    void FlushChange();

    // The picture of the text; null until the first paint after a size change.
    const QImage& Buffer() const { return FBmpBuffer; }
    // Where the caret stands in the viewport, and whether it is shown at this moment of its blinking.
    QRect CaretRect() const;
    bool CaretShown() const { return FCaretShown; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    // The menu's state as the user would see it on opening.
    void UpdatePopupMenu();

    QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelChange;
    TMFTVarSelected OnVarSelected;
    TMFTFuncSelected OnFuncSelected;
    TMFTEditFuncTextOK OnFuncTextOK;

    QAction* FMIUndo = nullptr;
    QAction* FMICut = nullptr;
    QAction* FMICopy = nullptr;
    QAction* FMIPaste = nullptr;
    QAction* FMIDelete = nullptr;
    QAction* FMISelectAll = nullptr;

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void scrollContentsBy(int Dx, int Dy) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    void buildPopupMenu();
    // The visible part of the buffer: the viewport less a 2-pixel border.
    QRect clientRect() const;
    void calcSizes();
    void updateScrollBars();
    // The length of the area a bar scrolls: ControlSB as it is, else allowing for the other bar being shown
    // (AssumeSB) or not.
    int visibleSize(const TMFTEScrollBar* Bar, bool ControlSB, bool AssumeSB) const;
    void updateBar(TMFTEScrollBar* Bar, bool ControlSB, bool AssumeSB);
    void dropBuffer();
    void redraw();
    void repaintSelection();
    // Formats and draws the buffer as far as it is out of date; False when the edit area grew and the next
    // paint starts over.
    bool prepareBuffer();
    void paintNoSource(QPainter& Painter);
    // The caret to the model's place: UpdatePos takes the caret's text position (Shift extends the
    // selection), NoScroll keeps the view where it is.
    void placeCaret(bool UpdatePos, bool ShiftPressed, bool NoScroll = false);
    bool scrollInView();
    void syncScroll();
    void restartBlink();
    void showMessage(const QString& Message);

    float FEditWidth = 0;
    float FEditHeight = 0;
    int FBmpWidth = 0;
    int FBmpHeight = 0;
    std::unique_ptr<TMyFormText> FFormText;
    std::unique_ptr<TMyFormCaretPos> FCaretPos;
    std::unique_ptr<TMyFormTextInput> FInput;
    QImage FBmpBuffer;
    bool FInvalide = false;
    bool FRepaint = false;
    bool FNoSource = false;
    QString FNoSourceText;
    QMenu* FPopupMenu = nullptr;
    QTimer FBlink;
    bool FCaretShown = false;
    TMFTEScrollBar* FHorzScrollBar = nullptr;
    TMFTEScrollBar* FVertScrollBar = nullptr;
    bool FUpdatingScrollBars = false;
};
