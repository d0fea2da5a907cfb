// The plain-text frame: edits the live field's text and font, refreshes the page's font frame, tells the
// formatting frame about text changes.
#include "editors/textframes/fratext.h"

#include "document/fieldbase/feldtextbasis.h"
#include "drawing/fontinfopersistent.h"
#include "editors/dlgschriften.h"
#include "editors/dlgsonderzeichen.h"
#include "editors/fraschrift.h"
#include "editors/promptediting.h"
#include "editors/textframes/fratextinfos.h"
#include "editors/textframes/textstyleimages.h"
#include "texteffects/textinfo.h"
#include "widgets/appservices.h"
#include "widgets/modalresults.h"
#include "widgets/speedbuttons.h"
#include "widgets/stdimages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int TextFrameHelpContext = 161;
constexpr int TextNoticeDelay = 500;
constexpr int BereichSchriftImage = 31;
const QChar ConditionalHyphen(0x00A6);
const QString MemoFontName = QStringLiteral("Arial");

TImgSpeedBtn* newStyleButton(QWidget* Parent, const char* Name, const QString& Hint, int Image, int Group = 0)
{
    auto* button = new TImgSpeedBtn(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolTip(Hint);
    button->SetEnabledImages(&TextStyleImages());
    button->SetEnabledIndex(Image);
    button->SetFlat(true);
    button->setFixedSize(26, 26);
    if (Group > 0) {
        button->SetGroupIndex(Group);
        button->SetAllowAllUp(true);
    }
    return button;
}

} // namespace

QString FieldTextToMemo(const QString& Text)
{
    QString shown = Text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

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

    connect(BtnFSSchrift, &TCustomSpeedBtn::clicked, this, [this] { chooseFont(); });
    connect(BtnFSNormal, &TCustomSpeedBtn::clicked, this, [this] { normalStyle(); });
    for (TImgSpeedBtn* button : {BtnFSFett, BtnFSKursiv, BtnFSUnterstrichen, BtnFSDurchgestrichen})
        connect(button, &TCustomSpeedBtn::clicked, this, [this, button] { styleButton(button); });
    connect(BtnFSSonderzeichen, &TCustomSpeedBtn::clicked, this, [this] { insertSpecialCharacter(false); });
    connect(BtnFSSymbole, &TCustomSpeedBtn::clicked, this, [this] { insertSpecialCharacter(true); });
    connect(BtnTrennstelle, &TCustomSpeedBtn::clicked, this, [this] { insertHyphen(); });
    connect(BtnFSBereichSchrift, &TCustomSpeedBtn::clicked, this, [this] { areaFont(); });
}

TFraText::~TFraText() = default;

void TFraText::createControls()
{
    GBText = new QGroupBox(QStringLiteral(" Text: "), this);
    GBText->setObjectName(QStringLiteral("GBText"));
    SetHelpContext(GBText, TextFrameHelpContext);
    BtnFSSchrift = newStyleButton(GBText, "BtnFSSchrift", QStringLiteral("Andere Schrift"), ImgAndereSchrift);
    BtnFSNormal = newStyleButton(GBText, "BtnFSNormal", QStringLiteral("Normal"), ImgNormal);
    BtnFSFett = newStyleButton(GBText, "BtnFSFett", QStringLiteral("Fett"), ImgFett, 1);
    BtnFSKursiv = newStyleButton(GBText, "BtnFSKursiv", QStringLiteral("Kursiv"), ImgKursiv, 2);
    BtnFSUnterstrichen =
        newStyleButton(GBText, "BtnFSUnterstrichen", QStringLiteral("Unterstrichen"), ImgUnterstrichen, 3);
    BtnFSDurchgestrichen =
        newStyleButton(GBText, "BtnFSDurchgestrichen", QStringLiteral("Durchgestrichen"), ImgDurchgestrichen, 4);
    BtnFSUnterstrichen->hide();
    BtnFSDurchgestrichen->hide();
    BtnFSSonderzeichen = newStyleButton(GBText, "BtnFSSonderzeichen", QStringLiteral("Sonderzeichen auswählen ..."),
                                        ImgSonderzeichen);
    BtnFSSymbole = newStyleButton(GBText, "BtnFSSymbole", QStringLiteral("Symbol auswählen ..."), ImgSymbole);
    BtnTrennstelle = newStyleButton(GBText, "BtnTrennstelle",
                                    QStringLiteral("Fügt einen bedingten Trennstrich ein\n(Strg-Bindestrich)"),
                                    ImgTrennstelle);
    BtnFSBereichSchrift = newStyleButton(GBText, "BtnFSBereichSchrift",
                                         QStringLiteral("Auf Bereichsschrift zurücksetzten"), BereichSchriftImage);
    BtnFSBereichSchrift->SetEnabledImages(&DMStdImages().StdImages22);

    MmText = new TPromptMemo(GBText);
    MmText->setObjectName(QStringLiteral("MmText"));
    MmText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MmText->setFont(QFont(MemoFontName, 10));
    FFontName = MemoFontName;

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    for (TImgSpeedBtn* button : {BtnFSSchrift, BtnFSNormal, BtnFSFett, BtnFSKursiv, BtnFSUnterstrichen,
                                 BtnFSDurchgestrichen, BtnFSSonderzeichen, BtnFSSymbole, BtnTrennstelle})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(BtnFSBereichSchrift);
    auto* group = new QVBoxLayout(GBText);
    group->addLayout(buttons);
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
    FFraSchrift = FraSchrift;
    FFraTextInfos = FraTextInfos;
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
        styleButtonRefresh();
        memoFontRefresh();
    }
    FUpdating = false;
}

void TFraText::hideEvent(QHideEvent* Event)
{
    flushTextNotice();
    QWidget::hideEvent(Event);
}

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

void TFraText::styleButtonRefresh()
{
    const TFontInfo* font = FOrgFeld->TextFont();
    BtnFSFett->setEnabled(font->HasRegular() && font->HasBold());
    BtnFSKursiv->setEnabled(font->HasItalic() || font->HasBoldItalic());
    BtnFSFett->SetDown(font->Bold());
    BtnFSKursiv->SetDown(font->Italic());
    BtnFSUnterstrichen->SetDown(font->Underline());
    BtnFSDurchgestrichen->SetDown(font->StrikeOut());
}

void TFraText::memoFontRefresh()
{
    const TFontInfo* font = FOrgFeld->TextFont();
    // Symbols are only recognisable in their own font while typing.
    FFontName = font->FontClass() == fcSymbol ? font->Name() : MemoFontName;
    QFont memoFont = MmText->font();
    memoFont.setFamily(FFontName);
    MmText->setFont(memoFont);
}

void TFraText::chooseFont()
{
    if (!FOrgFeld)
        return;
    QString sample;
    if (!MmText->document()->isEmpty()) {
        const QTextCursor cursor = MmText->textCursor();
        sample = cursor.hasSelection() ? cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char(' '))
                                       : MmText->document()->firstBlock().text();
    }
    TFontInfo copy(FOrgFeld->TextFont());
    if (!TDlgSchriften::Execute(QStringLiteral("Feldschrift auswählen:"), &copy, sample))
        return;
    FOrgFeld->SetUseParentFont(false);
    FOrgFeld->DefinedFontInfo()->Assign(&copy);
    fontRefresh();
    changeNotice();
    styleButtonRefresh();
    memoFontRefresh();
}

void TFraText::normalStyle()
{
    if (!FOrgFeld)
        return;
    FOrgFeld->SetUseParentFont(false);
    TFontInfo* font = FOrgFeld->DefinedFontInfo();
    // A family without a regular face stays bold.
    if (BtnFSFett->isEnabled())
        font->SetBold(false);
    font->SetItalic(false);
    font->SetUnderline(false);
    font->SetStrikeOut(false);
    fontRefresh();
    changeNotice();
    styleButtonRefresh();
}

void TFraText::styleButton(TImgSpeedBtn* Button)
{
    if (!FOrgFeld)
        return;
    FOrgFeld->SetUseParentFont(false);
    TFontInfo* font = FOrgFeld->DefinedFontInfo();
    const bool down = Button->Down();
    if (Button == BtnFSFett)
        font->SetBold(down);
    else if (Button == BtnFSKursiv)
        font->SetItalic(down);
    else if (Button == BtnFSUnterstrichen)
        font->SetUnderline(down);
    else
        font->SetStrikeOut(down);
    fontRefresh();
    changeNotice();
    styleButtonRefresh();
}

void TFraText::areaFont()
{
    if (!FOrgFeld)
        return;
    FOrgFeld->SetUseParentFont(true);
    fontRefresh();
    changeNotice();
    styleButtonRefresh();
    memoFontRefresh();
}

void TFraText::insertSpecialCharacter(bool Symbole)
{
    if (!FOrgFeld)
        return;
    QString fontName = FOrgFeld->TextFont()->Name();
    QChar ch;
    const int result = TDlgSonderzeichen::Execute(fontName, ch, Symbole, true);
    if (result == mrCancel)
        return;
    MmText->insertPlainText(QString(ch));
    if (result == mrYes) {
        FOrgFeld->SetUseParentFont(false);
        FOrgFeld->DefinedFontInfo()->SetName(fontName);
        fontRefresh();
        styleButtonRefresh();
        memoFontRefresh();
    }
    changeNotice();
}

void TFraText::insertHyphen()
{
    MmText->insertPlainText(QString(ConditionalHyphen));
}

bool TFraText::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == MmText && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // Only the minus of the main keyboard; the keypad's minus stays a hyphen.
        if (key->key() == Qt::Key_Minus && (key->modifiers() & Qt::ControlModifier) &&
            !(key->modifiers() & Qt::KeypadModifier)) {
            insertHyphen();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
