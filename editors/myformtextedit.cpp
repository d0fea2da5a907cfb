// The formatted-text editor: sizing, the 150 % buffer, painting, scrolling the caret into view and the operations.
#include "editors/myformtextedit.h"

#include "editors/mftescrollbar.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpscreen.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextinput.h"
#include "text/formtext/formtextpos.h"
#include "widgets/extdialog.h"
#include "widgets/frameedges.h"

#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <cmath>

namespace {

// Tenths of a millimetre per inch, and the zoom the editor shows texts at.
constexpr double FTELengthPerInch = 254.0;
// Goes into both the buffer's size and the drawing scale in prepareBuffer; the two must agree or
// the text would not fit its buffer.
constexpr double FTEZoom = 1.5;
// The buffer is wider than the text by this, so the caret at the right margin stays visible.
constexpr int FTEExtraWidth = 20;
// The border between the viewport's edge and the buffer.
constexpr int FTEBorder = 2;

// Converts tenths of a millimetre to zoomed pixels, rounded up. At 96 dpi a length of 2540 is 10
// inches, so 1440 pixels, and 1460 with an extra of 20.
int bufferPixels(float length, int extra)
{
    return int(std::ceil(double(length) / FTELengthPerInch * ScreenPixelsPerInch() * FTEZoom)) + extra;
}

} // namespace

// Joins the text, its caret position and the keyboard and mouse input to a scroll area that shows
// the text from an image buffer. Edits go to the caret position or the selection range and then
// only mark the buffer as stale; paintEvent lets prepareBuffer format and draw it and copies the
// visible part. The later objects receive plain pointers to the earlier ones, so the text has to
// outlive the caret position, and both have to outlive the input.
TMyFormTextEdit::TMyFormTextEdit(QWidget* Parent)
    : QAbstractScrollArea(Parent),
      FFormText(std::make_unique<TMyFormText>(QStringLiteral("Arial"), 10.0f, false, false)),
      FCaretPos(std::make_unique<TMyFormCaretPos>(FFormText.get())),
      FInput(std::make_unique<TMyFormTextInput>(FFormText.get(), FCaretPos.get()))
{
    FCaretPos->OnChange = [this](TMyFormCaretPos*) {
        if (OnChange)
            OnChange(this);
    };
    FCaretPos->OnRedraw = [this](TMyFormCaretPos*) { redraw(); };
    // A repaint draws the text again without formatting it, unlike OnRedraw, which does both.
    FCaretPos->OnRepaint = [this](TMyFormCaretPos*) { repaintSelection(); };
    FCaretPos->OnSelChange = [this](TMyFormCaretPos*) {
        if (OnSelChange)
            OnSelChange(this);
    };
    FCaretPos->OnVarSelected = [this](TMyFormCaretPos*, TMyFormTextVariable* part) {
        if (OnVarSelected)
            OnVarSelected(this, part);
    };
    FCaretPos->OnFuncSelected = [this](TMyFormCaretPos*, TMyFormTextFunction* part) {
        if (OnFuncSelected)
            OnFuncSelected(this, part);
    };
    // Without a handler isFuncText keeps the value it came in with.
    FFormText->OnFuncTextOK = [this](TMyFormText*, const QString& funcText, bool& isFuncText) {
        if (OnFuncTextOK)
            OnFuncTextOK(this, funcText, isFuncText);
    };
    FInput->OnRepaint = [this] { redraw(); };
    FInput->OnError = [this](const QString& message) { showMessage(message); };

    setObjectName(QStringLiteral("TextEdit"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    KeepFrameEdgesWhole(this);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt no longer clears the background, so paintEvent has to fill the whole viewport, border
    // included.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    // The scroll area takes ownership of both bars once they are set and deletes the ones they
    // replace.
    FHorzScrollBar = new TMFTEScrollBar(this, sbHorizontal);
    FVertScrollBar = new TMFTEScrollBar(this, sbVertical);
    setHorizontalScrollBar(FHorzScrollBar);
    setVerticalScrollBar(FVertScrollBar);
    for (TMFTEScrollBar* bar : {FHorzScrollBar, FVertScrollBar}) {
        bar->SetTracking(true);
        bar->OnUpdateNeeded = [this] { updateScrollBars(); };
    }
    resize(200, 300);
    buildPopupMenu();

    // Shown and hidden phases each take half the flash time: 1000 gives a tick every 500 ms.
    FBlink.setInterval(std::max(1, TMyFormTextInput::CaretFlashTime() / 2));
    connect(&FBlink, &QTimer::timeout, this, [this] {
        FCaretShown = !FCaretShown;
        viewport()->update(CaretRect());
    });
}

TMyFormTextEdit::~TMyFormTextEdit()
{
    // The caret goes before its text, without a pending change reaching a caller that may be gone.
    FCaretPos->OnChange = nullptr;
    // The input goes first because it was built on the caret position.
    FInput.reset();
    FCaretPos.reset();
}

// The viewport less the border on each side, so a viewport of 200 x 300 gives 196 x 296. Scroll
// ranges, caret margins and painting all measure against this area.
QRect TMyFormTextEdit::clientRect() const
{
    return viewport()->rect().adjusted(FTEBorder, FTEBorder, -FTEBorder, -FTEBorder);
}

void TMyFormTextEdit::SetEditWidth(float Value)
{
    if (Value != FEditWidth)
        SetEditSize(Value, FEditHeight);
}

void TMyFormTextEdit::SetEditHeight(float Value)
{
    if (Value != FEditHeight)
        SetEditSize(FEditWidth, Value);
}

// The pixel sizes are worked out first; dropping the buffer then makes prepareBuffer create one of
// the new size. A size of 0 is measured from the client area.
void TMyFormTextEdit::SetEditSize(float Width, float Height)
{
    FEditWidth = Width;
    FEditHeight = Height;
    calcSizes();
    dropBuffer();
    redraw();
}

// A measured size replaces the 0, so later resizes keep it. At 96 dpi a client width of 384 pixels
// becomes 1016 and, with zoom and extra width, a buffer of 596 pixels, which therefore scrolls.
void TMyFormTextEdit::calcSizes()
{
    const QRect client = clientRect();
    const int dpi = ScreenPixelsPerInch();
    // A zero size is the client's physical size, without the zoom.
    if (FEditWidth == 0)
        FEditWidth = float(int(double(client.width()) * FTELengthPerInch / dpi));
    if (FEditHeight == 0)
        FEditHeight = float(int(double(client.height()) * FTELengthPerInch / dpi));
    FBmpWidth = bufferPixels(FEditWidth, FTEExtraWidth);
    FBmpHeight = bufferPixels(FEditHeight, 0);
    // A range set from outside stays.
    if (!FHorzScrollBar->Scaled())
        FHorzScrollBar->StoreRange(FBmpWidth);
    if (!FVertScrollBar->Scaled())
        FVertScrollBar->StoreRange(FBmpHeight);
    updateScrollBars();
}

// The length a bar can show. ControlSB takes the client area as it is now; otherwise the result is
// corrected to the other bar being shown (AssumeSB) or hidden. With a client height of 300 and a
// framed bar 17 thick, assuming a hidden bar gives 284, and leaving out a shown one gives 316.
int TMyFormTextEdit::visibleSize(const TMFTEScrollBar* Bar, bool ControlSB, bool AssumeSB) const
{
    const QRect client = clientRect();
    int size = Bar->Kind() == sbVertical ? client.height() : client.width();
    if (ControlSB)
        return size;
    const TMFTEScrollBar* other = Bar == FVertScrollBar ? FHorzScrollBar : FVertScrollBar;
    // The other bar takes its thickness, one pixel less within a frame.
    const int otherSize = other->Thickness() - (frameWidth() > 0 ? 1 : 0);
    const bool otherShown = other->IsScrollBarVisible();
    if (AssumeSB && !otherShown)
        size -= otherSize;
    else if (!AssumeSB && otherShown)
        size += otherSize;
    return size;
}

void TMyFormTextEdit::updateBar(TMFTEScrollBar* Bar, bool ControlSB, bool AssumeSB)
{
    Bar->UpdateBar(visibleSize(Bar, ControlSB, AssumeSB), visibleSize(Bar, true, false));
}

// Tests whether each bar would be needed if the other were absent. If the vertical one is, the
// horizontal one is calculated with its space already taken off, and the vertical one then follows
// from the client area as it has become.
void TMyFormTextEdit::updateScrollBars()
{
    // Setting a range can show or hide a bar, which resizes the viewport and leads back here
    // through resizeEvent and calcSizes.
    if (FUpdatingScrollBars)
        return;
    FUpdatingScrollBars = true;
    // Read before the updates, since UpdateBar clears the flag.
    const bool look = FHorzScrollBar->UpdateNeeded() || FVertScrollBar->UpdateNeeded();
    const auto needed = [this](const TMFTEScrollBar* bar) { return visibleSize(bar, false, false) < bar->Range(); };
    if (needed(FVertScrollBar)) {
        updateBar(FHorzScrollBar, false, true);
        updateBar(FVertScrollBar, true, false);
    } else if (needed(FHorzScrollBar)) {
        updateBar(FVertScrollBar, false, true);
        updateBar(FHorzScrollBar, true, false);
    } else {
        updateBar(FVertScrollBar, false, false);
        updateBar(FHorzScrollBar, true, false);
    }
    FUpdatingScrollBars = false;
    // A new thickness needs the bars laid out again.
    if (look)
        setViewportMargins(viewportMargins());
    syncScroll();
}

// Passes the bars' values to the input, whose OffsetX and OffsetY are then used for the caret. It
// has to run before UpdateCaret, or the caret is placed for the old scroll position.
void TMyFormTextEdit::syncScroll()
{
    FInput->SetClientOrigin(FTEBorder, FTEBorder);
    FInput->SetScroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TMyFormTextEdit::dropBuffer()
{
    FBmpBuffer = QImage();
}

void TMyFormTextEdit::redraw()
{
    // Asks for formatting as well as drawing. Both wait for the next paintEvent, so several edits
    // in a row cost one pass.
    FInvalide = true;
    viewport()->update();
}

void TMyFormTextEdit::repaintSelection()
{
    FRepaint = true;
    viewport()->update();
}

void TMyFormTextEdit::Update()
{
    redraw();
}

void TMyFormTextEdit::FlushChange()
{
    FCaretPos->FlushChange();
}

void TMyFormTextEdit::SetFormText(TMyFormText* Value)
{
    // A change still waiting for its delay belongs to the text being left.
    FCaretPos->FlushChange();
    // The caret goes to the start with the selection collapsed there; that is one selection change.
    const TMyFormCaretPos::TNotify selChange = std::exchange(FCaretPos->OnSelChange, nullptr);
    FFormText->SetOrgFormText(Value);
    // Formatted here already, because the caret is placed below, before any paint.
    FFormText->FormatText(FEditWidth, FEditHeight);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    placeCaret(true, false, true);
    // The handler is put back first, so that DoSelChange reports the one change.
    FCaretPos->OnSelChange = selChange;
    FCaretPos->DoSelChange();
    // placeCaret shows the caret when the editor has the focus; it now stays hidden until the next
    // blink.
    FCaretShown = false;
    FInvalide = true;
}

void TMyFormTextEdit::SetNoSource(bool Value)
{
    if (Value == FNoSource)
        return;
    FNoSource = Value;
    // While there is no source the editor is disabled and paintEvent draws only the notice,
    // leaving the buffer as it is.
    setEnabled(!Value);
    viewport()->update();
}

void TMyFormTextEdit::SetNoSourceText(const QString& Value)
{
    if (Value == FNoSourceText)
        return;
    FNoSourceText = Value;
    viewport()->update();
}

QString TMyFormTextEdit::SelText() const
{
    return FFormText->SelRange()->SelText();
}

void TMyFormTextEdit::SetSelText(const QString& Value)
{
    // Changes the text directly, so the buffer has to be marked stale here, as after the inserts
    // below.
    FFormText->SelRange()->SetSelText(Value);
    redraw();
}

TMyFormTextAttributes* TMyFormTextEdit::RangeTextAttributes() const
{
    return FFormText->SelRange()->TextAttributes();
}

TMyFormParaAttributes* TMyFormTextEdit::RangeParaAttributes() const
{
    return FFormText->SelRange()->ParaAttributes();
}

QString TMyFormTextEdit::AktFontname() const
{
    return FCaretPos->AktFontname();
}

QString TMyFormTextEdit::FirstLineText() const
{
    return FFormText->FirstLineText();
}

void TMyFormTextEdit::InsertVariable(const QString& VarName)
{
    FCaretPos->InsertVariable(VarName);
    redraw();
}

void TMyFormTextEdit::InsertFunction(const QString& FuncText)
{
    FCaretPos->InsertFunction(FuncText);
    redraw();
}

void TMyFormTextEdit::ChangeVarName(TMyFormTextVariable* VarPart, const QString& VarName)
{
    FCaretPos->ChangeVarName(VarPart, VarName);
    redraw();
}

void TMyFormTextEdit::ChangeFunction(TMyFormTextFunction* FuncPart, const QString& FuncText)
{
    FCaretPos->ChangeFunction(FuncPart, FuncText);
    redraw();
}

void TMyFormTextEdit::InsertChar(QChar Ch, const QString& FontName)
{
    FCaretPos->InsertChar(Ch, FontName);
    redraw();
}

void TMyFormTextEdit::InsertText(const QString& Text)
{
    // An empty text leaves both the caret position and the buffer untouched.
    if (Text.isEmpty())
        return;
    FCaretPos->InsertText(Text);
    redraw();
}

bool TMyFormTextEdit::IsEmpty() const
{
    return FFormText->IsEmpty();
}

// Brings layout and buffer up to date. False means that the edit area has just grown and another
// paint is needed: with height 1000 and a text of 1200 the first pass sets 1200 and returns, and
// the second finds that it fits and draws.
bool TMyFormTextEdit::prepareBuffer()
{
    if (FInvalide) {
        FRepaint = true;
        // Goes in as the edit area and comes back with the height the text takes.
        TGPRectF outRect(0, 0, FEditWidth, FEditHeight);
        FFormText->FormatText(outRect, true, false);
        // The edit area grows downwards with the text and never shrinks by itself.
        if (outRect.Height > FEditHeight) {
            dropBuffer();
            SetEditHeight(outRect.Height);
            return false;
        }
    }
    // The buffer is missing at first and after dropBuffer. A new QImage has undefined contents, so
    // it has to be drawn even when the text did not change.
    if (FBmpBuffer.isNull() && FBmpWidth > 0 && FBmpHeight > 0) {
        FBmpBuffer = QImage(FBmpWidth, FBmpHeight, QImage::Format_ARGB32_Premultiplied);
        FRepaint = true;
    }
    if (FRepaint && !FBmpBuffer.isNull()) {
        FBmpBuffer.fill(Qt::white);
        {
            TMyGraphics graphics(&FBmpBuffer, false, true);
            // Pixels per tenth of a millimetre, about 0.57 at 96 dpi, so the text is drawn in its
            // own units.
            const float scale = float(ScreenPixelsPerInch() * FTEZoom / FTELengthPerInch);
            graphics.ScaleTransform(scale, scale);
            FFormText->DrawEditText(&graphics);
        }
        FInvalide = false;
        FRepaint = false;
        // New formatting may have moved the caret, so it is placed again and scrolled into view if
        // needed.
        placeCaret(false, false);
    }
    // Also reached without a buffer, when the area has no pixels; the flags are cleared then too.
    FInvalide = false;
    FRepaint = false;
    return true;
}

void TMyFormTextEdit::paintNoSource(QPainter& Painter)
{
    Painter.fillRect(viewport()->rect(), palette().window());
    QString text = FNoSourceText;
    if (text.isEmpty())
        text = QStringLiteral(
            "Es muss zunächst eine\nSeriendruck-Datenquelle ausgewählt\nund mind. 1 Datensatz vorhanden sein!");
    QFont font = Painter.font();
    font.setPointSize(11);
    font.setBold(true);
    font.setItalic(true);
    Painter.setFont(font);
    Painter.setPen(QColor(255, 0, 0));
    // The two leading line breaks keep the notice off the top edge.
    Painter.drawText(clientRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QStringLiteral("\n\n") + text);
}

void TMyFormTextEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (FNoSource) {
        paintNoSource(painter);
        return;
    }
    if (!prepareBuffer()) {
        // The size changed during this paint, so nothing is drawn now and a new paint is
        // requested.
        viewport()->update();
        return;
    }
    const QRect client = clientRect();
    // Read only after prepareBuffer, which may have scrolled to the caret.
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    // The border and whatever the buffer does not cover.
    const QRect covered = client.intersected(QRect(client.topLeft(), QSize(FBmpWidth - h, FBmpHeight - v)));
    // Splitting the viewport into covered part and background paints every pixel once, without
    // flicker.
    const QRegion background = QRegion(viewport()->rect()).subtracted(covered);
    for (const QRect& r : background)
        painter.fillRect(r, QColor(240, 240, 240));
    if (!FBmpBuffer.isNull())
        painter.drawImage(covered.topLeft(), FBmpBuffer, QRect(QPoint(h, v), covered.size()));
    if (hasFocus() && FCaretShown)
        TMyFormTextInput::PaintCaret(&painter, CaretRect());
}

QRect TMyFormTextEdit::CaretRect() const
{
    return FCaretPos->SystemCaret();
}

// Works out the caret rectangle for the current scroll position. If the caret then has to be
// scrolled into view, the offsets have changed and it is calculated a second time, without
// updating the position again.
void TMyFormTextEdit::placeCaret(bool UpdatePos, bool ShiftPressed, bool NoScroll)
{
    syncScroll();
    // Kept so that the caret is erased at its old place; restartBlink repaints the new one.
    const QRect old = CaretRect();
    FCaretPos->UpdateCaret(FInput->OffsetX(), FInput->OffsetY(), UpdatePos, ShiftPressed);
    if (!NoScroll && scrollInView()) {
        syncScroll();
        FCaretPos->UpdateCaret(FInput->OffsetX(), FInput->OffsetY(), false, false);
    }
    viewport()->update(old);
    restartBlink();
}

// The caret position is compared in buffer pixels, with margins of 20 sideways and 40 up and down.
// For 300 visible pixels from 0, a caret at x 290 scrolls to 90 in a wide enough buffer; one at y
// 280 scrolls to 130, which puts it in the middle.
bool TMyFormTextEdit::scrollInView()
{
    const QPoint p = FCaretPos->CaretPos();
    const QRect client = clientRect();
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    const QRect visible(h, v, client.width(), client.height());
    int newH = h;
    int newV = v;
    if (p.x() < visible.left() + 20)
        newH = std::max(0, p.x() - 100);
    else if (p.x() > visible.right() + 1 - 20)
        newH = std::min(FBmpWidth, p.x() + 100) - visible.width();
    if (p.y() < visible.top() + 40)
        newV = std::max(0, p.y() - visible.height() / 2);
    else if (p.y() > visible.bottom() + 1 - 40)
        newV = std::min(FBmpHeight, p.y() + visible.height() / 2) - visible.height();
    if (newH == h && newV == v)
        return false;
    horizontalScrollBar()->setValue(newH);
    verticalScrollBar()->setValue(newV);
    // The bars may clamp the new values, so what counts is whether they really moved.
    return horizontalScrollBar()->value() != h || verticalScrollBar()->value() != v;
}

// Qt calls this whenever a bar's value changes. The caret rectangle is relative to the viewport
// and has to follow, while the text is just copied from another part of the buffer.
void TMyFormTextEdit::scrollContentsBy(int, int)
{
    syncScroll();
    FCaretPos->UpdateCaret(FInput->OffsetX(), FInput->OffsetY(), false, false);
    viewport()->update();
}

void TMyFormTextEdit::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    // The text's layout depends on the edit width only: the buffer is only copied from elsewhere.
    calcSizes();
}

void TMyFormTextEdit::restartBlink()
{
    if (!hasFocus()) {
        FBlink.stop();
        FCaretShown = false;
        return;
    }
    // Starting the timer again gives the caret a full shown phase after each move, so it does not
    // vanish while typing.
    FCaretShown = true;
    FBlink.start();
    viewport()->update(CaretRect());
}

void TMyFormTextEdit::focusInEvent(QFocusEvent* Event)
{
    QAbstractScrollArea::focusInEvent(Event);
    // The selection stays; a caret scrolled out of sight comes back into view.
    placeCaret(false, false);
}

void TMyFormTextEdit::focusOutEvent(QFocusEvent* Event)
{
    QAbstractScrollArea::focusOutEvent(Event);
    FBlink.stop();
    FCaretShown = false;
    // Repaints the caret's place so that no caret stays behind.
    viewport()->update(CaretRect());
}

QVariant TMyFormTextEdit::inputMethodQuery(Qt::InputMethodQuery Query) const
{
    // CaretRect counts from the viewport, whereas Qt expects coordinates of the widget itself, so
    // that an input method's window opens at the caret.
    if (Query == Qt::ImCursorRectangle)
        return QRectF(CaretRect().translated(viewport()->pos()));
    // No input method while the notice stands in place of the text.
    if (Query == Qt::ImEnabled)
        return !FNoSource;
    return QAbstractScrollArea::inputMethodQuery(Query);
}

void TMyFormTextEdit::showMessage(const QString& Message)
{
    ShowErrorDialog(Message);
}
