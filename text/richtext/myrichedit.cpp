// The rich edit control: units, RTF in and out, the soft-hyphen key, the default menu and the hidden instance.
#include "text/richtext/myrichedit.h"
#include "foundation/errors.h"

#include "platform/codepage.h"
#include "platform/gdiplus/gpscreen.h"
#include "text/richtext/richparaformat.h"
#include "text/richtext/rtfreader.h"
#include "text/richtext/rtftextdocument.h"
#include "widgets/frameedges.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QSaveFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocumentFragment>

#include <cmath>
#include <map>
#include <optional>

namespace {

constexpr char16_t richSoftHyphen = 0x00AD;
// The rich edit's inset of the text from the client edge, on each side.
constexpr int richDocumentMargin = 1;

// The static inside the function is built at first use, so a registration during start-up finds
// the map ready. Keys are lower case, and both the registration and the file lookup convert to
// that.
std::map<QString, TConversionFactory>& conversionFormats()
{
    static std::map<QString, TConversionFactory> formats{
        {QStringLiteral("txt"), [] { return std::make_unique<TConversion>(); }},
        {QStringLiteral("rtf"), [] { return std::make_unique<TConversion>(); }}};
    return formats;
}

bool charProtected(const QTextDocument& Document, int Position)
{
    // The character count includes the final paragraph mark, which belongs to no text. In an empty
    // document the count is 1, so every position is refused here.
    if (Position < 0 || Position >= Document.characterCount() - 1)
        return false;
    const QTextBlock block = Document.findBlock(Position);
    // Character formats are stored per fragment, so the one holding the position is searched. A
    // paragraph break lies in no fragment and counts as not protected.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (Position >= fragment.position() && Position < fragment.position() + fragment.length())
            return fragment.charFormat().boolProperty(rtpProtected);
    }
    return false;
}

// Whether an edit of Start .. End touches protected text: a character inside, or a caret between two.
bool touchesProtected(const QTextDocument& Document, int Start, int End)
{
    // A caret must have protected characters on both sides to count. Typing directly before or
    // after a protected run is therefore free, and only typing within it is not.
    if (Start == End)
        return charProtected(Document, Start - 1) && charProtected(Document, Start);
    for (int i = Start; i < End; ++i)
        if (charProtected(Document, i))
            return true;
    return false;
}

// Keys that take characters away, and which way from the caret.
std::optional<QTextCursor::MoveOperation> deletionMove(QKeyEvent* Event)
{
    if (Event == QKeySequence::Delete)
        return QTextCursor::NextCharacter;
    if (Event == QKeySequence::DeleteEndOfWord)
        return QTextCursor::NextWord;
    // This test has to come before the plain Backspace test. Ctrl+Backspace has the same key code,
    // and it would otherwise be checked for one character while a whole word is deleted.
    if (Event == QKeySequence::DeleteStartOfWord)
        return QTextCursor::PreviousWord;
    if (Event->key() == Qt::Key_Backspace)
        return QTextCursor::PreviousCharacter;
    return std::nullopt;
}

} // namespace

void RegisterConversionFormat(const QString& Extension, const TConversionFactory& Factory)
{
    // An empty factory is ignored, as calling it during a load would fail. An extension that is
    // already known gets the new factory in place of the old.
    if (Factory)
        conversionFormats()[Extension.toLower()] = Factory;
}

TMyRichEdit::TMyRichEdit(QWidget* Parent)
    : QTextEdit(Parent), FScreenLogPixels(ScreenPixelsPerInch()),
      FSelAttributes(std::make_unique<TTextAttributes2>(this, TTextAttributes2::atSelected)),
      FDefAttributes(std::make_unique<TTextAttributes2>(this, TTextAttributes2::atDefaultText)),
      FParagraph(std::make_unique<TParaAttributes2>(this))
{
    resize(185, 89);
    KeepFrameEdgesWhole(this);
    setAcceptRichText(false);
    setTabChangesFocus(false);
    // ClientWidth and ChangeClientWidth both reckon with this margin, so it must stay equal to the
    // constant.
    document()->setDocumentMargin(richDocumentMargin);
    document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    buildDefaultPopup();
    // The resize request goes out before OnChange, so a change handler already sees the control at
    // the size its owner chose.
    connect(this, &QTextEdit::textChanged, this, [this] {
        requestResize();
        if (OnChange)
            OnChange(this);
    });
    DefaultConverter = [] { return std::make_unique<TConversion>(); };
    // One user action can move the caret and change the selection together. SelectionChanged may
    // then run twice, and its handlers must bear that.
    connect(this, &QTextEdit::cursorPositionChanged, this, &TMyRichEdit::SelectionChanged);
    connect(this, &QTextEdit::selectionChanged, this, &TMyRichEdit::SelectionChanged);
}

TMyRichEdit::~TMyRichEdit()
{
    QClipboard* clipboard = QApplication::clipboard();
    // The pointer comparison tells whether the clipboard still holds the data this control put
    // there last. Content from elsewhere is left alone.
    if (FClipboardData && clipboard->mimeData() == FClipboardData) {
        bool save = true;
        if (OnSaveClipboard)
            OnSaveClipboard(this, 0, int(FClipboardData->text().size()), save);
        // Without a handler the data stays on the clipboard; only a handler that sets save to
        // false has it cleared.
        if (!save)
            clipboard->clear();
    }
    // The paragraph format object is told to let go, so that it does not keep a pointer to a
    // destroyed control.
    if (FRichParaFormat)
        FRichParaFormat->SetAssociate(nullptr);
}

void TMyRichEdit::SetScreenLogPixels(int Value)
{
    // The resolution is a divisor in UnitsToTwips, so zero and negative values become 1.
    FScreenLogPixels = std::max(1, Value);
}

int TMyRichEdit::TwipsToUnits(int Value) const
{
    switch (FUnits) {
    case reuTwips: return Value;
    // A fixed 20 twips per unit, whatever the screen resolution. The division truncates, so a
    // round trip can lose up to 19 twips: 1455 becomes 72 and returns as 1440.
    case reuPixel: return Value / 20;
    case reuMM: break;
    }
    return int(std::nearbyint(double(Value) / 1440.0 * FScreenLogPixels));
}

int TMyRichEdit::UnitsToTwips(int Value) const
{
    switch (FUnits) {
    case reuTwips: return Value;
    case reuPixel: return Value * 20;
    case reuMM: break;
    }
    return int(std::nearbyint(double(Value) / FScreenLogPixels * 1440.0));
}

TTextAttributes2* TMyRichEdit::SelAttributes()
{
    // The attributes are read anew at each access, but the same object is handed out every time
    // and stays owned by the control. Callers should fetch it again after the selection has moved.
    FSelAttributes->GetAttributes();
    return FSelAttributes.get();
}

TTextAttributes2* TMyRichEdit::DefAttributes()
{
    FDefAttributes->GetAttributes();
    return FDefAttributes.get();
}

TParaAttributes2* TMyRichEdit::Paragraph()
{
    FParagraph->GetAttributes();
    return FParagraph.get();
}

void TMyRichEdit::MergeDefaultCharFormat(const QTextCharFormat& Format)
{
    // Merging only adds or replaces the properties that Format sets, so a call with just a size
    // keeps a family set earlier.
    FDefaultFormat.merge(Format);
    // The writer puts it under every run that does not set a value itself.
    document()->setProperty(RichDefaultFormatName, QVariant::fromValue(QTextFormat(FDefaultFormat)));
    QFont font = document()->defaultFont();
    const QStringList families = FDefaultFormat.fontFamilies().toStringList();
    if (!families.isEmpty())
        font.setFamilies(families);
    // A point size of 0 means that none was set; the document font then keeps its own.
    if (FDefaultFormat.fontPointSize() > 0)
        font.setPointSizeF(FDefaultFormat.fontPointSize());
    document()->setDefaultFont(font);
    // A cursor of its own covers the whole text, so the user's caret and selection do not move.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(Format);
    // The format for the next typed character is set separately, since an empty document has no
    // characters that could carry it.
    QTextCharFormat typing = textCursor().charFormat();
    typing.merge(Format);
    setCurrentCharFormat(typing);
}

QByteArray TMyRichEdit::FormatedText() const
{
    return WriteRTF(*document());
}

void TMyRichEdit::SetFormatedText(const QByteArray& Value)
{
    // Anything in front of the RTF header is skipped. If no header is found or the reader returns
    // nothing, the whole value including that prefix is shown as plain text.
    const qsizetype start = Value.indexOf("{\\rtf");
    const std::unique_ptr<TRTFDocument> rtf = start >= 0 ? ReadRTF(Value.mid(start)) : nullptr;
    if (rtf) {
        FillTextDocument(*document(), *rtf, FScreenLogPixels);
    } else {
        // What the reader does not take as RTF is shown as it stands.
        setPlainText(codepage::fromAnsi(Value));
        // Plain text carries no formats of its own, so the default format is laid over it again.
        if (!FDefaultFormat.isEmpty()) {
            QTextCursor all(document());
            all.select(QTextCursor::Document);
            all.mergeCharFormat(FDefaultFormat);
        }
    }
    // Comes after the filling, which itself counts as an edit. Undo cannot go back behind a load,
    // and a freshly loaded text is not modified.
    document()->clearUndoRedoStacks();
    document()->setModified(false);
}

int TMyRichEdit::FindText(const QString& SearchStr, int StartPos, int Length, TSearchTypes Options) const
{
    // A range shorter than the search text cannot hold a match, so the document is not searched.
    if (SearchStr.isEmpty() || StartPos < 0 || Length < SearchStr.size())
        return -1;
    QTextDocument::FindFlags flags;
    if (Options & stWholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (Options & stMatchCase)
        flags |= QTextDocument::FindCaseSensitively;
    // The sum is 64 bits wide, so a very large Length meaning "to the end" does not overflow.
    const qint64 end = qint64(StartPos) + Length;
    const QTextCursor found = document()->find(SearchStr, StartPos, flags);
    // The match must lie wholly in the range. With start 10 and length 5, one at 12..16 ends
    // beyond 15 and gives -1. The first match decides, as any later one would end further on
    // still.
    if (found.isNull() || found.selectionEnd() > end)
        return -1;
    return found.selectionStart();
}

QByteArray TMyRichEdit::SaveToBytes() const
{
    // The converter works on finished bytes: last when saving, and first when loading in
    // LoadFromBytes, so both directions mirror each other.
    const QByteArray content = FPlainText ? codepage::toAnsi(toPlainText()) : FormatedText();
    return FConverter ? FConverter->ConvertWrite(content) : content;
}

void TMyRichEdit::LoadFromBytes(const QByteArray& Bytes)
{
    const QByteArray content = FConverter ? FConverter->ConvertRead(Bytes) : Bytes;
    if (FPlainText) {
        setPlainText(codepage::fromAnsi(content));
        document()->clearUndoRedoStacks();
        document()->setModified(false);
    } else {
        SetFormatedText(content);
    }
}

void TMyRichEdit::LoadFromFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EOutOfResources(QStringLiteral("Stream konnte nicht geladen werden"));
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading breaks off, so the error state is needed to
    // refuse half a file.
    if (file.error() != QFileDevice::NoError)
        throw EOutOfResources(QStringLiteral("Stream konnte nicht geladen werden"));
    const auto it = conversionFormats().find(QFileInfo(FileName).suffix().toLower());
    // Chosen only after the file was read, so a failed load leaves the old text and converter in
    // place. The converter stays set, and SaveToBytes uses it later.
    FConverter = it != conversionFormats().end() ? it->second() : (DefaultConverter ? DefaultConverter() : nullptr);
    LoadFromBytes(bytes);
}

void TMyRichEdit::SaveToFile(const QString& FileName) const
{
    // Written aside and put in place when whole, so a failed save keeps the old file.
    QSaveFile file(FileName);
    const QByteArray bytes = SaveToBytes();
    // The tests run in order and stop at the first failure. Without a successful commit the target
    // file is not replaced, and each failure ends in the same exception.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EOutOfResources(QStringLiteral("Stream konnte nicht gespeichert werden"));
}

void TMyRichEdit::SetHideScrollBars(bool Value)
{
    FHideScrollBars = Value;
    // True shows the bars only when the text needs them; false shows them permanently.
    const Qt::ScrollBarPolicy policy = Value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(policy);
}

bool TMyRichEdit::ProtectedChangeAllowed(int StartPos, int EndPos)
{
    if (!touchesProtected(*document(), StartPos, EndPos))
        return true;
    // Refusal is the default: without a handler, or with one that leaves allow untouched,
    // protected text cannot be changed.
    bool allow = false;
    if (OnProtectChange)
        OnProtectChange(this, StartPos, EndPos, allow);
    return allow;
}

bool TMyRichEdit::editAllowed(QKeyEvent* Event)
{
    // This cursor is a copy. Moving it below only finds out what a key would remove; the visible
    // caret stays.
    QTextCursor cursor = textCursor();
    const bool cuts = Event == QKeySequence::Cut;
    const bool pastes = Event == QKeySequence::Paste;
    const std::optional<QTextCursor::MoveOperation> move = deletionMove(Event);
    // Control combinations such as Ctrl+C can carry a text too, but its character is not
    // printable. Return, Enter and Tab are named because they insert something without being
    // printable.
    const bool types = !Event->text().isEmpty()
                       && (Event->text().at(0).isPrint() || Event->key() == Qt::Key_Return
                           || Event->key() == Qt::Key_Enter || Event->key() == Qt::Key_Tab);
    if (!cuts && !pastes && !move && !types)
        return true;
    // Without a selection the range grows over what the key would delete, so Backspace at 5 is
    // checked as 4..5. With a selection the key removes just that, and the range is left as it is.
    if (!cursor.hasSelection() && move)
        cursor.movePosition(*move, QTextCursor::KeepAnchor);
    if (cuts && !cursor.hasSelection())
        return true;
    return ProtectedChangeAllowed(cursor.selectionStart(), cursor.selectionEnd());
}

void TMyRichEdit::requestResize()
{
    if (!OnResizeRequest)
        return;
    const QSize size(ClientWidth(), int(std::ceil(document()->size().height())));
    // An edit that leaves the size alone raises no request.
    if (size == FRequestedSize)
        return;
    // Stored before the call, so a handler that triggers this method again at the same size does
    // not start an endless round.
    FRequestedSize = size;
    OnResizeRequest(this, QRect(QPoint(0, 0), size));
}

void TMyRichEdit::ChangeClientWidth(int NewWidth)
{
    int pixels = 0;
    switch (FUnits) {
    case reuTwips: pixels = NewWidth / 20; break;
    case reuPixel: pixels = NewWidth; break;
    // Millimetres go through inches and are rounded up: 100 at 96 pixels per inch are 377.95 and
    // become 378.
    case reuMM: pixels = int(std::ceil(double(NewWidth * FScreenLogPixels) / 25.4)); break;
    }
    // The viewport holds the text and its inset on both sides.
    setFixedWidth(pixels + (width() - viewport()->width()) + 2 * richDocumentMargin);
    if (FRichParaFormat)
        FRichParaFormat->SetTextWidth(ClientWidth());
}

int TMyRichEdit::ClientWidth() const
{
    return viewport()->width() - 2 * richDocumentMargin;
}

void TMyRichEdit::SetTransparent(bool Value)
{
    // Both settings are needed: the first concerns the control itself, the second the viewport,
    // which would otherwise fill its own background.
    setAttribute(Qt::WA_TranslucentBackground, Value);
    viewport()->setAutoFillBackground(!Value);
}

int TMyRichEdit::SelStart() const
{
    return textCursor().selectionStart();
}

int TMyRichEdit::SelLength() const
{
    return textCursor().selectionEnd() - textCursor().selectionStart();
}

QString TMyRichEdit::SelText() const
{
    // Qt separates paragraphs in a selected text with U+2029, not with a line feed, so callers
    // that split lines must expect that character.
    return textCursor().selectedText();
}

void TMyRichEdit::SetSelText(const QString& Value)
{
    // Replaces the selection, or inserts at the caret without one. Calls from code go past the
    // protection check, which guards user input only.
    textCursor().insertText(Value);
}

QPoint TMyRichEdit::CaretPos() const
{
    return cursorRect().topLeft();
}

void TMyRichEdit::SelectionChanged()
{
    if (OnSelectionChange)
        OnSelectionChange(this);
    if (FRichParaFormat)
        FRichParaFormat->update();
}

void TMyRichEdit::keyPressEvent(QKeyEvent* Event)
{
    // Ctrl with the minus key puts the soft hyphen, without the key-down event.
    if (Event->modifiers().testFlag(Qt::ControlModifier) && Event->key() == Qt::Key_Minus) {
        // The check is made here because this branch returns before editAllowed. A refused key is
        // still accepted, so that it does not travel on to the parent widget.
        if (!ProtectedChangeAllowed(SelStart(), SelStart() + SelLength())) {
            Event->accept();
            return;
        }
        textCursor().insertText(QString(QChar(richSoftHyphen)));
        Event->accept();
        return;
    }
    if (!editAllowed(Event)) {
        Event->accept();
        return;
    }
    // The handler hears only of keys that passed the protection check, and it runs before the text
    // changes. The key goes on to the base class in any case.
    if (OnKeyDown)
        OnKeyDown(this, Event);
    QTextEdit::keyPressEvent(Event);
}

void TMyRichEdit::paintEvent(QPaintEvent* Event)
{
    // The text is painted first and the leaders go over it. The painter opens on the viewport, as
    // that is the surface a scroll area shows.
    QTextEdit::paintEvent(Event);
    QPainter painter(viewport());
    paintTabLeaders(painter, Event->rect());
}

void TMyRichEdit::paintTabLeaders(QPainter& Painter, const QRect& Area)
{
    // The layout uses document coordinates, and subtracting the scroll position turns them into
    // viewport coordinates.
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QList<int> tabs = RichBlockTabs(block.blockFormat());
        if (std::none_of(tabs.begin(), tabs.end(), [](int t) { return RichTabFiller(t) != tfNone; }))
            continue;
        const QPointF origin = layout->blockBoundingRect(block).topLeft() - scroll;
        // Blocks follow each other downwards, so nothing after the first one below the painted
        // area can be visible.
        if (origin.y() > Area.bottom())
            break;
        const QTextLayout* text = block.layout();
        const QString chars = block.text();
        for (qsizetype i = chars.indexOf(QLatin1Char('\t')); i >= 0; i = chars.indexOf(QLatin1Char('\t'), i + 1)) {
            const QTextLine line = text->lineForTextPosition(int(i));
            if (!line.isValid())
                continue;
            const qreal from = line.cursorToX(int(i));
            const qreal to = line.cursorToX(int(i) + 1);
            // The leader is drawn in by one pixel at either end, so a narrower gap has no room for
            // it.
            if (to - from < 2)
                continue;
            // The stop this tab reaches: the first beyond its start.
            int stop = -1;
            qreal best = 0;
            for (int t : tabs) {
                const qreal x = RichTwipsToPixels(RichTabTwips(t), FScreenLogPixels);
                // The half pixel absorbs rounding, so a tab that starts on a stop runs to the next
                // one: from 48 with stops at 48 and 96 it reaches 96. Stops of kind tjLine are
                // passed over. The smallest match wins, so the list need not be sorted.
                if (RichTabJustify(t) != tjLine && x > from + 0.5 && (stop < 0 || x < best)) {
                    stop = t;
                    best = x;
                }
            }
            // Beyond the last stop the tab has no stop of its own and so gets no leader.
            const int filler = stop < 0 ? tfNone : RichTabFiller(stop);
            if (filler == tfNone)
                continue;
            // In the colour of the tab character.
            QTextCursor at(document());
            // A cursor reports the format of the character before it, so it has to stand behind
            // the tab.
            at.setPosition(block.position() + int(i) + 1);
            const QColor color = at.charFormat().hasProperty(QTextFormat::ForegroundBrush)
                                     ? at.charFormat().foreground().color()
                                     : palette().color(QPalette::Text);
            // The leader runs on the base line of the text, which keeps it level with the letters
            // even when sizes are mixed.
            const qreal y = origin.y() + line.y() + line.ascent();
            const qreal x0 = origin.x() + from + 1;
            const qreal x1 = origin.x() + to - 1;
            QPen pen(color, 1);
            switch (filler) {
            case tfDotted: pen.setStyle(Qt::DotLine); break;
            case tfDashed: pen.setStyle(Qt::DashLine); break;
            case tfThickLine: pen.setWidth(2); break;
            default: break;
            }
            Painter.setPen(pen);
            Painter.drawLine(QPointF(x0, y), QPointF(x1, y));
            if (filler == tfDoubleLine)
                Painter.drawLine(QPointF(x0, y - 2), QPointF(x1, y - 2));
        }
    }
}

void TMyRichEdit::insertFromMimeData(const QMimeData* Source)
{
    // Pasted text takes the format at the caret, as the rich edit's plain-text paste does.
    if (Source->hasText() && ProtectedChangeAllowed(SelStart(), SelStart() + SelLength()))
        textCursor().insertText(Source->text());
}

QMimeData* TMyRichEdit::createMimeDataFromSelection() const
{
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    // Remembered for the destructor, which compares it with the clipboard's content. Data made for
    // dragging also passes here, but does not match there.
    FClipboardData = data;
    return data;
}

void TMyRichEdit::inputMethodEvent(QInputMethodEvent* Event)
{
    // Only committed text changes the document, so text still being composed passes unchecked.
    if (!Event->commitString().isEmpty() && !ProtectedChangeAllowed(SelStart(), SelStart() + SelLength())) {
        Event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(Event);
}

void TMyRichEdit::buildDefaultPopup()
{
    FDefaultPopup = new QMenu(this);
    FDefaultPopup->setObjectName(QStringLiteral("RichEditDefaultPopup"));
    // The order of these entries is fixed, as UpdateDefaultPopup addresses them by index with
    // separators counted. A new entry shifts the numbers there.
    auto add = [this](const QString& caption, auto&& action) {
        QAction* item = FDefaultPopup->addAction(caption);
        connect(item, &QAction::triggered, this, action);
        return item;
    };
    add(QStringLiteral("&Rückgängig"), [this] { undo(); });
    FDefaultPopup->addSeparator();
    add(QStringLiteral("&Auschneiden"), [this] {
        // The menu does not go through keyPressEvent, so cutting and deleting check protection
        // themselves. Pasting needs no test here because insertFromMimeData makes it.
        if (ProtectedChangeAllowed(SelStart(), SelStart() + SelLength()))
            cut();
    });
    add(QStringLiteral("&Kopieren"), [this] { copy(); });
    add(QStringLiteral("&Einfügen"), [this] { paste(); });
    add(QStringLiteral("&Löschen"), [this] {
        if (ProtectedChangeAllowed(SelStart(), SelStart() + SelLength()))
            textCursor().removeSelectedText();
    });
    FDefaultPopup->addSeparator();
    add(QStringLiteral("Alles &markieren"), [this] { selectAll(); });
}

void TMyRichEdit::UpdateDefaultPopup()
{
    // The indices are 0 undo, 2 cut, 3 copy, 4 paste, 5 delete and 7 select all; 1 and 6 are the
    // separators.
    const QList<QAction*> items = FDefaultPopup->actions();
    const bool selected = textCursor().hasSelection();
    items[0]->setEnabled(document()->isUndoAvailable());
    items[2]->setEnabled(selected);
    items[3]->setEnabled(selected);
    // The clipboard may return no data object at all, so the pointer is tested before it is asked
    // for text.
    items[4]->setEnabled(QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText());
    items[5]->setEnabled(selected);
    items[7]->setEnabled(!document()->isEmpty());
}

void TMyRichEdit::contextMenuEvent(QContextMenuEvent* Event)
{
    // A menu set from outside takes precedence and is shown as it is; only the default one has its
    // entries enabled or disabled here.
    QMenu* menu = FPopupMenu ? FPopupMenu : FDefaultPopup;
    if (menu == FDefaultPopup)
        UpdateDefaultPopup();
    // Not exec: no loop of its own inside this handler.
    menu->popup(Event->globalPos());
    Event->accept();
}

TMyRichEdit* GetHiddenRichEdit()
{
    // The guarded pointer becomes null when the control is deleted, so a later call creates a new
    // one instead of returning a dangling pointer.
    static QPointer<TMyRichEdit> hidden;
    if (!hidden) {
        hidden = new TMyRichEdit();
        hidden->setObjectName(QStringLiteral("HiddenRichEdit"));
        hidden->SetTransparent(true);
        // The control has no parent that would delete it, so the end of the application triggers
        // that.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, hidden.data(), &QObject::deleteLater);
    }
    return hidden;
}
