// User buttons that help-file macros add to a viewer window's button panel, kept per window name.
#include "helpviewer/viewer/macrobuttons.h"

#include "widgets/speedbuttons.h"

#include <QAction>
#include <QWidget>

#include <algorithm>

namespace helpviewer {

namespace {

// Keeps two registries of user-defined buttons, one for a window's button panel and one for its
// tool bar, both keyed by lower-cased window name and sorted by button ID without regard to case.
// Panel entries exist apart from their controls: AddButton only records one, RecreateMacroBtns
// builds the controls and ResizeMacroBtns then lays them out. Tool bar entries get their action at
// once through a callback. Removal takes a control out of sight immediately but deletes it later,
// because its own click may still be running.
bool idLess(const std::unique_ptr<TMacroBtn>& item, const QString& id)
{
    return QString::compare(item->ID(), id, Qt::CaseInsensitive) < 0;
}

// A control may be the one whose click runs now: it leaves the panel at once and goes after the event.
void releaseControl(TImgSpeedBtn* control)
{
    if (!control)
        return;
    control->hide();
    control->deleteLater();
}

} // namespace

TMacroBtn::TMacroBtn(const QString& buttonID) : FID(buttonID), FImage(TButtonImages::NoButtonImage()) {}

// The state is kept even while there is no control; CreateButton applies it when one is made.
void TMacroBtn::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    if (FButton)
        FButton->setEnabled(value);
}

// Overwrites FButton without releasing an earlier control, so the caller has to do that first, as
// RecreateMacroBtns does.
void TMacroBtn::CreateButton(QWidget* owner, const TMacroBtnClick& onClick, bool flatButtons,
                             TBtnImgPosition imgPosition)
{
    auto* button = new TImgSpeedBtn(owner);
    button->SetMouseTracking(true);
    button->SetAllwaysOpaque(true);
    button->SetCaption(FCaption);
    button->setEnabled(FEnabled);
    if (FImage.ImageIdx >= 0 && MacroBtns().EnabledImages()) {
        button->SetDefaultImages(false);
        button->SetEnabledImages(MacroBtns().EnabledImages());
        button->SetDisabledImages(MacroBtns().DisabledImages());
        button->SetDisabledIndex(FImage.ImageIdx);
    }
    button->SetEnabledIndex(FImage.ImageIdx);
    button->SetFlat(flatButtons);
    // Indexed directly by imgPosition, so the order must match the values of TBtnImgPosition,
    // which have to stay within 0 to 3.
    static const TButtonLayout layouts[] = {blGlyphLeft, blGlyphTop, blGlyphRight, blGlyphBottom};
    button->SetLayout(layouts[imgPosition]);
    // The handler holds a raw pointer to this entry. Entries live in unique_ptrs, so their address
    // stays the same when the list grows or shifts.
    QObject::connect(button, &TCustomSpeedBtn::clicked, button, [this, onClick] { onClick(this); });
    // A child widget created after its parent is already visible stays hidden until it is shown.
    button->show();
    FButton = button;
}

TMacroBtns& MacroBtns()
{
    static TMacroBtns buttons;
    return buttons;
}

// Controls take these lists when they are created, so existing ones change only after
// RecreateMacroBtns.
void TMacroBtns::SetImageLists(TCustomImageList* enabled, TCustomImageList* disabled)
{
    FEnabledImages = enabled;
    FDisabledImages = disabled;
}

// An empty name means the global list. The first request for a window makes its list as a copy of
// the globals at that moment; globals added later do not reach it. "Main" and "MAIN" share the key
// "main".
TMacroBtns::TBtnList& TMacroBtns::list(const QString& winName)
{
    if (winName.isEmpty())
        return FGlobals;
    const QString key = winName.toLower();
    auto found = FButtons.find(key);
    if (found != FButtons.end())
        return found->second;
    TBtnList& made = FButtons[key];
    for (const auto& global : FGlobals)
        made.push_back(std::make_unique<TMacroBtn>(*global));
    return made;
}

// An ID already present, in any case, gives back the existing entry unchanged. A new one goes in
// at its sorted place, which the binary searches rely on.
TMacroBtn* TMacroBtns::AddButton(const QString& winName, const QString& buttonID)
{
    TBtnList& buttons = list(winName);
    auto pos = std::lower_bound(buttons.begin(), buttons.end(), buttonID, idLess);
    if (pos != buttons.end() && QString::compare((*pos)->ID(), buttonID, Qt::CaseInsensitive) == 0)
        return pos->get();
    return buttons.insert(pos, std::make_unique<TMacroBtn>(buttonID))->get();
}

TMacroBtn* TMacroBtns::FindButton(const QString& winName, const QString& buttonID)
{
    TBtnList& buttons = list(winName);
    auto pos = std::lower_bound(buttons.begin(), buttons.end(), buttonID, idLess);
    if (pos != buttons.end() && QString::compare((*pos)->ID(), buttonID, Qt::CaseInsensitive) == 0)
        return pos->get();
    return nullptr;
}

void TMacroBtns::DeleteButton(const QString& winName, TMacroBtn* button)
{
    TBtnList& buttons = list(winName);
    // The control is released first, because erasing the entry destroys the object that button
    // points to.
    releaseControl(button->Button());
    buttons.erase(
        std::remove_if(buttons.begin(), buttons.end(), [&](const auto& item) { return item.get() == button; }),
        buttons.end());
}

bool TMacroBtns::RecreateMacroBtns(const QString& winName, QWidget* owner, const TMacroBtnClick& onClick,
                                   bool flatButtons, TBtnImgPosition imgPosition)
{
    TBtnList& buttons = list(winName);
    for (const auto& button : buttons) {
        releaseControl(button->Button());
        button->FreeButton();
    }
    // A second loop, so every old control has been released before the first new one appears. The
    // result tells whether the window has any buttons.
    for (const auto& button : buttons)
        button->CreateButton(owner, onClick, flatButtons, imgPosition);
    return !buttons.empty();
}

// Gives all buttons the size of the largest and wraps them into rows. Without controls the panel
// keeps its height, so RecreateMacroBtns has to come first.
void TMacroBtns::ResizeMacroBtns(const QString& winName, QWidget* panel, int dpi)
{
    TBtnList& buttons = list(winName);
    if (buttons.empty() || !buttons.front()->Button())
        return;
    int rowHeight = 30;
    int width = 0;
    for (const auto& button : buttons) {
        if (!button->Button())
            continue;
        QSize size = button->Button()->CalcOptSize();
        // Sizes are scaled from 96 dpi in whole numbers: at 120 dpi, 80 x 24 becomes 100 x 30.
        if (dpi != 96 && dpi > 0)
            size = QSize(size.width() * dpi / 96, size.height() * dpi / 96);
        rowHeight = std::max(rowHeight, size.height());
        width = std::max(width, size.width());
    }
    int panelHeight = rowHeight + 6;
    int x = 2;
    int y = 2;
    for (const auto& button : buttons) {
        // With a panel 300 wide and a width of 100, each button takes 112. The first two start at
        // 2 and 114; at 226 the sum 226 + 100 + 14 = 340 is too wide, so the third starts a new
        // row and the panel grows from 36 to 66.
        if (x + width + 14 > panel->width()) {
            x = 2;
            y += rowHeight;
            panelHeight += rowHeight;
        }
        if (TImgSpeedBtn* control = button->Button()) {
            control->setGeometry(x, y, width + 12, rowHeight);
            x += control->width();
        }
    }
    panel->setFixedHeight(panelHeight);
}

void TMacroBtns::Clear()
{
    for (auto& [name, buttons] : FButtons)
        for (const auto& button : buttons)
            releaseControl(button->Button());
    FButtons.clear();
    FGlobals.clear();
}

void TToolBtn::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    if (FButton)
        FButton->setEnabled(value);
}

TToolbarBtns& ToolbarBtns()
{
    static TToolbarBtns buttons;
    return buttons;
}

// The lookup creates an empty list for a window name not seen before; an unknown ID gives null.
TToolBtn* TToolbarBtns::FindButton(const QString& winName, const QString& buttonID)
{
    for (const auto& button : FButtons[winName.toLower()])
        if (QString::compare(button->ID(), buttonID, Qt::CaseInsensitive) == 0)
            return button.get();
    return nullptr;
}

// If the ID exists, its entry comes back as it is, and the new caption, macro and image are not
// applied.
TToolBtn* TToolbarBtns::AddButton(const QString& winName, const QString& buttonID, const QString& caption,
                                  TMacroCalls* macro, const TButtonImage& image, const TCreateTBButton& create)
{
    if (TToolBtn* existing = FindButton(winName, buttonID))
        return existing;
    auto button = std::make_unique<TToolBtn>(buttonID);
    button->Caption = caption;
    button->Macro = macro;
    button->Image = image;
    button->FButton = create(caption, image.ImageIdx);
    button->SetEnabled(true);
    auto& buttons = FButtons[winName.toLower()];
    auto pos = std::lower_bound(buttons.begin(), buttons.end(), buttonID, [](const auto& item, const QString& id) {
        return QString::compare(item->ID(), id, Qt::CaseInsensitive) < 0;
    });
    return buttons.insert(pos, std::move(button))->get();
}

void TToolbarBtns::DeleteButton(const QString& winName, TToolBtn* button)
{
    if (QAction* action = button->Button()) {
        // The tool bar may be in this very action's click: it leaves at once and goes after the event.
        for (QObject* holder : action->associatedObjects())
            if (auto* widget = qobject_cast<QWidget*>(holder))
                widget->removeAction(action);
        action->deleteLater();
    }
    auto& buttons = FButtons[winName.toLower()];
    buttons.erase(
        std::remove_if(buttons.begin(), buttons.end(), [&](const auto& item) { return item.get() == button; }),
        buttons.end());
}

void TToolbarBtns::Clear()
{
    // DeleteButton erases one entry per call, which ends the inner loop. The names are already
    // lower case, so its lookup finds this same list and adds nothing to the map during the walk.
    for (auto& [name, buttons] : FButtons)
        while (!buttons.empty())
            DeleteButton(name, buttons.back().get());
    FButtons.clear();
}

} // namespace helpviewer
