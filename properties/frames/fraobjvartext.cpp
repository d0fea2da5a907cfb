// The variable-text frame: formatting bar, editor, vertical alignment and the mail-merge bars.
#include "properties/frames/fraobjvartext.h"

#include "editors/dlgschriften.h"
#include "editors/dlgsonderzeichen.h"
#include "editors/myformtextedit.h"
#include "editors/textframes/textstyleimages.h"
#include "fields/text/feldvartext.h"
#include "foundation/format.h"
#include "foundation/regionalsettings.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "properties/frames/framekit.h"
#include "properties/frames/richtoolimages.h"
#include "properties/frames/serienavigation.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtextattributes.h"
#include "text/formtext/formtextparagraph.h"
#include "text/formtext/formtextpart.h"
#include "widgets/appservices.h"
#include "widgets/colordlg.h"
#include "widgets/extdialog.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/myimagelist.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleOptionToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace framekit;

namespace {

// The pictures of the bar that neither the text-style nor the rich-text tool pictures have.
enum TVarToolImage : int { vtiGross, vtiKapitaelchen, vtiStandard };

// Draws the picture in code on a transparent ground, at the 22 x 22 pixels varToolButton() sets as
// icon size.
QImage varToolPicture(TVarToolImage Kind)
{
    QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    switch (Kind) {
    case vtiGross: painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("AB")); break;
    // A 13-pixel A beside a 9-pixel B. AlignBottom counts the descent, which is smaller for the B,
    // so its box ends one pixel higher, at 18 instead of 19, to keep the two letters on about the
    // same line.
    case vtiKapitaelchen:
        painter.drawText(QRect(1, 3, 11, 16), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("A"));
        font.setPixelSize(9);
        painter.setFont(font);
        painter.drawText(QRect(11, 3, 10, 15), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("B"));
        break;
    // The letter keeps to the upper left, leaving the lower right corner to the red cross.
    case vtiStandard:
        painter.drawText(QRect(0, 0, 16, 18), Qt::AlignCenter, QStringLiteral("A"));
        painter.setPen(QPen(QColor(200, 0, 0), 2));
        painter.drawLine(12, 12, 20, 20);
        painter.drawLine(20, 12, 12, 20);
        break;
    }
    return image;
}

QIcon varToolIcon(TVarToolImage Kind)
{
    return QIcon(QPixmap::fromImage(varToolPicture(Kind)));
}

QIcon richIcon(TRichToolImage Kind)
{
    return QIcon(QPixmap::fromImage(RichToolImages().Image(Kind)));
}

QIcon styleIcon(TTextStyleImage Kind)
{
    return QIcon(QPixmap::fromImage(TextStyleImages().Image(Kind)));
}

// Common look of the bar's buttons. The type parameter lets plain and three-state buttons share
// it, and the caller gets the concrete type back.
template <typename TButton>
TButton* varToolButton(QWidget* Parent, const char* Name, const QString& Hint, const QIcon& Icon)
{
    auto* button = Named(new TButton(Parent), Name);
    button->setToolTip(Hint);
    button->setIcon(Icon);
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    // The selection in the editor stays where it is while the bar is used.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(26, 26);
    return button;
}

// For buttons that show an attribute of the selection: a click toggles them, and UpdateButtons()
// then sets them to what the editor holds.
TTriStateToolButton* checkButton(QWidget* Parent, const char* Name, const QString& Hint, const QIcon& Icon)
{
    auto* button = varToolButton<TTriStateToolButton>(Parent, Name, Hint, Icon);
    button->setCheckable(true);
    return button;
}

// Gives the numbers SetState() takes: 1 for on, 2 for a selection that has the attribute only in
// part, 0 for off.
int triStateOf(TBoolState Value)
{
    return Value == bsTrue ? 1 : Value == bsIndefinite ? 2 : 0;
}

// A size of the box: a number with the decimal comma; 8 when there is none; at most 48 and, since no font is
// smaller, at least 6.
float varTextSizeOf(QString Text)
{
    Text = Text.trimmed();
    Text.replace(RegionalSettings().DecimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double size = Text.toDouble(&ok);
    const double taken = ok && std::isfinite(size) ? size : 8.0;
    return float(std::clamp(taken, 6.0, 48.0));
}

QString varTextSizeText(float Size)
{
    // A size of zero or one that is not finite leaves the box empty.
    if (!std::isfinite(Size) || Size == 0)
        return QString();
    // There is one decimal at all times, so 12 reads "12,0" where the separator is a comma. Sizes
    // up to 48 thus fit the four characters the box allows.
    QString text = QString::number(double(Size), 'f', 1);
    text.replace(QLatin1Char('.'), RegionalSettings().DecimalSeparator);
    return text;
}

} // namespace

// --- The three-state button

TTriStateToolButton::TTriStateToolButton(QWidget* Parent) : QToolButton(Parent) {}

// Takes 0 for off, 1 for on and 2 for mixed. To Qt a mixed button is simply unchecked; FMixed
// alone tells it from one that is off. setChecked() does not emit clicked, so showing a state
// never runs the click handlers.
void TTriStateToolButton::SetState(int Value)
{
    FMixed = Value == 2;
    setChecked(Value == 1);
    // Going from off to mixed leaves the checked state as it is, and Qt would then not repaint by
    // itself.
    update();
}

// Qt calls this during a click, before it emits clicked, so styleClick() already reads the new
// state from isChecked(). Off and on simply alternate, while mixed goes to on.
void TTriStateToolButton::nextCheckState()
{
    // A click on a mixed button gives the whole selection the attribute.
    if (FMixed) {
        FMixed = false;
        setChecked(true);
        return;
    }
    QToolButton::nextCheckState();
}

void TTriStateToolButton::paintEvent(QPaintEvent* Event)
{
    if (!FMixed) {
        QToolButton::paintEvent(Event);
        return;
    }
    // Half pressed: the raised panel under a screen of the highlight, as a partially checked box shows it.
    QPainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Without On and Sunken the style draws the panel raised, whatever state the mouse has left
    // the button in.
    option.state |= QStyle::State_Raised | QStyle::State_NoChange;
    option.state &= ~(QStyle::State_On | QStyle::State_Sunken);
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    QColor screen = palette().color(QPalette::Highlight);
    screen.setAlpha(110);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), QBrush(screen, Qt::Dense4Pattern));
    // Only the panel primitive was drawn above, so the icon has to be painted here, centred and on
    // top of the screen.
    const QPixmap pixmap = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.drawPixmap((width() - pixmap.width()) / 2, (height() - pixmap.height()) / 2, pixmap);
}

// --- The frame

TFraObjVarText::TFraObjVarText(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraObjVarText"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    // Creates CBSize too, which the tab order and connectHandlers() need further down.
    createToolBar();
    column->addWidget(ToolBar1);

    TextEdit = new TMyFormTextEdit(this);
    TextEdit->setFixedHeight(210);
    column->addWidget(TextEdit);
    // The editor comes first: leaving the size box applies its size, so a focus that only passes it must not.
    QWidget::setTabOrder(TextEdit, CBSize);

    auto* row = new QHBoxLayout();
    LbVertAusrichtung = Label(this, QStringLiteral("Vertikale Textausrichtung:"), "LbVertAusrichtung");
    CBVertAusrichtung = Named(new QComboBox(this), "CBVertAusrichtung");
    if (CBVertAusrichtung->count() == 0) {
        // The attached numbers are the values of TStringAlignment: SetInfos() finds the entry by
        // them, and the box's handler casts them back. The order of the entries may change, the
        // numbers may not.
        CBVertAusrichtung->addItem(QStringLiteral("Oben"), 0);
        CBVertAusrichtung->addItem(QStringLiteral("Mitte"), 1);
        CBVertAusrichtung->addItem(QStringLiteral("Unten"), 2);
    }
    row->addWidget(LbVertAusrichtung);
    row->addWidget(CBVertAusrichtung, 1);
    column->addLayout(row);

    SerNav = new TSerienNavigation(this);
    SerNav->SetEditor(TextEdit);
    auto* serRow = new QHBoxLayout();
    serRow->addWidget(SerNav->TBSerDruck1);
    serRow->addWidget(SerNav->TBSerDruck2, 1);
    column->addLayout(serRow);

    // Built once and prepared with new names for each question in fieldClick().
    DlgVarErsetzen = new TExtDialog(this);
    DlgVarErsetzen->setObjectName(QStringLiteral("DlgVarErsetzen"));
    DlgVarErsetzen->SetDialogType(mtConfirmation);
    DlgVarErsetzen->SetTitle(QStringLiteral("Variable ersetzen?"));
    // The first %s takes the name of the field chosen now, the second that of the variable at the
    // caret; fieldClick() passes them in this order.
    DlgVarErsetzen->SetInfo({QStringLiteral("Soll die ausgewählte Variable \"%s\""),
                             QStringLiteral("die markierte Variable \"%s\" ersetzen"),
                             QStringLiteral("oder VOR dieser eingefügt werden?")});
    DlgVarErsetzen->SetAlignment(taCenter);
    // The order of the buttons is fixed by the answers in fieldClick(): replace, insert, cancel.
    DlgVarErsetzen->AddButton(QStringLiteral("Ersetzen"), false, -1, -1);
    DlgVarErsetzen->AddButton(QStringLiteral("Einfügen"), false, -1, -1);
    DlgVarErsetzen->AddButton(QStringLiteral("Abbrechen"), false, -1, -1);
    DlgVarErsetzen->SetBtnSystem({});

    SetHelpContext(this, 18);
    // Comes late, since the handlers refer to the bar, the editor, both boxes and the mail-merge
    // bars.
    connectHandlers();
    FixFrameSize(this);
}

// The editor is a child and is destroyed only by the QWidget base, when the members of this class
// are already gone. Its callbacks hold this, so they are cut here first.
TFraObjVarText::~TFraObjVarText()
{
    // The editor's pending change must not reach a frame that is going.
    TextEdit->OnChange = nullptr;
    TextEdit->OnSelChange = nullptr;
    TextEdit->OnVarSelected = nullptr;
}

// Creates the buttons first and places them afterwards; the two lists at the end decide row and
// order. All have ToolBar1 as parent, which owns them.
void TFraObjVarText::createToolBar()
{
    ToolBar1 = Named(new QWidget(this), "ToolBar1");
    auto* rows = new QVBoxLayout(ToolBar1);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(1);
    auto* row1 = new QHBoxLayout();
    auto* row2 = new QHBoxLayout();
    for (QHBoxLayout* row : {row1, row2}) {
        row->setSpacing(0);
        rows->addLayout(row);
    }
    TBFett = checkButton(ToolBar1, "TBFett", QStringLiteral("Fett"), styleIcon(ImgFett));
    TBKursiv = checkButton(ToolBar1, "TBKursiv", QStringLiteral("Kursiv"), styleIcon(ImgKursiv));
    TBUnterstr = checkButton(ToolBar1, "TBUnterstr", QStringLiteral("Unterstrichen"), styleIcon(ImgUnterstrichen));
    TBGrossBuchstb = checkButton(ToolBar1, "TBGrossBuchstb", QStringLiteral("Großbuchstaben"), varToolIcon(vtiGross));
    TBKapitaelchen =
        checkButton(ToolBar1, "TBKapitaelchen", QStringLiteral("Kapitälchen"), varToolIcon(vtiKapitaelchen));
    TBFarbe = varToolButton<QToolButton>(ToolBar1, "TBFarbe", QStringLiteral("Schriftfarbe"), richIcon(rtiFarbe));
    TBHgFarbe = varToolButton<QToolButton>(ToolBar1, "TBHgFarbe", QStringLiteral("Hervorheben"), richIcon(rtiHgFarbe));
    TBSchrift = varToolButton<QToolButton>(ToolBar1, "TBSchrift", QStringLiteral("Schrift/Zeichen"),
                                           styleIcon(ImgAndereSchrift));
    CBSize = Named(new QComboBox(ToolBar1), "CBSize");
    CBSize->setToolTip(QStringLiteral("Schriftgrad"));
    CBSize->setEditable(true);
    // A typed size is not added to the list. Without the default completer, typing "1" is not
    // filled up to a longer entry such as "10".
    CBSize->setInsertPolicy(QComboBox::NoInsert);
    CBSize->setCompleter(nullptr);
    // Room for two digits, the separator and one decimal, as in "10,5".
    CBSize->lineEdit()->setMaxLength(4);
    CBSize->setFixedWidth(56);
    for (const char* size :
         {"6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48"})
        CBSize->addItem(QString::fromLatin1(size));
    // Adding entries makes the first one current; the box should show no size until
    // UpdateButtons() reads one from the selection.
    CBSize->setCurrentIndex(-1);
    TBBereichSchrift =
        varToolButton<QToolButton>(ToolBar1, "TBBereichSchrift",
                                   QStringLiteral("Auf Standardformatierung\nzurücksetzten"), varToolIcon(vtiStandard));
    TBLinks = checkButton(ToolBar1, "TBLinks", QStringLiteral("Linksbündig"), richIcon(rtiLinks));
    TBZentriert = checkButton(ToolBar1, "TBZentriert", QStringLiteral("Zentriert"), richIcon(rtiZentriert));
    TBRechts = checkButton(ToolBar1, "TBRechts", QStringLiteral("Rechtsbündig"), richIcon(rtiRechts));
    TBBlock = checkButton(ToolBar1, "TBBlock", QStringLiteral("Blocksatz"), richIcon(rtiBlock));
    TBSonderzeichen = varToolButton<QToolButton>(
        ToolBar1, "TBSonderzeichen", QStringLiteral("Sonderzeichen einfügen ..."), styleIcon(ImgSonderzeichen));
    TBSymbol =
        varToolButton<QToolButton>(ToolBar1, "TBSymbol", QStringLiteral("Symbol einfügen ..."), styleIcon(ImgSymbole));
    TBTrennstelle = varToolButton<QToolButton>(
        ToolBar1, "TBTrennstelle", QStringLiteral("Fügt einen bedingten Trennstrich ein"), styleIcon(ImgTrennstelle));
    TBBullet = checkButton(ToolBar1, "TBBullet", QStringLiteral("Aufzählungszeichen"), richIcon(rtiBullet));
    TBNummern = checkButton(ToolBar1, "TBNummern", QStringLiteral("Nummerierung"), richIcon(rtiNummern));
    // Hidden explicitly, so these two stay hidden when the frame and its bar are shown.
    TBBullet->hide();
    TBNummern->hide();
    for (QWidget* item : std::initializer_list<QWidget*>{TBFett, TBKursiv, TBUnterstr, TBGrossBuchstb, TBKapitaelchen,
                                                         TBFarbe, TBHgFarbe, TBSchrift, CBSize, TBBereichSchrift})
        row1->addWidget(item);
    row1->addStretch(1);
    for (QWidget* item : std::initializer_list<QWidget*>{TBLinks, TBZentriert, TBRechts, TBBlock, TBSonderzeichen,
                                                         TBSymbol, TBTrennstelle, TBBullet, TBNummern})
        row2->addWidget(item);
    row2->addStretch(1);
}

// Ties the controls to the methods below. Each button passes its own number or flag, so one method
// serves a whole group; the style numbers 0 to 4 must match the switch in styleClick().
void TFraObjVarText::connectHandlers()
{
    TextEdit->OnChange = [this](QObject*) { textEditChange(); };
    TextEdit->OnSelChange = [this](QObject*) { UpdateButtons(); };
    // The part is remembered but not owned. It can disappear with the next edit, so fieldClick()
    // looks for it in the text before using it.
    TextEdit->OnVarSelected = [this](QObject*, TMyFormTextVariable* VarPart) { FVarPart = VarPart; };
    connect(TBFett, &QToolButton::clicked, this, [this] { styleClick(TBFett, 0); });
    connect(TBKursiv, &QToolButton::clicked, this, [this] { styleClick(TBKursiv, 1); });
    connect(TBUnterstr, &QToolButton::clicked, this, [this] { styleClick(TBUnterstr, 2); });
    connect(TBGrossBuchstb, &QToolButton::clicked, this, [this] { styleClick(TBGrossBuchstb, 3); });
    connect(TBKapitaelchen, &QToolButton::clicked, this, [this] { styleClick(TBKapitaelchen, 4); });
    connect(TBLinks, &QToolButton::clicked, this, [this] { alignClick(btjustLeft); });
    connect(TBZentriert, &QToolButton::clicked, this, [this] { alignClick(btjustCenter); });
    connect(TBRechts, &QToolButton::clicked, this, [this] { alignClick(btjustRight); });
    connect(TBBlock, &QToolButton::clicked, this, [this] { alignClick(btjustFull); });
    connect(TBFarbe, &QToolButton::clicked, this, [this] { colorClick(false); });
    connect(TBHgFarbe, &QToolButton::clicked, this, [this] { colorClick(true); });
    connect(TBSchrift, &QToolButton::clicked, this, [this] { fontDialogClick(); });
    connect(TBBereichSchrift, &QToolButton::clicked, this, [this] { defaultClick(); });
    connect(TBSonderzeichen, &QToolButton::clicked, this, [this] { specialCharClick(false); });
    connect(TBSymbol, &QToolButton::clicked, this, [this] { specialCharClick(true); });
    connect(TBTrennstelle, &QToolButton::clicked, this, [this] { hyphenClick(); });
    // An item chosen from the list: its number; the focus stays in the box.
    connect(CBSize, qOverload<int>(&QComboBox::activated), this, [this](int Index) {
        if (Index >= 0)
            applySize(CBSize->itemText(Index), false);
    });
    CBSize->installEventFilter(this);
    CBSize->lineEdit()->installEventFilter(this);
    // This signal also comes when SetInfos() selects the entry of a newly bound field, hence the
    // test of FUpdating. A negative index has no alignment attached.
    connect(CBVertAusrichtung, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int Index) {
        if (FUpdating || !FFeld || Index < 0)
            return;
        FFeld->SetAlignmentV(TStringAlignment(CBVertAusrichtung->itemData(Index).toInt()));
        textChanged();
    });
    SerNav->OnFieldClick = [this](int Field) { fieldClick(Field); };
    SerNav->OnRecordChanged = [this](QObject*) { recordChanged(); };
}

bool TFraObjVarText::eventFilter(QObject* Watched, QEvent* Event)
{
    // The box hands its keys and focus to its line edit directly, past any filter there: both are watched.
    if (Watched == CBSize || Watched == CBSize->lineEdit()) {
        if (Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            // Both Enter keys apply the size and move on to the editor. The key ends here and
            // reaches neither the box nor the frame.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                applySize(CBSize->lineEdit()->text(), true);
                return true;
            }
            // Digits and the decimal comma reach the box; keys without a character (Backspace, arrows) pass.
            const QString text = key->text();
            // Tests the first character the key gives. A letter is swallowed, while control
            // characters, as Ctrl+C gives them, are not printable and pass, so that shortcuts go
            // on working.
            if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit()
                && text.at(0) != RegionalSettings().DecimalSeparator)
                return true;
        } else if (Event->type() == QEvent::FocusOut) {
            // Leaving the box takes what it shows, an empty box as 8; the box's own list is no leaving.
            const auto reason = static_cast<QFocusEvent*>(Event)->reason();
            // Opening a popup or switching to another window leaves the text in the box unapplied;
            // any other loss of focus applies it.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                applySize(CBSize->lineEdit()->text(), false);
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// Binds the field and loads editor, alignment and mail-merge bars while FUpdating holds back the
// handlers. With a null field it stops after the pointers are changed, and the button handlers
// then do nothing because they test FFeld.
void TFraObjVarText::SetInfos(TFeldVarText* Feld, TFraSchrift* FraSchrift)
{
    {
        // Restores the former value at the end of the inner block, also on the early return.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        FFeld = Feld;
        FFraSchrift = FraSchrift;
        // A variable of the text shown before is no part of the new one.
        FVarPart = nullptr;
        if (!Feld)
            return;
        TextEdit->SetEditSize(Feld->Width(), Feld->Height());
        TextEdit->SetFormText(Feld->VarText());
        // Compares the attached number and not the position. If no entry matches, the box stays as
        // it is.
        for (int i = 0; i < CBVertAusrichtung->count(); ++i)
            if (CBVertAusrichtung->itemData(i).toInt() == int(Feld->AlignmentV()))
                CBVertAusrichtung->setCurrentIndex(i);
        UpdateSeriendruck();
        // Variables can be edited only while there are rows to show them with.
        TextEdit->SetNoSource(GetSeriendruckInfo().RecordCount() == 0);
    }
    // Outside the block above, since it sets FUpdating for itself. The buttons can follow only now
    // that the new text is in the editor.
    UpdateButtons();
}

void TFraObjVarText::UpdateSeriendruck()
{
    // Allows the host to call this before a field is bound.
    if (!FFeld)
        return;
    SerNav->UpdateSeriendruck();
}

// Only passes the call on to the host; the field and the editor are not touched.
void TFraObjVarText::ChangeText()
{
    if (OnInputChanged)
        OnInputChanged(this);
}

// Makes the bar show what the editor says about the selection. It runs on each change of the
// selection and after the bar's commands, so the buttons follow the text and not the click.
// FUpdating keeps handlers from taking these settings for input.
void TFraObjVarText::UpdateButtons()
{
    const QScopedValueRollback<bool> updating(FUpdating, true);
    const TMyFormTextAttributes* attributes = TextEdit->RangeTextAttributes();
    TBFett->SetState(triStateOf(attributes->Bold()));
    TBKursiv->SetState(triStateOf(attributes->Italic()));
    TBGrossBuchstb->SetState(triStateOf(attributes->Uppercase()));
    TBKapitaelchen->SetState(triStateOf(attributes->SmallCaps()));
    const TMyFormTextUnderline underline = attributes->Underline();
    // Underline has more than two values: differing kinds in the selection show as mixed, none as
    // off, and any one kind as on.
    TBUnterstr->SetState(underline == mftuDifferent ? 2 : underline == mftuNone ? 0 : 1);
    // What the user is typing stays; otherwise the box shows the selection's size.
    if (!CBSize->lineEdit()->isModified() || !CBSize->hasFocus()) {
        // The line edit's modified flag tells typed text from shown text. With it cleared, the
        // next change of selection may overwrite the box again, even while it has the focus.
        CBSize->setEditText(varTextSizeText(attributes->FontSize()));
        CBSize->lineEdit()->setModified(false);
    }
    const TBTJustification justification = TextEdit->RangeParaAttributes()->Justification();
    // The array follows the numeric values of TBTJustification: button i is down when the value is
    // i. For btjustHard all four appear half pressed, so a new button or a changed order must fit
    // the enumeration.
    TTriStateToolButton* const aligns[] = {TBLinks, TBZentriert, TBRechts, TBBlock};
    for (int i = 0; i < 4; ++i)
        aligns[i]->SetState(justification == btjustHard ? 2 : int(justification) == i ? 1 : 0);
}

void TFraObjVarText::textEditChange()
{
    // The editor can also report while SetInfos() loads a text; that is no change by the user.
    if (FUpdating || !FFeld)
        return;
    textChanged();
}

// The one place that tells the host of a changed text or vertical alignment. While FUpdating is
// set nothing is reported.
void TFraObjVarText::textChanged()
{
    if (FUpdating)
        return;
    if (OnTextChanged)
        OnTextChanged(this);
}

// The button has already switched when this runs, so its checked state is the value wanted. A
// mixed button has become checked by then and gives the attribute to the whole selection.
void TFraObjVarText::styleClick(TTriStateToolButton* Button, int Style)
{
    if (FUpdating || !FFeld)
        return;
    TMyFormTextAttributes* attributes = TextEdit->RangeTextAttributes();
    const TBoolState value = Button->isChecked() ? bsTrue : bsFalse;
    switch (Style) {
    case 0: attributes->SetBold(value); break;
    case 1: attributes->SetItalic(value); break;
    // Switching on always gives a single line, since the button cannot say which kind is meant.
    case 2: attributes->SetUnderline(Button->isChecked() ? mftuSingle : mftuNone); break;
    case 3: attributes->SetUppercase(value); break;
    default: attributes->SetSmallCaps(value); break;
    }
    // Read back from the editor, so the bar shows what the text really has now.
    UpdateButtons();
}

// Receives one of the btjust values as a number and applies it to the paragraphs of the selection.
void TFraObjVarText::alignClick(int Justification)
{
    if (FUpdating || !FFeld)
        return;
    TextEdit->RangeParaAttributes()->SetJustification(TBTJustification(Justification));
    // The four are one group: the chosen one stays down, also when it was down already.
    UpdateButtons();
}

// One handler for both colours: Background selects the highlight, otherwise the font colour is
// meant. The variable color carries the present value into the dialog and the chosen one out of
// it.
void TFraObjVarText::colorClick(bool Background)
{
    if (FUpdating || !FFeld)
        return;
    TMyFormTextAttributes* attributes = TextEdit->RangeTextAttributes();
    TARGB color = Background ? attributes->BackColor() : attributes->FontColor();
    // A mixed colour offers black to start from.
    if (color == MFTMixedColor)
        color = 0xFF000000;
    // On cancelling, neither the text nor the focus is changed.
    if (!TDlgColors::Execute(color))
        return;
    if (Background)
        attributes->SetBackColor(color);
    else
        attributes->SetFontColor(color);
    UpdateButtons();
    // The dialog had the focus; back in the editor the user can go on typing.
    TextEdit->setFocus();
}

void TFraObjVarText::fontDialogClick()
{
    if (!FFeld)
        return;
    // The dialog shows the selected text as its sample, or the first line if nothing is selected.
    QString sample = TextEdit->SelText();
    if (sample.isEmpty())
        sample = TextEdit->FirstLineText();
    // The dialog is given the attributes of the selection themselves, so there is no step here
    // that copies a result back.
    if (!TDlgSchriften::Execute(QStringLiteral("Schrift auswählen:"), TextEdit->RangeTextAttributes(), sample))
        return;
    UpdateButtons();
    TextEdit->setFocus();
}

void TFraObjVarText::defaultClick()
{
    if (FUpdating || !FFeld)
        return;
    TextEdit->RangeTextAttributes()->SetDefault();
    UpdateButtons();
    TextEdit->setFocus();
}

// Symbol passes on which of the two buttons was clicked. The dialog is given the editor to work
// with, so this method inserts nothing itself.
void TFraObjVarText::specialCharClick(bool Symbol)
{
    if (FUpdating || !FFeld)
        return;
    // Any result but 1 ends here, without a refresh and without a report to the host.
    if (TDlgSonderzeichen::Execute(TextEdit, Symbol) != 1)
        return;
    UpdateButtons();
    textChanged();
}

void TFraObjVarText::hyphenClick()
{
    if (!FFeld)
        return;
    // Goes in as a character of the text. Unlike specialCharClick(), this reports nothing itself.
    TextEdit->InsertText(QString(QChar(MFTSoftHyphen)));
    TextEdit->setFocus();
}

// Takes a size from the list, from Enter or from leaving the box; only Enter asks for the focus to
// move to the editor.
void TFraObjVarText::applySize(const QString& Text, bool FocusEditor)
{
    if (FUpdating || !FFeld)
        return;
    TextEdit->RangeTextAttributes()->SetFontSize(varTextSizeOf(Text));
    if (FocusEditor)
        TextEdit->setFocus();
    // Has to follow the change of focus: a typed text is kept while the box has the focus. After
    // "99" and Enter the box has lost it and shows the size the editor reports, as 99 was limited
    // to 48.
    UpdateButtons();
}

// Puts the chosen field into the text as a variable. If the caret is at a variable already, the
// user is asked whether to replace it or to insert before it.
void TFraObjVarText::fieldClick(int Field)
{
    if (!FFeld)
        return;
    const QString name = GetSeriendruckInfo().GetFieldName(Field);
    if (name.isEmpty())
        return;
    // The editor reports the variable at the caret; one of a text changed since is no longer there.
    bool onVariable = false;
    // FVarPart may point to a part deleted since, so the search only compares addresses and does
    // not look into it. It is used below only once it has been found in the present text.
    if (FVarPart) {
        const TMyFormText* text = TextEdit->FormText();
        for (int p = 0; p < text->ParaCount() && !onVariable; ++p)
            for (int i = 0; i < text->GetPara(p)->PartsCount() && !onVariable; ++i)
                onVariable = text->GetPara(p)->GetPart(i) == FVarPart;
    }
    if (!onVariable) {
        TextEdit->InsertVariable(name);
    } else {
        DlgVarErsetzen->Prepare(FormatStrings(DlgVarErsetzen->JoinedInfo(), {name, FVarPart->VarName()}));
        // Own answers for the three buttons, so that closing the question counts as "Abbrechen".
        const int answers[] = {mrYes, mrNo, mrCancel};
        // Button i is looked up as "Btn1" to "Btn3" and gets the answer at the same position in
        // the array. A name that is not found is passed over.
        for (int i = 0; i < 3; ++i)
            if (auto* button = DlgVarErsetzen->DlgForm()->findChild<TImgButton*>(QStringLiteral("Btn%1").arg(i + 1)))
                button->SetModalResult(answers[i]);
        // Only yes and no lead to a change; cancelling leaves the text as it was.
        const int answer = DlgVarErsetzen->Finish(DlgVarErsetzen->Exec());
        if (answer == mrYes)
            TextEdit->ChangeVarName(FVarPart, name);
        else if (answer == mrNo)
            TextEdit->InsertVariable(name);
    }
    // Reached after each answer, cancelling included, so the caret is back in the text.
    TextEdit->setFocus();
}

void TFraObjVarText::recordChanged()
{
    if (!FFeld)
        return;
    // No value of the field changed, only what its variables show.
    FFeld->ResetTextChars();
    // Characters and bitmap go before the editor is updated and the host is told, so that nothing
    // drawn afterwards still uses the former record.
    FFeld->FreeShowBitmap();
    TextEdit->Update();
    // Reported apart from OnTextChanged, as switching records is no edit of the text.
    if (OnSerChanged)
        OnSerChanged(this);
}

void TFraObjVarText::FlushTextNotice()
{
    // The editor holds its pending change itself, so this frame needs no timer of its own.
    TextEdit->FlushChange();
}

void TFraObjVarText::hideEvent(QHideEvent* Event)
{
    // A change still waiting is given before the frame disappears, not some time after.
    FlushTextNotice();
    QWidget::hideEvent(Event);
}
