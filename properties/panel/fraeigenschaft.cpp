// The group container: caption bar with icon and arrow button, opening and closing, the enabled rule.
#include "properties/panel/fraeigenschaft.h"

#include "foundation/systemservices.h"
#include "properties/fieldprops.h"
#include "properties/panel/propimages.h"
#include "widgets/myimagelist.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// Runs a collapsible group box: a caption bar over a client area that is shown only while the box
// is open. The height itself is the state, as IsOpen() compares it with the closed height. Clicks
// and keys on the bar come through eventFilter to BtnOpenCloseClick, which calls FrameOpen or
// FrameClose; these set the height and store the new state in the group. Resizes of a frame in the
// client pass through the same filter, and an open box follows them.
constexpr int ContainerClosedHeight = 26;
constexpr int ContainerCaptionExtra = 30;

} // namespace

// FDpi is declared before FClosedHeight and so is initialised first; calling scaled() in this list
// relies on that order.
TFraEigenschaft::TFraEigenschaft(QWidget* Parent, int Dpi)
    : QWidget(Parent), FDpi(Dpi > 0 ? Dpi : ScreenDpi()), FClosedHeight(scaled(ContainerClosedHeight))
{
    setObjectName(QStringLiteral("FraEigenschaft"));
    PnCaption = new QWidget(this);
    PnCaption->setObjectName(QStringLiteral("PnCaption"));
    PnCaption->setFocusPolicy(Qt::StrongFocus);
    PnCaption->setAutoFillBackground(true);
    PnCaption->installEventFilter(this);
    PBImage = new QWidget(PnCaption);
    PBImage->setObjectName(QStringLiteral("PBImage"));
    PBImage->setGeometry(2, 2, 22, 22);
    PBImage->installEventFilter(this);
    TxtCaption = new QLabel(PnCaption);
    TxtCaption->setObjectName(QStringLiteral("TxtCaption"));
    TxtCaption->move(30, 0);
    BtnOpenClose = new QToolButton(PnCaption);
    BtnOpenClose->setObjectName(QStringLiteral("BtnOpenClose"));
    BtnOpenClose->setAutoRaise(true);
    BtnOpenClose->setFocusPolicy(Qt::NoFocus);
    BtnOpenClose->setFixedSize(16, 16);
    connect(BtnOpenClose, &QToolButton::clicked, this, [this] { BtnOpenCloseClick(); });
    PnClient = new QWidget(this);
    PnClient->setObjectName(QStringLiteral("PnClient"));
    PnClient->hide();
    setCaptionActive(false);
    setContainerHeight(FClosedHeight);
    updateArrow();
}

TFraEigenschaft::~TFraEigenschaft()
{
    // The focus leaves the frame while its inputs still stand; they report their last value on leaving.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    if (FEntry)
        FEntry->ForgetContainer(this);
}

// Rounds to the nearest pixel by adding half of 96: at 120 dpi, 26 gives (3120 + 48) / 96 = 33.
int TFraEigenschaft::scaled(int Value) const
{
    return FDpi == 96 ? Value : int((qint64(Value) * FDpi + 48) / 96);
}

// A frame of 100 pixels is kept as 108 by SetFrameHeight; at 96 dpi the open box is then 138 high,
// which leaves 112 for the client below the 26 of the caption.
int TFraEigenschaft::OpenHeight() const
{
    return FFrameHeight + scaled(ContainerCaptionExtra);
}

void TFraEigenschaft::setContainerHeight(int Value)
{
    setFixedHeight(Value);
    resize(width(), Value);
}

// A closed box only keeps the number and uses it at the next FrameOpen.
void TFraEigenschaft::SetFrameHeight(int Value)
{
    if (Value + 8 == FFrameHeight)
        return;
    FFrameHeight = Value + 8;
    if (IsOpen())
        setContainerHeight(OpenHeight());
}

void TFraEigenschaft::SetFieldProp(TFieldPropGroup* FieldProp)
{
    ChangeCaption(FieldProp ? FieldProp->Caption() : QString());
    // Set before opening or closing, because both write the state into FFieldProp: the new group
    // gets its own state back, and the one shown before keeps what it had.
    FFieldProp = FieldProp;
    PBImage->update();
    if (FieldProp && FieldProp->Open())
        FrameOpen();
    else
        FrameClose();
}

void TFraEigenschaft::FrameOpen()
{
    if (height() != FClosedHeight)
        return;
    // Hidden while the height changes, so the scroll area lays out once.
    const bool shown = !isHidden();
    hide();
    setContainerHeight(OpenHeight());
    PnClient->show();
    updateArrow();
    if (shown)
        show();
    if (FFieldProp)
        FFieldProp->SetOpen(true);
}

void TFraEigenschaft::FrameClose()
{
    if (height() <= FClosedHeight)
        return;
    // isHidden() tells whether the container itself is hidden, not whether a parent is, so a
    // container shown inside a hidden panel gets its show() back too.
    const bool shown = !isHidden();
    hide();
    PnClient->hide();
    setContainerHeight(FClosedHeight);
    updateArrow();
    if (shown)
        show();
    if (FFieldProp)
        FFieldProp->SetOpen(false);
}

void TFraEigenschaft::ChangeCaption(const QString& Value)
{
    TxtCaption->setText(Value);
    TxtCaption->adjustSize();
    TxtCaption->move(30, (FClosedHeight - TxtCaption->height()) / 2);
}

QString TFraEigenschaft::Caption() const
{
    return TxtCaption->text();
}

void TFraEigenschaft::SetEnabled(bool Value)
{
    if (Value == isEnabled())
        return;
    if (!Value) {
        // Stored before FrameClose changes the height. A second call to disable returns above, so
        // it cannot overwrite true with false.
        FWasOpen = IsOpen();
        FrameClose();
    }
    setEnabled(Value);
    PnCaption->setEnabled(Value);
    if (Value && FWasOpen)
        FrameOpen();
    PBImage->update();
}

void TFraEigenschaft::BtnOpenCloseClick()
{
    if (height() == FClosedHeight)
        FrameOpen();
    else
        FrameClose();
}

void TFraEigenschaft::updateArrow()
{
    BtnOpenClose->setArrowType(IsOpen() ? Qt::UpArrow : Qt::DownArrow);
}

void TFraEigenschaft::setCaptionActive(bool Active)
{
    QPalette palette = PnCaption->palette();
    const QPalette::ColorGroup group = Active ? QPalette::Active : QPalette::Inactive;
    // Window and WindowText are replaced while Highlight, the source of the colour, stays as it
    // was, so repeated focus changes do not lighten the bar further. A factor of 100 leaves the
    // colour unchanged, 160 makes it paler.
    palette.setColor(QPalette::Window, palette.color(group, QPalette::Highlight).lighter(Active ? 100 : 160));
    palette.setColor(QPalette::WindowText, palette.color(group, QPalette::HighlightedText));
    PnCaption->setPalette(palette);
    TxtCaption->setPalette(palette);
}

bool TFraEigenschaft::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == PBImage && Event->type() == QEvent::Paint) {
        QPainter painter(PBImage);
        if (FFieldProp)
            PropImages22().Draw(painter, 0, 0, FFieldProp->ImgIndex(), PnCaption->isEnabled());
        return true;
    }
    // Changes of the frame's width alone arrive here too and end early in SetFrameHeight, as the
    // height is the same. Returning false lets the frame handle its own resize.
    if (Event->type() == QEvent::Resize && Watched->parent() == PnClient) {
        SetFrameHeight(static_cast<QWidget*>(Watched)->height());
        return false;
    }
    if (Watched == PnCaption) {
        switch (Event->type()) {
        // A click anywhere on the caption bar opens or closes the group; a double click does so once, its
        // second press does not take the first one back.
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
                const bool second = FLastPress.isValid() && FLastPress.elapsed() < QApplication::doubleClickInterval();
                // Restarted by an ignored press as well: with an interval of 400 ms, presses at 0,
                // 300 and 600 ms switch the group once.
                FLastPress.start();
                if (!second)
                    BtnOpenCloseClick();
            }
            return true;
        case QEvent::MouseButtonDblClick:
            // A double click whose presses did not come before it (as some platforms send it) counts once.
            if (!(FLastPress.isValid() && FLastPress.elapsed() < QApplication::doubleClickInterval()))
                BtnOpenCloseClick();
            FLastPress.start();
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                BtnOpenCloseClick();
                return true;
            }
            break;
        }
        case QEvent::FocusIn: setCaptionActive(true); break;
        case QEvent::FocusOut: setCaptionActive(false); break;
        default: break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TFraEigenschaft::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    PnCaption->setGeometry(0, 0, width(), FClosedHeight);
    BtnOpenClose->move(width() - BtnOpenClose->width() - 4, (FClosedHeight - BtnOpenClose->height()) / 2);
    // A closed box leaves nothing for the client, and the maximum keeps its height from going
    // below zero.
    PnClient->setGeometry(0, FClosedHeight, width(), std::max(0, height() - FClosedHeight));
}
