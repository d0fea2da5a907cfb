// The rich-text font dialog: face list with typing, styles of the face, sizes, effects and the preview.
#include "editors/dlgricheditfont.h"

#include "editors/dialogbuttons.h"
#include "text/richtext/drawrichtext.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/paintbox.h"
#include "widgets/wholetext.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Draws each face's name in that face, trimmed with an ellipsis, centred vertically.
class TFaceItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws background, name and focus frame itself without calling the base class, so the colours
    // for selected and disabled rows have to be picked here from the option's palette.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // initStyleOption writes the item's data into the option, and the one passed in is const,
        // so the work is done on a copy.
        QStyleOptionViewItem option = Option;
        initStyleOption(&option, Index);
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        // The painter is shared by the rows of the view, so the font and pen set for one face must
        // be taken back by the restore at the end.
        Painter->save();
        Painter->fillRect(option.rect, option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
        const QString family = Index.data(Qt::DisplayRole).toString();
        // The same font has to serve for drawing and for elidedText below, or the ellipsis would
        // be placed by the letter widths of another face.
        const QFont font = FaceItemFont(family, FaceItemPixelHeight);
        Painter->setFont(font);
        Painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        QRect text = option.rect.translated(-2, 0);
        // A long name ends with the ellipsis at the list's visible edge.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
            text.setRight(std::min(text.right(), view->viewport()->width() - 1));
        Painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(family, Qt::ElideRight, text.width()));
        // drawRect with a one-pixel pen reaches one pixel past the given width and height, so the
        // frame is made a pixel smaller to stay within the row.
        if (option.state & QStyle::State_HasFocus) {
            Painter->setPen(QPen(option.palette.color(group, QPalette::Text), 1, Qt::DotLine));
            Painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        Painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Faces differ in line height, so the rows get a fixed 22 pixels for names drawn at about
        // 18. Equal heights also fit the uniform item sizes set on the face list.
        return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), 22);
    }
};

// A list whose choices by key count as clicks: arrows, paging and typed letters choose an entry as the mouse does.
class TChoiceListBox : public QListWidget {
public:
    using QListWidget::QListWidget;

    // May be empty, so both handlers test it before the call. A current item set by code does not
    // come through here, so the dialog can move the selection without running its own handlers.
    std::function<void()> OnChoice;

protected:
    void keyPressEvent(QKeyEvent* Event) override
    {
        // The state is taken before the base class handles the key and compared afterwards. A Down
        // key on the last row changes nothing and gives no call; a key that toggles the selection
        // of the current entry does.
        const QListWidgetItem* before = currentItem();
        const bool wasSelected = before && before->isSelected();
        QListWidget::keyPressEvent(Event);
        const QListWidgetItem* now = currentItem();
        if ((now != before || (now && now->isSelected() != wasSelected)) && OnChoice)
            OnChoice();
    }
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        QListWidget::mouseReleaseEvent(Event);
        // A release counts even on the entry that is current already, so a click can bring its
        // text back into the input above the list. Releases on the empty area below the entries do
        // not count.
        if (Event->button() == Qt::LeftButton && itemAt(Event->position().toPoint()) && OnChoice)
            OnChoice();
    }
};

} // namespace

// Stays with Arial for a symbol face, for a family the font database does not know, and for one
// where the search below finds none of the four styles.
QFont FaceItemFont(const QString& Family, double PixelHeight)
{
    QFont font(QStringLiteral("Arial"));
    const bool symbol = QFontDatabase::writingSystems(Family).contains(QFontDatabase::Symbol);
    if (!symbol && QFontDatabase::hasFamily(Family)) {
        const QStringList styles = QFontDatabase::styles(Family);
        // Regular, italic, bold, bold italic: the first the face has.
        for (const auto& face : {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
            // Named copies: a lambda may not capture structured bindings in clang 14.
            const bool bold = face.first;
            const bool italic = face.second;
            // A style is bold here when its weight is above Medium: 600 and 700 count as bold, 400
            // and 500 do not. The slant must match too, so a family with nothing but a bold italic
            // is found in the fourth round.
            const auto it = std::find_if(styles.begin(), styles.end(), [&](const QString& style) {
                return (QFontDatabase::weight(Family, style) > QFont::Medium) == bold
                       && QFontDatabase::italic(Family, style) == italic;
            });
            if (it != styles.end()) {
                font = QFont(Family);
                font.setBold(bold);
                font.setItalic(italic);
                break;
            }
        }
    }
    // Qt rejects a pixel size of zero or less, hence the lower bound of 1. FaceItemPixelHeight is
    // about 17.64 and is rounded to 18.
    font.setPixelSize(std::max(1, int(std::lround(PixelHeight))));
    return font;
}

namespace {

// Used by the preview while no face is selected, for example when the selection mixes faces.
// Finish does not write it to the attributes.
const QString previewDefaultFace = QStringLiteral("Times New Roman");
const QString previewSample = QStringLiteral("ABCD abcd ÄÖÜ äöüß 01234567890");
constexpr int previewDefaultSize = 10;

// Case counts: "arial" does not find "Arial". The result is null when no entry has the text, and
// the first one when several do.
QListWidgetItem* itemWithText(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

// For a mixed value the style bit does not speak for the whole selection, so it is ignored and the
// box is greyed. Finish reads a greyed box as undecided.
Qt::CheckState effectState(TREFontStyles styles, TREFontStyle style, bool consistent)
{
    if (!consistent)
        return Qt::PartiallyChecked;
    return styles & style ? Qt::Checked : Qt::Unchecked;
}

} // namespace

TDlgRichEditFont::TDlgRichEditFont(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgRichEditFont"));
    setWindowTitle(QStringLiteral("Schrift / Zeichen"));
    setFixedSize(433, 389);
    auto* main = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    main->addLayout(grid);

    auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    grid->addWidget(label("Label1", QStringLiteral("Schriftart:")), 0, 0);
    EdtArt = new QLineEdit(this);
    KeepWholeText(EdtArt);
    EdtArt->setObjectName(QStringLiteral("EdtArt"));
    grid->addWidget(EdtArt, 1, 0);
    auto* faces = new TChoiceListBox(this);
    // Clicks and keys in the list end in faceSelected. The callback is set through the local
    // pointer because the member has the type QListWidget, which has no OnChoice.
    faces->OnChoice = [this] { faceSelected(); };
    LBArt = faces;
    LBArt->setObjectName(QStringLiteral("LBArt"));
    // The entries are kept in alphabetical order, so a row does not match a position in the Fonts
    // given to Prepare. Faces are therefore looked up by their text.
    LBArt->setSortingEnabled(true);
    LBArt->setUniformItemSizes(true);
    // A view does not own its delegate; it is deleted by its parent, the list.
    LBArt->setItemDelegate(new TFaceItemDelegate(LBArt));
    grid->addWidget(LBArt, 2, 0);

    grid->addWidget(label("Label2", QStringLiteral("Schriftschnitt:")), 0, 1);
    EdtSchnitt = new QLineEdit(this);
    EdtSchnitt->setObjectName(QStringLiteral("EdtSchnitt"));
    // Filled by styleSelected from the list below. Finish takes an empty text to mean that no
    // style was decided, so the field must not be open to typing.
    EdtSchnitt->setReadOnly(true);
    grid->addWidget(EdtSchnitt, 1, 1);
    auto* styles = new TChoiceListBox(this);
    styles->OnChoice = [this] { styleSelected(); };
    LBSchnitt = styles;
    LBSchnitt->setObjectName(QStringLiteral("LBSchnitt"));
    grid->addWidget(LBSchnitt, 2, 1);

    grid->addWidget(label("Label3", QStringLiteral("Schriftgrad:")), 0, 2);
    IIGrad = new TIntInput(this);
    IIGrad->setObjectName(QStringLiteral("IIGrad"));
    // typedSize clamps to these two bounds, so they also limit the sizes that the preview and
    // Finish work with.
    IIGrad->SetMin(4);
    IIGrad->SetMax(72);
    IIGrad->SetValue(6);
    IIGrad->SetWrap(false);
    // A selection with mixed sizes is shown as an empty input.
    IIGrad->SetBlankAllowed(true);
    grid->addWidget(IIGrad, 1, 2);
    auto* sizes = new TChoiceListBox(this);
    // Choosing the size that already stands in the input leaves its text unchanged and raises no
    // textChanged, so the flag and the update are handled here as well. Otherwise a click on 10
    // with 10 shown would not count as the user's choice.
    sizes->OnChoice = [this] {
        if (const QListWidgetItem* item = LBGrad->currentItem(); item && item->isSelected()) {
            IIGrad->SetText(item->text());
            FSizeTouched = true;
            sizeChanged();
        }
    };
    LBGrad = sizes;
    LBGrad->setObjectName(QStringLiteral("LBGrad"));
    // The list is not sorted, so the order given here holds; sorted as text, 10 would stand before
    // 6.
    for (const char* size :
         {"6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48"})
        LBGrad->addItem(QString::fromLatin1(size));
    grid->addWidget(LBGrad, 2, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    main->addWidget(label("Label4", QStringLiteral(" Effekte: ")));
    auto* effects = new QGridLayout;
    main->addLayout(effects);
    auto box = [this](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    CBUnderline = box("CBUnderline", QStringLiteral("Normal Unterstrichen"));
    CBDotted = box("CBDotted", QStringLiteral("Punktiert unterstrichen"));
    CBSuperScript = box("CBSuperScript", QStringLiteral("Hochgestellt"));
    CBSubScript = box("CBSubScript", QStringLiteral("Tiefgestellt"));
    CBStrikeOut = box("CBStrikeOut", QStringLiteral("Durchgestrichen"));
    effects->addWidget(CBUnderline, 0, 0);
    effects->addWidget(CBDotted, 1, 0);
    effects->addWidget(CBSuperScript, 0, 1);
    effects->addWidget(CBSubScript, 1, 1);
    effects->addWidget(CBStrikeOut, 0, 2);

    main->addWidget(label("Label5", QStringLiteral(" Vorschau: ")));
    PBVorschau = new TPaintBox(this);
    PBVorschau->setObjectName(QStringLiteral("PBVorschau"));
    PBVorschau->setFixedSize(417, 73);
    PBVorschau->OnPaint = [this](QPainter& Canvas) { paintPreview(Canvas); };
    main->addWidget(PBVorschau);

    auto* buttons = new QHBoxLayout;
    main->addLayout(buttons);
    buttons->addStretch();
    BtnUebernehmen = AddDialogButton(this, buttons, "BtnUebernehmen", QStringLiteral("Übernehmen"), mrYes, true);
    BtnVerwerfen = AddDialogButton(this, buttons, "BtnVerwerfen", QStringLiteral("Verwerfen"), mrNo, false, true);

    // Connected after the controls have their start values, so SetValue(6) above runs no handler.
    // Prepare writes to EdtArt later and holds faceTyped off with FUpdating.
    connect(EdtArt, &QLineEdit::textChanged, this, [this] { faceTyped(); });
    // Every keystroke, whether or not the input has the focus yet.
    connect(IIGrad->Edit(), &QLineEdit::textChanged, this, [this] {
        FSizeTouched = true;
        sizeChanged();
    });
    // clicked is not raised by setCheckState, so Prepare can set the boxes and effectClicked can
    // clear the opposite one without a second round. The inner lambda copies its arguments because
    // it outlives this call.
    auto effect = [this](QCheckBox* b, QCheckBox* excluded, TREFontStyle style) {
        connect(b, &QCheckBox::clicked, this, [=, this] { effectClicked(b, excluded, style); });
    };
    // Normal and dotted underline exclude each other, as do superscript and subscript. Strike-out
    // goes with any of them.
    effect(CBUnderline, CBDotted, rfsUnderline);
    effect(CBDotted, CBUnderline, rfsDotted);
    effect(CBSuperScript, CBSubScript, rfsSuperScript);
    effect(CBSubScript, CBSuperScript, rfsSubScript);
    effect(CBStrikeOut, nullptr, rfsStrikeOut);
}

TDlgRichEditFont* TDlgRichEditFont::Instance()
{
    // The instance keeps its controls and fields between runs, so Prepare has to reset whatever
    // the previous run left behind.
    static TDlgRichEditFont* instance = new TDlgRichEditFont;
    return instance;
}

bool TDlgRichEditFont::Execute(TTextAttributes2* TextAttributes, const QString& Text, const QStringList& Fonts)
{
    TDlgRichEditFont* dialog = Instance();
    dialog->Prepare(TextAttributes, Text, Fonts);
    // Any result other than mrYes leaves the attributes untouched, because Finish is the step that
    // writes to them.
    if (RunModal(dialog) != mrYes)
        return false;
    dialog->Finish(TextAttributes);
    return true;
}

// Lists the styles by name and stores a number with each: 2 for bold plus 1 for italic. A slanted
// style of weight 700 gets 3. Several names can share a number; Light and Regular both get 0.
void TDlgRichEditFont::fillStyles(const QString& Face)
{
    struct TStyleItem {
        QString Name;
        int Number;
    };
    std::vector<TStyleItem> items;
    for (const QString& style : QFontDatabase::styles(Face)) {
        if (std::any_of(items.begin(), items.end(), [&](const TStyleItem& i) { return i.Name == style; }))
            continue;
        const int number =
            (QFontDatabase::weight(Face, style) > QFont::Normal ? 2 : 0) + (QFontDatabase::italic(Face, style) ? 1 : 0);
        items.push_back({style, number});
    }
    // Gives the order regular, italic, bold, bold italic. Styles with the same number stay in the
    // database's order, and selectStyleItem looks them up from the top.
    std::stable_sort(items.begin(), items.end(),
                     [](const TStyleItem& a, const TStyleItem& b) { return a.Number < b.Number; });
    LBSchnitt->clear();
    for (const TStyleItem& i : items) {
        // Passing the list to the constructor appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(i.Name, LBSchnitt);
        item->setData(Qt::UserRole, i.Number);
    }
}

void TDlgRichEditFont::selectStyleItem(bool Bold, bool Italic)
{
    auto indexOf = [this](int number) {
        for (int i = 0; i < LBSchnitt->count(); ++i)
            if (LBSchnitt->item(i)->data(Qt::UserRole).toInt() == number)
                return i;
        return -1;
    };
    // The fallback for a missing italic is the upright style of the same weight. A face with
    // Regular, Italic and Bold that is asked for bold italic has no number 3 and stays on the row
    // of Bold. With neither found, the row is -1 and no style is selected.
    int row = indexOf(Bold ? 2 : 0);
    if (const int exact = indexOf(int(Bold) * 2 + int(Italic)); exact > 0)
        row = exact;
    LBSchnitt->setCurrentRow(row);
}

// Gives -1 without a selection. Callers test for at least 2 and for 1 or 3, so -1 reads as neither
// bold nor italic. An item can be current without being selected, so both are checked.
int TDlgRichEditFont::selectedStyleNumber() const
{
    const QListWidgetItem* item = LBSchnitt->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

void TDlgRichEditFont::Prepare(const TTextAttributes2* TextAttributes, const QString& Text, const QStringList& Fonts)
{
    // While this is set, faceTyped ignores the text changes below; otherwise writing the name
    // would start a search in the list and change its selection.
    FUpdating = true;
    FText = Text;
    LBArt->clear();
    LBArt->addItems(Fonts);
    const TConsistentAttributes2 consistent = TextAttributes->ConsistentAttributes();
    const TREFontStyles styles = TextAttributes->Style();
    FPreviewStyles = {};
    if (consistent & isFace) {
        EdtArt->setText(TextAttributes->Name());
        LBArt->setCurrentItem(itemWithText(LBArt, TextAttributes->Name()));
    } else {
        EdtArt->clear();
        LBArt->setCurrentRow(-1);
        LBArt->clearSelection();
    }
    FUpdating = false;
    // Fills the style list for this face, so it must run before a style is chosen below. The style
    // it carries over from the previous run is replaced there.
    if (LBArt->currentItem() && LBArt->currentItem()->isSelected())
        faceSelected();
    if ((consistent & isBold) && (consistent & isItalic)) {
        selectStyleItem(styles & rfsBold, styles & rfsItalic);
    } else {
        // With mixed weight or slant, Arial's styles are offered and none is chosen. EdtSchnitt
        // then stays empty, and Finish leaves bold and italic alone until the user picks a style.
        fillStyles(QStringLiteral("Arial"));
        LBSchnitt->setCurrentRow(-1);
        EdtSchnitt->clear();
    }
    // Carries the list's choice, or its absence, into EdtSchnitt and into the bold and italic bits
    // of the preview.
    styleSelected();
    if (consistent & isSize) {
        IIGrad->SetValue(TextAttributes->Size());
        LBGrad->setCurrentItem(itemWithText(LBGrad, QString::number(TextAttributes->Size())));
    } else {
        IIGrad->SetText(QString());
        LBGrad->setCurrentRow(-1);
    }
    // One consistency bit covers both kinds of underline, so the two boxes are greyed together.
    const bool underline = consistent & isUnderline;
    CBUnderline->setTristate(!underline);
    CBDotted->setTristate(!underline);
    CBUnderline->setCheckState(effectState(styles, rfsUnderline, underline));
    CBDotted->setCheckState(effectState(styles, rfsDotted, underline));
    // Tristate is switched on or off in every run, because the box still has the mode of the
    // previous one.
    CBSubScript->setTristate(!(consistent & isSubScript));
    CBSubScript->setCheckState(effectState(styles, rfsSubScript, consistent & isSubScript));
    CBSuperScript->setTristate(!(consistent & isSuperScript));
    CBSuperScript->setCheckState(effectState(styles, rfsSuperScript, consistent & isSuperScript));
    CBStrikeOut->setTristate(!(consistent & isStrikeOut));
    CBStrikeOut->setCheckState(effectState(styles, rfsStrikeOut, consistent & isStrikeOut));
    // A greyed box adds nothing, so the preview shows a mixed effect as off. The bits are added to
    // those styleSelected has set, so bold and italic remain.
    for (QCheckBox* b : {CBUnderline, CBDotted, CBSubScript, CBSuperScript, CBStrikeOut})
        if (b->checkState() == Qt::Checked)
            FPreviewStyles |= b == CBUnderline     ? rfsUnderline
                              : b == CBDotted      ? rfsDotted
                              : b == CBSubScript   ? rfsSubScript
                              : b == CBSuperScript ? rfsSuperScript
                                                   : rfsStrikeOut;
    sizeChanged();
    updateFaceState();
    // Must come last: filling the input above can raise textChanged, whose handler sets this flag.
    // Left set, it would make Finish write 72 for a selection of size 100 that the user did not
    // touch.
    FSizeTouched = false;
}

void TDlgRichEditFont::faceSelected()
{
    QListWidgetItem* item = LBArt->currentItem();
    if (!item || !item->isSelected())
        return;
    // Read before fillStyles empties the list, so that the style of the old face can be looked for
    // in the new one. Bold, number 2, leads to the new face's bold style if it has one.
    const int number = selectedStyleNumber();
    // Without this, setText would call faceTyped and search the list for the name that was just
    // taken from it.
    FUpdating = true;
    EdtArt->setText(item->text());
    FUpdating = false;
    fillStyles(item->text());
    selectStyleItem(number >= 2, number == 1 || number == 3);
    styleSelected();
    updateFaceState();
}

void TDlgRichEditFont::faceTyped()
{
    if (FUpdating)
        return;
    const QString text = EdtArt->text();
    // There are three outcomes: a complete name selects its entry, the beginning of a name scrolls
    // to the first such entry, and anything else clears the choice.
    if (QListWidgetItem* exact = itemWithText(LBArt, text)) {
        LBArt->setCurrentItem(exact);
        updateFaceState();
        return;
    }
    // An empty text would count as the beginning of any name, so it goes straight on to clearing
    // the choice. Case is ignored here: "tim" scrolls to Times New Roman, while the lookup above
    // needs the exact spelling.
    if (!text.isEmpty()) {
        for (int i = 0; i < LBArt->count(); ++i)
            if (LBArt->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
                // Only the view moves; the choice stays as it was.
                LBArt->scrollToItem(LBArt->item(i), QAbstractItemView::PositionAtTop);
                return;
            }
    }
    LBArt->setCurrentRow(-1);
    LBArt->clearSelection();
    updateFaceState();
}

void TDlgRichEditFont::updateFaceState()
{
    const bool selected = LBArt->currentItem() && LBArt->currentItem()->isSelected();
    // An empty name is allowed and leaves the face as it is; a name that is not selected in the
    // list blocks "Übernehmen". In that state the preview is not repainted either.
    const bool enabled = EdtArt->text().isEmpty() || selected;
    BtnUebernehmen->setEnabled(enabled);
    if (enabled)
        PBVorschau->update();
}

// Follows the list's selection and not the typed text, so an unfinished name is not used as a
// face.
QString TDlgRichEditFont::PreviewFace() const
{
    const QListWidgetItem* item = LBArt->currentItem();
    return item && item->isSelected() ? item->text() : previewDefaultFace;
}

int TDlgRichEditFont::typedSize() const
{
    // The text as typed: the value follows it only when the input is left.
    bool ok = false;
    const int size = IIGrad->Text().trimmed().toInt(&ok);
    // With the bounds 4 and 72, "100" gives 72 and "1", typed on the way to "12", gives 4. An
    // empty or non-numeric text gives -1. Valid results are thus above zero, which the callers
    // rely on.
    return ok ? std::clamp(size, IIGrad->Min(), IIGrad->Max()) : -1;
}

int TDlgRichEditFont::PreviewSize() const
{
    const int size = typedSize();
    return size < 0 ? previewDefaultSize : size;
}

void TDlgRichEditFont::styleSelected()
{
    const int number = selectedStyleNumber();
    // The current item may be null when the number is -1, so its text is read just for a real
    // selection.
    EdtSchnitt->setText(number < 0 ? QString() : LBSchnitt->currentItem()->text());
    setPreviewStyle(rfsBold, number >= 2);
    setPreviewStyle(rfsItalic, number == 1 || number == 3);
    PBVorschau->update();
}

void TDlgRichEditFont::sizeChanged()
{
    // Lets the size list follow the input: 12 marks its entry, 13 has none and clears the
    // selection. Setting the item by code runs no OnChoice, so nothing is written back to the
    // input.
    if (const int size = typedSize(); size > 0) {
        const QList<QListWidgetItem*> found = LBGrad->findItems(QString::number(size), Qt::MatchExactly);
        if (found.isEmpty()) {
            LBGrad->setCurrentRow(-1);
            LBGrad->clearSelection();
        } else {
            LBGrad->setCurrentItem(found.front());
        }
    }
    PBVorschau->update();
}

// Style may hold several bits, which are switched together. Nothing is repainted here; the callers
// update the preview after their last change.
void TDlgRichEditFont::setPreviewStyle(TREFontStyles Style, bool On)
{
    FPreviewStyles = On ? (FPreviewStyles | Style) : (FPreviewStyles & ~Style);
}

void TDlgRichEditFont::effectClicked(QCheckBox* Box, QCheckBox* Excluded, TREFontStyles Style)
{
    // A click ends the greyed state for good: the box is now the user's choice.
    Box->setTristate(false);
    // The box has its new state by the time clicked arrives. A greyed box goes to checked on the
    // first click, so that click switches the effect on for the whole selection.
    const bool on = Box->checkState() == Qt::Checked;
    if (on && Excluded) {
        // The opposite box may be greyed as well. It becomes a decided "off", so Finish removes
        // that style from the selection too.
        Excluded->setTristate(false);
        Excluded->setCheckState(Qt::Unchecked);
        setPreviewStyle(Excluded == CBDotted      ? rfsDotted
                        : Excluded == CBUnderline ? rfsUnderline
                        : Excluded == CBSubScript ? rfsSubScript
                                                  : rfsSuperScript,
                        false);
    }
    setPreviewStyle(Style, on);
    PBVorschau->update();
}

void TDlgRichEditFont::paintPreview(QPainter& Canvas)
{
    const QRect box(0, 0, PBVorschau->width(), PBVorschau->height());
    Canvas.fillRect(box, Qt::white);
    Canvas.setPen(Qt::black);
    Canvas.drawRect(box.adjusted(0, 0, -1, -1));
    TMyRichEdit* hidden = GetHiddenRichEdit();
    // Without a text from the caller, the preview shows the name in the input above the sample
    // line.
    hidden->setPlainText(FText.isEmpty() ? EdtArt->text() + QLatin1Char('\n') + previewSample : FText);
    // The selection has to cover the text before the alignment is set, so that both lines are
    // centred and not just one.
    hidden->selectAll();
    hidden->Paragraph()->SetAlignment(paaCenter);
    TTextAttributes2* attributes = hidden->DefAttributes();
    attributes->SetName(PreviewFace());
    attributes->SetSize(PreviewSize());
    attributes->SetStyle(FPreviewStyles);
    // For the 417 × 73 box the values are 3, 3, 414 and 70, which keeps the text off the frame.
    const TRect inner{3, 3, box.width() - 3, box.height() - 3};
    DrawRichText(&Canvas, QString::fromLatin1(hidden->FormatedText()), inner, 1, 0);
    // The editor comes from GetHiddenRichEdit and outlives this call, so the preview text is taken
    // out again.
    hidden->clear();
}

void TDlgRichEditFont::Finish(TTextAttributes2* TextAttributes)
{
    // FNewStyles starts as the selection's own style and gets the dialog's choices. FStyleMask
    // collects which bits were decided, starting empty because the instance is reused.
    FNewStyles = TextAttributes->Style();
    FStyleMask = {};
    if (!EdtArt->text().trimmed().isEmpty())
        TextAttributes->SetName(EdtArt->text().trimmed());
    // Bold and italic are decided together: with a style shown, both bits enter the mask, even
    // where the style switches them off.
    if (!EdtSchnitt->text().isEmpty()) {
        const int number = selectedStyleNumber();
        FNewStyles.setFlag(rfsBold, number >= 2);
        FNewStyles.setFlag(rfsItalic, number == 1 || number == 3);
        FStyleMask |= TREFontStyles(rfsBold) | rfsItalic;
    }
    // The input holds only sizes up to 72: a larger size of the selection stays unless the user set another.
    if (const int size = typedSize(); size > 0 && FSizeTouched)
        TextAttributes->SetSize(size);
    const std::pair<QCheckBox*, TREFontStyle> effects[] = {{CBUnderline, rfsUnderline},
                                                           {CBDotted, rfsDotted},
                                                           {CBSuperScript, rfsSuperScript},
                                                           {CBSubScript, rfsSubScript},
                                                           {CBStrikeOut, rfsStrikeOut}};
    for (const auto& [box, style] : effects) {
        // A greyed box stays out of the mask, so SetStyle is not told to change that effect.
        if (box->checkState() == Qt::PartiallyChecked)
            continue;
        FNewStyles.setFlag(style, box->checkState() == Qt::Checked);
        FStyleMask |= style;
    }
    TextAttributes->SetStyle(FNewStyles, FStyleMask);
}
