// The quick font buttons: each change goes into the field's own font, which the field then uses instead of its
// area's.
#include "editors/textframes/textfontbuttons.h"

#include "document/fieldbase/feldtextbasis.h"
#include "drawing/fontinfopersistent.h"
#include "editors/dlgschriften.h"
#include "editors/dlgsonderzeichen.h"
#include "editors/textframes/textstyleimages.h"
#include "widgets/modalresults.h"
#include "widgets/speedbuttons.h"
#include "widgets/stdimages.h"

#include <QHBoxLayout>
#include <QKeyEvent>

namespace {

// Counts in DMStdImages().StdImages22, not in TextStyleImages() like the other image numbers here.
constexpr int BereichSchriftImage = 31;

// Makes a flat 26 x 26 button. With Group above 0 it becomes a toggle that keeps its down state;
// with the default 0 it only fires clicks.
TImgSpeedBtn* newFontButton(QWidget* Parent, const char* Name, const QString& Hint, int Image, int Group = 0)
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
        // Without this, the single button of a group could be pressed but not released again by a
        // click.
        button->SetAllowAllUp(true);
    }
    return button;
}

} // namespace

// Tests only Ctrl and the keypad flag, so further modifiers don't matter: Ctrl+Alt+Minus matches
// too. Event must not be null.
bool IsConditionalHyphenKey(const QKeyEvent* Event)
{
    return Event->key() == Qt::Key_Minus && (Event->modifiers() & Qt::ControlModifier)
           && !(Event->modifiers() & Qt::KeypadModifier);
}

// A null Font is allowed and gives "Arial".
QString MemoFontName(const TFontInfo* Font)
{
    return Font && Font->FontClass() == fcSymbol ? Font->Name() : QStringLiteral("Arial");
}

TTextFontButtons::TTextFontButtons(QWidget* Parent) : QObject(Parent)
{
    BtnFSSchrift = newFontButton(Parent, "BtnFSSchrift", QStringLiteral("Andere Schrift"), ImgAndereSchrift);
    BtnFSNormal = newFontButton(Parent, "BtnFSNormal", QStringLiteral("Normal"), ImgNormal);
    // Each style has a group number of its own, 1 to 4, so pressing one leaves the others down and
    // bold can be combined with italic.
    BtnFSFett = newFontButton(Parent, "BtnFSFett", QStringLiteral("Fett"), ImgFett, 1);
    BtnFSKursiv = newFontButton(Parent, "BtnFSKursiv", QStringLiteral("Kursiv"), ImgKursiv, 2);
    BtnFSUnterstrichen =
        newFontButton(Parent, "BtnFSUnterstrichen", QStringLiteral("Unterstrichen"), ImgUnterstrichen, 3);
    BtnFSDurchgestrichen =
        newFontButton(Parent, "BtnFSDurchgestrichen", QStringLiteral("Durchgestrichen"), ImgDurchgestrichen, 4);
    // Hidden, yet still connected, placed in the row and refreshed, so showing them is enough to
    // bring them into use.
    BtnFSUnterstrichen->hide();
    BtnFSDurchgestrichen->hide();
    BtnFSSonderzeichen =
        newFontButton(Parent, "BtnFSSonderzeichen", QStringLiteral("Sonderzeichen auswählen ..."), ImgSonderzeichen);
    BtnFSSymbole = newFontButton(Parent, "BtnFSSymbole", QStringLiteral("Symbol auswählen ..."), ImgSymbole);
    BtnTrennstelle =
        newFontButton(Parent, "BtnTrennstelle",
                      QStringLiteral("Fügt einen bedingten Trennstrich ein\n(Strg-Bindestrich)"), ImgTrennstelle);
    BtnFSBereichSchrift = newFontButton(Parent, "BtnFSBereichSchrift",
                                        QStringLiteral("Auf Bereichsschrift zurücksetzten"), BereichSchriftImage);
    // Replaces the image list set by newFontButton; the index passed above then selects from this
    // list.
    BtnFSBereichSchrift->SetEnabledImages(&DMStdImages().StdImages22);

    connect(BtnFSSchrift, &TCustomSpeedBtn::clicked, this, [this] { chooseFont(); });
    connect(BtnFSNormal, &TCustomSpeedBtn::clicked, this, [this] { normalStyle(); });
    for (TImgSpeedBtn* button : {BtnFSFett, BtnFSKursiv, BtnFSUnterstrichen, BtnFSDurchgestrichen})
        connect(button, &TCustomSpeedBtn::clicked, this, [this, button] { styleButton(button); });
    connect(BtnFSSonderzeichen, &TCustomSpeedBtn::clicked, this, [this] { insertSpecialCharacter(false); });
    connect(BtnFSSymbole, &TCustomSpeedBtn::clicked, this, [this] { insertSpecialCharacter(true); });
    // Goes straight to the host's editor: it needs no field, changes no font and doesn't call
    // OnFontChanged.
    connect(BtnTrennstelle, &TCustomSpeedBtn::clicked, this, [this] { insert(QString(ConditionalHyphen)); });
    connect(BtnFSBereichSchrift, &TCustomSpeedBtn::clicked, this, [this] { areaFont(); });
}

// The row has no parent yet; the caller must put it into a layout or delete it.
QHBoxLayout* TTextFontButtons::NewRow() const
{
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    for (TImgSpeedBtn* button : {BtnFSSchrift, BtnFSNormal, BtnFSFett, BtnFSKursiv, BtnFSUnterstrichen,
                                 BtnFSDurchgestrichen, BtnFSSonderzeichen, BtnFSSymbole, BtnTrennstelle})
        row->addWidget(button);
    row->addStretch();
    row->addWidget(BtnFSBereichSchrift);
    return row;
}

// SetFeld only stores the pointer, so this has to run after it, or the buttons keep the state of
// the previous field. Without a field nothing changes.
void TTextFontButtons::RefreshStyles()
{
    if (!FFeld)
        return;
    const TFontInfo* font = FFeld->TextFont();
    // Bold can be switched only if the family has both faces. normalStyle relies on this enabled
    // state.
    BtnFSFett->setEnabled(font->HasRegular() && font->HasBold());
    BtnFSKursiv->setEnabled(font->HasItalic() || font->HasBoldItalic());
    BtnFSFett->SetDown(font->Bold());
    BtnFSKursiv->SetDown(font->Italic());
    BtnFSUnterstrichen->SetDown(font->Underline());
    BtnFSDurchgestrichen->SetDown(font->StrikeOut());
}

void TTextFontButtons::fontChanged()
{
    if (OnFontChanged)
        OnFontChanged();
}

void TTextFontButtons::insert(const QString& Text)
{
    if (InsertText)
        InsertText(Text);
}

// The dialog edits a copy, so cancelling leaves the field's font and its use of the area's font
// untouched.
void TTextFontButtons::chooseFont()
{
    if (!FFeld)
        return;
    const QString sample = SampleText ? SampleText() : QString();
    TFontInfo copy(FFeld->TextFont());
    if (!TDlgSchriften::Execute(QStringLiteral("Feldschrift auswählen:"), &copy, sample))
        return;
    FFeld->SetUseParentFont(false);
    FFeld->DefinedFontInfo()->Assign(&copy);
    fontChanged();
}

// Clears the four styles but keeps the face. Whether bold may be cleared is read from BtnFSFett,
// so the button must have been refreshed for the current field.
void TTextFontButtons::normalStyle()
{
    if (!FFeld)
        return;
    FFeld->SetUseParentFont(false);
    TFontInfo* font = FFeld->DefinedFontInfo();
    // A family without a regular face stays bold.
    if (BtnFSFett->isEnabled())
        font->SetBold(false);
    font->SetItalic(false);
    font->SetUnderline(false);
    font->SetStrikeOut(false);
    fontChanged();
}

void TTextFontButtons::styleButton(TImgSpeedBtn* Button)
{
    if (!FFeld)
        return;
    FFeld->SetUseParentFont(false);
    TFontInfo* font = FFeld->DefinedFontInfo();
    // The button's state after the click is the new value of the style, so the font isn't asked
    // for its old one.
    const bool down = Button->Down();
    if (Button == BtnFSFett)
        font->SetBold(down);
    else if (Button == BtnFSKursiv)
        font->SetItalic(down);
    else if (Button == BtnFSUnterstrichen)
        font->SetUnderline(down);
    else
        font->SetStrikeOut(down);
    fontChanged();
}

// Only switches the source of the font; the settings in the field's own font are not cleared here.
void TTextFontButtons::areaFont()
{
    if (!FFeld)
        return;
    FFeld->SetUseParentFont(true);
    fontChanged();
}

void TTextFontButtons::insertSpecialCharacter(bool Symbole)
{
    if (!FFeld)
        return;
    // A local copy that goes to the dialog; it reaches the field only through the mrYes branch
    // below.
    QString fontName = FFeld->TextFont()->Name();
    QChar ch;
    const int result = TDlgSonderzeichen::Execute(fontName, ch, Symbole, true);
    if (result == mrCancel)
        return;
    insert(QString(ch));
    // mrYes also takes over the font name, for the whole field and not just for the new character.
    // Other results except mrCancel only insert the character.
    if (result == mrYes) {
        FFeld->SetUseParentFont(false);
        FFeld->DefinedFontInfo()->SetName(fontName);
    }
    // Called even if only a character was inserted, so the host refreshes in both cases.
    fontChanged();
}
