// The properties panel: title and type icon of the shown field, collapsing and expanding, the scroll area's width.
#include "properties/panel/fraeigenschaften.h"

#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldtypes.h"
#include "foundation/systemservices.h"
#include "properties/fieldprops.h"
#include "properties/panel/fraeigenschaft.h"
#include "properties/panel/propimages.h"
#include "widgets/infolabel.h"
#include "widgets/numinput.h"
#include "widgets/myimagelist.h"

#include <QApplication>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPointer<TFraEigenschaften> gFraEigenschaften;

constexpr int PanelWidth = 412;
constexpr int PanelClientWidth = 408;
constexpr int PanelCollapsedWidth = 20;

} // namespace

TFraEigenschaften* FraEigenschaften()
{
    return gFraEigenschaften;
}

TFraEigenschaften::TFraEigenschaften(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FraEigenschaften"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    PnCaption = new QWidget(this);
    PnCaption->setObjectName(QStringLiteral("PnCaption"));
    PnCaption->setFixedHeight(ScaleToDpi(28));
    auto* caption = new QHBoxLayout(PnCaption);
    caption->setContentsMargins(8, 2, 4, 2);
    PBFeldTyp = new QWidget(PnCaption);
    PBFeldTyp->setObjectName(QStringLiteral("PBFeldTyp"));
    PBFeldTyp->setFixedSize(22, 22);
    PBFeldTyp->installEventFilter(this);
    Label1 = new QLabel(QStringLiteral("Eigenschaften:"), PnCaption);
    Label1->setObjectName(QStringLiteral("Label1"));
    // A long field name ends in an ellipsis rather than pushing the close button out of the panel.
    TxtFeldtyp = new TInfoLabel(PnCaption);
    TxtFeldtyp->setObjectName(QStringLiteral("TxtFeldtyp"));
    TxtFeldtyp->SetTransparent(true);
    TxtFeldtyp->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont bold = TxtFeldtyp->font();
    bold.setBold(true);
    TxtFeldtyp->setFont(bold);
    BtnClose = new QToolButton(PnCaption);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setArrowType(Qt::RightArrow);
    BtnClose->setAutoRaise(true);
    BtnClose->setToolTip(QStringLiteral("Einklappen"));
    caption->addWidget(PBFeldTyp);
    caption->addWidget(Label1);
    caption->addWidget(TxtFeldtyp, 1);
    caption->addWidget(BtnClose);
    outer->addWidget(PnCaption);

    SBEigenschaften = new QScrollArea(this);
    SBEigenschaften->setObjectName(QStringLiteral("SBEigenschaften"));
    SBEigenschaften->setFrameShape(QFrame::NoFrame);
    SBEigenschaften->setWidgetResizable(true);
    SBEigenschaften->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FContent = new QWidget;
    FContent->setObjectName(QStringLiteral("SBEigenschaftenContent"));
    FContentLayout = new QVBoxLayout(FContent);
    FContentLayout->setContentsMargins(0, 0, 0, 0);
    FContentLayout->setSpacing(0);
    FContentLayout->addStretch(1);
    SBEigenschaften->setWidget(FContent);
    SBEigenschaften->viewport()->installEventFilter(this);
    outer->addWidget(SBEigenschaften, 1);

    connect(BtnClose, &QToolButton::clicked, this, [this] { Collapse(); });
    // The wheel and the focus of every input of the panel, also of those its frames make or rebuild later.
    QCoreApplication::instance()->installEventFilter(this);
    hide();
    Clear(true, false);
}

TFraEigenschaften::~TFraEigenschaften()
{
    UnsetClipboadViewer();
    // The containers shown now go with the panel (the catalogue forgets them); the field they showed may be gone
    // already, so the controller forgets it before the inputs report their last values on losing the focus.
    if (TFieldProps* props = CurrentFieldProps())
        props->PanelGone();
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
}

TFraEigenschaften* TFraEigenschaften::DockTo(QWidget* Panel)
{
    if (!gFraEigenschaften)
        gFraEigenschaften = new TFraEigenschaften(Panel);
    TFraEigenschaften* panel = gFraEigenschaften;
    panel->FDockPanel = Panel;
    panel->setParent(Panel);
    if (Panel && Panel->layout())
        Panel->layout()->addWidget(panel);
    return panel;
}

int TFraEigenschaften::ExpandedWidth() const
{
    const bool bar = SBEigenschaften->verticalScrollBar()->isVisibleTo(SBEigenschaften)
                     || FContent->sizeHint().height() > SBEigenschaften->viewport()->height();
    return ScaleToDpi(PanelWidth) + (bar ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
}

int TFraEigenschaften::CollapsedWidth() const
{
    return ScaleToDpi(PanelCollapsedWidth);
}

void TFraEigenschaften::Collapse()
{
    const QScopedValueRollback<bool> changing(FChanging, true);
    FExpanded = false;
    hide();
    if (FDockPanel)
        FDockPanel->setFixedWidth(CollapsedWidth());
}

void TFraEigenschaften::Expand()
{
    const QScopedValueRollback<bool> changing(FChanging, true);
    FExpanded = true;
    show();
    if (TFieldProps* props = CurrentFieldProps())
        props->UpdateProps();
    adjustDockWidth();
    if (FFeld)
        FFeld->FreeShowBitmap();
}

void TFraEigenschaften::adjustDockWidth()
{
    if (FDockPanel)
        FDockPanel->setFixedWidth(ExpandedWidth());
}

void TFraEigenschaften::SetFeld(TFeldBasis* Feld)
{
    FFeld = Feld;
    UpdateName();
    PBFeldTyp->update();
    if (FExpanded && Feld)
        Feld->FreeShowBitmap();
}

void TFraEigenschaften::UpdateName()
{
    if (FFeld)
        TxtFeldtyp->setText(FeldTypName(FFeld->FeldType()) + QStringLiteral(" (") + FFeld->GetFeldName()
                            + QStringLiteral(")"));
}

void TFraEigenschaften::Clear(bool Editable, bool Grouped)
{
    FFeld = nullptr;
    FGrouped = Grouped;
    if (Grouped)
        TxtFeldtyp->setText(QStringLiteral("(Mehrere Objekte ausgewählt)"));
    else if (Editable)
        TxtFeldtyp->setText(QStringLiteral("(Kein Objekt ausgewählt)"));
    else
        TxtFeldtyp->setText(QStringLiteral("(Objekt nicht beareitbar)"));
    PBFeldTyp->update();
    UnsetClipboadViewer();
}

QString TFraEigenschaften::Title() const
{
    return TxtFeldtyp->text();
}

int TFraEigenschaften::TypeImageIndex() const
{
    if (FFeld)
        return FFeld->TypImg22Idx();
    return FGrouped ? PropImgMehrfach : -1;
}

void TFraEigenschaften::SetClipboadViewer()
{
    if (FViewerSet)
        return;
    FClipboardLink = connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (OnDrawClipboard)
            OnDrawClipboard(this);
    });
    FViewerSet = true;
}

void TFraEigenschaften::UnsetClipboadViewer()
{
    if (!FViewerSet)
        return;
    OnDrawClipboard = nullptr;
    disconnect(FClipboardLink);
    FViewerSet = false;
}

namespace {

// The input a widget belongs to: itself, or the number input or combo box around its edit and buttons. A scroll
// bar scrolls and is none.
QWidget* wheelTaker(QWidget* Widget)
{
    for (QWidget* w = Widget; w; w = w->parentWidget()) {
        if (qobject_cast<QScrollBar*>(w))
            return nullptr;
        if (qobject_cast<TCustomInput*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QAbstractSlider*>(w))
            return w;
        if (qobject_cast<TFraEigenschaft*>(w))
            break;
    }
    return nullptr;
}

} // namespace

bool TFraEigenschaften::wheelForPanel(QWidget* Widget) const
{
    QWidget* taker = wheelTaker(Widget);
    if (!taker)
        return false;
    const bool focused = taker->hasFocus() || taker->isAncestorOf(QApplication::focusWidget());
    return !(focused && taker == FWheelInput);
}

void TFraEigenschaften::AddContainer(TFraEigenschaft* Container)
{
    // In front of the closing stretch: the containers stack in the order they are added. One shown again (the same
    // field after its dialog or an undo) keeps its place; inserted anew, it went in behind the stretch, which then
    // opened a blank band above the first group.
    if (FContentLayout->indexOf(Container) < 0) {
        Container->setParent(FContent);
        FContentLayout->insertWidget(FContentLayout->count() - 1, Container);
    }
    Container->show();
}

void TFraEigenschaften::ScrollToTop()
{
    SBEigenschaften->verticalScrollBar()->setValue(0);
}

void TFraEigenschaften::RemoveContainer(TFraEigenschaft* Container)
{
    FContentLayout->removeWidget(Container);
    Container->hide();
    Container->setParent(Container->Home());
}

bool TFraEigenschaften::eventFilter(QObject* Watched, QEvent* Event)
{
    // Scrolling through the panel must not change the values the mouse passes over: an input takes the wheel
    // only while it has the focus the user gave it, with a click into it or the Tab key; otherwise the panel
    // scrolls. An input that came by the focus otherwise (the wheel passing over it, the focused one hidden or
    // disabled, the program setting it) does not take it.
    const QEvent::Type type = Event->type();
    if ((type == QEvent::Wheel || type == QEvent::FocusIn || type == QEvent::MouseButtonPress
         || type == QEvent::KeyPress || type == QEvent::KeyRelease)
        && Watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(Watched))) {
        auto* widget = static_cast<QWidget*>(Watched);
        switch (type) {
        case QEvent::MouseButtonPress: FWheelInput = wheelTaker(widget); break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                FTabbing = type == QEvent::KeyPress;
            break;
        }
        case QEvent::FocusIn:
            switch (static_cast<QFocusEvent*>(Event)->reason()) {
            // The window or a popup of the input gave it back.
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason: break;
            case Qt::ShortcutFocusReason: FWheelInput = wheelTaker(widget); break;
            // A click gives the focus before the press comes here; so does the wheel to a combo box, whose
            // focus follows the wheel.
            default:
                if (FTabbing)
                    FWheelInput = wheelTaker(widget);
                else if (wheelTaker(widget) != FWheelInput)
                    FWheelInput = nullptr;
                break;
            }
            FTabbing = false;
            break;
        default:
            if (wheelForPanel(widget)) {
                QCoreApplication::sendEvent(SBEigenschaften->verticalScrollBar(), Event);
                return true;
            }
            break;
        }
    }
    if (Watched == PBFeldTyp && Event->type() == QEvent::Paint) {
        QPainter painter(PBFeldTyp);
        painter.fillRect(PBFeldTyp->rect(), palette().color(QPalette::Window));
        const int side = std::min(PBFeldTyp->width(), PBFeldTyp->height());
        const int index = TypeImageIndex();
        if (index >= 0)
            PropImages22().Draw(painter,
                                TRect{(PBFeldTyp->width() - side) / 2, (PBFeldTyp->height() - side) / 2,
                                      (PBFeldTyp->width() + side) / 2, (PBFeldTyp->height() + side) / 2},
                                index, true);
        return true;
    }
    // The frames always get the same client width, with or without a scroll bar.
    if (Watched == SBEigenschaften->viewport() && Event->type() == QEvent::Resize && FExpanded && !FChanging
        && SBEigenschaften->viewport()->width() != ScaleToDpi(PanelClientWidth))
        adjustDockWidth();
    return QWidget::eventFilter(Watched, Event);
}
