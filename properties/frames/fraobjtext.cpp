// The text-object frame. Typed text goes into the field at once; the costly re-layout and the change report wait
// for a pause in typing. Moving through the records changes no field, so it is reported apart from text changes.
#include "properties/frames/fraobjtext.h"

#include "drawing/fontinfopersistent.h"
#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "editors/textframes/fratext.h"
#include "editors/textframes/fratextinfos.h"
#include "editors/textframes/textfontbuttons.h"
#include "fields/text/feldtext.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/mergefields.h"
#include "properties/frames/framekit.h"
#include "properties/frames/serienavigation.h"
#include "texteffects/textinfo.h"
#include "widgets/appservices.h"
#include "widgets/frameedges.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Help contexts: the first stands for the frame as a whole until pageChanged() replaces it with
// the one of the shown page.
constexpr int ObjTextHelpContext = 50;
constexpr int FixTextHelpContext = 161;
constexpr int SerTextHelpContext = 146;
// Milliseconds of quiet before a typing notice goes out. Each edit restarts the timer: with edits
// at 0, 300 and 600 ms there is one notice, at 1100 ms.
constexpr int ObjTextNoticeDelay = 500;

// Alignment for the mail-merge editor's document; a value that is neither right nor centred falls
// back to left.
Qt::Alignment editorAlignment(TAlignment Alignment)
{
    switch (Alignment) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// The selection, or the first line without one, as the font dialog's sample.
QString editorSample(const QTextDocument& Document, const QTextCursor& Cursor)
{
    if (Document.isEmpty())
        return QString();
    // selectedText() separates paragraphs with U+2029 instead of a newline; replaced by blanks, a
    // selection over several lines stays a one-line sample.
    if (Cursor.hasSelection())
        return Cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    return Document.firstBlock().text();
}

} // namespace

// The controls have to exist before signals are connected and callbacks set, so createControls()
// runs first. Until SetInfos() binds a field, FFeld is null and the edit handlers return at once.
TFraObjText::TFraObjText(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraObjText"));
    SetHelpContext(this, ObjTextHelpContext);
    createControls();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(ObjTextNoticeDelay);
    connect(Timer1, &QTimer::timeout, this, [this] { timerFired(); });
    // Both editors share one handler, and the flag tells it which of the two texts to store. The
    // signal also comes when code sets the text, which is why textEdited() tests FUpdating.
    connect(MmFixText, &QPlainTextEdit::textChanged, this, [this] { textEdited(false); });
    connect(RESDText, &QTextEdit::textChanged, this, [this] { textEdited(true); });
    PCTextQuelle->OnChange = [this](QObject*) { pageChanged(); };

    FontButtons->SampleText = [this] { return sampleText(); };
    FontButtons->InsertText = [this](const QString& Text) { insertIntoActiveEditor(Text); };
    FontButtons->OnFontChanged = [this] { fontChanged(); };

    SerNavigation->OnFieldClick = [this](int Field) { insertField(Field); };
    SerNavigation->SetEditor(RESDText);
    // The characters laid out for the previous record are dropped even while the controls are
    // being filled; only the report is held back then.
    SerNavigation->OnRecordChanged = [this](QObject*) {
        if (FFeld)
            FFeld->ResetTextChars();
        if (!FUpdating && OnSerChanged)
            OnSerChanged(this);
    };
}

TFraObjText::~TFraObjText() = default;

void TFraObjText::createControls()
{
    PCTextQuelle = new TMyPageControl(this);
    PCTextQuelle->setObjectName(QStringLiteral("PCTextQuelle"));
    TSFixText = new TMyTabSheet(PCTextQuelle);
    TSFixText->setObjectName(QStringLiteral("TSFixText"));
    TSFixText->SetCaption(QStringLiteral("Festgelegter Text"));
    SetHelpContext(TSFixText, FixTextHelpContext);
    TSSerText = new TMyTabSheet(PCTextQuelle);
    TSSerText->setObjectName(QStringLiteral("TSSerText"));
    TSSerText->SetCaption(QStringLiteral("Seriendruck"));
    SetHelpContext(TSSerText, SerTextHelpContext);

    PnSchrift = new TOrvPanel(TSFixText);
    PnSchrift->setObjectName(QStringLiteral("PnSchrift"));
    FontButtons = new TTextFontButtons(PnSchrift);
    QHBoxLayout* buttons = FontButtons->NewRow();
    buttons->setContentsMargins(0, 0, 0, 0);
    PnSchrift->setLayout(buttons);

    MmFixText = new TPromptMemo(TSFixText);
    MmFixText->setObjectName(QStringLiteral("MmFixText"));
    MmFixText->SetPrompt(QStringLiteral("Geben Sie hier den statischen Text ein."));
    MmFixText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // No field is bound yet, so the name for a null font serves for now. memoFontRefresh() later
    // replaces the family and leaves the size of 10 alone.
    FFontName = MemoFontName(nullptr);
    MmFixText->setFont(QFont(FFontName, 10));
    MmFixText->installEventFilter(this);
    FFixLayout = new QVBoxLayout(TSFixText);
    FFixLayout->setContentsMargins(4, 4, 4, 4);
    FFixLayout->addWidget(PnSchrift);
    FFixLayout->addWidget(MmFixText, 1);

    SerNavigation = new TSerienNavigation(TSSerText);
    LbKeineDatenquelle = new QLabel(TSerienNavigation::NoSourceNotice(), TSSerText);
    LbKeineDatenquelle->setObjectName(QStringLiteral("LbKeineDatenquelle"));
    LbKeineDatenquelle->setAlignment(Qt::AlignCenter);
    RESDText = new QTextEdit(TSSerText);
    RESDText->setObjectName(QStringLiteral("RESDText"));
    KeepFrameEdgesWhole(RESDText);
    RESDText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RESDText->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RESDText->setFont(QFont(QStringLiteral("Arial"), 10));
    SDTextGuard = new TPlaceholderGuard(RESDText);
    SDTextGuard->SetRemoveWhole(true);
    // Installed after the guard, so the hyphen key is seen first.
    RESDText->installEventFilter(this);
    FSerLayout = new QVBoxLayout(TSSerText);
    FSerLayout->setContentsMargins(4, 4, 4, 4);
    auto* bars = new QHBoxLayout;
    bars->addWidget(SerNavigation->TBSerDruck1);
    bars->addWidget(SerNavigation->TBSerDruck2, 1);
    FSerLayout->addLayout(bars);
    // Editor and notice have the same place and stretch; UpdateSeriendruck() shows exactly one of
    // the two.
    FSerLayout->addWidget(RESDText, 1);
    FSerLayout->addWidget(LbKeineDatenquelle, 1);
    LbKeineDatenquelle->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PCTextQuelle);
    PCTextQuelle->setMinimumHeight(230);
    framekit::FixFrameSize(this);
}

// Everything but the mail-merge page counts as fixed text, so there is a definite answer even if
// no page is active.
bool TFraObjText::fixActive() const
{
    return PCTextQuelle->ActivePage() != TSSerText;
}

// The order matters: the pending notice goes out while FFeld is still the old field, then the
// pointers change, then the controls are filled under FUpdating. Without the flag, loading the
// editors would emit textChanged and write the converted text straight back into the field. A null
// field only empties both editors.
void TFraObjText::SetInfos(TFeldText* Feld, TFraSchrift* FraSchrift, TFraTextInfos* FraTextInfos)
{
    // A notice still pending belongs to the field bound so far.
    FlushTextNotice();
    FFeld = Feld;
    FFraSchrift = FraSchrift;
    FFraTextInfos = FraTextInfos;
    FontButtons->SetFeld(Feld);
    FUpdating = true;
    // Clears the flag on each way out, the early return for a null field included.
    struct TUpdatingEnd {
        bool& Flag;
        ~TUpdatingEnd() { Flag = false; }
    } updatingEnd{FUpdating};
    if (!Feld) {
        MmFixText->clear();
        RESDText->clear();
        return;
    }
    PCTextQuelle->SetActivePage(Feld->TextType() == ttSD ? TSSerText : TSFixText);
    // Called directly, so that button panel, tab and help context suit the new field even if the
    // page stays the same. Under FUpdating it neither stores the text type nor reports a text
    // change.
    pageChanged();
    MmFixText->setPlainText(FieldTextToMemo(Feld->FixText()));
    UpdateSeriendruck();
    fillSDText();
    UpdateAlignment();
    SerNavigation->UpdateNavButtons();
    FontButtons->RefreshStyles();
    memoFontRefresh();
}

void TFraObjText::fillSDText()
{
    RESDText->setPlainText(FieldTextToMemo(FFeld->SDText()));
    MarkPlaceholders(*RESDText);
    // Loading and marking are no steps the user could take back.
    RESDText->document()->clearUndoRedoStacks();
}

void TFraObjText::UpdateAlignment()
{
    if (!FFeld)
        return;
    const TAlignment alignment = FFeld->TextInfo()->AktHorzAlignment();
    // The memo takes left and right as they are and centre for all else.
    MmFixText->SetAlignment(alignment == taLeftJustify || alignment == taRightJustify ? alignment : taCenter);
    // The present option is read, changed and set back, so that its other settings, such as the
    // wrap mode, survive.
    QTextOption option = RESDText->document()->defaultTextOption();
    option.setAlignment(editorAlignment(alignment));
    RESDText->document()->setDefaultTextOption(option);
}

void TFraObjText::UpdateSeriendruck()
{
    if (!FFeld)
        return;
    // The former value is put back instead of false, because SetInfos() calls this in the middle
    // of its own filling and still needs the flag afterwards.
    const bool was = FUpdating;
    FUpdating = true;
    SerNavigation->UpdateSeriendruck();
    const bool usable = TSerienNavigation::HasFieldSource();
    updateSerTab();
    RESDText->setVisible(usable);
    LbKeineDatenquelle->setVisible(!usable);
    LbKeineDatenquelle->setEnabled(true);
    FUpdating = was;
}

// The tab is disabled in one case: the fixed text is shown and there is no source. Both the page
// and the source enter into this, so pageChanged() and UpdateSeriendruck() each call it.
void TFraObjText::updateSerTab()
{
    // The page stays while it is shown (its notice says why it is empty); it cannot be chosen again without a
    // source.
    PCTextQuelle->TabBar()->setTabEnabled(TSSerText->TabIndex(), !fixActive() || TSerienNavigation::HasFieldSource());
}

void TFraObjText::ChangeText()
{
    if (OnInputChanged)
        OnInputChanged(this);
}

// One panel of font buttons serves both pages: it moves to the top of the layout of whichever page
// is shown. The parent of that layout is the tab sheet, which tells whether the panel is there
// already.
void TFraObjText::movePnSchrift()
{
    QVBoxLayout* target = fixActive() ? FFixLayout : FSerLayout;
    if (PnSchrift->parentWidget() == target->parentWidget())
        return;
    PnSchrift->setParent(target->parentWidget());
    target->insertWidget(0, PnSchrift);
    // Changing a widget's parent hides it, so it has to be shown again.
    PnSchrift->show();
}

// Runs when the page control reports a change and from SetInfos(). Outside filling, the shown page
// decides which of the field's two texts counts; the help context is reported in both cases.
void TFraObjText::pageChanged()
{
    const bool fix = fixActive();
    // Stored before the formatting frame and the host are told, so that they find the field
    // already switched.
    if (FFeld && !FUpdating) {
        FFeld->SetTextType(fix ? ttFix : ttSD);
        FFeld->ResetTextChars();
    }
    movePnSchrift();
    updateSerTab();
    if (FFraTextInfos)
        FFraTextInfos->FormChanged(0);
    const int help = fix ? FixTextHelpContext : SerTextHelpContext;
    SetHelpContext(this, help);
    if (OnHelpContext)
        OnHelpContext(this, help);
    if (!FUpdating && FFeld && OnTextChanged)
        OnTextChanged(this);
}

// --- Typing

void TFraObjText::textEdited(bool SerText)
{
    if (FUpdating || !FFeld)
        return;
    // The field gets the text at once and only the notice waits. The pause is counted from the
    // moment the field holds the new text.
    Timer1->stop();
    if (SerText)
        FFeld->SetSDText(MemoTextToField(RESDText->toPlainText()));
    else
        FFeld->SetFixText(MemoTextToField(MmFixText->toPlainText()));
    Timer1->start();
}

// Gives the typing notice, either when the pause has run out or early through FlushTextNotice().
// In the early case stop() keeps the timer from giving the same notice again.
void TFraObjText::timerFired()
{
    Timer1->stop();
    if (!FFeld)
        return;
    // The field's text type picks the text, not the page control, so this holds for a flush during
    // a rebind too.
    if (FFraTextInfos)
        FFraTextInfos->TextChanged(FFeld->TextType() == ttSD ? FFeld->SDText() : FFeld->FixText());
    textChanged();
}

void TFraObjText::FlushTextNotice()
{
    // A running timer is the sign that a notice is owed, so a second call in a row does nothing.
    if (Timer1 && Timer1->isActive())
        timerFired();
}

void TFraObjText::hideEvent(QHideEvent* Event)
{
    // Otherwise the change would be reported from a frame no longer shown, once the pause had run
    // out.
    FlushTextNotice();
    QWidget::hideEvent(Event);
}

// Needs a bound field: FFeld is used without a test, and both callers check it first.
void TFraObjText::textChanged()
{
    FFeld->ResetTextChars();
    if (!FUpdating && OnTextChanged)
        OnTextChanged(this);
}

// --- Fonts and characters

void TFraObjText::fontChanged()
{
    if (!FFeld)
        return;
    // The host's font frame shows the same settings, so it is loaded anew after a change made with
    // the quick buttons.
    if (FFraSchrift)
        FFraSchrift->SetInfos(FFeld->DefinedFontInfo(), FFeld->ParentFontInfo(), FFeld->UseParentFont(), QString(),
                              QString());
    textChanged();
    FontButtons->RefreshStyles();
    memoFontRefresh();
}

// Takes over the family alone; the memo keeps its own size and style. FFeld must not be null here.
void TFraObjText::memoFontRefresh()
{
    FFontName = MemoFontName(FFeld->TextFont());
    QFont memoFont = MmFixText->font();
    memoFont.setFamily(FFontName);
    MmFixText->setFont(memoFont);
}

QString TFraObjText::sampleText() const
{
    if (fixActive())
        return editorSample(*MmFixText->document(), MmFixText->textCursor());
    return editorSample(*RESDText->document(), RESDText->textCursor());
}

void TFraObjText::insertIntoActiveEditor(const QString& Text)
{
    if (fixActive()) {
        MmFixText->insertPlainText(Text);
        return;
    }
    QTextCursor cursor = RESDText->textCursor();
    // An insertion the placeholder check refuses is dropped without a message, and the selection
    // stays.
    if (!PlaceholderEditAllowed(*RESDText->document(), cursor.selectionStart(), cursor.selectionEnd()))
        return;
    // Next to a placeholder the caret's format can carry its mark and underline. Both are taken
    // off, or the new text would count and look like part of the reference.
    QTextCharFormat plain = cursor.charFormat();
    plain.clearProperty(PlaceholderMarkProperty);
    plain.setFontUnderline(false);
    cursor.insertText(Text, plain);
    // textCursor() returns a copy, so the editor's own caret follows only when the copy is set
    // back.
    RESDText->setTextCursor(cursor);
}

void TFraObjText::insertField(int Field)
{
    if (!FFeld)
        return;
    const QString name = GetSeriendruckInfo().GetFieldName(Field);
    // Without a name there is nothing a placeholder could refer to.
    if (name.isEmpty())
        return;
    InsertPlaceholder(*RESDText, name);
}

bool TFraObjText::eventFilter(QObject* Watched, QEvent* Event)
{
    // Serves both editors. Returning true ends the key here, so the editor does not handle it as
    // well.
    if ((Watched == MmFixText || Watched == RESDText) && Event->type() == QEvent::KeyPress
        && IsConditionalHyphenKey(static_cast<QKeyEvent*>(Event))) {
        insertIntoActiveEditor(QString(ConditionalHyphen));
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}
