// Image push button: kinds, glyph choice, styled face, drop-down menu, help and close kinds, modal results.
#include "widgets/imgbutton.h"

#include "widgets/appservices.h"
#include "widgets/buttonglyph.h"
#include "widgets/controlhelpers.h"
#include "widgets/modalresults.h"
#include "widgets/stdimages.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {
// Draws a push button whose face is a style bevel with its own glyph and caption on top, and
// decides what a click does. TButtonGlyphs holds the image settings and turns them into one list
// and index; painting and the size hint both go through that choice, so they agree on the picture.
// Clicks arrive in DoClick, which serves help and close first and otherwise runs the linked action
// before ending the dialog. Kind() is a getter that can change state: once the presets were
// altered it drops the kind, so code that needs the plain stored value reads StoredKind().
constexpr const char* ImageIndexProperty = "ImageIndex";
} // namespace

// Only the 18-pixel size heeds EnabledLook. A value outside the enum gives null, which Choice
// turns into index -1.
const TCustomImageList* StandardImages(TBtnDefaultSize Size, bool EnabledLook)
{
    TDMStdImages& images = DMStdImages();
    switch (Size) {
    case dsImages18: return EnabledLook ? &images.DefButtonsEnabled : &images.DefButtonsDisabled;
    case dsImages22: return &images.StdImages22;
    case dsImages32: return &images.StdImages32;
    }
    return nullptr;
}

int ActionImageIndex(const QAction* Action)
{
    // The validity check keeps an unset property apart from a stored 0, which would name the first
    // image.
    const QVariant value = Action->property(ImageIndexProperty);
    return value.isValid() ? value.toInt() : -1;
}

void SetActionImageIndex(QAction* Action, int Index)
{
    Action->setProperty(ImageIndexProperty, Index);
    // Setting a dynamic property does not emit changed() by itself; without this, linked buttons
    // would keep the old picture.
    emit Action->changed();
}

TImgButton::TImgButton(QWidget* Parent) : QPushButton(Parent)
{
    resize(125, 30);
    // Connected first, so the kind's work and the modal result come before handlers connected later.
    connect(this, &QAbstractButton::clicked, this, &TImgButton::DoClick);
}

void TImgButton::SetKind(TImgButtonKind Value, bool Loading)
{
    // Setting the stored kind again does nothing, so presets altered since then are not restored.
    if (Value == FGlyphs.Kind)
        return;
    // bkCustom brings no presets: caption, roles and modal result stay as they are.
    if (Value != bkCustom) {
        const TImgButtonKindInfo& info = ImgButtonKindInfo(Value);
        SetDefault(info.Role == krDefault);
        FCancel = info.Role == krCancel;
        // Even while loading, an empty caption is filled from the kind.
        if (!(Loading && !text().isEmpty()))
            setText(KindCaption(Value));
        FModalResult = info.ModalResult;
    }
    FGlyphs.Kind = Value;
    update();
}

TImgButtonKind TImgButton::Kind()
{
    if (FGlyphs.Kind != bkCustom) {
        const TImgButtonKindInfo& info = ImgButtonKindInfo(FGlyphs.Kind);
        // The caption is not compared, so a bkOK button with another text stays bkOK, while a
        // changed modal result ends the kind.
        if (FDefault != (info.Role == krDefault) || FCancel != (info.Role == krCancel)
            || FModalResult != info.ModalResult) {
            // The button keeps the kind's picture, now as a standard image of its own.
            FGlyphs.DefaultImages = true;
            // Must run before Kind is overwritten, since the index comes from it: bkYes (4)
            // becomes image 3.
            FGlyphs.EnabledIndex = FGlyphs.DisabledIndex = int(FGlyphs.Kind) - 1;
            FGlyphs.Kind = bkCustom;
        }
    }
    return FGlyphs.Kind;
}

void TImgButton::SetDefault(bool Value)
{
    // Kind() compares this field and not Qt's default flag, which a dialog can move along with the
    // focus.
    FDefault = Value;
    setDefault(Value);
}

void TImgButton::SetStyle(TButtonStyle Value)
{
    SetProperty(this, FStyle, Value);
}

void TImgButton::SetLayout(TButtonLayout Value)
{
    SetProperty(this, FLayout, Value);
}

void TImgButton::SetSpacing(int Value)
{
    SetProperty(this, FSpacing, Value);
}

void TImgButton::SetMargin(int Value)
{
    if (Value != FMargin && Value >= -1) {
        FMargin = Value;
        update();
    }
}

void TImgButton::SetWordWrap(bool Value)
{
    SetProperty(this, FWordWrap, Value);
}

void TButtonGlyphs::Link(QPointer<TCustomImageList>& Field, QMetaObject::Connection& Connection, TCustomImageList* List)
{
    // Cuts the link to the former list, which would otherwise go on repainting the owner. The
    // owner is the context object of the new connection, so the link also ends when the owner is
    // destroyed.
    QObject::disconnect(Connection);
    Field = List;
    if (List)
        Connection = QObject::connect(List, &TCustomImageList::Changed, FOwner, qOverload<>(&QWidget::update));
    FOwner->update();
}

void TButtonGlyphs::SetEnabledImages(TCustomImageList* List)
{
    Link(FEnabledImages, FEnabledChangeLink, List);
}

void TButtonGlyphs::SetDisabledImages(TCustomImageList* List)
{
    Link(FDisabledImages, FDisabledChangeLink, List);
}

void TButtonGlyphs::SetEnabledIndex(int Value)
{
    // The comparison must come before the assignment below. From -1/-1, setting 5 gives 5/5; with
    // the disabled index then set to 7, setting 6 gives 6/7.
    if (DisabledIndex == EnabledIndex)
        DisabledIndex = Value;
    EnabledIndex = Value;
}

void TButtonGlyphs::SetLists(bool DefaultImages_, TCustomImageList* EnabledImages_, TCustomImageList* DisabledImages_,
                             int EnabledIndex_, int DisabledIndex_)
{
    // The replaced lists must no longer repaint the owner. Kind is left alone, so under a preset
    // kind the new values are stored but not shown.
    QObject::disconnect(FEnabledChangeLink);
    QObject::disconnect(FDisabledChangeLink);
    DefaultImages = DefaultImages_;
    FEnabledImages = EnabledImages_;
    FDisabledImages = DisabledImages_;
    EnabledIndex = EnabledIndex_;
    DisabledIndex = DisabledIndex_;
    FOwner->update();
}

TGlyphChoice TButtonGlyphs::Choice(bool Enabled) const
{
    if (Kind != bkCustom || DefaultImages) {
        // A standard image the list lacks (the 18-pixel lists stop at 44) leaves the caption alone, with no empty
        // room for it.
        const auto standard = [](const TCustomImageList* List, int Index) {
            return List && List->ValidIndex(Index) ? Index : -1;
        };
        // The disabled look of this size comes from a list of its own, so Enabled is returned as
        // true and the drawing does not grey the glyph a second time.
        if (DefaultSize == dsImages18) {
            const TCustomImageList* list = StandardImages(dsImages18, Enabled);
            const int index = Kind != bkCustom ? int(Kind) - 1 : (Enabled ? EnabledIndex : DisabledIndex);
            return {list, standard(list, index), true};
        }
        // The larger sizes have one list for both states: DisabledIndex is not used, and the
        // returned flag leaves the greying to the drawing.
        const TCustomImageList* list = StandardImages(DefaultSize, true);
        return {list, standard(list, Kind != bkCustom ? int(Kind) - 1 : EnabledIndex), Enabled};
    }
    if (Enabled)
        return {FEnabledImages, EnabledIndex, true};
    // An own disabled list is drawn as it is; without one, the enabled picture is greyed.
    if (FDisabledImages)
        return {FDisabledImages, DisabledIndex, true};
    return {FEnabledImages, EnabledIndex, false};
}

QSize TButtonGlyphs::ImageSize() const
{
    const bool standard = Kind != bkCustom || DefaultImages;
    const TCustomImageList* list = standard ? StandardImages(dsImages18, true) : FEnabledImages.data();
    const int index = Kind != bkCustom ? int(Kind) - 1 : EnabledIndex;
    if (!list || index < 0)
        return QSize(0, 0);
    return QSize(list->Width(), list->Height());
}

void TImgButton::SetDefaultImages(bool Value)
{
    FGlyphs.DefaultImages = Value;
    update();
}

void TImgButton::SetDefaultSize(TBtnDefaultSize Value)
{
    FGlyphs.DefaultSize = Value;
    update();
}

void TImgButton::SetEnabledImages(TCustomImageList* Value)
{
    // The repaint is only queued here, so it already sees bkCustom from the next line.
    // DefaultImages is not cleared, and while it is set the standard images still win over the own
    // lists.
    FGlyphs.SetEnabledImages(Value);
    FGlyphs.Kind = bkCustom;
}

void TImgButton::SetDisabledImages(TCustomImageList* Value)
{
    FGlyphs.SetDisabledImages(Value);
    FGlyphs.Kind = bkCustom;
}

void TImgButton::SetEnabledIndex(int Value)
{
    FGlyphs.SetEnabledIndex(Value);
    update();
    FGlyphs.Kind = bkCustom;
}

void TImgButton::SetDisabledIndex(int Value)
{
    FGlyphs.DisabledIndex = Value;
    update();
}

void TImgButton::SetImages(bool DefaultImages, TCustomImageList* EnabledImages, TCustomImageList* DisabledImages,
                           int EnabledIndex, int DisabledIndex)
{
    FGlyphs.SetLists(DefaultImages, EnabledImages, DisabledImages, EnabledIndex, DisabledIndex);
}

int TImgButton::GetImageWidth() const
{
    return FGlyphs.ImageSize().width();
}

int TImgButton::GetImageHeight() const
{
    return FGlyphs.ImageSize().height();
}

QSize TImgButton::sizeHint() const
{
    // Qt's hint knows nothing of the glyph, which is never set as the button's icon, so its room
    // is added here. Beside the caption, a glyph 22 wide with spacing 4 adds 26 to the width; a
    // spacing below 4 counts as 4.
    QSize hint = QPushButton::sizeHint();
    const TGlyphChoice glyph = GlyphChoice();
    const QSize room = GlyphSize(glyph.List, glyph.Index);
    if (room.isEmpty() || text().isEmpty())
        return hint;
    const int gap = std::max(FSpacing, 4);
    if (FLayout == blGlyphLeft || FLayout == blGlyphRight)
        hint.rwidth() += room.width() + gap;
    else
        hint.rheight() += room.height() + gap;
    return hint;
}

void TImgButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Caption, icon and menu mark are taken out so that the style draws a bare face; otherwise
    // they could appear twice, as DrawGlyphAndText adds them below.
    option.text.clear();
    option.icon = QIcon();
    option.features &= ~QStyleOptionButton::HasMenu;
    if (FMouseInControl)
        option.state |= QStyle::State_MouseOver;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const TButtonState state = !isEnabled() ? bsDisabled : isDown() ? bsDown : bsUp;
    const TGlyphChoice glyph = GlyphChoice();
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::ButtonText));
    DrawGlyphAndText(painter, glyph.List, glyph.Index, TRect::fromQRect(content), QPoint(0, 0), text(), FLayout,
                     FMargin, FSpacing, FWordWrap, FDropDownMenu != nullptr, state, glyph.Enabled, &palette());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = content;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void TImgButton::mousePressEvent(QMouseEvent* Event)
{
    // A left press with a menu never reaches the base class, so it emits no clicked() and DoClick
    // does not run. A click from the keyboard still does. Once the menu is deleted the QPointer is
    // null and the button works normally again.
    if (FDropDownMenu && Event->button() == Qt::LeftButton) {
        // The menu opens below the button; the button itself never stays pressed.
        FDropDownMenu->popup(mapToGlobal(QPoint(0, height())));
        setDown(false);
        Event->accept();
        return;
    }
    QPushButton::mousePressEvent(Event);
}

void TImgButton::enterEvent(QEnterEvent* Event)
{
    QPushButton::enterEvent(Event);
    FMouseInControl = true;
    update();
}

void TImgButton::leaveEvent(QEvent* Event)
{
    QPushButton::leaveEvent(Event);
    FMouseInControl = false;
    update();
}

void TImgButton::DoClick()
{
    // Kind() and not the stored kind: a bkClose button given another modal result is now bkCustom
    // and ends the dialog with that result.
    const TImgButtonKind kind = Kind();
    if (kind == bkHelp) {
        // Without a help context the click carries on with the action and the modal result.
        if (const int context = FindHelpContext(this)) {
            ShowHelpContext(context);
            return;
        }
    } else if (kind == bkClose && window() != this) {
        window()->close();
        return;
    }
    // The action runs first, while the dialog has not yet been ended by done().
    if (FAction)
        FAction->trigger();
    if (FModalResult != mrNone)
        if (auto* form = qobject_cast<QDialog*>(window()))
            form->done(FModalResult);
}

void TImgButton::SetAction(QAction* Action)
{
    // Otherwise changes of the former action would still call ActionChange. With a null action the
    // button keeps the caption and state it took last.
    if (FAction)
        disconnect(FAction, nullptr, this, nullptr);
    FAction = Action;
    if (Action) {
        connect(Action, &QAction::changed, this, &TImgButton::ActionChange);
        ActionChange();
    }
}

void TImgButton::ActionChange()
{
    if (!FAction)
        return;
    setText(FAction->text());
    setEnabled(FAction->isEnabled());
    setToolTip(FAction->toolTip());
    // Without a parent, setVisible(true) would open the button as a window of its own.
    if (parentWidget())
        setVisible(FAction->isVisible());
    const int index = ActionImageIndex(FAction);
    // Written directly because SetEnabledIndex would turn the kind into bkCustom; a preset kind
    // thus keeps its picture. An action without an index gives -1, which leaves a custom button
    // without a glyph.
    FGlyphs.EnabledIndex = index;
    FGlyphs.DisabledIndex = index;
    update();
}
