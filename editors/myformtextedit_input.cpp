// The formatted-text editor's keys, typing, mouse and context menu, handed to the model's event mapping.
#include "editors/myformtextedit.h"

#include "drawing/images/extclipboard.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextinput.h"
#include "text/formtext/formtextpos.h"
#include "widgets/stdimages.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>

void TMyFormTextEdit::buildPopupMenu()
{
    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    const TMyImageList& images = DMStdImages().StdImages22;
    auto add = [&](const QString& caption, const QString& shortcut, int image, auto&& action) {
        QAction* item = FPopupMenu->addAction(QIcon(QPixmap::fromImage(images.Image(image))), caption);
        item->setShortcut(QKeySequence(shortcut));
        // The keys themselves go through the key table; the shortcut is shown only.
        item->setShortcutContext(Qt::WidgetShortcut);
        connect(item, &QAction::triggered, this, action);
        return item;
    };
    FMIUndo = add(QStringLiteral("Rückgängig"), QStringLiteral("Ctrl+Z"), 38, [this] {
        if (FCaretPos->CallUndo())
            redraw();
    });
    FPopupMenu->addSeparator();
    FMICut = add(QStringLiteral("Ausschneiden"), QStringLiteral("Ctrl+X"), 39, [this] {
        FFormText->SelRange()->CutToClipboard();
        redraw();
    });
    FMICopy = add(QStringLiteral("Kopieren"), QStringLiteral("Ctrl+C"), 40,
                  [this] { FFormText->SelRange()->CopyToClipboard(); });
    FMIPaste = add(QStringLiteral("Einfügen"), QStringLiteral("Ctrl+V"), 41, [this] {
        const QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        FInput->KeyPress(&paste);
        placeCaret(false, false);
    });
    FMIDelete = add(QStringLiteral("Löschen"), QStringLiteral("Del"), 13, [this] {
        FCaretPos->DeleteChar();
        redraw();
    });
    FPopupMenu->addSeparator();
    FMISelectAll = add(QStringLiteral("Alles auswählen"), QStringLiteral("Ctrl+A"), 86, [this] {
        FCaretPos->SeletcAll();
        placeCaret(true, true);
    });
}

void TMyFormTextEdit::UpdatePopupMenu()
{
    const bool selected = !FFormText->SelRange()->IsEmpty();
    TExtClipboard& clipboard = ExtClipboard();
    FMIUndo->setEnabled(FCaretPos->CanUndo());
    FMICut->setEnabled(selected);
    FMICopy->setEnabled(selected);
    FMIPaste->setEnabled(clipboard.HasFormat(TExtClipboard::CFUnicodeText)
                         || clipboard.HasFormat(FormTextClipboardFormat));
}

namespace {

// The keys of the editor's key table and the characters it types; Alt combinations stay the window's (menus).
bool isEditorKey(const QKeyEvent* Key)
{
    const Qt::KeyboardModifiers modifiers = Key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::MetaModifier))
        return false;
    switch (Key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    case Qt::Key_Escape: return modifiers == Qt::NoModifier;
    default: break;
    }
    if (modifiers == Qt::ControlModifier) {
        switch (Key->key()) {
        case Qt::Key_A:
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_X:
        case Qt::Key_Z:
        case Qt::Key_Minus: return true;
        default: return false;
        }
    }
    return modifiers == Qt::NoModifier && !Key->text().isEmpty() && Key->text().at(0) >= QLatin1Char(' ');
}

} // namespace

bool TMyFormTextEdit::event(QEvent* Event)
{
    // A window's shortcut must not take a key the editor acts on: in the properties panel Delete would delete the
    // field being edited instead of a character.
    if (Event->type() == QEvent::ShortcutOverride && !FNoSource && isEditorKey(static_cast<QKeyEvent*>(Event))) {
        Event->accept();
        return true;
    }
    // Tab belongs to the editor; Ctrl+Tab leaves it, so a keyboard user is never caught.
    if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (key->modifiers().testFlag(Qt::ControlModifier))
                focusNextPrevChild(key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier));
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(Event);
}

void TMyFormTextEdit::keyPressEvent(QKeyEvent* Event)
{
    if (FNoSource)
        return;
    if (FInput->KeyPress(Event)) {
        // Vertical moves keep the selection the model made; all others take the caret's new place.
        placeCaret(false, false);
        Event->accept();
        return;
    }
    // Escape and the other control keys stay in the editor without effect.
    if (Event->key() == Qt::Key_Escape)
        Event->accept();
    else
        QAbstractScrollArea::keyPressEvent(Event);
}

void TMyFormTextEdit::inputMethodEvent(QInputMethodEvent* Event)
{
    if (FNoSource)
        return;
    FInput->InputMethod(Event);
    placeCaret(false, false);
    Event->accept();
}

void TMyFormTextEdit::mousePressEvent(QMouseEvent* Event)
{
    QAbstractScrollArea::mousePressEvent(Event);
    syncScroll();
    FInput->MousePress(Event);
    placeCaret(false, false);
    setFocus(Qt::MouseFocusReason);
}

void TMyFormTextEdit::mouseMoveEvent(QMouseEvent* Event)
{
    QAbstractScrollArea::mouseMoveEvent(Event);
    syncScroll();
    FInput->MouseMove(Event);
    if (Event->buttons().testFlag(Qt::LeftButton))
        placeCaret(false, false);
}

void TMyFormTextEdit::contextMenuEvent(QContextMenuEvent* Event)
{
    setFocus(Qt::OtherFocusReason);
    UpdatePopupMenu();
    // Not exec: the menu must not run a loop of its own inside this handler.
    FPopupMenu->popup(Event->globalPos());
    Event->accept();
}
