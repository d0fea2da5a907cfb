// The rich-text frame: tool bar, size box, ruler, the editor at the field's width and the vertical alignment.
#include "properties/frames/fraobjmengentext.h"

#include "editors/dlgricheditfont.h"
#include "editors/dlgsonderzeichen.h"
#include "editors/textframes/textstyleimages.h"
#include "fields/text/feldmengentext.h"
#include "platform/colors.h"
#include "properties/frames/framekit.h"
#include "properties/frames/richtoolimages.h"
#include "properties/panel/fraeigenschaften.h"
#include "text/richtext/myrichedit.h"
#include "text/richtext/richparaformat.h"
#include "widgets/colordlg.h"
#include "widgets/datacombobox.h"
#include "widgets/frameedges.h"
#include "widgets/myimagelist.h"
#include "widgets/orvpanel.h"
#include "widgets/orvscrollbox.h"
#include "widgets/speedbuttons.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace framekit;

namespace {

// With the default group 0 the button is a plain push button, as for the dialogs. A group above 0
// makes it one that stays down, and buttons with the same number exclude each other.
TImgSpeedBtn* richToolButton(QWidget* Parent, const char* Name, const QString& Hint, TMyImageList& Images, int Image,
                             int Group = 0)
{
    auto* button = Named(new TImgSpeedBtn(Parent), Name);
    button->setToolTip(Hint);
    button->SetEnabledImages(&Images);
    button->SetEnabledIndex(Image);
    button->SetFlat(true);
    // Fifteen controls share the panel's width.
    button->setFixedSize(25, 28);
    if (Group > 0) {
        button->SetGroupIndex(Group);
        // Mixed selections show every button of a group up.
        button->SetAllowAllUp(true);
    }
    return button;
}

// The number of a size text; 8 when it is none.
int richSizeOf(const QString& Text)
{
    bool ok = false;
    const int size = Text.trimmed().toInt(&ok);
    // "12" and " 12 " give 12; an empty text, "0" and "ab" give 8.
    return ok && size > 0 ? size : 8;
}

} // namespace

// Builds the frame from top to bottom. The editor is made before the ruler that works on it, and
// the handlers come last, so filling the controls triggers none of them.
TFraObjMengentext::TFraObjMengentext(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraObjMengentext"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    createToolBar();
    column->addWidget(ToolBar1);

    // Made without a parent, since the scroll box it belongs in does not exist yet. The setParent
    // call below hands it to the box's client, which then owns it.
    REText = Named(new TMyRichEdit(), "REText");
    RPFText = Named(new TRichParaFormat(this), "RPFText");
    RPFText->SetAssociate(REText);
    RPFText->setFixedHeight(30);
    column->addWidget(RPFText);

    SBMengenText = Named(new TOrvScrollBox(this), "SBMengenText");
    SBMengenText->SetCanPan(false);
    SBMengenText->setFixedHeight(MinEditorHeight + 20);
    KeepFrameEdgesWhole(SBMengenText);
    REText->setParent(SBMengenText->Client());
    REText->setFrameShape(QFrame::NoFrame);
    // The editor does not scroll by itself: growEditor makes it as tall as its text and the box
    // around it does the scrolling.
    REText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    REText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines break at the widget's width, so the width set by FitEditorWidth decides where the text
    // wraps.
    REText->setLineWrapMode(QTextEdit::WidgetWidth);
    REText->setTabChangesFocus(false);
    QFont editFont(QStringLiteral("Arial"));
    editFont.setPixelSize(13);
    REText->setFont(editFont);
    REText->move(0, 0);
    REText->setFixedHeight(MinEditorHeight);
    QPalette palette = REText->palette();
    palette.setColor(QPalette::Base, Qt::white);
    REText->setPalette(palette);
    column->addWidget(SBMengenText);

    auto* row = new QHBoxLayout();
    LbVertAusrichtung = Label(this, QStringLiteral("Vertikale Textausrichtung:"), "LbVertAusrichtung");
    CBVertAusrichtung = Named(new TDataComboBox(this), "CBVertAusrichtung");
    if (CBVertAusrichtung->count() == 0) {
        // Each entry carries its alignment number in the data pointer. The handler casts that
        // number to TStringAlignment and SetInfos searches for it, so the numbers must match the
        // enum, while the order of the entries is free.
        CBVertAusrichtung->AddItem(QStringLiteral("Oben"), reinterpret_cast<void*>(intptr_t(0)));
        CBVertAusrichtung->AddItem(QStringLiteral("Mitte"), reinterpret_cast<void*>(intptr_t(1)));
        CBVertAusrichtung->AddItem(QStringLiteral("Unten"), reinterpret_cast<void*>(intptr_t(2)));
    }
    row->addWidget(LbVertAusrichtung);
    row->addWidget(CBVertAusrichtung, 1);
    column->addLayout(row);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer1->setSingleShot(true);

    connectHandlers();
    FixFrameSize(this);
}

// This body runs before QWidget's destructor deletes the children, so ruler and editor both still
// exist here.
TFraObjMengentext::~TFraObjMengentext()
{
    // The editor goes with the scroll box; the ruler must not reach it afterwards.
    RPFText->SetAssociate(nullptr);
}

// Bold, italic and underline each have a group of their own and combine freely. The four
// alignments share group 4 and the two list styles group 5, so at most one of each is down.
void TFraObjMengentext::createToolBar()
{
    ToolBar1 = Named(new TOrvPanel(this), "ToolBar1");
    auto* row = new QHBoxLayout(ToolBar1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    TMyImageList& style = TextStyleImages();
    TMyImageList& own = RichToolImages();
    TBFett = richToolButton(ToolBar1, "TBFett", QStringLiteral("Fett"), style, ImgFett, 1);
    TBKursiv = richToolButton(ToolBar1, "TBKursiv", QStringLiteral("Kursiv"), style, ImgKursiv, 2);
    TBUnterstr = richToolButton(ToolBar1, "TBUnterstr", QStringLiteral("Unterstrichen"), style, ImgUnterstrichen, 3);
    TBFarbe = richToolButton(ToolBar1, "TBFarbe", QStringLiteral("Schriftfarbe"), own, rtiFarbe);
    TBHgFarbe = richToolButton(ToolBar1, "TBHgFarbe", QStringLiteral("Hervorheben"), own, rtiHgFarbe);
    TBSchrift = richToolButton(ToolBar1, "TBSchrift", QStringLiteral("Schrift/Zeichen"), style, ImgAndereSchrift);
    CBSize = Named(new TDataComboBox(ToolBar1), "CBSize");
    CBSize->setToolTip(QStringLiteral("Schriftgrad"));
    CBSize->setEditable(true);
    // An editable combo box completes typed text from its list by default: a typed 1 could turn
    // into 10.
    CBSize->setCompleter(nullptr);
    // Two characters limit typed sizes to 99.
    CBSize->lineEdit()->setMaxLength(2);
    CBSize->setFixedWidth(44);
    for (const char* size :
         {"6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48"})
        CBSize->AddItem(QString::fromLatin1(size), nullptr);
    // No size is shown until UpdateCharTools has read one from the selection.
    CBSize->setCurrentIndex(-1);
    TBSonderzeichen = richToolButton(ToolBar1, "TBSonderzeichen", QStringLiteral("Sonderzeichen einfügen ..."), style,
                                     ImgSonderzeichen);
    TBSymbol = richToolButton(ToolBar1, "TBSymbol", QStringLiteral("Symbol einfügen ..."), style, ImgSymbole);
    TBLinks = richToolButton(ToolBar1, "TBLinks", QStringLiteral("Linksbündig"), own, rtiLinks, 4);
    TBZentriert = richToolButton(ToolBar1, "TBZentriert", QStringLiteral("Zentriert"), own, rtiZentriert, 4);
    TBRechts = richToolButton(ToolBar1, "TBRechts", QStringLiteral("Rechtsbündig"), own, rtiRechts, 4);
    TBBlock = richToolButton(ToolBar1, "TBBlock", QStringLiteral("Blocksatz"), own, rtiBlock, 4);
    TBBullet = richToolButton(ToolBar1, "TBBullet", QStringLiteral("Aufzählungszeichen"), own, rtiBullet, 5);
    TBNummern = richToolButton(ToolBar1, "TBNummern", QStringLiteral("Nummerierung"), own, rtiNummern, 5);
    for (QWidget* item : std::initializer_list<QWidget*>{TBFett, TBKursiv, TBUnterstr, TBFarbe, TBHgFarbe, TBSchrift,
                                                         CBSize, TBSonderzeichen, TBSymbol, TBLinks, TBZentriert,
                                                         TBRechts, TBBlock, TBBullet, TBNummern})
        row->addWidget(item);
    row->addStretch(1);
}

void TFraObjMengentext::connectHandlers()
{
    REText->OnChange = [this](QObject*) { RETextChange(); };
    REText->OnSelectionChange = [this](QObject*) { RETextSelectionChange(); };
    // The height can change without an edit, for instance when a new width wraps the lines
    // differently, so the layout is watched and not the text. The connection belongs to the layout
    // the document has now; a different document or layout set in REText would need it made again.
    connect(REText->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { growEditor(); });
    // The ruler lies outside the scroll box and has to be shifted along with it.
    SBMengenText->OnScrollHorz = [this](QObject*, TScrollCode, int& ScrollPos) { RPFText->SetOffset(ScrollPos); };
    // Only the report is left to do here; RETextChange has already put the text into the field.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        textChanged();
    });
    connect(TBFett, &TCustomSpeedBtn::clicked, this, [this] { styleClick(TBFett, rfsBold); });
    connect(TBKursiv, &TCustomSpeedBtn::clicked, this, [this] { styleClick(TBKursiv, rfsItalic); });
    connect(TBUnterstr, &TCustomSpeedBtn::clicked, this, [this] { styleClick(TBUnterstr, rfsUnderline); });
    connect(TBFarbe, &TCustomSpeedBtn::clicked, this, [this] { colorClick(false); });
    connect(TBHgFarbe, &TCustomSpeedBtn::clicked, this, [this] { colorClick(true); });
    connect(TBLinks, &TCustomSpeedBtn::clicked, this, [this] { alignClick(TBLinks, paaLeft); });
    connect(TBZentriert, &TCustomSpeedBtn::clicked, this, [this] { alignClick(TBZentriert, paaCenter); });
    connect(TBRechts, &TCustomSpeedBtn::clicked, this, [this] { alignClick(TBRechts, paaRight); });
    connect(TBBlock, &TCustomSpeedBtn::clicked, this, [this] { alignClick(TBBlock, paaJustify); });
    connect(TBBullet, &TCustomSpeedBtn::clicked, this, [this] { numberingClick(TBBullet, nusBullet); });
    connect(TBNummern, &TCustomSpeedBtn::clicked, this, [this] { numberingClick(TBNummern, nusNumbers); });
    connect(TBSchrift, &TCustomSpeedBtn::clicked, this, [this] { fontDialogClick(); });
    connect(TBSonderzeichen, &TCustomSpeedBtn::clicked, this, [this] { specialCharClick(false); });
    connect(TBSymbol, &TCustomSpeedBtn::clicked, this, [this] { specialCharClick(true); });
    // An item chosen from the list: its number.
    connect(CBSize, qOverload<int>(&QComboBox::activated), this, [this](int Index) {
        if (Index >= 0)
            applySize(CBSize->itemText(Index));
    });
    // The keys and the focus reach the box's edit through the box, which hands them on past the edit's filters.
    CBSize->installEventFilter(this);
    CBSize->lineEdit()->installEventFilter(this);
    // This signal also comes when SetInfos selects the entry, which the FUpdating test filters
    // out.
    connect(CBVertAusrichtung, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int Index) {
        if (FUpdating || !FFeld || Index < 0)
            return;
        FFeld->SetAlignmentV(TStringAlignment(CBVertAusrichtung->Values(Index)));
        textChanged();
    });
}

// Returning true swallows an event; whatever is not handled goes on to the base class and then to
// the box.
bool TFraObjMengentext::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == CBSize || Watched == CBSize->lineEdit()) {
        if (Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Taken here, the size does not become an item of the list.
                CBSize->lineEdit()->setModified(false);
                // The modified mark has to be cleared before this call: applySize moves the focus
                // to the editor, and the FocusOut branch below would otherwise take the same size
                // a second time.
                applySize(CBSize->lineEdit()->text());
                return true;
            }
            // Only digits and the backspace reach the box; keys without a character (arrows, Tab) and the editing
            // keys with Ctrl (Ctrl+A, Ctrl+C, ...) pass.
            const QString text = key->text();
            const bool command = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
            // An "a" or a comma is swallowed and a 7 passes. Backspace carries a control
            // character, which is not printable, and so passes too.
            if (!command && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit())
                return true;
        } else if (Event->type() == QEvent::FocusOut) {
            // Leaving the box after typing takes the typed size.
            if (CBSize->lineEdit()->isModified()) {
                // Cleared first here as well, so that one typed size is applied once. An untouched
                // box never gets here, and leaving it does not alter a selection of mixed sizes.
                CBSize->lineEdit()->setModified(false);
                applySize(CBSize->lineEdit()->text());
            }
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// A null field unbinds the frame: the editor keeps its content, but the handlers return until
// another field is bound.
void TFraObjMengentext::SetInfos(TFeldMengenText* Feld)
{
    {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        // A pending notice is dropped here, not given. The text itself is already in the old
        // field, but a host that needs the report must hide the frame or call FlushTextNotice
        // first.
        Timer1->stop();
        FFeld = Feld;
        if (!Feld)
            return;
        REText->Paragraph()->SetRightIndent(1);
        // Loading raises the editor's change events; with FUpdating set RETextChange ignores them,
        // so the text is not written back or reported.
        REText->SetFormatedText(Feld->MengenText());
        FitEditorWidth();
        // Searches by the stored number, not the position. If no entry matches, the last choice
        // stays.
        for (int i = 0; i < CBVertAusrichtung->count(); ++i)
            if (CBVertAusrichtung->Values(i) == int(Feld->AlignmentV()))
                CBVertAusrichtung->setCurrentIndex(i);
        // Comes after FitEditorWidth, because the height depends on how the lines wrap at the new
        // width.
        growEditor();
    }
    // Outside the block, so FUpdating is back to its former value; both methods set it again for
    // themselves. They show the format at the caret of the newly loaded text.
    UpdateCharTools();
    UpdateParaTools();
}

void TFraObjMengentext::FitEditorWidth()
{
    if (!FFeld)
        return;
    // Tenths of a millimetre to whole millimetres, halves to even as everywhere.
    const int mm = int(std::nearbyint(FFeld->InnerWidth() / 10.0));
    // A hidden editor lays its viewport out only when shown: the sizes are brought up to date first, so the
    // client width is measured on the editor as it is, and again after the new width.
    auto layoutNow = [this] {
        // Old and new size are equal: the event changes nothing but makes the editor lay out its
        // viewport. sendEvent handles it at once, so the measurement that follows sees the result.
        QResizeEvent event(REText->size(), REText->size());
        QCoreApplication::sendEvent(REText, &event);
    };
    layoutNow();
    // At least 1, so a very narrow field does not give a width of zero. An inner width of 1235 is
    // 123.5 mm and becomes 124; 1245 is 124.5 mm and becomes 124 too.
    REText->ChangeClientWidth(std::max(mm, 1));
    layoutNow();
    // The ruler takes the width the editor has now, read back after the layout, not the one asked
    // for.
    RPFText->SetTextWidth(REText->ClientWidth());
    SBMengenText->UpdateScrollBars();
}

void TFraObjMengentext::growEditor()
{
    // The editor shows all of its text; the box scrolls it.
    const int documentHeight = int(std::ceil(REText->document()->size().height()));
    // What the editor needs beyond its viewport. On an editor not yet laid out the difference may
    // be negative, so it is limited to 0 below.
    const int frameHeight = REText->height() - REText->viewport()->height();
    // A document height of 140.2 is rounded up to 141, so the last line is not cut off; short
    // texts keep MinEditorHeight.
    REText->setFixedHeight(std::max(MinEditorHeight, documentHeight + std::max(frameHeight, 0)));
    SBMengenText->UpdateScrollBars();
}

// Shows the format of the selection without changing it; FUpdating keeps the controls set here
// from acting on the text.
void TFraObjMengentext::UpdateCharTools()
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    TTextAttributes2* attributes = REText->SelAttributes();
    const TConsistentAttributes2 same = attributes->ConsistentAttributes();
    const TREFontStyles style = attributes->Style();
    // Down only when the whole selection agrees and has the style; a selection that is partly bold
    // shows the button up.
    TBFett->SetDown(same.testFlag(isBold) && style.testFlag(rfsBold));
    TBKursiv->SetDown(same.testFlag(isItalic) && style.testFlag(rfsItalic));
    TBUnterstr->SetDown(same.testFlag(isUnderline) && style.testFlag(rfsUnderline));
    // Mixed sizes show an empty box instead of one of them.
    if (same.testFlag(isSize))
        CBSize->setEditText(QString::number(attributes->Size()));
    else
        CBSize->setEditText(QString());
    // The text was set here and not typed; a mark left over from typing would make the next
    // FocusOut apply it to the selection.
    CBSize->lineEdit()->setModified(false);
    // Very light text stays readable on dark grey.
    const TColor color = ColorToRGB(attributes->Color());
    // The three lowest bytes are the colour channels, and the largest decides: pure red has 255
    // and gets the grey, a grey of 200 in each channel still gets white. Only the editor's
    // background changes, not the stored text.
    const int brightest = std::max({int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)});
    QPalette palette = REText->palette();
    palette.setColor(QPalette::Base, brightest > 200 ? QColor(85, 85, 85) : QColor(Qt::white));
    REText->setPalette(palette);
}

void TFraObjMengentext::UpdateParaTools()
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    TParaAttributes2* paragraph = REText->Paragraph();
    const TSameParaAttributes same = paragraph->SameParaAttributes();
    // All four go up first, so that paragraphs with different alignments leave none down.
    for (TImgSpeedBtn* button : {TBLinks, TBZentriert, TBRechts, TBBlock})
        button->SetDown(false);
    if (same.testFlag(isAlignment)) {
        switch (paragraph->Alignment()) {
        case paaLeft: TBLinks->SetDown(true); break;
        case paaRight: TBRechts->SetDown(true); break;
        case paaCenter: TBZentriert->SetDown(true); break;
        case paaJustify: TBBlock->SetDown(true); break;
        }
    }
    // Paragraphs without numbering, or with different kinds, leave both buttons up.
    const bool sameNumbering = same.testFlag(isNumbering);
    TBBullet->SetDown(sameNumbering && paragraph->Numbering() == nusBullet);
    TBNummern->SetDown(sameNumbering && paragraph->Numbering() == nusNumbers);
}

void TFraObjMengentext::KeepCaretVisible()
{
    // Half an inch of room around the caret, so the next characters are in view too.
    const int margin = REText->ScreenLogPixels() / 2;
    // The box scrolls its client, so the caret is converted from the editor's viewport to the
    // client's coordinates.
    const QPoint caret = REText->viewport()->mapTo(SBMengenText->Client(), REText->CaretPos());
    SBMengenText->ensureVisible(caret.x(), caret.y(), margin, margin);
    // The call above may have scrolled sideways; the ruler takes the position the box ended at.
    RPFText->SetOffset(SBMengenText->HorzPosition());
}

// Runs as the caret moves or the selection changes. While a text is loaded or a dialog works on
// the editor FUpdating is set and the tools wait; the callers bring them up to date afterwards.
void TFraObjMengentext::RETextSelectionChange()
{
    if (FUpdating || !FFeld)
        return;
    UpdateCharTools();
    UpdateParaTools();
    KeepCaretVisible();
}

void TFraObjMengentext::RETextChange()
{
    if (FUpdating || !FFeld)
        return;
    // While the panel collapses or expands the editor's changes are no edits.
    TFraEigenschaften* panel = FraEigenschaften();
    // The panel's state counts only if this frame lies inside it; in another host the edits are
    // stored as usual.
    if (panel && panel->Changing() && panel->isAncestorOf(this))
        return;
    Timer1->stop();
    // The field gets the text with every change, while the host hears of it only when the timer
    // runs out after the last one.
    FFeld->SetMengenText(REText->FormatedText());
    Timer1->start();
}

void TFraObjMengentext::textChanged()
{
    if (OnTextChanged)
        OnTextChanged(this);
}

// For the dialogs: they change the editor with FUpdating set, so RETextChange took nothing, and
// the result is stored here in one go. Stopping the timer merges a pending typing notice into this
// one report.
void TFraObjMengentext::storeAndReport()
{
    if (!FFeld)
        return;
    Timer1->stop();
    FFeld->SetMengenText(REText->FormatedText());
    textChanged();
}

void TFraObjMengentext::styleClick(TImgSpeedBtn* Button, int Style)
{
    if (FUpdating || !FFeld)
        return;
    const TREFontStyle style = TREFontStyle(Style);
    // At the click the button already has its new state. The second argument names the one style
    // meant, so the others in the selection stay as they are. Nothing is stored here; the text
    // reaches the field through RETextChange when the editor reports the change.
    REText->SelAttributes()->SetStyle(Button->Down() ? TREFontStyles(style) : TREFontStyles(), style);
    REText->setFocus();
}

void TFraObjMengentext::colorClick(bool Background)
{
    if (FUpdating || !FFeld)
        return;
    TTextAttributes2* attributes = REText->SelAttributes();
    TColor color = Background ? attributes->BkColor() : attributes->Color();
    // If the dialog is not accepted the text stays untouched, and the focus is not moved.
    if (!TDlgColors::Execute(color, Background))
        return;
    if (Background)
        REText->SelAttributes()->SetBkColor(color);
    else
        REText->SelAttributes()->SetColor(color);
    // The text colour also decides the editor's background, which has to follow at once.
    UpdateCharTools();
    REText->setFocus();
}

void TFraObjMengentext::alignClick(TImgSpeedBtn* Button, int Alignment)
{
    // A click that releases the button changes nothing, since a paragraph has no state without an
    // alignment. Numbering does have one, see numberingClick.
    if (FUpdating || !FFeld || !Button->Down())
        return;
    REText->Paragraph()->SetAlignment(TParaAlignment(Alignment));
    REText->setFocus();
}

void TFraObjMengentext::numberingClick(TImgSpeedBtn* Button, int Numbering)
{
    if (FUpdating || !FFeld)
        return;
    // Releasing the button takes the numbering away; pressing the other one of the pair replaces
    // it.
    REText->Paragraph()->SetNumbering(Button->Down() ? TNumbStyle(Numbering) : nusNone);
    REText->setFocus();
}

void TFraObjMengentext::applySize(const QString& Text)
{
    if (FUpdating || !FFeld)
        return;
    REText->SelAttributes()->SetSize(richSizeOf(Text));
    REText->setFocus();
    // Shows the size really taken: after an empty entry the box reads what richSizeOf made of it.
    // Larger letters can push the caret out of view, hence the call after it.
    UpdateCharTools();
    KeepCaretVisible();
}

void TFraObjMengentext::fontDialogClick()
{
    if (FUpdating || !FFeld)
        return;
    bool accepted = false;
    {
        // The dialog works on the live selection. The flag holds back storing and tool updates
        // until it has closed, so one run gives one report.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        accepted = TDlgRichEditFont::Execute(REText->SelAttributes(), REText->SelText(), QFontDatabase::families());
    }
    if (!accepted)
        return;
    UpdateCharTools();
    storeAndReport();
}

void TFraObjMengentext::specialCharClick(bool Symbol)
{
    if (FUpdating || !FFeld)
        return;
    int result = 0;
    {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        // The dialog gets the editor itself. Any result other than 1 ends the method without
        // storing or reporting.
        result = TDlgSonderzeichen::Execute(REText, Symbol);
    }
    if (result != 1)
        return;
    UpdateCharTools();
    storeAndReport();
}

void TFraObjMengentext::FlushTextNotice()
{
    // Only the notice is brought forward; the text was stored when it was typed. Without a pending
    // notice nothing happens.
    if (Timer1->isActive()) {
        Timer1->stop();
        textChanged();
    }
}

void TFraObjMengentext::hideEvent(QHideEvent* Event)
{
    // The panel hides its groups before it takes the next field: the typed text gets its step first.
    FlushTextNotice();
    QWidget::hideEvent(Event);
}
