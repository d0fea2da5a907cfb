// The message dialog: properties, building the window of one show, placing it, sound, result and clean-up.
#include "widgets/extdialog.h"

#include "foundation/formhelpers.h"
#include "foundation/systemservices.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/myimagelist.h"
#include "widgets/textmetrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>

// Turns a set of properties into one modal window, a framed dialog or a balloon, and returns its
// modal result. Execute, ExecuteParams and ShowBalloon join the text and go through PrepareShow,
// where BuildWindow creates the controls and a callback places the finished window; RunShow then
// runs it and ends in Finish. The window, timer, check box and layout of the show live in members,
// so one object holds one show at a time. CalcExtDlgLayout works from measured input, so fonts,
// symbol size and buttons must be settled before it is called.
bool ExtDlgSoundOn = true;

namespace {

// Follows the main form's screen, so placing also works on a second monitor. The fixed rectangle
// only serves when no screen is known.
QRect WorkArea()
{
    QScreen* screen = MainForm() ? MainForm()->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

int ScreenWidth()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

// The width the title needs across the window. A balloon draws it in bold in its own font, 8 pixels in from each
// side. A window manager draws it in a font of its own with an icon and buttons beside it, often centred between
// them: the application's font in bold and room for seven title-bar-high squares stand in for that.
int TitleWidth(const QString& Title, const QFont& Font, const QWidget* Window, bool Balloon)
{
    QFont bold = Balloon ? Font : QApplication::font();
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(Title);
    // With a text 200 pixels wide, a balloon needs 216; a window whose title bar is 30 high needs
    // 200 + 7 * 30 = 410.
    return Balloon ? text + 16 : text + 7 * Window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, Window);
}

} // namespace

QString DialogTypeTitle(TMsgDlgType Type)
{
    switch (Type) {
    case mtWarning: return QStringLiteral("Warnung!");
    case mtError: return QStringLiteral("Fehler!");
    case mtInformation: return QStringLiteral("Hinweis:");
    case mtConfirmation: return QStringLiteral("Bestätigung:");
    case mtCustom: break;
    }
    return QStringLiteral("Information:");
}

uint32_t DialogTypeBeep(TMsgDlgType Type)
{
    switch (Type) {
    case mtWarning: return 0x30;
    case mtError: return 0x10;
    case mtInformation: return 0x40;
    case mtConfirmation: return 0x20;
    case mtCustom: break;
    }
    return 0xFFFFFFFF;
}

// -1 means that the type has no symbol of its own, as with mtCustom.
int DialogTypeSymbol(TMsgDlgType Type)
{
    switch (Type) {
    case mtWarning: return 25;
    case mtError: return 8;
    case mtInformation: return 19;
    case mtConfirmation: return 45;
    case mtCustom: break;
    }
    return -1;
}

// Both parent flags start as false, so SetParentFont(true) really copies the owner form's font.
// Without a widget as owner it does nothing: Arial 9 stays and the flags remain false. When the
// owner is itself a dialog window, font and flags are set directly.
TExtDialog::TExtDialog(QObject* AOwner) : QObject(AOwner)
{
    FFont = QFont(QStringLiteral("Arial"));
    FFont.setPointSize(9);
    FBtnFont = FFont;
    if (auto* window = qobject_cast<TExtDlgWindow*>(AOwner)) {
        FFont = window->font();
        FBtnFont = window->font();
        FParentFont = true;
        FBtnParentFont = true;
    } else {
        SetParentFont(true);
        SetBtnParentFont(true);
    }
}

TExtDialog::~TExtDialog() = default;

// The owner may be any widget; its top-level window counts as the form. An owner that is no
// widget, or none, gives nullptr, and callers must handle that.
QWidget* TExtDialog::OwnerForm() const
{
    auto* owner = qobject_cast<QWidget*>(parent());
    return owner ? owner->window() : nullptr;
}

// The font is copied once, at the moment the flag turns on; a later change of the owner's font is
// not picked up, and setting true again returns early. Turning the flag off keeps the copied font.
void TExtDialog::TakeOwnerFont(QFont& Font, bool& ParentFlag, bool Value) const
{
    QWidget* owner = OwnerForm();
    if (!owner || Value == ParentFlag)
        return;
    if (Value)
        Font = owner->font();
    ParentFlag = Value;
}

void TExtDialog::SetFont(const QFont& Value)
{
    FFont = Value;
    FParentFont = false;
}

void TExtDialog::SetParentFont(bool Value)
{
    TakeOwnerFont(FFont, FParentFont, Value);
}

void TExtDialog::SetBtnFont(const QFont& Value)
{
    FBtnFont = Value;
    FBtnParentFont = false;
}

void TExtDialog::SetBtnParentFont(bool Value)
{
    TakeOwnerFont(FBtnFont, FBtnParentFont, Value);
}

// The help button is left out, since BtnDefault can't select it.
int TExtDialog::ButtonCount() const
{
    return FBtnSystem.Count() + int(FDlgButtons.size());
}

void TExtDialog::SetBtnSystem(TBtnSystemSet Value)
{
    if (!FLoading && Value.Empty() && FDlgButtons.empty())
        Value = TBtnSystemSet{mbOK};
    FBtnSystem = Value;
    // Shrinking the set from three buttons to two turns a BtnDefault of 3 into 2. The lower bound
    // of 1 matters when no button is left, which can happen while loading.
    if (FBtnDefault > ButtonCount())
        FBtnDefault = std::max(1, ButtonCount());
}

void TExtDialog::SetBtnDefault(int Value)
{
    Value = std::max(Value, 1);
    // While loading, the buttons may not have been read yet, so a number above the present count
    // is kept; the minimum of 1 holds even then.
    if (!FLoading && Value > ButtonCount())
        Value = std::max(1, ButtonCount());
    FBtnDefault = Value;
}

// Both lists are held by QPointer, so a disabled list that has been destroyed also leads to the
// fallback.
TCustomImageList* TExtDialog::DisabledImages() const
{
    return FDisabledImages ? FDisabledImages.data() : FEnabledImages.data();
}

// The system buttons stay as they are, so a new dialog still shows its OK button beside the added
// one. To show custom buttons alone, empty BtnSystem after adding one: before that, SetBtnSystem
// turns the empty set back into [mbOK].
void TExtDialog::AddButton(const QString& ACaption, bool ADefaultImages, int AEnabledIndex, int ADisabledIndex)
{
    FDlgButtons.push_back({ACaption, ADefaultImages, AEnabledIndex, ADisabledIndex, bkCustom});
}

QString TExtDialog::JoinedInfo() const
{
    QString text;
    for (const QString& line : FInfo)
        text += line + QStringLiteral("\r\n");
    return text;
}

int TExtDialog::Execute()
{
    Prepare(JoinedInfo());
    return RunShow();
}

int TExtDialog::ExecuteParams(const TConstArray& Args)
{
    const QString text = Format(JoinedInfo(), Args);
    Prepare(text);
    return RunShow();
}

int TExtDialog::ExecuteParams(int X, int Y, const TConstArray& Args, int OffsetY)
{
    const QString text = Format(JoinedInfo(), Args);
    Prepare(text, X, Y, OffsetY);
    return RunShow();
}

int TExtDialog::ExecuteParams(const QStringList& Args)
{
    const QString text = FormatStrings(JoinedInfo(), Args);
    Prepare(text);
    return RunShow();
}

int TExtDialog::ShowBalloon(QWidget* Control, int Offset)
{
    PrepareBalloon(JoinedInfo(), Control, Offset);
    return RunShow();
}

int TExtDialog::ShowBalloon(QWidget* Control, int Offset, const TConstArray& Args)
{
    const QString text = Format(JoinedInfo(), Args);
    PrepareBalloon(text, Control, Offset);
    return RunShow();
}

// An exception from the modal run must not leave the window or the timer behind, so Finish cleans
// up before it is passed on.
int TExtDialog::RunShow()
{
    int result = mrNone;
    try {
        result = Exec();
    } catch (...) {
        Finish(mrNone);
        throw;
    }
    return Finish(result);
}

// FShowBalloon has to be set before BuildWindow, which reads it for the window and the title
// height. Any failure while building or placing ends in Finish, so no half-built window survives.
// The sound and the timer come last: the auto-close time counts from the end of the preparation,
// not from Exec.
void TExtDialog::PrepareShow(bool Balloon, const QString& Text, const std::function<void()>& Place)
{
    try {
        FShowBalloon = Balloon;
        if (FAutoClose > 0) {
            FTimer = std::make_unique<QTimer>();
            FTimer->setSingleShot(true);
            FTimer->setInterval(FAutoClose * 1000);
            QObject::connect(FTimer.get(), &QTimer::timeout, this, [this] {
                if (FDlgForm)
                    FDlgForm->close();
            });
        }
        BuildWindow(Text);
        Place();
    } catch (...) {
        Finish(mrNone);
        throw;
    }
    Beep();
    if (FTimer)
        FTimer->start();
}

// A negative X means that no point was given, and the Position property decides. poParentCenter
// needs an owner form; without one PositionForm takes over.
void TExtDialog::Prepare(const QString& Text, int X, int Y, int OffsetY)
{
    PrepareShow(false, Text, [&] {
        QWidget* owner = OwnerForm();
        if (X >= 0)
            PlaceAt(X, Y, OffsetY);
        else if (FPosition == poParentCenter && owner)
            FDlgForm->move(owner->x() + (owner->width() - FDlgForm->width()) / 2,
                           owner->y() + (owner->height() - FDlgForm->height()) / 2);
        else
            PositionForm(FDlgForm.get(), FPosition);
    });
}

void TExtDialog::PrepareBalloon(const QString& Text, QWidget* Control, int Offset)
{
    PrepareShow(true, Text, [&] { PlaceBalloon(Control, Offset); });
}

// Without a prepared window there is nothing to run, and the answer is mrNone.
int TExtDialog::Exec()
{
    return FDlgForm ? RunModal(FDlgForm.get()) : mrNone;
}

// The check box is a child of the window, so its state must be read before the window is freed,
// and its pointer cleared with it. A second call finds nothing left and just returns its argument.
// The layout and the balloon state stay readable afterwards.
int TExtDialog::Finish(int Result)
{
    if (FCheckBox && !FCheckBoxCaption.isEmpty())
        FCheckBoxChecked = FCheckBox->isChecked();
    FCheckBox = nullptr;
    FDlgForm.reset();
    FText.clear();
    FTimer.reset();
    return Result;
}

void TExtDialog::BringToFront()
{
    if (FDlgForm) {
        FDlgForm->raise();
        FDlgForm->activateWindow();
    }
}

// The first match wins: the new-style picture, then a list symbol or the dialog type's symbol,
// then the icon. An invalid size means no symbol. FRealSymbSize must already be set for this show,
// as BuildWindow does.
QSize TExtDialog::SymbolBoxSize() const
{
    if (FNewStyle && !FSymbol.Empty())
        return QSize(FSymbol.Width(), FSymbol.Height());
    if ((FNewStyle && FSymbolIndex >= 0) || FDialogType != mtCustom) {
        const int size = FRealSymbSize == ss64x64 ? 64 : FRealSymbSize == ss48x48 ? 48 : 32;
        return QSize(size, size);
    }
    if (!FIcon.isNull())
        return FIcon.size();
    return QSize();
}

// Fills Buttons in display order: system buttons in enum order, custom buttons, then help. Help is
// added after the cancel and default buttons have been chosen, so it can't become either. The
// window owns the buttons; the vector only refers to them.
void TExtDialog::CreateButtons(std::vector<TImgButton*>& Buttons)
{
    QWidget* window = FDlgForm.get();
    auto add = [&](TImgButtonKind kind) {
        auto* button = new TImgButton(window);
        button->SetKind(kind);
        button->setObjectName(KindName(kind));
        Buttons.push_back(button);
        return button;
    };
    // Indexed by TBtnSystem, so the order must match that enum exactly.
    static constexpr TImgButtonKind SystemKinds[] = {bkYes, bkNo, bkOK, bkCancel, bkAbort, bkRetry, bkIgnore, bkAll};
    for (int b = mbYes; b <= mbAll; ++b) {
        if (!FBtnSystem.Contains(TBtnSystem(b)))
            continue;
        TImgButton* button = add(SystemKinds[b]);
        // No comes before Cancel, and the search below takes the first cancel button. Without this
        // line, No could answer Escape although a real Cancel is present.
        if (b == mbNo && FBtnSystem.Contains(mbCancel))
            button->SetCancel(false);
    }
    int customIndex = 0;
    for (const TExtDlgButton& item : FDlgButtons) {
        ++customIndex;
        TImgButton* button = add(item.Kind);
        button->setObjectName(QStringLiteral("Btn%1").arg(customIndex));
        if (item.Kind == bkCustom) {
            button->SetCaption(item.Caption);
            button->SetImages(item.DefaultImages, FEnabledImages, DisabledImages(), item.EnabledIndex,
                              item.DisabledIndex);
        }
        // A button without a result of its own answers with its place among the custom buttons,
        // system buttons not counted: the third one is "Btn3" and returns 3. Kinds that bring
        // their own result keep it.
        if (button->ModalResult() == mrNone)
            button->SetModalResult(customIndex);
        // The button that leaves without doing anything answers Escape and the window's close box.
        const QString caption = StripAccelChars(item.Caption);
        if (item.Kind == bkCustom && (caption == u"Abbrechen" || caption == u"Schließen"))
            button->SetCancel(true);
    }
    if (Buttons.empty())
        add(bkOK);
    TImgButton* cancel = nullptr;
    for (TImgButton* button : Buttons)
        if (!cancel && button->Cancel())
            cancel = button;
    FDlgForm->SetCancelAnswer(cancel, !FDlgButtons.empty());
    // BtnDefault counts from 1 across system and custom buttons: with Yes, No and one custom
    // button, 3 is the custom one. A number beyond the end leaves no default.
    const int defaultPosition = FBtnDefault;
    for (size_t n = 0; n < Buttons.size(); ++n)
        Buttons[n]->SetDefault(defaultPosition == int(n) + 1);
    if (FHelpContext != 0) {
        TImgButton* help = add(bkHelp);
        // With mrNone a click doesn't end the modal run, so the help can be read while the
        // question stays open.
        help->SetModalResult(mrNone);
        const int context = FHelpContext;
        QObject::connect(help, &QAbstractButton::clicked, help, [context] { ShowHelpContext(context); });
    }
    for (TImgButton* button : Buttons) {
        button->SetDefaultSize(FNewStyle ? dsImages22 : dsImages18);
        button->setFont(FBtnFont);
    }
}

void TExtDialog::BuildWindow(const QString& Text)
{
    FDlgForm.reset();
    FCheckBox = nullptr;
    FText = Text;
    auto window = std::make_unique<TExtDlgWindow>(this, FShowBalloon);
    TExtDlgWindow* w = window.get();
    // Handed to the member at once, so that Finish frees the window if a later step throws; w is
    // only a borrowed pointer.
    FDlgForm = std::move(window);

    const TFontTextMetrics textMetrics(FFont);
    const TFontTextMetrics buttonMetrics(FBtnFont);
    const QString title = FTitle.isEmpty() ? DialogTypeTitle(FDialogType) : FTitle;
    w->setWindowTitle(title);
    w->setFont(FFont);

    // Qt scales by the device pixel ratio itself; the density only picks the automatic symbol size.
    FCurrentPPI = ScreenDpi();
    if (FSymbolSize != ssAuto)
        FRealSymbSize = FSymbolSize;
    else
        FRealSymbSize = FCurrentPPI >= 150 ? ss64x64 : FCurrentPPI >= 120 ? ss48x48 : ss32x32;

    TExtDlgLayoutInput input;
    // Accelerator marks are left out of the measured text only; FText keeps them.
    input.Text = FShowAccelChar ? StripAccelChars(Text) : Text;
    input.ScreenWidth = ScreenWidth();
    input.TitleHeight = FShowBalloon ? textMetrics.LineHeight() + 15 : 0;
    input.TitleWidth = TitleWidth(title, FFont, w, FShowBalloon);
    input.SymbolSize = SymbolBoxSize();
    input.CheckBoxCaption = FCheckBoxCaption;
    if (!FCheckBoxCaption.isEmpty()) {
        FCheckBox = new TMyCheckBox(w);
        FCheckBox->setObjectName(QStringLiteral("CheckBox"));
        FCheckBox->setFont(FFont);
        FCheckBox->setChecked(FCheckBoxChecked);
        FCheckBox->setText(FCheckBoxCaption);
        input.CheckBoxHeight = std::max(17, FCheckBox->sizeHint().height());
        // The style's box and spacing may need more than the classic 19 pixels.
        const int captionWidth = textMetrics.TextWidth(StripAccelChars(FCheckBoxCaption));
        // A size hint of 130 with a caption of 105 reserves 25 pixels; with a caption of 115 the
        // difference is 15 and the minimum of 19 applies.
        input.CheckBoxIndicator = std::max(19, FCheckBox->sizeHint().width() - captionWidth);
    }
    std::vector<TImgButton*> buttons;
    CreateButtons(buttons);
    // The layout returns its rectangles in this same order, and the loop below matches them to the
    // buttons by index.
    for (TImgButton* button : buttons)
        input.Buttons.push_back(
            {button->Caption(), button->GetImageWidth(), button->GetImageHeight(), button->Spacing()});
    input.BtnSize = FBtnSize;
    input.BtnMinWidth = FBtnMinWidth;
    input.Bevel = FBevel;
    FLayout = CalcExtDlgLayout(input, textMetrics, buttonMetrics);

    if (FLayout.HasSymbol) {
        auto* box = new TExtDlgSymbolBox(w, this);
        box->setGeometry(FLayout.SymbolBox.toQRect());
    }
    if (FCheckBox)
        FCheckBox->setGeometry(FLayout.CheckBox.toQRect());
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setGeometry(FLayout.Buttons[i].toQRect());
        if (buttons[i]->Default())
            buttons[i]->setFocus();
    }
    if (FLayout.HasBevel) {
        auto* bevel = new QFrame(w);
        bevel->setObjectName(QStringLiteral("Bevel"));
        const QRect r = FLayout.BevelRect.toQRect();
        // The line shapes use a frame 3 pixels thick, centred on the edge in question. For a
        // rectangle with top 100 and height 50, bottom() is 149, so the bottom line covers 148 to
        // 150.
        switch (FBevelShape) {
        case bsTopLine:
            bevel->setGeometry(r.left(), r.top() - 1, r.width(), 3);
            bevel->setFrameShape(QFrame::HLine);
            break;
        case bsBottomLine:
            bevel->setGeometry(r.left(), r.bottom() - 1, r.width(), 3);
            bevel->setFrameShape(QFrame::HLine);
            break;
        case bsLeftLine:
            bevel->setGeometry(r.left() - 1, r.top(), 3, r.height());
            bevel->setFrameShape(QFrame::VLine);
            break;
        case bsRightLine:
            bevel->setGeometry(r.right() - 1, r.top(), 3, r.height());
            bevel->setFrameShape(QFrame::VLine);
            break;
        case bsSpacer:
            bevel->setGeometry(r);
            bevel->setFrameShape(QFrame::NoFrame);
            break;
        case bsBox:
        case bsFrame:
            bevel->setGeometry(r);
            bevel->setFrameShape(QFrame::Box);
            break;
        }
        bevel->setFrameShadow(FBevelStyle == bsLowered ? QFrame::Sunken : QFrame::Raised);
        // The frame is created last and would otherwise lie on top of the other controls.
        bevel->lower();
    }
    // The placing code reads the window's width and height, so this must happen before it runs.
    w->setFixedSize(FLayout.ClientWidth, FLayout.ClientHeight);
}

// Prefers the lower right of the point, 4 pixels away, and flips each direction on its own when
// the work area ends. With a right edge of 1920, X 1800 and width 300 give left 1496. With a
// bottom of 1040, Y 900, height 200 and OffsetY 20 give top 676: OffsetY keeps the flipped window
// clear of what lies above the point.
void TExtDialog::PlaceAt(int X, int Y, int OffsetY)
{
    const QRect work = WorkArea();
    const int w = FDlgForm->width();
    const int h = FDlgForm->height();
    const int right = work.x() + work.width();
    const int bottom = work.y() + work.height();
    const int left = X + w > right ? X - w - 4 : X + 4;
    const int top = Y + h + 4 > bottom ? Y - OffsetY - h - 4 : Y + 4;
    FDlgForm->move(left, top);
}

void TExtDialog::PlaceBalloon(QWidget* Control, int Offset)
{
    const QRect work = WorkArea();
    const QRect control = Control->geometry();
    QWidget* parent = Control->parentWidget();
    auto toScreen = [parent](QPoint p) { return parent ? parent->mapToGlobal(p) : p; };
    // geometry() is relative to the control's parent, hence the mapping; a control without a
    // parent already has screen coordinates.
    FStemPos = toScreen(QPoint(BalloonStemX(control, Offset), control.y() + control.height() + 4));

    const int w = FDlgForm->width();
    const int h = FDlgForm->height();
    int top = FStemPos.y();
    // The balloon hangs below the control unless it would pass the bottom of the work area. Take a
    // control at screen y 700, 20 high, and a balloon 300 high: the stem is at 724, and 724 + 300
    // + 4 exceeds a bottom of 1000. The stem then moves up by 28 to 696, 4 pixels above the
    // control, and the window's top becomes 396.
    FPopAbove = FStemPos.y() + h + 4 > work.y() + work.height();
    if (FPopAbove) {
        FStemPos.ry() -= control.height() + 8;
        top = FStemPos.y() - h;
        // The stem strip is now at the bottom: everything moves up by its height.
        constexpr int strip = 11;
        for (QWidget* child : FDlgForm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->move(child->pos() - QPoint(0, strip));
        // The text is painted by the window and is no child widget, so its rectangle has to be
        // moved separately.
        FLayout.InfoRect.Top -= strip;
        FLayout.InfoRect.Bottom -= strip;
    }
    const int c = toScreen(QPoint(control.x() + control.width() / 2 - w / 2, 0)).x();
    const int left = c + w > work.x() + work.width() ? c - w - 4 : c;
    // From here on the stem's x is relative to the window while its y stays a screen value: a stem
    // at 500 with the window at 350 becomes 150. The mask is updated last, when the stem and its
    // side are final.
    FStemPos.rx() -= left;
    FDlgForm->move(left, top);
    FDlgForm->UpdateBalloonMask();
}

// With ModulSound on, the module-wide switch alone decides and the dialog's own Sound is ignored;
// Sound counts only when ModulSound is off.
void TExtDialog::Beep()
{
    if ((FModulSound && ExtDlgSoundOn) || (!FModulSound && FSound))
        MessageBeep(DialogTypeBeep(FDialogType));
}

// Needs no owner form and blocks until it is answered. The new dialog's default OK button is its
// only button, so the result is dropped.
void ShowErrorDialog(const QString& Message)
{
    TExtDialog dialog;
    dialog.SetDialogType(mtError);
    dialog.SetInfo({Message});
    dialog.Execute();
}
