// The number edits' base: focus messages, key routing, the button-digit mark and the shared helpers.
#include "widgets/numedit.h"

#include "platform/colors.h"
#include "widgets/appservices.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyle>

namespace {

int gFocusLeaving = 0;

// The light cyan behind the digit a spin step changes.
constexpr TColor BtnDigitColor = 0xFFFFE0;

} // namespace

void PlaySoundType(TSoundType Sound)
{
    switch (Sound) {
    case sndNone: return;
    case sndWarning: MessageBeep(0x30); return;
    case sndError: MessageBeep(0x10); return;
    case sndInformation: MessageBeep(0x40); return;
    case sndConfirmation: MessageBeep(0x20); return;
    }
}

int GetFontHeight(const QFont& Font)
{
    return QFontMetrics(Font).height();
}

QEvent::Type CMEnterEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type CMExitEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void SendFocusMessage(QWidget* Control, QEvent::Type Type)
{
    QEvent event(Type);
    QCoreApplication::sendEvent(Control, &event);
}

void PostFocusMessage(QWidget* Control, QEvent::Type Type)
{
    QCoreApplication::postEvent(Control, new QEvent(Type));
}

void TakeFocusBack(QLineEdit* Edit, bool SelectAll)
{
    QMetaObject::invokeMethod(
        Edit,
        [edit = QPointer<QLineEdit>(Edit), SelectAll] {
            if (!edit)
                return;
            if (edit->hasFocus())
                SendFocusMessage(edit, CMEnterEvent());
            else
                edit->setFocus(Qt::OtherFocusReason);
            if (SelectAll)
                edit->selectAll();
        },
        Qt::QueuedConnection);
}

TFocusLeaving::TFocusLeaving()
{
    ++gFocusLeaving;
}
TFocusLeaving::~TFocusLeaving()
{
    --gFocusLeaving;
}

bool ControlFocusing(const QWidget* Control)
{
    return Control && gFocusLeaving > 0 && QApplication::focusWidget() == Control;
}

bool IsPassingFocusChange(QWidget* Control, const QEvent* Event)
{
    if (Event->type() != QEvent::FocusIn && Event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(Event)->reason();
    const bool passing = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
    // A window becoming active gives its focus control the same reason whether it held the focus before or is
    // focused for the first time (a dialog just shown): only a control that kept the focus while away passes. The
    // mark is made once per focus-out, so that asking again about the same event answers alike.
    static const char* const heldWhileAway = "fwkFocusHeldWhileAway";
    if (Event->type() == QEvent::FocusOut) {
        Control->setProperty(heldWhileAway, passing && Control->isVisible());
        return passing;
    }
    return passing && Control->property(heldWhileAway).toBool();
}

QString FormatFixed(double Value, TPrecision Precision, bool Thousands)
{
    QLocale locale;
    locale.setNumberOptions(Thousands ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return locale.toString(Value, 'f', std::clamp(Precision, 0, 7));
}

QString FormatShortest(double Value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(Value, 'g', QLocale::FloatingPointShortest);
}

bool ReadLocaleFloat(const QString& Text, double& Value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(Text, &ok);
    if (ok)
        Value = v;
    return ok;
}

TNumInputEdit::TNumInputEdit(QWidget* Parent) : QLineEdit(Parent), FColor(clWindow)
{
    // The edit fills its own background, so the button-digit mark can lie under the text.
    QPalette pal = palette();
    pal.setBrush(QPalette::Base, Qt::transparent);
    setPalette(pal);
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

void TNumInputEdit::SetBtnDigit(int Value)
{
    SetProperty(this, FBtnDigit, Value);
}

void TNumInputEdit::SetColor(TColor Value)
{
    SetProperty(this, FColor, Value);
}

void TNumInputEdit::SetAlignment(TAlignment Value)
{
    FAlignment = Value == taRightJustify ? taRightJustify : taLeftJustify;
    setAlignment((FAlignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void TNumInputEdit::UpdateEditRect()
{
    SetFormatRect(2, width() - 4);
}

void TNumInputEdit::SetFormatRect(int Left, int Width)
{
    // The line edit keeps 2 pixels of its own inside the text margins.
    const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    const int left = std::max(Left - 2 - frame, 0);
    const int right = std::max(width() - Left - Width - 2 - frame, 0);
    setTextMargins(left, 0, right, 0);
}

int TNumInputEdit::CharPos(int Index) const
{
    // The caret rectangle starts 5 pixels left of the caret; the text's origin follows from the caret's position.
    const QFontMetrics metrics(font());
    const QString t = text();
    const int caretX = cursorRect().x() + 5;
    const int origin = caretX - metrics.horizontalAdvance(t.left(cursorPosition()));
    return origin + metrics.horizontalAdvance(t.left(std::clamp(Index, 0, int(t.size()))));
}

int TNumInputEdit::SelStartPos() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TNumInputEdit::TextFull() const
{
    return FMaxLength > 0 && text().size() - selectedText().size() >= FMaxLength;
}

void TNumInputEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TNumInputEdit::FinishRangeCheck(bool Accept)
{
    if (!Accept)
        TakeFocusBack(this, false);
}

void TNumInputEdit::EnterMessage()
{
    FIsFocused = true;
    if (FBtnDigit > 0)
        update();
    DoEnter();
}

void TNumInputEdit::ExitMessage()
{
    FIsFocused = false;
    if (FBtnDigit > 0)
        update();
    DoExit();
}

void TNumInputEdit::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
    if (FAutoSelect)
        selectAll();
}

bool TNumInputEdit::event(QEvent* Event)
{
    if (Event->type() == CMEnterEvent()) {
        EnterMessage();
        return true;
    }
    if (Event->type() == CMExitEvent()) {
        ExitMessage();
        return true;
    }
    if (Event->type() == QEvent::ShortcutOverride) {
        // Escape and Return belong to the edit, not to the dialog's buttons.
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            Event->accept();
            return true;
        }
    }
    return QLineEdit::event(Event);
}

void TNumInputEdit::focusInEvent(QFocusEvent* Event)
{
    QLineEdit::focusInEvent(Event);
    if (IsPassingFocusChange(this, Event))
        return;
    // Focused as its window first becomes active (a dialog just shown), the edit is entered as by Tab: the value
    // selected, so that typing replaces it.
    if (Event->reason() == Qt::ActiveWindowFocusReason)
        selectAll();
    EnterMessage();
}

void TNumInputEdit::focusOutEvent(QFocusEvent* Event)
{
    QLineEdit::focusOutEvent(Event);
    if (IsPassingFocusChange(this, Event))
        return;
    TFocusLeaving leaving;
    ExitMessage();
}

bool TNumInputEdit::focusNextPrevChild(bool Next)
{
    return FWantTabs ? false : QLineEdit::focusNextPrevChild(Next);
}

void TNumInputEdit::keyPressEvent(QKeyEvent* Event)
{
    int key = Event->key();
    if (OnKeyDown) {
        OnKeyDown(this, key, Event->modifiers());
        // A handler that took the key clears it; a character handed on alone (a grid's first key) has none.
        if (key == 0 && Event->key() != 0) {
            Event->accept();
            return;
        }
        // An Escape its owner passed on belongs to the window.
        if (key == Qt::Key_Escape) {
            Event->ignore();
            return;
        }
    }
    if (Event->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            Paste();
        Event->accept();
        return;
    }
    // The typed character: Backspace and Return count as characters, control combinations do not.
    QChar typed;
    if (key == Qt::Key_Backspace)
        typed = QChar(8);
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        typed = QChar(13);
    else if (!(Event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && Event->text().size() == 1
             && Event->text().at(0) >= QChar(0x20) && key != Qt::Key_Delete)
        typed = Event->text().at(0);
    if (!typed.isNull()) {
        const QChar original = typed;
        KeyPress(typed);
        if (typed.isNull() || typed == QChar(13)) {
            Event->accept();
            return;
        }
        if (typed != original && typed != QChar(8)) {
            insert(QString(typed));
            Event->accept();
            return;
        }
        QLineEdit::keyPressEvent(Event);
        return;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TNumInputEdit::keyReleaseEvent(QKeyEvent* Event)
{
    int key = Event->key();
    if (OnKeyUp && !Event->isAutoRepeat())
        OnKeyUp(this, key, Event->modifiers());
    QLineEdit::keyReleaseEvent(Event);
}

void TNumInputEdit::RaiseMouse(const TMouseEvent& Handler, QMouseEvent* Event)
{
    if (Handler) {
        const QPoint p = Event->position().toPoint();
        Handler(this, Event->button(), Event->modifiers(), p.x(), p.y());
    }
}

void TNumInputEdit::mousePressEvent(QMouseEvent* Event)
{
    QLineEdit::mousePressEvent(Event);
    RaiseMouse(OnMouseDown, Event);
}

void TNumInputEdit::mouseMoveEvent(QMouseEvent* Event)
{
    QLineEdit::mouseMoveEvent(Event);
    RaiseMouse(OnMouseMove, Event);
}

void TNumInputEdit::mouseReleaseEvent(QMouseEvent* Event)
{
    QLineEdit::mouseReleaseEvent(Event);
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick)
        OnClick(this);
    RaiseMouse(OnMouseUp, Event);
}

void TNumInputEdit::mouseDoubleClickEvent(QMouseEvent* Event)
{
    QLineEdit::mouseDoubleClickEvent(Event);
    if (OnDblClick)
        OnDblClick(this);
}

void TNumInputEdit::contextMenuEvent(QContextMenuEvent* Event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Pasting from the menu goes through the edit's own paste, as the keyboard's does.
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { Paste(); });
    }
    menu->popup(Event->globalPos());
}

void TNumInputEdit::paintEvent(QPaintEvent* Event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), EditFieldColor(this, FColor));
    }
    // The line edit places its text while it paints, so the mark follows it and writes its character anew.
    QLineEdit::paintEvent(Event);
    if (isEnabled() && FIsFocused && FBtnDigit > 0 && !hasSelectedText() && !text().isEmpty()) {
        QPainter painter(this);
        PaintBtnDigit(painter);
    }
}

void TNumInputEdit::PaintBtnDigit(QPainter& Painter)
{
    const QString t = text();
    const int n = int(t.size());
    const QString thousands = QLocale().groupSeparator();
    const bool separated = !thousands.isEmpty() && t.contains(thousands);
    // 1-based number of the marked character; a separator right of it shifts it by one.
    const int i = (FBtnDigit >= 4 && separated) ? n - FBtnDigit : n - FBtnDigit + 1;
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    const int top = (height() - h) / 2;
    const QColor mark = ColorToQColor(BtnDigitColor);
    Painter.setFont(font());
    Painter.setPen(palette().color(QPalette::Text));
    if (i > 0) {
        const int x1 = CharPos(i - 1);
        const int x2 = i < n ? CharPos(i) : std::max(CharPos(n), x1);
        Painter.fillRect(QRect(x1, top, x2 - x1, h), mark);
        Painter.drawText(QPoint(x1, cursorRect().y() + metrics.ascent()), t.mid(i - 1, 1));
        return;
    }
    // The digit lies left of the text: a dotted cell for each missing position, the outermost one marked.
    const int cell = metrics.horizontalAdvance(QLatin1Char('0'));
    const int first = CharPos(0);
    const int cells = 1 - i;
    for (int k = 1; k <= cells; ++k) {
        const QRect r(first - k * cell, top, cell, h);
        if (k == cells)
            Painter.fillRect(r, mark);
        Painter.drawText(r, Qt::AlignCenter, QString(QChar(0x00B7)));
    }
}
