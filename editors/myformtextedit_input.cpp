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

bool TMyFormTextEdit::event(QEvent* Event)
{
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
