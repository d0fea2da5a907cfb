// The field dialogs' button strip.
#include "properties/dialogs/fradlgbuttons.h"

#include "foundation/zentral.h"
#include "widgets/modalresults.h"
#include "widgets/numedit.h"
#include "widgets/speedbuttons.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// Builds a narrow vertical strip of buttons for a dialog and reports their clicks through the
// OnBtnClick callback. Accepting and discarding also end the surrounding QDialog, with mrYes or
// mrNo, after the callback has run. SetEnabled switches the buttons that depend on changes, and
// CanClose later reads that state to decide whether to ask before closing. The corner buttons move
// the whole window, and resizeEvent pushes the button groups together when the dialog is low.
TImgSpeedBtn* stripButton(QWidget* Parent, const char* Name, const QRect& Place, int Image, const QString& Hint)
{
    auto* button = new TImgSpeedBtn(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setGeometry(Place);
    if (Image >= 0) {
        button->SetDefaultImages(true);
        button->SetEnabledIndex(Image);
        button->SetDisabledIndex(Image);
    }
    button->setToolTip(Hint);
    return button;
}

// Passes -1 as image, so the button stays without a picture and shows the arrow as its caption.
// The small font and the zero margin let it fit into 12 by 12 px.
TImgSpeedBtn* cornerButton(QWidget* Parent, const char* Name, int Left, int Top, const QString& Arrow)
{
    static const QString hint = QStringLiteral("Verschiebt das Fenster\nin die entsprechende Ecke");
    TImgSpeedBtn* button = stripButton(Parent, Name, QRect(Left, Top, 12, 12), -1, hint);
    QFont font = button->font();
    font.setPixelSize(9);
    button->setFont(font);
    button->SetMargin(0);
    button->SetCaption(Arrow);
    return button;
}

// Where the window system leaves placing windows to itself, the corner buttons could not do their work.
bool windowsCanBePlaced()
{
    // Compares only the beginning, since Qt also has platform names such as "wayland-egl".
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

TFraDlgButtons::TFraDlgButtons(QWidget* Parent) : QWidget(Parent), DlgDoCancel(this)
{
    setObjectName(QStringLiteral("FraDlgButtons"));
    setFixedWidth(33);
    PnButtons = new QWidget(this);
    PnButtons->setObjectName(QStringLiteral("PnButtons"));
    PnButtons->setGeometry(0, 0, 33, DesignedHeight);
    // A dialog as high as a short page still shows every button, its groups closer together.
    setMinimumHeight(DesignedHeight - ShrinkableGaps);

    BtnTopLeft = cornerButton(PnButtons, "BtnTopLeft", 4, 0, QStringLiteral("↖"));
    BtnTopRight = cornerButton(PnButtons, "BtnTopRight", 17, 0, QStringLiteral("↗"));
    BtnButtomLeft = cornerButton(PnButtons, "BtnButtomLeft", 4, 13, QStringLiteral("↙"));
    BtnButtonRight = cornerButton(PnButtons, "BtnButtonRight", 17, 13, QStringLiteral("↘"));
    // The top positions from here down to BtnHilfe are repeated in resizeEvent, which moves the
    // buttons on every resize; a change has to be made in both places.
    BtnVorschau = stripButton(PnButtons, "BtnVorschau", QRect(2, 48, 30, 30), 8, QStringLiteral("Vorschau"));
    BtnZuweisen = stripButton(PnButtons, "BtnZuweisen", QRect(2, 80, 30, 30), 3, QStringLiteral("Zuweisen"));
    BtnReset = stripButton(PnButtons, "BtnReset", QRect(2, 112, 30, 30), 38, QStringLiteral("Zurücksetzen"));
    BtnUebernehmen = stripButton(PnButtons, "BtnUebernehmen", QRect(2, 168, 30, 30), 9,
                                 QStringLiteral("Übernehmen und\nFenster schließen"));
    BtnVerwerfen = stripButton(PnButtons, "BtnVerwerfen", QRect(2, 200, 30, 30), 4,
                               QStringLiteral("Verwerfen und\nFenster schließen"));
    BtnHilfe = stripButton(PnButtons, "BtnHilfe", QRect(2, 244, 30, 30), 2, QStringLiteral("Hilfe"));
    for (TImgSpeedBtn* corner : {BtnTopLeft, BtnTopRight, BtnButtomLeft, BtnButtonRight})
        corner->setVisible(windowsCanBePlaced());

    DlgDoCancel.SetDialogType(mtConfirmation);
    DlgDoCancel.SetTitle(QStringLiteral("Verwerfen?"));
    DlgDoCancel.SetInfo({QStringLiteral("Möchten Sie die Änderungen wirklich verwerfen?")});
    DlgDoCancel.SetBtnSystem({mbYes, mbNo});
    DlgDoCancel.SetBtnDefault(2);
    DlgDoCancel.SetPosition(poActiveCenter);

    connect(BtnTopLeft, &TImgSpeedBtn::clicked, this, [this] { moveToCorner(false, false); });
    connect(BtnTopRight, &TImgSpeedBtn::clicked, this, [this] { moveToCorner(true, false); });
    connect(BtnButtomLeft, &TImgSpeedBtn::clicked, this, [this] { moveToCorner(false, true); });
    connect(BtnButtonRight, &TImgSpeedBtn::clicked, this, [this] { moveToCorner(true, true); });
    connect(BtnVorschau, &TImgSpeedBtn::clicked, this, [this] { DoBtnClick(fdbPreview); });
    connect(BtnZuweisen, &TImgSpeedBtn::clicked, this, [this] {
        // The focused input gets its exit event before the handler runs, so whatever it does on
        // being left is done by the time the changes are taken.
        commitFocusedInput();
        DoBtnClick(fdbOpenChange);
    });
    connect(BtnReset, &TImgSpeedBtn::clicked, this, [this] { DoBtnClick(fdbReset); });
    connect(BtnUebernehmen, &TImgSpeedBtn::clicked, this, [this] {
        commitFocusedInput();
        DoBtnClick(fdbCloseChange);
        // Closes after the handler, which still finds the dialog open. In a window that is no
        // QDialog only the handler runs.
        if (auto* form = qobject_cast<QDialog*>(window()))
            form->done(mrYes);
    });
    // No exit event is sent to the focused input here, as nothing that is still being typed is to
    // be kept.
    connect(BtnVerwerfen, &TImgSpeedBtn::clicked, this, [this] {
        DoBtnClick(fdbCancel);
        if (auto* form = qobject_cast<QDialog*>(window()))
            form->done(mrNo);
    });
    connect(BtnHilfe, &TImgSpeedBtn::clicked, this, [this] { DoBtnClick(fdbHelp); });
}

void TFraDlgButtons::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    PnButtons->resize(PnButtons->width(), height());
    // From the designed height on the buttons keep their places; below it the three gaps between the groups (23, 26
    // and 14 px) give up their room in proportion, down to 6 px each.
    const int shrink = std::clamp(DesignedHeight - height(), 0, ShrinkableGaps);
    // How far the buttons below the first gap move up. At full shrink that is 17 px, taking the
    // gap from 23 to 6; the groups behind the second gap move 17 + 20 = 37 px, taking it from 26
    // to 6. Multiplying before dividing keeps the integer division from cutting the share to 0.
    const int afterCorners = shrink * 17 / ShrinkableGaps;
    const int afterReset = shrink * (17 + 20) / ShrinkableGaps;
    const auto place = [](TImgSpeedBtn* Button, int Top) { Button->move(Button->x(), Top); };
    place(BtnVorschau, 48 - afterCorners);
    place(BtnZuweisen, 80 - afterCorners);
    place(BtnReset, 112 - afterCorners);
    place(BtnUebernehmen, 168 - afterReset);
    place(BtnVerwerfen, 200 - afterReset);
    // The last button takes the whole shrink, so the third gap absorbs what the first two and the
    // rounding have left.
    place(BtnHilfe, 244 - shrink);
}

void TFraDlgButtons::SetEnabled(bool Enabled)
{
    BtnZuweisen->setEnabled(Enabled);
    BtnReset->setEnabled(Enabled);
    BtnUebernehmen->setEnabled(Enabled);
    // The preview button stays off while DlgAutoUpdate is set, whatever Enabled says.
    BtnVorschau->setEnabled(Enabled && !DlgAutoUpdate);
}

bool TFraDlgButtons::CanClose()
{
    // The accept button serves as the mark for open changes: when SetEnabled has switched it off
    // there is nothing to lose, and the question is skipped.
    if (!BtnUebernehmen->isEnabled())
        return true;
    return DlgDoCancel.Execute() == mrYes;
}

void TFraDlgButtons::DoBtnClick(TFraDlgBtnType BtnType)
{
    // The callback is optional; without one, accepting and discarding still close the dialog.
    if (OnBtnClick)
        OnBtnClick(this, BtnType);
}

void TFraDlgButtons::commitFocusedInput()
{
    // focusWidget() covers the whole application, so the comparison of windows keeps an input in
    // another window from being committed.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == window())
        SendFocusMessage(focused, CMExitEvent());
}

void TFraDlgButtons::moveToCorner(bool Right, bool Bottom)
{
    QWidget* form = window();
    QRect area;
    // A WorkArea callback takes precedence over the screen on which the window stands.
    if (WorkArea)
        area = WorkArea();
    else if (QScreen* screen = form->screen())
        area = screen->availableGeometry();
    const QRect frame = form->frameGeometry();
    // Uses the frame with title bar and borders, because move() places the frame of a window too.
    // With an area from 0, 1920 wide, and a frame of 400 the left edge becomes 1520.
    // QRect::right() would be one pixel short, hence left plus width.
    const int left = Right ? area.left() + area.width() - frame.width() : area.left();
    const int top = Bottom ? area.top() + area.height() - frame.height() : area.top();
    form->move(left, top);
}
