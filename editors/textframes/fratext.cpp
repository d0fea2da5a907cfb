// The plain-text frame: edits the live field's text and font, refreshes the page's font frame, tells the
// formatting frame about text changes.
#include "editors/textframes/fratext.h"

#include "document/fieldbase/feldtextbasis.h"
#include "drawing/fontinfopersistent.h"
#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "editors/textframes/fratextinfos.h"
#include "editors/textframes/textfontbuttons.h"
#include "texteffects/textinfo.h"
#include "widgets/appservices.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Edits the text and font of one bound field through a memo and a row of font buttons. A text edit
// goes into the field at once, but the notice about it waits on a single-shot timer, so a burst of
// keys ends in one notice. Rebinding or hiding the frame delivers a waiting notice early, while
// FOrgFeld still points to the field it belongs to. Font changes skip the timer and give their
// notice directly. FUpdating marks the time in which the memo is filled from the field, so that
// loading is not taken for an edit.
constexpr int TextFrameHelpContext = 161;
constexpr int TextNoticeDelay = 500;

} // namespace

// The pair is replaced before the lone "\r": in the other order "a\r\nb" would become "a\n\nb" and
// gain an empty line.
QString FieldTextToMemo(const QString& Text)
{
    QString shown = Text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// Expects memo text with bare "\n" breaks; text that already holds "\r\n" would come out with
// "\r\r\n".
QString MemoTextToField(const QString& Text)
{
    QString stored = Text;
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return stored;
}

TFraText::TFraText(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraText"));
    createControls();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(TextNoticeDelay);
    connect(Timer1, &QTimer::timeout, this, [this] { timerFired(); });
    connect(MmText, &QPlainTextEdit::textChanged, this, [this] { memoChanged(); });
    MmText->installEventFilter(this);

    // A selection over several paragraphs holds paragraph separators instead of "\n"; they become
    // spaces so that the sample stays on one line. Without a selection the first paragraph serves,
    // and an empty memo gives an empty sample.
    FontButtons->SampleText = [this] {
        if (MmText->document()->isEmpty())
            return QString();
        const QTextCursor cursor = MmText->textCursor();
        return cursor.hasSelection() ? cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char(' '))
                                     : MmText->document()->firstBlock().text();
    };
    // Goes through the memo, so textChanged stores the inserted text in the field just like typed
    // text.
    FontButtons->InsertText = [this](const QString& Text) { MmText->insertPlainText(Text); };
    FontButtons->OnFontChanged = [this] { fontChanged(); };
}

TFraText::~TFraText() = default;

void TFraText::createControls()
{
    GBText = new QGroupBox(QStringLiteral(" Text: "), this);
    GBText->setObjectName(QStringLiteral("GBText"));
    SetHelpContext(GBText, TextFrameHelpContext);
    FontButtons = new TTextFontButtons(GBText);

    MmText = new TPromptMemo(GBText);
    MmText->setObjectName(QStringLiteral("MmText"));
    MmText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FFontName = MemoFontName(nullptr);
    MmText->setFont(QFont(FFontName, 10));

    auto* group = new QVBoxLayout(GBText);
    group->addLayout(FontButtons->NewRow());
    group->addWidget(MmText, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GBText);
}

void TFraText::SetInfos(TFeldTextBasis* OrgFeld, TFraSchrift* FraSchrift, TFraTextInfos* FraTextInfos,
                        const QString& Prompt)
{
    // A notice still pending belongs to the field bound so far.
    flushTextNotice();
    FOrgFeld = OrgFeld;
    FontButtons->SetFeld(OrgFeld);
    FFraSchrift = FraSchrift;
    FFraTextInfos = FraTextInfos;
    // setPlainText emits textChanged while it runs; without the flag memoChanged would write the
    // loaded text back and start a notice for it.
    FUpdating = true;
    MmText->SetPrompt(Prompt);
    MmText->setPlainText(FOrgFeld ? FieldTextToMemo(FOrgFeld->Text()) : QString());
    if (FOrgFeld) {
        switch (FOrgFeld->TextInfo()->AktHorzAlignment()) {
        case taLeftJustify: MmText->SetAlignment(taLeftJustify); break;
        case taRightJustify: MmText->SetAlignment(taRightJustify); break;
        default: MmText->SetAlignment(taCenter); break;
        }
        // The buttons and the memo's face show this field's font, not the one bound before.
        FontButtons->RefreshStyles();
        memoFontRefresh();
    }
    FUpdating = false;
}

void TFraText::hideEvent(QHideEvent* Event)
{
    flushTextNotice();
    QWidget::hideEvent(Event);
}

// Starting the timer anew moves the notice: keys at 0, 200 and 400 ms give one notice at about 900
// ms, while the field has the text after each key.
void TFraText::memoChanged()
{
    if (FUpdating || !FOrgFeld)
        return;
    Timer1->stop();
    FOrgFeld->SetText(MemoTextToField(MmText->toPlainText()));
    Timer1->start();
}

void TFraText::timerFired()
{
    // Needed when flushTextNotice calls this ahead of time; otherwise the running timer would give
    // the same notice again.
    Timer1->stop();
    if (!FOrgFeld)
        return;
    changeNotice();
    if (FFraTextInfos)
        FFraTextInfos->TextChanged(FOrgFeld->Text());
}

void TFraText::flushTextNotice()
{
    if (Timer1 && Timer1->isActive())
        timerFired();
}

void TFraText::changeNotice()
{
    FOrgFeld->ResetTextChars();
    if (OnChange)
        OnChange(this);
}

void TFraText::fontRefresh()
{
    if (FFraSchrift)
        FFraSchrift->SetInfos(FOrgFeld->DefinedFontInfo(), FOrgFeld->ParentFontInfo(), FOrgFeld->UseParentFont(),
                              QString(), QString());
}

// Changes the family alone; the memo keeps its own point size whatever the size of the field's
// font.
void TFraText::memoFontRefresh()
{
    FFontName = MemoFontName(FOrgFeld->TextFont());
    QFont memoFont = MmText->font();
    memoFont.setFamily(FFontName);
    MmText->setFont(memoFont);
}

// The text itself is unchanged, so FFraTextInfos is not told.
void TFraText::fontChanged()
{
    fontRefresh();
    changeNotice();
    FontButtons->RefreshStyles();
    memoFontRefresh();
}

bool TFraText::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == MmText && Event->type() == QEvent::KeyPress) {
        if (IsConditionalHyphenKey(static_cast<QKeyEvent*>(Event))) {
            // Inserting fires textChanged and so takes the normal way into the field; returning
            // true keeps the memo from handling the key as well.
            MmText->insertPlainText(QString(ConditionalHyphen));
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
